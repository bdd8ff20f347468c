#include "profile/Setting.h"

#include "os/Log.h"
#include "store/PrefsStore.h"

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

// The stored integer, or `fallback` (with a warning) when it lies outside [lo, hi].
// By reference, as IncreaseStored's key.
int GetIntInRange(const std::string_view& key, int fallback, int lo, int hi) {
    const int value = Prefs::GetInt(key, fallback);
    if (value >= lo && value <= hi) return value;
    Log::Warning("Setting: stored " + std::string(key) + " " + std::to_string(value) + " is out of range; reading it as " + std::to_string(fallback));
    return fallback;
}

// Read, add, write back, unless the read failed: a default plus the change must never
// overwrite the real value. A stored value below `lo` counts from the default.
// The key is taken by reference: the browser build (emcc 3.1.6, -mtail-call) loses a view
// passed by value through a tail call into here.
void IncreaseStored(const std::string_view& key, int by, int fallback, int lo) {
    int value = fallback;
    if (Prefs::ReadInt(key, value) == PrefsRead::Failed) {
        Log::Error("Setting: " + std::string(key) + " could not be read; the change of " + std::to_string(by) + " is not stored");
        return;
    }
    if (value < lo) value = fallback;
    Prefs::SetInt(key, SaturatingAdd(value, by));
}

} // namespace

namespace {

// The stored record, 0 for an absent or unusable text, nullopt when the store did not answer.
std::optional<int64_t> ReadRecord() {
    std::string text(DefaultRecord);
    if (Prefs::Store().ReadString(Setting::KeyRecord, text) == PrefsRead::Failed) return std::nullopt;
    int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty() || value < 0) {
        Log::Warning("Setting: stored record \"" + text + "\" is not a 64-bit decimal integer from 0 up; reading it as 0");
        return 0;
    }
    return value;
}

} // namespace

int64_t Setting::GetRecord() { return ReadRecord().value_or(0); }

void Setting::RaiseRecord(int64_t score) {
    const std::optional<int64_t> record = ReadRecord();
    if (!record) {
        Log::Error("Setting: the record could not be read; " + std::to_string(score) + " is not stored");
        return;
    }
    if (score > *record) SetRecord(score);
}

void Setting::SetRecord(int64_t val) { Prefs::SetString(KeyRecord, std::to_string(val)); }

int Setting::GetPlayCount() {
    return GetIntInRange(KeyPlayCount, DefaultPlayCount, 0, std::numeric_limits<int>::max());
}

void Setting::SetPlayCount(int value) { Prefs::SetInt(KeyPlayCount, value); }

void Setting::IncreasePlayCount() {
    IncreaseStored(KeyPlayCount, 1, DefaultPlayCount, 0);
}

int Setting::GetCoin() { return Prefs::GetInt(KeyCoin, DefaultCoin); }

void Setting::SetCoin(int value) { Prefs::SetInt(KeyCoin, value); }

std::optional<int> Setting::ReadCoin() {
    int value = DefaultCoin;
    if (Prefs::ReadInt(KeyCoin, value) == PrefsRead::Failed) return std::nullopt;
    return value;
}

void Setting::IncreaseCoin(int val) { IncreaseStored(KeyCoin, val, DefaultCoin, std::numeric_limits<int>::min()); }

int Setting::GetThemeId() { return Prefs::GetInt(KeyThemeId, DefaultThemeId); }

void Setting::SetThemeId(int value) { Prefs::SetInt(KeyThemeId, value); }

int Setting::GetCurLv() { return GetIntInRange(KeyCurLv, DefaultCurLv, 1, MaxLv); }

void Setting::SetCurLv(int value) { Prefs::SetInt(KeyCurLv, value); }

int Setting::GetCurLvExp() { return GetIntInRange(KeyCurLvExp, DefaultCurLvExp, 0, MaxExpForLv); }

void Setting::SetCurLvExp(int value) { Prefs::SetInt(KeyCurLvExp, value); }

int Setting::GetExpForLv(int lv) {
    // Widened so that a huge level gives the cap rather than an overflow.
    const int64_t exp = static_cast<int64_t>(ExpPerLv) * lv + ExpBase;
    return static_cast<int>(std::clamp<int64_t>(exp, std::numeric_limits<int>::min(), MaxExpForLv));
}

std::string Setting::GetSavedGameData() { return Prefs::GetString(KeySavedGameData, ""); }

void Setting::SetSavedGameData(std::string_view s) { Prefs::SetString(KeySavedGameData, s); }

std::optional<bool> Setting::GetReduceMotion() {
    const int value = Prefs::GetInt(KeyReduceMotion, -1);
    if (value != 0 && value != 1) return std::nullopt;   // nothing chosen, or nothing we wrote
    return value == 1;
}

void Setting::SetReduceMotion(bool reduced) { Prefs::SetInt(KeyReduceMotion, reduced ? 1 : 0); }

void Setting::SetBoughtThemeId(int themeId, bool didBought) {
    Prefs::SetInt(GetBoughtThemeIdKey(themeId), didBought ? 1 : 0);
}

std::string Setting::GetBoughtThemeIdKey(int themeId) {
    return std::string(KeyBoughtThemeIdPrefix) + "_" + std::to_string(themeId);
}
