// Score telemetry: one fire-and-forget report per ended game, merged into the player's node of
// a realtime-database REST endpoint (from settings) below "Vorn". One request at a time; it
// runs as a frame task on GameCtrl, so it survives a reload of the game scene.
#pragma once
#include "engine/Task.h"
#include "platform/Json.h"
#include <cstdint>
#include <string>
#include <string_view>

class FirebaseUtil {
public:
    static constexpr const char* KeyPlayCounter = "FirebaseUtil_KeyPlayCounter";
    static constexpr const char* KeyPlayerId = "FirebaseUtil_KeyPlayerId";
    static constexpr const char* KeyDatePath = "FirebaseUtil_KeyDatePath";
    static constexpr const char* DefaultDatePath = "xxx";
    static constexpr const char* RootSegment = "Vorn";
    static constexpr const char* RestType_Patch = "PATCH";
    static constexpr float GiveUpSeconds = 100;   // of game time; the outcome is then ignored
    static constexpr int64_t Utc7OffsetTicks = 7LL * 3600 * 10'000'000;

    // False while a request is in flight.
    static bool allowRequest;

    // Reports one finished game.
    static void Log_Score(int64_t score, bool isPlayWithContinue);
    // Made and stored on first need; the stored value afterwards.
    static std::string GetPlayerId();
    static std::string GetDatePath();
    // Now in UTC+7 as "dd/MM HH:mm".
    static std::string GetShortStringTimeNowUTC7();
    // The endpoint followed by "/Vorn"; empty when no endpoint is configured.
    static std::string URL();
    // URL + "/" + date path + "/" + player id + ".json", both stored values percent-encoded.
    static std::string UserDataURL();
    // Starts the request task on GameCtrl; dropped silently when there is no live host.
    static void Request(std::string url, Json postData, std::string restType);

    // On a clean exit: lets a report in flight finish, for at most `realSeconds` of real time.
    static void FlushBeforeExit(float realSeconds = 2.0f);

    // One path segment: RFC 3986 unreserved characters pass, every other byte becomes %XX,
    // and "." or ".." have their dots encoded, so stored text can never change the path.
    static std::string EscapePathSegment(std::string_view segment);
    // What a new run of the app starts with (tests begin each case with it).
    static void ResetForNewRun();

private:
    static Task RequestTask(std::string url, Json postData, std::string restType);
};
