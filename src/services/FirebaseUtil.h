// Score telemetry: one report per ended game. This build does not send anything yet; it
// writes the report to the log so that the end of every game can be followed.
#pragma once
#include <cstdint>

class FirebaseUtil {
public:
    static void Log_Score(int64_t score, bool isPlayWithContinue);
};
