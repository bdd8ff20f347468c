#include "menus/LvBarCtrl.h"

#include "engine/Entity.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuCtrl.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "util/MathUtil.h"

#include <algorithm>
#include <string>

namespace {
constexpr int LevelAbbreviatedAbove = 1000;

std::string LevelText(int lv) {
    return lv > LevelAbbreviatedAbove ? MathUtil::AbbreviateNumberWithRound(lv) : std::to_string(lv);
}

float Fraction(int exp, int total) { return static_cast<float>(exp) / static_cast<float>(total); }
}

void LvBarCtrl::OnEnable() {
    int probe = 0;
    storeUnread = Prefs::ReadInt(Setting::KeyCurLv, probe) == PrefsRead::Failed ||
                  Prefs::ReadInt(Setting::KeyCurLvExp, probe) == PrefsRead::Failed;
    if (storeUnread) Log::Error("Level bar: the level could not be read; this run's experience is not stored");
    curLv = Setting::GetCurLv();
    nextLv = curLv + 1;
    curExp = Setting::GetCurLvExp();
    UpdateInfo();
}

void LvBarCtrl::UpdateInfo() {
    if (curLvTxt) curLvTxt->text = LevelText(curLv);
    if (nextLvTxt) nextLvTxt->text = LevelText(nextLv);
    if (fillerImg) fillerImg->fillAmount = Fraction(curExp, Setting::GetExpForLv(nextLv));
}

void LvBarCtrl::AddExp(int exp) {
    const int fromExp = curExp;
    StartCoroutine(FillTask(fromExp, fromExp + exp));
    // The first step of the fill may already have levelled up and reset curExp.
    curExp += exp;
    if (!storeUnread) Setting::SetCurLvExp(curExp);
}

Task LvBarCtrl::FillTask(int fromExp, int toExp) {
    const int totalExp = Setting::GetExpForLv(nextLv);
    // What lies beyond the requirement is not carried into the next level.
    toExp = std::min(totalExp, toExp);
    while (fromExp < toExp) {
        ++fromExp;
        if (fillerImg) fillerImg->fillAmount = Fraction(fromExp, totalExp);
        co_await NextFrame{};
    }
    if (fromExp >= totalExp) LevelUp();
}

// The texts and the filler stay as they are until the congratulations close.
void LvBarCtrl::LevelUp() {
    // The level stops at its highest value instead of wrapping round.
    curLv = std::min(nextLv, Setting::MaxLv);
    nextLv = curLv + 1;
    curExp = 0;
    if (!storeUnread) {
        Setting::SetCurLv(curLv);
        Setting::SetCurLvExp(0);
    }
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuCongrats) MenuCtrl::Instance->menuCongrats->Show();
}
