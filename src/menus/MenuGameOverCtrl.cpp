#include "menus/MenuGameOverCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "profile/AudioCtrl.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "theme/Theme.h"
#include "util/MathUtil.h"

#include <string>

namespace {
constexpr float CoverFadeDuration = 0.5f;
constexpr float BtnsMoveDuration = 0.5f;

void SetText(Text* text, std::string value) {
    if (text) text->text = std::move(value);
}
}

void MenuGameOverCtrl::Show() {
    entity().SetActive(true);
    if (container) container->SetActive(false);
    if (cover) {
        cover->entity().SetActive(true);
        tw::NewSequence()
            ->Append(tw::Fade(*cover, 1, CoverFadeDuration))
            ->AppendCallback([this] {
                if (container) container->SetActive(true);
            })
            ->Append(tw::Fade(*cover, 0, CoverFadeDuration))
            ->AppendCallback([this] { cover->entity().SetActive(false); });
    } else if (container) {
        container->SetActive(true);
    }

    UpdateCoin();
    const MenuCtrl* menus = MenuCtrl::Instance;
    const int64_t score = menus && menus->menuBattle ? menus->menuBattle->GetScoreVal() : 0;
    SetText(scoreTxt, MathUtil::AbbreviateNumber(score));
    SetText(recordTxt, MathUtil::AbbreviateNumber(Setting::GetRecord()));
    SetText(rewardCoinTxt, "+" + std::to_string(Setting::CoinByRewardedAds));

    if (EnableRewardBtn && AdCtrl::Instance && AdCtrl::Instance->IsRewardedVideoAvaiable()) ShowRewardBtn();
    else HideRewardBtn();
    UpdateSoundDisplay();
}

void MenuGameOverCtrl::UpdateCoin() { SetText(coinTxt, std::to_string(Setting::GetCoin())); }

void MenuGameOverCtrl::ShowRewardBtn() {
    if (rewardBtnContainer) rewardBtnContainer->SetActive(true);
    if (btnsContainer) btnsContainer->SetAnchoredPosition({0, 0});
}

void MenuGameOverCtrl::HideRewardBtn() {
    if (rewardBtnContainer) rewardBtnContainer->SetActive(false);
    if (btnsContainer) btnsContainer->SetAnchoredPosition({0, BtnsContainerPosYIfNoRewardBtn});
}

void MenuGameOverCtrl::HideRewardBtnWithAnim() {
    if (rewardBtnContainer) rewardBtnContainer->SetActive(false);
    if (!btnsContainer) return;
    const Vector2 to{btnsContainer->anchoredPosition().x, BtnsContainerPosYIfNoRewardBtn};
    tw::AnchorPos(*btnsContainer, to, BtnsMoveDuration);
}

// The video itself comes with the rewarded-video controller's show operation.
void MenuGameOverCtrl::OnTouchBtnReward() {
    if (rewardBtn) rewardBtn->SetActive(false);
    if (waitting) waitting->SetActive(true);
}

void MenuGameOverCtrl::OnTouchBtnSound() {
    if (AudioCtrl::Instance) AudioCtrl::Instance->SetEnableEffect(!AudioCtrl::IsEnableEffect());
    UpdateSoundDisplay();
}

// The engine has no switch for a single graphic, so each icon sits on its own entity.
void MenuGameOverCtrl::UpdateSoundDisplay() {
    const bool on = AudioCtrl::IsEnableEffect();
    if (soundOnImg) soundOnImg->entity().SetActive(on);
    if (soundOffImg) soundOffImg->entity().SetActive(!on);
}

void MenuGameOverCtrl::OnTouchBtnTheme() {
    entity().SetActive(false);
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuTheme) MenuCtrl::Instance->menuTheme->MenuBaseCtrl::Show();
}

// Opening the store page and remembering it come with the rate bookkeeping.
void MenuGameOverCtrl::OnTouchBtnRate() {}

void MenuGameOverCtrl::OnTouchBtnRestart() {
    if (BattleCtrl::Instance) BattleCtrl::Instance->Restart();
}

void MenuGameOverCtrl::Update() {
    if (!Input::GetBackKeyDown()) return;
    const MenuCtrl* menus = MenuCtrl::Instance;
    const bool rateUp = menus && menus->menuRate && menus->menuRate->IsShowing();
    const bool themeUp = menus && menus->menuTheme && menus->menuTheme->IsShowing();
    if (!rateUp && !themeUp) OnTouchBtnRestart();
}

void MenuGameOverCtrl::ApplyCurThemeAdditionalWork() {
    const Theme* theme = CurTheme();
    if (!theme) return;
    if (crownImg) crownImg->color = theme->crownColor;
    if (cover) cover->color = theme->bgColor;
}
