// Every text of a booted game scene as a player can come to see it: each overlay opened once
// (the theme menu names its themes, the statistics panel fills its values), the guide lines and
// the tutorial's captions the menus set later put on their texts in turn.
#pragma once
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuBaseCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "daily/DailyShare.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "text/Translation.h"
#include "support/SceneHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace SceneTexts {

// Calls `visit` for every text of the scene, and again for each text a menu may put on one.
inline void ForEach(SceneHarness& h, const std::function<void(Text&)>& visit) {
    MenuCtrl* menus = MenuCtrl::Instance;
    for (MenuBaseCtrl* overlay : menus->Overlays()) overlay->entity().SetActive(true);
    h.Step();
    std::vector<Text*> texts;
    for (const auto& root : h.GetEngine().Roots()) root->GetComponentsInChildren<Text>(texts, true);
    for (Text* t : texts) visit(*t);

    auto visitAs = [&](Text* t, const std::string& text) {
        if (!t) return;
        const std::string old = t->text;
        t->text = text;
        visit(*t);
        t->text = old;
    };
    for (std::string_view guide : {MenuBattleCtrl::GuideDoubleBlockVal, MenuBattleCtrl::GuideDestoryBlock,
                                   MenuBattleCtrl::GuideOutOfMove})
        visitAs(menus->menuBattle->guideForItemTxt, Tr(guide));
    visitAs(menus->menuTutorial->nextTxt, Tr(MenuTutorialCtrl::LastCaption));
    Text* playTime = menus->menuStatistics->valueTxts[MenuStatisticsCtrl::PlayTimeRow];
    for (int seconds : {1, 59, 60 * 22, 3600 * 23 + 60 * 58}) visitAs(playTime, MenuStatisticsCtrl::PlayTimeText(seconds));
    // The daily puzzle's captions, and its result line at its longest likely.
    visitAs(menus->menuBattle->dailyTxt, DailyShare::Caption(1234, true));
    visitAs(menus->menuPause->dailyBtnTxt, Tr(MenuPauseCtrl::EverydayCaption));
    visitAs(menus->menuGameOver->dailyBtnTxt, Tr(MenuGameOverCtrl::EverydayCaption));
    DailyResult longest{1234, 1'234'567, 65536, 888, 12, true, true};
    visitAs(menus->menuGameOver->dailyLineTxt, DailyShare::ForDisplay(DailyShare::Line(longest)));
    visitAs(menus->menuGameOver->dailyLineTxt, DailyShare::ForDisplay(DailyShare::Line({123, 4812, 2048, 57, 1, false, false})));
}

// Numbers as the menus write them ("120", "+25", "1.23M", "65K") are no words to translate.
inline bool IsNumber(std::string s) {
    // A speed such as "×2" is a number too.
    if (s.starts_with("\u00d7")) s.erase(0, std::string_view("\u00d7").size());
    bool digit = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '+' || c == '-' || c == '.') continue;
        else if (i + 1 == s.size() && std::string_view("KMBTPE").find(c) != std::string_view::npos) continue;
        else return false;
    }
    return digit;
}

} // namespace SceneTexts
