/*
 * Turns text into a compact JSON string, leaving valid non-ASCII characters unescaped.
 */
#include "store/StoredText.h"

#include "os/Json.h"

std::string StoredText::Encode(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}
