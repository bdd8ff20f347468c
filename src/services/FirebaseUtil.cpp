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
#include "store/Settings.h"
#include "text/SystemLanguage.h"
#include "net/UrlPath.h"
#include "services/GameCtrl.h"

#include <climits>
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
// destroyed, or the give-up). The exit flush reaches the one in flight through `current`.
class InFlight {
public:
    InFlight(HttpRequest request, Json sent) : record(std::move(sent)), id(HttpClient::Current().Start(std::move(request))) {
        current = this;
    }
    ~InFlight() {
        if (current == this) current = nullptr;
        if (!done) HttpClient::Current().Cancel(id);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    bool Finished() {
        if (done) return true;
        const std::optional<HttpResult> result = HttpClient::Current().Poll(id);
        if (!result) return false;
        done = true;
        // The server's clock keeps a clock turned forward from playing tomorrow's puzzle.
        if (!result->date.empty()) {
            if (const auto ticks = HttpDate::ParseTicks(result->date)) Daily::NoteNetworkTime(*ticks);
            else Log::Warning("FirebaseUtil: the server's Date header is not a date: " + result->date);
        }
        return true;
    }

    static InFlight* current;
    const Json record;

private:
    HttpClient::Id id;
    bool done = false;
};
InFlight* InFlight::current = nullptr;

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
    for (std::vector<Json> queue = QueuedReports(); !queue.empty();) {
        Json record = std::move(queue.front());
        co_await RequestTask(UserDataURL(), record, RestType_Patch);
        RemoveSent(record);   // answered, failed or given up: never sent twice in one run
        queue = QueuedReports();
        // The next one starts in the next frame: ending one transfer and starting another are
        // the HTTP client's two dearest calls, and one frame holds only one of them.
        if (!queue.empty()) co_await NextFrame{};
    }
    allowRequest = true;
}

Task FirebaseUtil::RequestTask(std::string url, Json postData, std::string restType) {
    InFlight request(BuildRequest(std::move(url), postData, restType), postData);
    float elapsed = 0;
    while (true) {
        if (request.Finished()) break;
        elapsed += Time::deltaTime();
        if (elapsed > GiveUpSeconds) break;
        co_await NextFrame{};
    }
}

void FirebaseUtil::FlushBeforeExit(float realSeconds) {
    InFlight* const sending = InFlight::current;
    if (!sending) return;   // nothing of ours in flight
    HttpClient::Current().FinishInFlight(realSeconds);
    if (sending->Finished()) {
        RemoveSent(sending->record);
        return;
    }
    Log::Warning("FirebaseUtil: the score report in flight did not finish before exit; it is sent again at the next start");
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
    noEndpointLogged = false;
    badEndpointLogged = false;
}
