/*
 * Matches a played clip's name against the level-up and merge sounds and has the page vibrate for
 * the length that goes with it.
 */
#include "platform/web/WebHaptics.h"
#include "assets/sound/SoundNames.h"
#include <emscripten.h>

namespace {
constexpr int MergeBuzzMs = 20;
constexpr int LevelUpBuzzMs = 60;
}  // namespace

// clang-format off
EM_JS(void, tv_buzz, (int ms), { Module.tvMobile.buzz(ms); });
// clang-format on

int WebHaptics::BuzzFor(std::string_view clip) {
    if (clip == SoundNames::LevelUp) return LevelUpBuzzMs;
    for (const char* merge : SoundNames::Merges)
        if (clip == merge) return MergeBuzzMs;
    return 0;
}

void WebHaptics::SoundPlayed(std::string_view clip) {
    // A length of 0 skips the call to the page altogether.
    if (const int ms = BuzzFor(clip)) tv_buzz(ms);
}
