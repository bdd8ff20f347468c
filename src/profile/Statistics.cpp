#include "profile/Statistics.h"

#include "os/Json.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Counters stop at the top of their range instead of wrapping round.
int Add(int a, int64_t b) {
    return static_cast<int>(std::clamp<int64_t>(a + b, 0, std::numeric_limits<int>::max()));
}

// A damaged count below 0 reads as 0, so it counts on from 0 too.
void Increase(std::string_view key, int64_t by) {
    if (by <= 0) return;
    Prefs::SetInt(key, Add(std::max(0, Prefs::GetInt(key, 0)), by));
}

void Raise(std::string_view key, int value) {
    if (value > Prefs::GetInt(key, 0)) Prefs::SetInt(key, value);
}

} // namespace

int64_t Statistics::GetTotalScore() {
    const std::string text = Prefs::GetString(KeyTotalScore, "0");
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || stop != text.data() + text.size() || value < 0) return 0;
    return value;
}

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
    return j.dump();
}

void Statistics::RecordMove(int chainLength, int mergedNumber) {
    Increase(KeyTotalMoves, 1);
    Raise(KeyLongestChain, chainLength);
    Raise(KeyBiggestBlock, mergedNumber);
}

void Statistics::RecordBlock(int number) { Raise(KeyBiggestBlock, number); }

void Statistics::RecordGameEnd(int64_t score) {
    Increase(KeyGamesPlayed, 1);
    const int64_t total = GetTotalScore();
    const int64_t room = std::numeric_limits<int64_t>::max() - total;
    Prefs::SetString(KeyTotalScore, std::to_string(total + std::clamp<int64_t>(score, 0, room)));
}

void Statistics::AddCoinsEarned(int coins) { Increase(KeyCoinsEarned, coins); }

void Statistics::AddItemUsed() { Increase(KeyItemsUsed, 1); }

void Statistics::AddContinueUsed() { Increase(KeyContinuesUsed, 1); }

void Statistics::AddPlaySeconds(int seconds) { Increase(KeyPlaySeconds, seconds); }
