// The daily puzzle in the profile: today's number, the results and the streak, and which game
// is in play. The daily game is kept apart from the everyday one: each has its own saved game,
// so going from one to the other and back finds both as they were left.
#pragma once
#include "daily/DailyRules.h"

#include <cstdint>
#include <optional>
#include <string_view>

class Daily {
public:
    static constexpr std::string_view KeyPlaying = "Daily_KeyPlaying";          // 1: the daily game is in play
    static constexpr std::string_view KeyNumber = "Daily_KeyNumber";            // the kept daily game's number
    static constexpr std::string_view KeySavedGameData = "Daily_KeySavedGameData";
    static constexpr std::string_view KeyLastResult = "Daily_KeyLastResult";
    static constexpr std::string_view KeyStreak = "Daily_KeyStreak";
    static constexpr std::string_view KeyBestStreak = "Daily_KeyBestStreak";
    static constexpr std::string_view KeyPlayed = "Daily_KeyPlayed";
    static constexpr std::string_view KeyBest = "Daily_KeyBest";                 // decimal text: a score is 64-bit
    static constexpr std::string_view KeyNetworkNumber = "Daily_KeyNetworkNumber";

    // Today's number by the device clock, capped by the network times seen.
    static int Today();
    // The stored state; numbers out of range read as none. Nothing when the store cannot answer.
    static std::optional<DailyState> ReadState();
    static DailyState State() { return ReadState().value_or(DailyState{}); }

    // Whether the daily game is the one in play, and its number.
    static bool IsPlaying();
    static int PlayingNumber();
    // Puts the daily game `number` in play; a kept daily game of another number is dropped.
    static void Enter(int number);
    // Back to the everyday game; the daily game stays kept.
    static void Leave();
    // What the Daily button opens: the kept daily game while it is today's or can still be a
    // result, else yesterday's when that keeps the streak going, else today's.
    static int NumberToOpen();

    // A daily game of `number` ended with `score`: true when it is the number's result (its
    // writes go in the caller's batch), false for practice or when the store could not answer.
    static bool RecordEnd(int number, int64_t score);
    // A game of `number` ending now would be practice.
    static bool IsPractice(int number);
    // A network time (the score server's clock) was seen.
    static void NoteNetworkTime(int64_t utcTicks);
};
