// The installed HTTP client and the process-wide request ids.
#include "net/HttpClient.h"

#include "net/curl/CurlHttp.h"

#include <atomic>

namespace {
std::unique_ptr<HttpClient>& Installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}

// The default is made on first use, so a client installed before then means no CurlHttp is built.
HttpClient& HttpClient::Current() {
    auto& client = Installed();
    if (!client) client = std::make_unique<CurlHttp>();
    return *client;
}

// Destroys the client it replaces, so a reference kept from Current() dangles afterwards.
void HttpClient::Install(std::unique_ptr<HttpClient> client) { Installed() = std::move(client); }

HttpClient::Id HttpClient::NextId() {
    static std::atomic<Id> next{1};
    return next++;
}
