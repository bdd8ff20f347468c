// The browser build has no libcurl: its URLs are joined as plain text.
#include "net/UrlPath.h"

std::string UrlPath::Append(std::string_view url, std::string_view path) { return Splice(url, path); }
