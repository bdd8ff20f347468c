// The player's lifetime numbers: games, scores, moves, the longest chain and biggest block,
// coins earned, items and continues used, time played. Kept in the preference store like the
// profile and read afresh every time; callers put each update in the batch of the event it
// belongs to (a settled move with its saved board, a game over, a paid reward).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class Statistics {
public:
    static constexpr std::string_view KeyGamesPlayed = "Statistics_KeyGamesPlayed";
    static constexpr std::string_view KeyTotalScore = "Statistics_KeyTotalScore";
    static constexpr std::string_view KeyTotalMoves = "Statistics_KeyTotalMoves";
    static constexpr std::string_view KeyLongestChain = "Statistics_KeyLongestChain";
    static constexpr std::string_view KeyBiggestBlock = "Statistics_KeyBiggestBlock";
    static constexpr std::string_view KeyCoinsEarned = "Statistics_KeyCoinsEarned";
    static constexpr std::string_view KeyItemsUsed = "Statistics_KeyItemsUsed";
    static constexpr std::string_view KeyContinuesUsed = "Statistics_KeyContinuesUsed";
    static constexpr std::string_view KeyPlaySeconds = "Statistics_KeyPlaySeconds";

    struct Values {
        int gamesPlayed = 0;
        int64_t bestScore = 0;
        int64_t averageScore = 0;
        int totalMoves = 0;
        int longestChain = 0;
        int biggestBlock = 0;
        int coinsEarned = 0;
        int itemsUsed = 0;
        int continuesUsed = 0;
        int playSeconds = 0;
        // The daily puzzle: numbers with a result, the streak as it stands today, the longest
        // one, the best result.
        int dailyPlayed = 0;
        int dailyStreak = 0;
        int bestDailyStreak = 0;
        int64_t dailyBest = 0;
    };

    // Everything at once; the best score is the profile's record, so a player who had one
    // before statistics existed starts from it.
    static Values Get();
    // One JSON object with the members of Values, in that order.
    static std::string ToJson(const Values& values);

    // A merge of `chainLength` blocks that made `mergedNumber`.
    static void RecordMove(int chainLength, int mergedNumber);
    // A block reached `number` some other way (the double item).
    static void RecordBlock(int number);
    // A game reached game over with `score`.
    static void RecordGameEnd(int64_t score);
    static void AddCoinsEarned(int coins);
    static void AddItemUsed();
    static void AddContinueUsed();
    static void AddPlaySeconds(int seconds);

    // 64-bit total of ended games' scores, as decimal text in the store.
    static int64_t GetTotalScore();
};
