// The HTTP client the game reaches the network through: start a request (a POST with a body
// and extra headers, or a GET), poll it once per frame without blocking, cancel it. CurlHttp is the real one; FakeHttp serves tests.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    enum class Method { Post, Get };
    Method method = Method::Post;
    std::string url;
    std::string body;   // POST only
    std::vector<std::pair<std::string, std::string>> headers;   // sent in this order
    float timeoutSeconds = 100;   // whole transfer, real time; the request fails after it
};

struct HttpResult {
    long status = 0;     // HTTP status code; 0 when no response arrived
    std::string error;   // empty when a response arrived, whatever its status
    std::string date;    // the response's Date header as sent, or empty
    std::string retryAfter;   // the response's Retry-After header as sent; empty without one
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
    using Id = uint64_t;   // never 0; unique across every client of the process

    virtual ~HttpClient() = default;

    // Starts the request. A request that cannot even start still gets an id and finishes with an
    // error at the next poll, so callers have one path for every failure.
    virtual Id Start(HttpRequest request) = 0;
    // Advances the transfers without waiting and returns the result once `id` has finished.
    // The result is handed out once; afterwards the id is unknown. Unknown ids: nullopt.
    virtual std::optional<HttpResult> Poll(Id id) = 0;
    // Abandons the request; its outcome is never reported. Unknown ids are ignored.
    virtual void Cancel(Id id) = 0;
    // Requests started and neither finished nor cancelled.
    virtual int InFlightCount() const = 0;
    // At exit only: drives the transfers in flight for at most `realSeconds` of real time,
    // waiting on their sockets. True when none is left. Results stay available to Poll.
    virtual bool FinishInFlight(float realSeconds) = 0;

    // The client in force; a CurlHttp until something else is installed.
    static HttpClient& Current();
    // nullptr goes back to a CurlHttp.
    static void Install(std::unique_ptr<HttpClient> client);

protected:
    static Id NextId();
};
