// The HTTP client over the browser's fetch (js/http.js): POST and GET. Requests run in the browser; a poll
// only looks whether one has finished, so a frame never waits on the network.
#pragma once
#include "net/HttpClient.h"
#include <set>

class WebHttp : public HttpClient {
public:
    WebHttp() = default;
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    Id Start(HttpRequest request) override;
    std::optional<HttpResult> Poll(Id id) override;
    void Cancel(Id id) override;
    int InFlightCount() const override { return static_cast<int>(inFlight.size()); }
    // A page cannot wait: requests in flight go on (as keep-alive fetches) after it returns.
    bool FinishInFlight(float realSeconds) override { return inFlight.empty(); }

private:
    std::set<Id> inFlight;   // neither polled to its end nor cancelled
};
