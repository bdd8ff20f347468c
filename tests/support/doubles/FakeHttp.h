// An HTTP client for tests: remembers every request and finishes one when the test says so
// (or every one at once, when told to answer on its own).
#pragma once
#include "net/HttpClient.h"
#include <map>
#include <vector>

class FakeHttp : public HttpClient {
public:
    struct Sent { Id id; HttpRequest request; };

    Id Start(HttpRequest request) override;
    std::optional<HttpResult> Poll(Id id) override;
    void Cancel(Id id) override;
    int InFlightCount() const override;
    bool FinishInFlight(float realSeconds) override;

    // The next poll of `id` reports `result`.
    void Finish(Id id, HttpResult result = {200, {}});
    // Every request, also later ones, finishes with `result` at its first poll.
    void AnswerAll(HttpResult result = {200, {}});

    std::vector<Sent> sent;
    std::vector<Id> cancelled;

private:
    std::map<Id, std::optional<HttpResult>> open;
    std::optional<HttpResult> answer;
};
