// Score telemetry: one report per ended game, merged into the player's node of a
// realtime-database REST endpoint (from settings) below "Vorn". Reports wait in a queue in the
// prefs store and go out in order, one request at a time; the sending runs as a frame task on
// GameCtrl, so it survives a reload of the game scene, and what is still queued at exit goes
// out at the next start.
#pragma once
#include "engine/Task.h"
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
    static constexpr float GiveUpSeconds = 100;   // of game time; the outcome is then ignored
    static constexpr int MaxQueuedReports = 64;   // beyond it the oldest is dropped
    static constexpr int64_t Utc7OffsetTicks = 7LL * 3600 * 10'000'000;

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

    // On exit, with no frame running any more: lets the report in flight finish, for at most
    // `realSeconds` of real time. A report that finishes is taken off the queue; one that does
    // not stays queued for the next start.
    static void FlushBeforeExit(float realSeconds = 2.0f);

    // One path segment: RFC 3986 unreserved characters pass, every other byte becomes %xx,
    // and "." or ".." have their dots encoded, so stored text can never change the path.
    static std::string EscapePathSegment(std::string_view segment);
    // What a new run of the app starts with (tests begin each case with it).
    static void ResetForNewRun();

private:
    static Task SendQueueTask();
    static Task RequestTask(std::string url, Json postData, std::string restType);
};
