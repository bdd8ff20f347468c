// The score report: its number, its record, its URL, the queue it waits in and the task that
// sends the queue.
#include "services/FirebaseUtil.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "os/Clock.h"
#include "daily/Daily.h"
#include "net/HttpClient.h"
#include "net/HttpDate.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "os/Random.h"
#include "os/RandomStream.h"
#include "store/Settings.h"
#include "text/SystemLanguage.h"
#include "net/UrlPath.h"
#include "services/GameCtrl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

bool FirebaseUtil::allowRequest = true;

namespace {

bool noEndpointLogged = false;
bool badEndpointLogged = false;

Clock::DateTime NowUtc7() { return Clock::ToDateTime(Clock::UtcNowTicks() + FirebaseUtil::Utc7OffsetTicks); }

const std::string& Endpoint() { return Settings::Current().telemetryEndpoint; }

// The endpoint with `path` added to its own path, before its query; empty without an endpoint.
// An endpoint that is not a URL is said once; its requests then fail like any network failure.
std::string EndpointWithPath(const std::string& path) {
    if (Endpoint().empty()) return {};
    std::string url = UrlPath::Append(Endpoint(), path);
    if (url.empty() && !badEndpointLogged) {
        Log::Error("FirebaseUtil: the telemetry endpoint \"" + Endpoint() + "\" is not an absolute URL; score reports fail");
        badEndpointLogged = true;
    }
    return url;
}

// The counter comes from the prefs file: a damaged value must not overflow or go negative.
// Nothing when the store could not answer: a guess would hand out a number twice.
std::optional<int> NextReportNumber() {
    int stored = 0;
    if (Prefs::ReadInt(FirebaseUtil::KeyPlayCounter, stored) == PrefsRead::Failed) return std::nullopt;
    if (stored < 0) Log::Warning("FirebaseUtil: stored report counter " + std::to_string(stored) + " is negative; counting from 0");
    const int base = stored < 0 ? 0 : stored;
    return base == INT_MAX ? INT_MAX : base + 1;
}

std::string MakePlayerId() {
    const int64_t sinceLaunch = Clock::UtcNowTicks() - Clock::TicksFromUtc(2016, 12, 20, 0, 0, 0);
    const int64_t seconds = sinceLaunch / Clock::TicksPerSecond;
    const std::string language = SystemLanguage::Name().substr(0, 3);
    return std::to_string(seconds) + "-" + std::to_string(Random::Range(100, 999)) + "-" + language;
}

std::string MakeDatePath() {
    const Clock::DateTime now = NowUtc7();
    return std::to_string(now.day) + "-" + std::to_string(now.month);
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Fails the request at once instead of sending to a host nobody configured.
HttpRequest BuildRequest(std::string url, const Json& postData, const std::string& restType) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = FirebaseUtil::GiveUpSeconds;
    if (restType.empty() && postData.is_null()) {
        request.method = HttpRequest::Method::Get;
        return request;
    }
    // ensure_ascii: every byte is ASCII, so the body is the same text in ISO-8859-1.
    request.body = postData.dump(-1, ' ', true, Json::error_handler_t::replace);
    if (!restType.empty()) {
        request.headers = {{"Content-Type", "application/json"}, {"X-HTTP-Method-Override", restType}};
    }
    return request;
}

// The request in flight and the record it carries; abandoned if the task goes first (its host
// destroyed, or the give-up), unless the exit holds it for its flush. The exit flush reaches
// the one in flight through `current`, or through `held` once its task has gone.
class InFlight {
public:
    InFlight(HttpRequest request, Json sent) : record(std::move(sent)), id(HttpClient::Current().Start(std::move(request))) {
        current = this;
    }
    ~InFlight() {
        if (current == this) current = nullptr;
        if (done || flushed) return;
        if (holdForExit) held = Held{id, record};
        else HttpClient::Current().Cancel(id);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    bool Finished() {
        if (done || flushed) return true;
        result = HttpClient::Current().Poll(id);
        done = result.has_value();
        // The server's clock keeps a clock turned forward from playing tomorrow's puzzle.
        if (done && !result->date.empty()) {
            if (const auto ticks = HttpDate::ParseTicks(result->date)) Daily::NoteNetworkTime(*ticks);
            else Log::Warning("FirebaseUtil: the server's Date header is not a date: " + result->date);
        }
        return done;
    }
    // The exit flush takes the request over: this one no longer polls or cancels it.
    HttpClient::Id TakeOver() {
        flushed = takenAtExit = true;
        return id;
    }

    struct Held { HttpClient::Id id; Json record; };
    static InFlight* current;
    static bool holdForExit;
    static bool takenAtExit;
    static std::optional<Held> held;
    const Json record;
    std::optional<HttpResult> result;

private:
    HttpClient::Id id;
    bool done = false;
    bool flushed = false;
};
InFlight* InFlight::current = nullptr;
bool InFlight::holdForExit = false;
bool InFlight::takenAtExit = false;
std::optional<InFlight::Held> InFlight::held;

std::string ReportName(const Json& record) { return record.is_object() && !record.empty() ? record.begin().key() : "?"; }

// What the log says of an answer that was not a delivery.
std::string Describe(const std::optional<HttpResult>& answer) {
    if (!answer) return "no answer within " + std::to_string(static_cast<int>(FirebaseUtil::GiveUpSeconds)) + " s";
    if (!answer->error.empty()) return answer->error;
    return "status " + std::to_string(answer->status);
}

// A draw from 0 to 1 for the wait before a report's next try: the same installation and try
// give the same wait (tests stay exact), while different installations spread their tries.
float Jitter(const Json& record, int failures) {
    uint64_t h = 1469598103934665603ULL;   // FNV-1a over the player id, the report and the try
    const auto mix = [&h](std::string_view text) {
        for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    };
    mix(Prefs::GetString(FirebaseUtil::KeyPlayerId));
    mix(ReportName(record));
    mix(std::to_string(failures));
    RandomStream stream(h);
    return stream.Range(0.0f, 1.0f);
}

// A queued report is a record as Log_Score makes it: "_pN" then "_r", both texts.
bool IsRecord(const Json& r) {
    if (!r.is_object() || r.size() != 2) return false;
    const auto first = r.begin(), second = std::next(first);
    return first.key().rfind("_p", 0) == 0 && first->is_string() && second.key() == "_r" && second->is_string();
}

// The queue lives in the prefs file: anything there that is not a list of records is left out,
// and of a list longer than the bound only the newest reports are kept. Nothing when the store
// could not answer, so that no write replaces the queue it could not see.
std::optional<std::vector<Json>> ReadQueue() {
    std::string text;
    if (Prefs::Store().ReadString(FirebaseUtil::KeyReportQueue, text) == PrefsRead::Failed) {
        Log::Error("FirebaseUtil: the report queue could not be read");
        return std::nullopt;
    }
    if (text.empty()) return std::vector<Json>{};
    Json stored = Json::parse(text, nullptr, false);
    if (!stored.is_array()) {
        Log::Warning("FirebaseUtil: the stored report queue is not a JSON list; it is started anew");
        return std::vector<Json>{};
    }
    std::vector<Json> queue;
    bool damaged = false;
    for (Json& record : stored) {
        if (IsRecord(record)) queue.push_back(std::move(record));
        else damaged = true;
    }
    if (damaged) Log::Warning("FirebaseUtil: the stored report queue holds entries that are not score records; they are left out");
    const std::size_t bound = FirebaseUtil::MaxQueuedReports;
    if (queue.size() > bound) {
        Log::Warning("FirebaseUtil: the stored report queue holds " + std::to_string(queue.size()) +
                     " reports; the oldest " + std::to_string(queue.size() - bound) + " are dropped");
        queue.erase(queue.begin(), queue.end() - static_cast<std::ptrdiff_t>(bound));
    }
    return queue;
}

void WriteQueue(const std::vector<Json>& queue) {
    Prefs::SetString(FirebaseUtil::KeyReportQueue, Json(queue).dump(-1, ' ', true, Json::error_handler_t::replace));
}

bool Enqueue(Json record) {
    std::optional<std::vector<Json>> queue = ReadQueue();
    if (!queue) return false;
    if (static_cast<int>(queue->size()) >= FirebaseUtil::MaxQueuedReports) {
        Log::Warning("FirebaseUtil: " + std::to_string(queue->size()) + " score reports are waiting; the oldest, " +
                     queue->front().begin().key() + ", is dropped");
        queue->erase(queue->begin());
    }
    queue->push_back(std::move(record));
    WriteQueue(*queue);
    return true;
}

// Takes `record` off the head of the queue; nothing when it is no longer there (dropped as the
// oldest of a full queue, or taken off already by the exit flush).
void RemoveSent(const Json& record) {
    std::optional<std::vector<Json>> queue = ReadQueue();
    if (!queue || queue->empty() || queue->front() != record) return;
    queue->erase(queue->begin());
    WriteQueue(*queue);
}

// A stored text made once on first need; nothing is made while the store cannot answer.
std::string StoredOrMade(const char* key, std::string (*make)()) {
    std::string value;
    const PrefsRead read = Prefs::Store().ReadString(key, value);
    if (read == PrefsRead::Failed) return {};
    if (read == PrefsRead::Absent || value.empty()) {
        value = make();
        Prefs::SetString(key, value);
    }
    return value;
}

} // namespace

void FirebaseUtil::Log_Score(int64_t score, bool isPlayWithContinue) {
    QueueScore(score, isPlayWithContinue);
    SendQueued();
}

bool FirebaseUtil::QueueScore(int64_t score, bool isPlayWithContinue) {
    auto batch = Prefs::Batch();   // the report's number and the queued report go together
    const std::optional<int> n = NextReportNumber();
    if (!n) {
        Log::Error("FirebaseUtil: the report counter could not be read; this score is not reported");
        batch.Abandon();
        return false;
    }
    Prefs::SetInt(KeyPlayCounter, *n);
    if (Endpoint().empty()) {
        if (!noEndpointLogged) Log::Info("FirebaseUtil: no telemetry endpoint is set; score reports are not sent");
        noEndpointLogged = true;
        return true;
    }
    const std::string scoreText = std::to_string(score) + (isPlayWithContinue ? "-1" : "");
    Json record = Json::object();
    record["_p" + std::to_string(*n)] = scoreText;
    record["_r"] = GetShortStringTimeNowUTC7();
    // The date path first, then the player id: both are fixed at the first report.
    if (StoredOrMade(KeyDatePath, MakeDatePath).empty() || StoredOrMade(KeyPlayerId, MakePlayerId).empty() || !Enqueue(std::move(record))) {
        Log::Error("FirebaseUtil: the report queue could not be read; this score is not reported");
        batch.Abandon();
        return false;
    }
    return true;
}

std::string FirebaseUtil::GetPlayerId() { return StoredOrMade(KeyPlayerId, MakePlayerId); }

std::string FirebaseUtil::GetDatePath() {
    const std::string made = StoredOrMade(KeyDatePath, MakeDatePath);
    return made.empty() ? std::string(DefaultDatePath) : made;
}

std::string FirebaseUtil::GetShortStringTimeNowUTC7() {
    const Clock::DateTime now = NowUtc7();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", now.day, now.month, now.hour, now.minute);
    return text;
}

std::string FirebaseUtil::URL() { return EndpointWithPath(std::string("/") + RootSegment); }

std::string FirebaseUtil::UserDataURL() {
    // The date path first, then the player id: both are fixed at the first report.
    const std::string datePath = GetDatePath();
    const std::string playerId = GetPlayerId();
    return EndpointWithPath(std::string("/") + RootSegment + "/" + EscapePathSegment(datePath) + "/" +
                            EscapePathSegment(playerId) + ".json");
}

std::vector<Json> FirebaseUtil::QueuedReports() { return ReadQueue().value_or(std::vector<Json>{}); }

void FirebaseUtil::SendQueued() {
    GameCtrl* host = GameCtrl::Instance;
    if (!host || host->entity().IsDestroyed() || Endpoint().empty()) return;
    host->StartTracked(SendQueueTask());
}

Task FirebaseUtil::SendQueueTask() {
    if (!allowRequest) {
        Log::Info("Not allow Request");   // the report waits in the queue behind the one in flight
        co_return;
    }
    allowRequest = false;
    int failures = 0;   // of the report at the head, in a row
    for (std::vector<Json> queue = QueuedReports(); !queue.empty();) {
        Json record = std::move(queue.front());
        std::optional<HttpResult> answer;
        co_await RequestTask(UserDataURL(), record, RestType_Patch, &answer);
        if (InFlight::takenAtExit) co_return;   // the exit flush has its outcome
        const Verdict verdict = answer ? Judge(*answer) : Verdict::TryAgain;
        if (verdict == Verdict::TryAgain) {
            ++failures;
            const float wait = RetryDelaySeconds(failures, answer ? answer->retryAfter : std::string(), Jitter(record, failures));
            Log::Warning("FirebaseUtil: score report " + ReportName(record) + " was not delivered (" + Describe(answer) +
                         "); trying again in " + std::to_string(static_cast<int>(std::ceil(wait))) + " s");
            // A timed wait the window loop sleeps through: it wakes the loop at its end.
            co_await WaitRealSeconds{wait};
        } else {
            if (verdict == Verdict::Refused)
                Log::Warning("FirebaseUtil: the server refused score report " + ReportName(record) + " (" +
                             Describe(answer) + "); it is dropped");
            failures = 0;
            RemoveSent(record);   // never sent twice
        }
        queue = QueuedReports();
        // The next one starts in the next frame: ending one transfer and starting another are
        // the HTTP client's two dearest calls, and one frame holds only one of them.
        if (!queue.empty() && verdict != Verdict::TryAgain) co_await NextFrame{};
    }
    allowRequest = true;
}

Task FirebaseUtil::RequestTask(std::string url, Json postData, std::string restType, std::optional<HttpResult>* answer) {
    InFlight request(BuildRequest(std::move(url), postData, restType), postData);
    float elapsed = 0;
    while (true) {
        if (request.Finished()) break;
        elapsed += Time::deltaTime();
        if (elapsed > GiveUpSeconds) break;
        co_await NextFrame{};
    }
    *answer = request.result;
}

FirebaseUtil::Verdict FirebaseUtil::Judge(const HttpResult& answer) {
    if (!answer.error.empty() || answer.status == 0) return Verdict::TryAgain;   // the network's fault
    const long s = answer.status;
    if (s >= 200 && s < 300) return Verdict::Delivered;
    // Timeout, too many requests, the server's own trouble: the same report may go through later.
    if (s == 408 || s == 429 || (s >= 500 && s < 600)) return Verdict::TryAgain;
    // Anything else the server said will not change by asking again.
    return Verdict::Refused;
}

float FirebaseUtil::RetryDelaySeconds(int failures, const std::string& retryAfter, float jitter) {
    if (const std::optional<double> asked = ParseRetryAfter(retryAfter))
        return static_cast<float>(std::clamp(*asked, double(RetryAfterMinSeconds), double(RetryAfterMaxSeconds)));
    const int doublings = std::clamp(failures, 1, 30) - 1;
    const float ceiling = std::min(RetryMaxSeconds, RetryBaseSeconds * static_cast<float>(1u << doublings));
    return ceiling * (0.5f + 0.5f * std::clamp(jitter, 0.0f, 1.0f));
}

std::optional<double> FirebaseUtil::ParseRetryAfter(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value.find_first_not_of("0123456789") == std::string_view::npos) {
        // Long runs of digits saturate rather than overflow.
        double seconds = 0;
        for (const char c : value) seconds = std::min(seconds * 10 + (c - '0'), 1e9);
        return seconds;
    }
    // Or the HTTP date to wait until.
    const std::optional<int64_t> at = HttpDate::ParseTicks(value);
    if (!at) return std::nullopt;
    return static_cast<double>(*at - Clock::UtcNowTicks()) / Clock::TicksPerSecond;
}

