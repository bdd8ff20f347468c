/*
 * Keeps the daily puzzle's state in the preference store and leaves the decisions to DailyRules.
 * Reads tell a failed store from a missing or odd value: the latter becomes 0, while a failure
 * makes ReadState return nothing, so RecordEnd never writes results built on blanks. Today
 * combines the device clock with the highest day number seen from the network.
 */
#include "daily/Daily.h"

#include "daily/DailyNumber.h"
#include "os/Clock.h"
#include "os/Log.h"
#include "store/PrefsStore.h"

#include <charconv>
#include <string>

namespace {

// A stored number in [0, Last]; anything else reads as 0. False when the store failed.
bool ReadNumber(std::string_view key, int& out) {
    int value = 0;
    // `out` stays untouched on failure, so callers that ignore the result keep the 0 they started
    // with.
    if (Prefs::ReadInt(key, value) == PrefsRead::Failed) return false;
    out = value >= 0 && value <= DailyNumber::Last ? value : 0;
    return true;
}

bool ReadCount(std::string_view key, int& out) {
    int value = 0;
    if (Prefs::ReadInt(key, value) == PrefsRead::Failed) return false;
    out = value > 0 ? value : 0;
    return true;
}

bool ReadScore(std::string_view key, int64_t& out) {
    std::string text;
    if (Prefs::Store().ReadString(key, text) == PrefsRead::Failed) return false;
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a positive number: "120" gives 120, while "120x", an empty text or an
    // overflowing one gives 0.
    out = error == std::errc{} && stop == text.data() + text.size() && value > 0 ? value : 0;
    return true;
}

// Leaves out networkNumber, which only NoteNetworkTime stores.
void Write(const DailyState& s) {
    Prefs::SetInt(Daily::KeyLastResult, s.lastResult);
    Prefs::SetInt(Daily::KeyStreak, s.streak);
    Prefs::SetInt(Daily::KeyBestStreak, s.bestStreak);
    Prefs::SetInt(Daily::KeyPlayed, s.played);
    Prefs::SetString(Daily::KeyBest, std::to_string(s.best));
}

} // namespace

std::optional<DailyState> Daily::ReadState() {
    DailyState s;
    if (!ReadNumber(KeyLastResult, s.lastResult) || !ReadCount(KeyStreak, s.streak) ||
        !ReadCount(KeyBestStreak, s.bestStreak) || !ReadCount(KeyPlayed, s.played) || !ReadScore(KeyBest, s.best) ||
        !ReadNumber(KeyNetworkNumber, s.networkNumber))
        return std::nullopt;
    // A streak cannot be longer than the numbers before it, nor the best shorter than it.
    if (s.streak > s.lastResult) s.streak = s.lastResult;
    // Must follow the cap on the streak: with last result 3, streak 9 and best 2, the streak
    // becomes 3 and then the best 3.
    if (s.bestStreak < s.streak) s.bestStreak = s.streak;
    return s;
}

int Daily::Today() {
    int network = 0;
    ReadNumber(KeyNetworkNumber, network);
    // With network number 10 and a device clock at 15, the answer is 11; a network number of 0
    // sets no cap.
    return DailyRules::Today(DailyNumber::ForTicks(Clock::UtcNowTicks()), network);
}

bool Daily::IsPlaying() { return Prefs::GetInt(KeyPlaying, 0) == 1; }

int Daily::PlayingNumber() {
    int number = 0;
    ReadNumber(KeyNumber, number);
    return number;
}

void Daily::Enter(int number) {
    auto batch = Prefs::Batch();
    Prefs::SetInt(KeyPlaying, 1);
    // Re-entering the kept number stops here, so its saved game survives; the playing flag is
    // already set by then.
    if (number == PlayingNumber()) return;
    Prefs::SetInt(KeyNumber, number);
    Prefs::SetString(KeySavedGameData, "");
}

void Daily::Leave() { Prefs::SetInt(KeyPlaying, 0); }

int Daily::NumberToOpen() {
    // A stored number counts as kept only when there is a saved game to go with it; otherwise 0 is
    // passed.
    const bool hasKeptGame = !Prefs::GetString(KeySavedGameData, "").empty();
    return DailyRules::NumberToOpen(State(), Today(), hasKeptGame ? PlayingNumber() : 0);
}

bool Daily::RecordEnd(int number, int64_t score) {
    const std::optional<DailyState> state = ReadState();
    if (!state) {
        Log::Error("Daily: the results could not be read; Daily #" + std::to_string(number) + " is not counted");
        return false;
    }
    // A second end of the same number fails here, as it is no longer above lastResult. Daily 12
    // still counts when today is 13, but not at 14.
    if (!DailyRules::CountsAsResult(*state, number, Today())) return false;
    Write(DailyRules::WithResult(*state, number, score));
    Log::Info("Daily #" + std::to_string(number) + " result: score " + std::to_string(score));
    return true;
}

bool Daily::IsPractice(int number) { return !DailyRules::CountsAsResult(State(), number, Today()); }

void Daily::NoteNetworkTime(int64_t utcTicks) {
    const int number = DailyNumber::ForTicks(utcTicks);
    int stored = 0;
    // The stored number only rises, so an older network time changes nothing.
    if (!ReadNumber(KeyNetworkNumber, stored) || number <= stored) return;
    Prefs::SetInt(KeyNetworkNumber, number);
}
