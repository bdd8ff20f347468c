// The score report: its number, its record, its URL and the request task that sends it.
#include "services/FirebaseUtil.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/SystemLanguage.h"
#include "services/GameCtrl.h"

#include <climits>
#include <cstdio>

bool FirebaseUtil::allowRequest = true;

namespace {

bool noEndpointLogged = false;

Clock::DateTime NowUtc7() { return Clock::ToDateTime(Clock::UtcNowTicks() + FirebaseUtil::Utc7OffsetTicks); }

std::string Endpoint() {
    std::string endpoint = Settings::Current().telemetryEndpoint;
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    return endpoint;
}

// The counter comes from the prefs file: a damaged value must not overflow or go negative.
int NextReportNumber() {
    const int stored = Prefs::GetInt(FirebaseUtil::KeyPlayCounter, 0);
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

// The request in flight; abandoned if the task goes first (its host destroyed, or give-up).
class InFlight {
public:
    explicit InFlight(HttpRequest request) : id(HttpClient::Current().Start(std::move(request))) {}
    ~InFlight() {
        if (id) HttpClient::Current().Cancel(id);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    bool Finished() {
        if (!id || !HttpClient::Current().Poll(id)) return false;
        id = 0;
        return true;
    }

private:
    HttpClient::Id id;
};

} // namespace

void FirebaseUtil::Log_Score(int64_t score, bool isPlayWithContinue) {
    const int n = NextReportNumber();
    Prefs::SetInt(KeyPlayCounter, n);   // stored before sending: a dropped report still uses up its number
    if (Endpoint().empty()) {
        if (!noEndpointLogged) Log::Info("FirebaseUtil: no telemetry endpoint is set; score reports are not sent");
        noEndpointLogged = true;
        return;
    }
    const std::string scoreText = std::to_string(score) + (isPlayWithContinue ? "-1" : "");
    Json record = Json::object();
    record["_p" + std::to_string(n)] = scoreText;
    record["_r"] = GetShortStringTimeNowUTC7();
    Request(UserDataURL(), std::move(record), RestType_Patch);
}

std::string FirebaseUtil::GetPlayerId() {
    if (Prefs::GetString(KeyPlayerId).empty()) Prefs::SetString(KeyPlayerId, MakePlayerId());
    return Prefs::GetString(KeyPlayerId);
}

std::string FirebaseUtil::GetDatePath() {
    if (Prefs::GetString(KeyDatePath).empty()) Prefs::SetString(KeyDatePath, MakeDatePath());
    return Prefs::GetString(KeyDatePath, DefaultDatePath);
}

std::string FirebaseUtil::GetShortStringTimeNowUTC7() {
    const Clock::DateTime now = NowUtc7();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", now.day, now.month, now.hour, now.minute);
    return text;
}

std::string FirebaseUtil::URL() {
    const std::string endpoint = Endpoint();
    return endpoint.empty() ? std::string() : endpoint + "/" + RootSegment;
}

std::string FirebaseUtil::UserDataURL() {
    // The date path first, then the player id: both are fixed at the first report.
    const std::string datePath = GetDatePath();
    const std::string playerId = GetPlayerId();
    return URL() + "/" + EscapePathSegment(datePath) + "/" + EscapePathSegment(playerId) + ".json";
}

void FirebaseUtil::Request(std::string url, Json postData, std::string restType) {
    GameCtrl* host = GameCtrl::Instance;
    if (!host || host->entity().IsDestroyed()) return;
    host->StartTracked(RequestTask(std::move(url), std::move(postData), std::move(restType)));
}

Task FirebaseUtil::RequestTask(std::string url, Json postData, std::string restType) {
    if (!allowRequest) {
        Log::Info("Not allow Request");
        co_return;
    }
    allowRequest = false;
    InFlight request(BuildRequest(std::move(url), postData, restType));
    float elapsed = 0;
    while (true) {
        if (request.Finished()) break;
        elapsed += Time::deltaTime();
        if (elapsed > GiveUpSeconds) break;
        co_await NextFrame{};
    }
    allowRequest = true;
}

void FirebaseUtil::FlushBeforeExit(float realSeconds) {
    if (allowRequest) return;   // nothing of ours in flight
    if (!HttpClient::Current().FinishInFlight(realSeconds)) {
        Log::Warning("FirebaseUtil: the last score report did not finish before exit");
    }
}

std::string FirebaseUtil::EscapePathSegment(std::string_view segment) {
    static constexpr char Hex[] = "0123456789ABCDEF";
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
}
