/*
 * Requests never leave the process: each started one sits in `open` with an outcome that stays
 * empty while it is in flight. Finish or AnswerAll fills the outcome, and the next Poll hands it
 * over once and forgets the id.
 */
#include "support/doubles/FakeHttp.h"

#include <algorithm>

HttpClient::Id FakeHttp::Start(HttpRequest request) {
    const Id id = NextId();
    sent.push_back({id, std::move(request)});
    open.emplace(id, answer);
    return id;
}

std::optional<HttpResult> FakeHttp::Poll(Id id) {
    const auto found = open.find(id);
    if (found == open.end() || !found->second) return std::nullopt;
    HttpResult result = *found->second;
    open.erase(found);
    return result;
}

void FakeHttp::Cancel(Id id) {
    // An id already polled to its end or cancelled before is not recorded again.
    if (open.erase(id) > 0) cancelled.push_back(id);
}

int FakeHttp::InFlightCount() const {
    return static_cast<int>(std::count_if(open.begin(), open.end(), [](const auto& e) { return !e.second; }));
}

bool FakeHttp::FinishInFlight(float) { return InFlightCount() == 0; }

void FakeHttp::Finish(Id id, HttpResult result) {
    if (const auto found = open.find(id); found != open.end()) found->second = std::move(result);
}

void FakeHttp::AnswerAll(HttpResult result) {
    answer = result;
    for (auto& [id, outcome] : open)
        if (!outcome) outcome = result;
}
