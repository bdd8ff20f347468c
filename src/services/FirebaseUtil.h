// Score telemetry: one report per ended game, merged into the player's node of a
// realtime-database REST endpoint (from settings) below "Vorn". Reports wait in a queue in the
// prefs store and go out in order, one request at a time; the sending runs as a frame task on
// GameCtrl, so it survives a reload of the game scene, and what is still queued at exit goes
// out at the next start. A report the network or a busy server did not take (no answer, 408,
// 429, 5xx) stays at the head of the queue and is sent again after a growing, jittered wait
// (or the server's Retry-After); one the server refused (any other answer) is dropped.
#pragma once
#include "engine/Task.h"
#include "net/HttpClient.h"
#include "os/Json.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FirebaseUtil {
public:
    static constexpr const char* KeyPlayCounter = "FirebaseUtil_KeyPlayCounter";
    static constexpr const char* KeyPlayerId = "FirebaseUtil_KeyPlayerId";
    static constexpr const char* KeyDatePath = "FirebaseUtil_KeyDatePath";
    // The reports not yet sent, oldest first: a JSON array of records.
    static constexpr const char* KeyReportQueue = "FirebaseUtil_KeyReportQueue";
    static constexpr const char* DefaultDatePath = "xxx";
    static constexpr const char* RootSegment = "Vorn";
    static constexpr const char* RestType_Patch = "PATCH";
    static constexpr float GiveUpSeconds = 100;   // of game time without an answer; then tried again later
    static constexpr int MaxQueuedReports = 64;   // beyond it the oldest is dropped
    static constexpr int64_t Utc7OffsetTicks = 7LL * 3600 * 10'000'000;
    // The wait before the n-th try again of one report: drawn from the upper half of
    // RetryBaseSeconds * 2^(n-1), at most RetryMaxSeconds, in real time.
    static constexpr float RetryBaseSeconds = 2;
    static constexpr float RetryMaxSeconds = 300;
    // A server's Retry-After is honoured between these bounds.
    static constexpr float RetryAfterMinSeconds = 1;
    static constexpr float RetryAfterMaxSeconds = 3600;

    // False while a request is in flight.
    static bool allowRequest;

    // Reports one finished game: queues its record and sends the queue.
    static void Log_Score(int64_t score, bool isPlayWithContinue);
    // Numbers and queues the report (in the caller's batch, if any) without sending it; false,
    // with nothing of the report kept, when the store could not be read.
    static bool QueueScore(int64_t score, bool isPlayWithContinue);
    // Made and stored on first need; the stored value afterwards.
    static std::string GetPlayerId();
    static std::string GetDatePath();
    // Now in UTC+7 as "dd/MM HH:mm".
    static std::string GetShortStringTimeNowUTC7();
    // The endpoint with "/Vorn" added to its path (its query kept at the end); empty when no
    // endpoint is configured.
    static std::string URL();
    // The endpoint's path + "/Vorn/" + date path + "/" + player id + ".json", both stored
    // values percent-encoded, the endpoint's query kept at the end.
    static std::string UserDataURL();
    // Starts sending the queued reports on GameCtrl, oldest first. Nothing happens without a
    // live host or an endpoint; the queue then waits for the next chance.
    static void SendQueued();
    // The queued records, oldest first.
    static std::vector<Json> QueuedReports();

    // On exit, before the game's scene goes: the report in flight is not cancelled with its
    // task but left for FlushBeforeExit.
    static void HoldInFlightForExit();
    // On exit, with no frame running any more (best once the game's scene has gone, so that no
    // batch of the game is still open): lets the report in flight finish, for at most
    // `realSeconds` of real time. A report delivered or refused is taken off the queue; one
    // that did not finish, or is to be tried again, stays queued for the next start.
    static void FlushBeforeExit(float realSeconds = 2.0f);

    // One path segment: RFC 3986 unreserved characters pass, every other byte becomes %xx,
    // and "." or ".." have their dots encoded, so stored text can never change the path.
    static std::string EscapePathSegment(std::string_view segment);
    // What the answer to a report means for it.
    enum class Verdict { Delivered, Refused, TryAgain };
    static Verdict Judge(const HttpResult& answer);
    // Seconds to wait before trying a report again after its `failures`-th failure in a row
    // (1 for the first); `retryAfter` is the server's header, if it sent a usable one, and
    // `jitter` (0 to 1) places the wait within its range.
    static float RetryDelaySeconds(int failures, const std::string& retryAfter, float jitter);
    // A Retry-After value in seconds from now: delay-seconds or an HTTP date; nothing when it
    // is neither.
    static std::optional<double> ParseRetryAfter(std::string_view value);

    // What a new run of the app starts with (tests begin each case with it).
    static void ResetForNewRun();

private:
    static Task SendQueueTask();
    // Sends one request and waits for its end; `answer` gets what came back (nothing when the
    // request was given up after GiveUpSeconds).
    static Task RequestTask(std::string url, Json postData, std::string restType, std::optional<HttpResult>* answer);
};
