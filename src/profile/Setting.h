// The player's profile, named and typed over the preference store, and the tuning constants
// several menus share. Nothing is cached: every getter reads the store, every setter writes it.
#pragma once
#include <cstdint>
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

    // The best score is 64-bit and the store's integers are 32-bit, so it is kept as decimal
    // text. Text that is not a decimal integer in range reads as 0 (with a warning).
    static int64_t GetRecord();
    static void SetRecord(int64_t val);

    static int GetPlayCount();
    static void SetPlayCount(int value);
    static void IncreasePlayCount();

    // No lower bound here: callers check prices before paying.
    static int GetCoin();
    static void SetCoin(int value);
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

    static void SetBoughtThemeId(int themeId, bool didBought);
    static std::string GetBoughtThemeIdKey(int themeId);
};
