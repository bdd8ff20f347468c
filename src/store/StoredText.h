// A text as the browser's store keeps it: a JSON string. Bytes that are not UTF-8 (a text
// can hold any bytes) become U+FFFD instead of failing the write.
#pragma once
#include <string>
#include <string_view>

namespace StoredText {
std::string Encode(std::string_view text);
}
