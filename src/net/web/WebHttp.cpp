/*
 * Hands requests to Module.tvHttp in the page and collects their results by polling. Start passes
 * a request over under a fresh id and records the id in inFlight; Poll asks whether it has
 * finished, and a finished Poll or a Cancel drops the id again. Strings coming back are allocated
 * on the JavaScript side and freed in Poll.
 */
#include "net/web/WebHttp.h"
#include "os/Json.h"
#include <cstdlib>
#include <emscripten.h>

// clang-format off
EM_JS(void, tv_http_start, (double id, int post, const char* url, const char* body, int bodyLength, const char* headers, double timeoutMs), {
    Module.tvHttp.start(id, post ? 'POST' : 'GET', UTF8ToString(url), post ? UTF8ToString(body, bodyLength) : null,
                        JSON.parse(UTF8ToString(headers)), timeoutMs);
});
// -1 while running; else the status (0 when no response came) with the error text in *error
// and the response's Date and Retry-After headers in *date and *retryAfter.
EM_JS(int, tv_http_poll, (double id, char** error, char** date, char** retryAfter), {
    const r = Module.tvHttp.poll(id);
    if (r === null) return -1;
    HEAPU32[error >> 2] = r.error ? stringToNewUTF8(r.error) : 0;
    HEAPU32[date >> 2] = r.date ? stringToNewUTF8(r.date) : 0;
    HEAPU32[retryAfter >> 2] = r.retryAfter ? stringToNewUTF8(r.retryAfter) : 0;
    return r.status;
});
EM_JS(void, tv_http_cancel, (double id), { Module.tvHttp.cancel(id); });
// clang-format on

WebHttp::~WebHttp() {
    for (Id id : inFlight) tv_http_cancel(static_cast<double>(id));
}

HttpClient::Id WebHttp::Start(HttpRequest request) {
    const Id id = NextId();
    Json headers = Json::array();
    // Name and value pairs rather than an object, so the order and any repeated names survive the
    // trip through JSON.
    for (const auto& [name, value] : request.headers) headers.push_back(Json::array({name, value}));
    // Invalid UTF-8 in a header is replaced, where the default handler would make dump throw.
    const std::string headerText = headers.dump(-1, ' ', false, Json::error_handler_t::replace);
    const bool post = request.method == HttpRequest::Method::Post;
    tv_http_start(static_cast<double>(id), post ? 1 : 0, request.url.c_str(), request.body.data(), static_cast<int>(request.body.size()),
                  headerText.c_str(), request.timeoutSeconds * 1000.0);
    inFlight.insert(id);
    return id;
}

std::optional<HttpResult> WebHttp::Poll(Id id) {
    // An id that is unknown, cancelled or already collected looks the same as a running one, so a
    // result can be had only once.
    if (!inFlight.count(id)) return std::nullopt;
    char* error = nullptr;
    char* date = nullptr;
    char* retryAfter = nullptr;
    HttpResult result;
    const int status = tv_http_poll(static_cast<double>(id), &error, &date, &retryAfter);
    // Still running: the script returned before writing the three pointers, so there is nothing to
    // free.
    if (status < 0) return std::nullopt;
    // Only as much of a header as a date or a number can be.
    const auto take = [](char* text, std::string& into) {
        if (!text) return;
        into = text;
        // An overlong value is dropped whole, not cut: 64 bytes are kept, 65 give an empty string.
        if (into.size() > 64) into.clear();
        std::free(text);
    };
    take(date, result.date);
    take(retryAfter, result.retryAfter);
    result.status = status;
    if (error) {
        result.error = error;
        std::free(error);
    }
    inFlight.erase(id);
    return result;
}

void WebHttp::Cancel(Id id) {
    if (!inFlight.count(id)) return;
    tv_http_cancel(static_cast<double>(id));
    inFlight.erase(id);
}
