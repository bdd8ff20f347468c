// The statistics panel: the player's lifetime numbers, one row each, read from the profile each
// time it opens. Opened from the pause menu and the game-over menu, over them; closed by its
// close control or the back key.
#pragma once
#include "menus/MenuBaseCtrl.h"
#include "text/Translation.h"

#include <array>
#include <string>

class Text;

class MenuStatisticsCtrl : public MenuBaseCtrl {
public:
    // The rows, top to bottom, by their English labels.
    static constexpr std::array<const char*, 14> RowLabels = {
        TrNoop("Games played"), TrNoop("Best score"),   TrNoop("Average score"), TrNoop("Moves"),
        TrNoop("Longest chain"), TrNoop("Biggest block"), TrNoop("Coins earned"), TrNoop("Boosters used"),
        TrNoop("Continues used"), TrNoop("Time played"), TrNoop("Daily puzzles"), TrNoop("Daily streak"),
        TrNoop("Best daily streak"), TrNoop("Best daily score")};
    // The row of the time played, whose value is words.
    static constexpr std::size_t PlayTimeRow = 9;

    // Scene references: each row's value, in the order of RowLabels.
    std::array<Text*, RowLabels.size()> valueTxts{};

    void UpdateDisplay();
    void OnClickClose() { Hide(); }

    // "45 seconds", "12 minutes", "3 hours 5 minutes", in the language in force.
    static std::string PlayTimeText(int seconds);

protected:
    void OnEnable() override { UpdateDisplay(); }
};
