#include "services/FirebaseUtil.h"

#include "platform/Log.h"

#include <string>

void FirebaseUtil::Log_Score(int64_t score, bool isPlayWithContinue) {
    Log::Info("Log_Score: score " + std::to_string(score) + ", isPlayWithContinue " +
              (isPlayWithContinue ? "true" : "false"));
}
