// The plain-text form of adding to a URL's path, for builds without libcurl's parser.
#include "net/UrlPath.h"

#include <algorithm>
#include <cctype>

std::string UrlPath::Splice(std::string_view url, std::string_view path) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == 0 || schemeEnd == std::string_view::npos) return {};
    const std::size_t authorityStart = schemeEnd + 3;
    const std::size_t pathStart = std::min(url.find_first_of("/?#", authorityStart), url.size());
    if (pathStart == authorityStart) return {};   // no host
    const std::size_t pathEnd = std::min(url.find_first_of("?#", pathStart), url.size());
    std::string_view basePath = url.substr(pathStart, pathEnd - pathStart);
    while (!basePath.empty() && basePath.back() == '/') basePath.remove_suffix(1);

    // The hex digits of escapes in the path in lower case, as libcurl writes them.
    std::string newPath = std::string(basePath).append(path);
    for (std::size_t i = 0; i + 2 < newPath.size(); ++i) {
        if (newPath[i] != '%') continue;
        for (std::size_t d = i + 1; d <= i + 2; ++d) newPath[d] = static_cast<char>(std::tolower(static_cast<unsigned char>(newPath[d])));
    }
    std::string out;
    out.reserve(url.size() + path.size());
    out.append(url.substr(0, pathStart)).append(newPath).append(url.substr(pathEnd));
    return out;
}
