// An HTTP client that passes every call on to another and adds up the real time those calls
// take, so a frame's share of HTTP work can be told apart from the rest of the frame.
#pragma once
#include "net/HttpClient.h"
#include <memory>

class TimedHttp : public HttpClient {
public:
    explicit TimedHttp(std::unique_ptr<HttpClient> inner);

    Id Start(HttpRequest request) override;
    std::optional<HttpResult> Poll(Id id) override;
    void Cancel(Id id) override;
    int InFlightCount() const override;
    bool FinishInFlight(float realSeconds) override;

    // Milliseconds spent in the calls since the last take.
    double TakeSpentMs();

private:
    std::unique_ptr<HttpClient> inner;
    double spentMs = 0;
};
