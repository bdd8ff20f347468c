/*
 * Fills the panel's rows from one copy of the profile's statistics and puts the time played into
 * words.
 */
#include "menus/MenuStatisticsCtrl.h"

#include "engine/ui/Graphic.h"
#include "profile/Statistics.h"
#include "util/MathUtil.h"

void MenuStatisticsCtrl::UpdateDisplay() {
    const Statistics::Values v = Statistics::Get();
    // Values meet their labels by position alone, so a new row goes at the same place here and in
    // RowLabels; the time played must stay at PlayTimeRow.
    const std::array<std::string, RowLabels.size()> values = {
        std::to_string(v.gamesPlayed),
        MathUtil::AbbreviateNumber(v.bestScore),
        MathUtil::AbbreviateNumber(v.averageScore),
        std::to_string(v.totalMoves),
        std::to_string(v.longestChain),
        MathUtil::AbbreviateNumber(v.biggestBlock),
        std::to_string(v.coinsEarned),
        std::to_string(v.itemsUsed),
        std::to_string(v.continuesUsed),
        PlayTimeText(v.playSeconds),
        std::to_string(v.dailyPlayed),
        std::to_string(v.dailyStreak),
        std::to_string(v.bestDailyStreak),
        MathUtil::AbbreviateNumber(v.dailyBest),
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        if (valueTxts[i]) valueTxts[i]->text = values[i];
}

// Leftover seconds are dropped from a minute up: 3599 gives 59 minutes, 7200 gives 2 hours, 11100
// gives 3 hours 5 minutes. Negative time counts as 0.
std::string MenuStatisticsCtrl::PlayTimeText(int seconds) {
    const unsigned long s = seconds > 0 ? static_cast<unsigned long>(seconds) : 0;
    if (s < 60) return TrN("%d second", "%d seconds", s);
    if (s < 3600) return TrN("%d minute", "%d minutes", s / 60);
    const unsigned long minutes = s / 60 % 60;
    const std::string hours = TrN("%d hour", "%d hours", s / 3600);
    return minutes == 0 ? hours : hours + " " + TrN("%d minute", "%d minutes", minutes);
}
