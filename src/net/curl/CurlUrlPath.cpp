// Adding to a URL's path with libcurl's URL API: the desktop build's UrlPath::Append.
#include "net/UrlPath.h"

#include "net/curl/CurlLib.h"

#include <memory>

namespace {
struct UrlFree {
    void operator()(CURLU* u) const { CurlLib::Get()->url_cleanup(u); }
};
struct TextFree {
    void operator()(char* text) const { CurlLib::Get()->free(text); }
};
using Text = std::unique_ptr<char, TextFree>;

Text Get(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (CurlLib::Get()->url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return Text(text);
}
}

std::string UrlPath::Append(std::string_view url, std::string_view path) {
    const CurlLib* curl = CurlLib::Get();
    if (!curl) return {};
    const std::unique_ptr<CURLU, UrlFree> parsed(curl->url());
    if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return {};
    const Text basePathText = Get(parsed.get(), CURLUPART_PATH);
    std::string newPath = basePathText ? basePathText.get() : "";
    while (!newPath.empty() && newPath.back() == '/') newPath.pop_back();
    newPath.append(path);
    // Set as given: the segments are encoded already and must not be encoded twice.
    if (curl->url_set(parsed.get(), CURLUPART_PATH, newPath.c_str(), 0) != CURLUE_OK) return {};
    const Text whole = Get(parsed.get(), CURLUPART_URL);
    return whole ? std::string(whole.get()) : std::string();
}
