// The installed HTTP client and the process-wide request ids, for the browser: the same
// contract as the desktop's, with the fetch client as the default instead of libcurl's.
#include "net/HttpClient.h"
#include "net/web/WebHttp.h"

namespace {
std::unique_ptr<HttpClient>& Installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}  // namespace

HttpClient& HttpClient::Current() {
    auto& client = Installed();
    if (!client) client = std::make_unique<WebHttp>();
    return *client;
}

void HttpClient::Install(std::unique_ptr<HttpClient> client) { Installed() = std::move(client); }

HttpClient::Id HttpClient::NextId() {
    static Id next = 1;
    return next++;
}