void FirebaseUtil::HoldInFlightForExit() { InFlight::holdForExit = true; }

void FirebaseUtil::FlushBeforeExit(float realSeconds) {
    // The one in flight: still on its task, or held when the game's scene has gone first.
    std::optional<InFlight::Held> sending;
    if (InFlight* const live = InFlight::current) {
        sending = InFlight::Held{live->TakeOver(), live->record};
    } else if (InFlight::held) {
        sending = std::move(InFlight::held);
    }
    InFlight::held.reset();
    if (!sending) return;   // nothing of ours in flight
    HttpClient::Current().FinishInFlight(realSeconds);
    const std::optional<HttpResult> answer = HttpClient::Current().Poll(sending->id);
    if (!answer) {
        Log::Warning("FirebaseUtil: the score report in flight did not finish before exit; it is sent again at the next start");
        return;
    }
    switch (Judge(*answer)) {
    case Verdict::Delivered: break;
    case Verdict::Refused:
        Log::Warning("FirebaseUtil: the server refused score report " + ReportName(sending->record) + " (" +
                     Describe(answer) + "); it is dropped");
        break;
    case Verdict::TryAgain:
        Log::Warning("FirebaseUtil: score report " + ReportName(sending->record) + " was not delivered (" +
                     Describe(answer) + "); it is sent again at the next start");
        return;
    }
    RemoveSent(sending->record);
}

std::string FirebaseUtil::EscapePathSegment(std::string_view segment) {
    static constexpr char Hex[] = "0123456789abcdef";   // the URL parser's normal form
    const bool onlyDots = segment == "." || segment == "..";
    std::string out;
    out.reserve(segment.size() * 3);
    for (const char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) && !(onlyDots && c == '.')) {
            out += ch;
            continue;
        }
        out += '%';
        out += Hex[c >> 4];
        out += Hex[c & 0xF];
    }
    return out;
}

void FirebaseUtil::ResetForNewRun() {
    allowRequest = true;
    InFlight::holdForExit = InFlight::takenAtExit = false;
    InFlight::held.reset();
    noEndpointLogged = false;
    badEndpointLogged = false;
}
