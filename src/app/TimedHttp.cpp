// Each call is timed around the inner client's own.
#include "app/TimedHttp.h"

#include <chrono>

namespace {
// Runs `call` and adds its real time to `spentMs`.
template <typename Call>
auto Timed(double& spentMs, Call&& call) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    // A destructor adds the time, so one template serves calls with a result and Cancel, which has
    // none; the result is built first, and a call that throws is counted too.
    struct AddOnExit {
        double& spent;
        clock::time_point start;
        ~AddOnExit() { spent += std::chrono::duration<double, std::milli>(clock::now() - start).count(); }
    } add{spentMs, start};
    return call();
}
}

TimedHttp::TimedHttp(std::unique_ptr<HttpClient> client) : inner(std::move(client)) {}

HttpClient::Id TimedHttp::Start(HttpRequest request) {
    return Timed(spentMs, [&] { return inner->Start(std::move(request)); });
}

std::optional<HttpResult> TimedHttp::Poll(Id id) {
    return Timed(spentMs, [&] { return inner->Poll(id); });
}

void TimedHttp::Cancel(Id id) {
    Timed(spentMs, [&] { inner->Cancel(id); });
}

// Passed on untimed, so TakeSpentMs leaves it out.
int TimedHttp::InFlightCount() const { return inner->InFlightCount(); }

bool TimedHttp::FinishInFlight(float realSeconds) { return inner->FinishInFlight(realSeconds); }

// Taking empties the total: calls of 2 ms and 3 ms give 5, and a second take straight after gives
// 0.
double TimedHttp::TakeSpentMs() {
    const double spent = spentMs;
    spentMs = 0;
    return spent;
}
