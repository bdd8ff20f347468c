// The rate bookkeeping in the preference store and the link to the app's store page. A flag
// counts only when it holds exactly 1: the store is outside input.
#pragma once
#include <string>
#include <string_view>

class SocialUtil {
public:
    static constexpr std::string_view KeyRated = "SocialUtil_KeyRated";
    static constexpr std::string_view KeyNeverRate = "SocialUtil_KeyNeverRate";
    static constexpr std::string_view KeyRateDialogDisplayNum = "SocialUtil_KeyRateDialogDisplayNum";
    static constexpr std::string_view StoreLinkPrefix = "market://details?id=";

    // Opens the store page, then remembers that the player rated.
    static void Rate();
    static void NeverRate();
    static bool IsRated();
    static bool IsNeverRate();
    static int GetRateDialogDisplayNum();
    static void IncreaseRateDialogDisplayNum();
    // Every third showing offers the never control (a count of 0 included).
    static bool ShouldDisplayNeverRateBtn();
    static std::string StoreLink();
};
