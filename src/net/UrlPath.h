// Adding path segments to a configured base URL so that its query (a database's "?auth=…"
// token) and its fragment stay at the end: "https://h/base?auth=T" + "/Vorn/x.json" gives
// "https://h/base/Vorn/x.json?auth=T".
#pragma once
#include <string>
#include <string_view>

namespace UrlPath {
// `url` with `path` (beginning with "/", already percent-encoded) added to the end of its path;
// a "/" that ends the base path adds no empty segment; escapes in the path come out with
// lower-case hex digits (libcurl's normal form). Empty when `url` is not an absolute URL.
// The desktop build uses libcurl's URL parser; the browser build, which has no libcurl, Splice.
std::string Append(std::string_view url, std::string_view path);

// The same by plain text: scheme "://" authority, then the path up to the first "?" or "#".
std::string Splice(std::string_view url, std::string_view path);
}
