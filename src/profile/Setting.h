// The player's profile, named and typed over the preference store, and the tuning constants
// several menus share. Nothing is cached: every getter reads the store, every setter writes it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Setting {
public:
    static constexpr std::string_view PackageName = "com.quorvalent.tessavoy";
    static constexpr int PlayCountToRate = 10;
    static constexpr int CoinByRewardedAds = 25;
    static constexpr int ThemePrice = 1000;
    static constexpr int ItemBasePrice = 25;
    static constexpr int ItemPriceMultiplier = 2;

    static constexpr std::string_view KeyRecord = "Setting_KeyRecord";
    static constexpr std::string_view KeyPlayCount = "Setting_KeyPlayCount";
    static constexpr std::string_view KeyCoin = "Setting_KeyCoin";
    static constexpr std::string_view KeyThemeId = "Setting_KeyThemeId";
    static constexpr std::string_view KeyBoughtThemeIdPrefix = "Setting_KeyBoughtThemeId";
    static constexpr std::string_view KeyCurLv = "Setting_KeyCurLv";
    static constexpr std::string_view KeyCurLvExp = "Setting_KeyCurLvExp";
    static constexpr std::string_view KeySavedGameData = "Setting_KeySavedGameData";
    // 1 reduced, 0 full; absent until the player uses the pause menu's switch.
    static constexpr std::string_view KeyReduceMotion = "Setting_KeyReduceMotion";

    // The highest level kept; the level bar stops there rather than overflowing.
    static constexpr int MaxLv = 999'999'999;

    // The best score is 64-bit and the store's integers are 32-bit, so it is kept as decimal
    // text. Text that is not a decimal integer from 0 up reads as 0 (with a warning).
    // Every stored number is range-checked when read: an edited or damaged file can give odd
    // values, never ones that overflow the arithmetic done on them.
    static int64_t GetRecord();
    static void SetRecord(int64_t val);
    // Sets the record to `score` when it is higher; a record that cannot be read is left alone.
    static void RaiseRecord(int64_t score);

    static int GetPlayCount();
    static void SetPlayCount(int value);
    static void IncreasePlayCount();

    // No lower bound here: callers check prices before paying.
    static int GetCoin();
    // The balance, or nothing when the store could not be read: then nothing may be paid.
    static std::optional<int> ReadCoin();
    static void SetCoin(int value);
    // Saturating; writes nothing when the balance could not be read.
    static void IncreaseCoin(int val);

    static int GetThemeId();
    static void SetThemeId(int value);

    static int GetCurLv();
    static void SetCurLv(int value);
    static int GetCurLvExp();
    static void SetCurLvExp(int value);
    // Experience that fills the bar towards level lv: 3 * lv + 297, at most 1000.
    static int GetExpForLv(int lv);

    // Empty text means no unfinished game.
    static std::string GetSavedGameData();
    static void SetSavedGameData(std::string_view s);

    // The player's choice of reduced motion; none while the system's wish holds.
    static std::optional<bool> GetReduceMotion();
    static void SetReduceMotion(bool reduced);

    static void SetBoughtThemeId(int themeId, bool didBought);
    static std::string GetBoughtThemeIdKey(int themeId);
};
