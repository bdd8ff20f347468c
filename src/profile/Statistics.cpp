#include "profile/Statistics.h"

#include "daily/Daily.h"
#include "os/Json.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace {

// Counters stop at the top of their range instead of wrapping round.
int Add(int a, int64_t b) {
    return static_cast<int>(std::clamp<int64_t>(a + b, 0, std::numeric_limits<int>::max()));
}

// Read, change, write back, unless the read failed: a default plus the change must never
// overwrite the real value. A damaged count below 0 reads as 0, so it counts on from 0 too. (Keys by reference, as Setting's, for the browser build.)
void Increase(const std::string_view& key, int64_t by) {
    if (by <= 0) return;
    int value = 0;
    if (Prefs::ReadInt(key, value) == PrefsRead::Failed) {
        Log::Error("Statistics: " + std::string(key) + " could not be read; the change of " + std::to_string(by) + " is not stored");
        return;
    }
    Prefs::SetInt(key, Add(std::max(0, value), by));
}

void Raise(const std::string_view& key, int value) {
    int stored = 0;
    if (Prefs::ReadInt(key, stored) == PrefsRead::Failed) {
        Log::Error("Statistics: " + std::string(key) + " could not be read; " + std::to_string(value) + " is not stored");
        return;
    }
    if (value > stored) Prefs::SetInt(key, value);
}

// The stored total, 0 when absent or unreadable as a number; nullopt when the store failed.
std::optional<int64_t> ReadTotalScore() {
    std::string text = "0";
    if (Prefs::Store().ReadString(Statistics::KeyTotalScore, text) == PrefsRead::Failed) return std::nullopt;
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || stop != text.data() + text.size() || value < 0) return 0;
    return value;
}

} // namespace

int64_t Statistics::GetTotalScore() { return ReadTotalScore().value_or(0); }

Statistics::Values Statistics::Get() {
    Values v;
    v.gamesPlayed = std::max(0, Prefs::GetInt(KeyGamesPlayed, 0));
    v.bestScore = std::max<int64_t>(0, Setting::GetRecord());
    // Rounded to the nearest whole point.
    v.averageScore = v.gamesPlayed > 0 ? (GetTotalScore() + v.gamesPlayed / 2) / v.gamesPlayed : 0;
    v.totalMoves = std::max(0, Prefs::GetInt(KeyTotalMoves, 0));
    v.longestChain = std::max(0, Prefs::GetInt(KeyLongestChain, 0));
    v.biggestBlock = std::max(0, Prefs::GetInt(KeyBiggestBlock, 0));
    v.coinsEarned = std::max(0, Prefs::GetInt(KeyCoinsEarned, 0));
    v.itemsUsed = std::max(0, Prefs::GetInt(KeyItemsUsed, 0));
    v.continuesUsed = std::max(0, Prefs::GetInt(KeyContinuesUsed, 0));
    v.playSeconds = std::max(0, Prefs::GetInt(KeyPlaySeconds, 0));
    const DailyState daily = Daily::State();
    v.dailyPlayed = daily.played;
    v.dailyStreak = DailyRules::ShownStreak(daily, Daily::Today());
    v.bestDailyStreak = daily.bestStreak;
    v.dailyBest = daily.best;
    return v;
}

std::string Statistics::ToJson(const Values& v) {
    Json j = Json::object();
    j["gamesPlayed"] = v.gamesPlayed;
    j["bestScore"] = v.bestScore;
    j["averageScore"] = v.averageScore;
    j["totalMoves"] = v.totalMoves;
    j["longestChain"] = v.longestChain;
    j["biggestBlock"] = v.biggestBlock;
    j["coinsEarned"] = v.coinsEarned;
    j["itemsUsed"] = v.itemsUsed;
    j["continuesUsed"] = v.continuesUsed;
    j["playSeconds"] = v.playSeconds;
    j["dailyPlayed"] = v.dailyPlayed;
    j["dailyStreak"] = v.dailyStreak;
    j["bestDailyStreak"] = v.bestDailyStreak;
    j["dailyBest"] = v.dailyBest;
    return j.dump();
}

void Statistics::RecordMove(int chainLength, int mergedNumber) {
    Increase(KeyTotalMoves, 1);
    Raise(KeyLongestChain, chainLength);
    Raise(KeyBiggestBlock, mergedNumber);
}

void Statistics::RecordBlock(int number) { Raise(KeyBiggestBlock, number); }

void Statistics::RecordGameEnd(int64_t score) {
    // Both or neither: an average over a game count without its score would be wrong.
    const std::optional<int64_t> total = ReadTotalScore();
    int games = 0;
    if (!total || Prefs::ReadInt(KeyGamesPlayed, games) == PrefsRead::Failed) {
        Log::Error("Statistics: the games played or their total score could not be read; this game is not counted");
        return;
    }
    Prefs::SetInt(KeyGamesPlayed, Add(std::max(0, games), 1));
    const int64_t room = std::numeric_limits<int64_t>::max() - *total;
    Prefs::SetString(KeyTotalScore, std::to_string(*total + std::clamp<int64_t>(score, 0, room)));
}

void Statistics::AddCoinsEarned(int coins) { Increase(KeyCoinsEarned, coins); }

void Statistics::AddItemUsed() { Increase(KeyItemsUsed, 1); }

void Statistics::AddContinueUsed() { Increase(KeyContinuesUsed, 1); }

void Statistics::AddPlaySeconds(int seconds) { Increase(KeyPlaySeconds, seconds); }
