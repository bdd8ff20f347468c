#include "profile/Setting.h"

#include "platform/Log.h"
#include "platform/PrefsStore.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

constexpr int DefaultPlayCount = 0;
constexpr int DefaultCoin = 0;
constexpr int DefaultThemeId = 0;
constexpr int DefaultCurLv = 1;
constexpr int DefaultCurLvExp = 0;
constexpr std::string_view DefaultRecord = "0";

constexpr int ExpPerLv = 3;
constexpr int ExpBase = 297;
constexpr int MaxExpForLv = 1000;

// Counters stop at the ends of the 32-bit range instead of wrapping round.
int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int64_t Setting::GetRecord() {
    const std::string text = Prefs::GetString(KeyRecord, DefaultRecord);
    int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) {
        Log::Warning("Setting: stored record \"" + text + "\" is not a 64-bit decimal integer; reading it as 0");
        return 0;
    }
    return value;
}

void Setting::SetRecord(int64_t val) { Prefs::SetString(KeyRecord, std::to_string(val)); }

int Setting::GetPlayCount() { return Prefs::GetInt(KeyPlayCount, DefaultPlayCount); }

void Setting::SetPlayCount(int value) { Prefs::SetInt(KeyPlayCount, value); }

void Setting::IncreasePlayCount() { SetPlayCount(SaturatingAdd(GetPlayCount(), 1)); }

int Setting::GetCoin() { return Prefs::GetInt(KeyCoin, DefaultCoin); }

void Setting::SetCoin(int value) { Prefs::SetInt(KeyCoin, value); }

void Setting::IncreaseCoin(int val) { SetCoin(SaturatingAdd(val, GetCoin())); }

int Setting::GetThemeId() { return Prefs::GetInt(KeyThemeId, DefaultThemeId); }

void Setting::SetThemeId(int value) { Prefs::SetInt(KeyThemeId, value); }

int Setting::GetCurLv() { return Prefs::GetInt(KeyCurLv, DefaultCurLv); }

void Setting::SetCurLv(int value) { Prefs::SetInt(KeyCurLv, value); }

int Setting::GetCurLvExp() { return Prefs::GetInt(KeyCurLvExp, DefaultCurLvExp); }

void Setting::SetCurLvExp(int value) { Prefs::SetInt(KeyCurLvExp, value); }

int Setting::GetExpForLv(int lv) {
    // Widened so that a huge level gives the cap rather than an overflow.
    const int64_t exp = static_cast<int64_t>(ExpPerLv) * lv + ExpBase;
    return static_cast<int>(std::clamp<int64_t>(exp, std::numeric_limits<int>::min(), MaxExpForLv));
}

std::string Setting::GetSavedGameData() { return Prefs::GetString(KeySavedGameData, ""); }

void Setting::SetSavedGameData(std::string_view s) { Prefs::SetString(KeySavedGameData, s); }

void Setting::SetBoughtThemeId(int themeId, bool didBought) {
    Prefs::SetInt(GetBoughtThemeIdKey(themeId), didBought ? 1 : 0);
}

std::string Setting::GetBoughtThemeIdKey(int themeId) {
    return std::string(KeyBoughtThemeIdPrefix) + "_" + std::to_string(themeId);
}
