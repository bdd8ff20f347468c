#include "menus/MenuGameOverCtrl.h"
#include "util/Motion.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "profile/AudioCtrl.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "services/AdCtrl.h"
#include "services/BackKey.h"
#include "util/ZoomButtonCtrl.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include "services/SocialUtil.h"
#include "theme/Theme.h"
#include "util/MathUtil.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {
constexpr float CoverFadeDuration = 0.5f;
constexpr float BtnsMoveDuration = 0.5f;
constexpr float CoinFlightDuration = 0.5f;
constexpr float CoinFlightStagger = 0.1f;
constexpr Vector3 ThemeBobPunch{0, 10, 0};
constexpr float ThemeBobDuration = 1;
constexpr int ThemeBobVibrato = 1;
constexpr float ThemeBobElasticity = 2;
constexpr bool ThemeBobSnapping = true;

// A balance edited up to the top of the range stops there rather than wrapping round.
int CoinsPlus(int coins, int add) {
    const int64_t sum = static_cast<int64_t>(coins) + add;
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

void SetText(Text* text, std::string value) {
    if (text) text->text = std::move(value);
}
}

void MenuGameOverCtrl::Awake() {
    if (themeImage) themeRestPos = themeImage->transform().localPosition();
}

// The theme control's picture bobs while the menu is up, unless motion is reduced.
void MenuGameOverCtrl::StartThemeBob() {
    if (!themeImage || Motion::IsReduced()) return;
    tw::PunchPosition(themeImage->transform(), ThemeBobPunch, ThemeBobDuration, ThemeBobVibrato, ThemeBobElasticity,
                      ThemeBobSnapping)
        ->SetLoops(-1);
}

void MenuGameOverCtrl::StopThemeBob() {
    if (!themeImage) return;
    tw::Kill(themeImage);
    themeImage->transform().SetLocalPosition(themeRestPos);
}

void MenuGameOverCtrl::OnEnable() {
    enabledFrame = Time::frameCount();
    StartThemeBob();
    if (EventCtrl::Instance)
        EventCtrl::Instance->AddListener(EventName::VideoAdsRewarded, this, &MenuGameOverCtrl::OnEvent_VideoRewarded);
}

void MenuGameOverCtrl::OnDisable() {
    StopThemeBob();
    if (EventCtrl::Instance)
        EventCtrl::Instance->RemoveListener(EventName::VideoAdsRewarded, this, &MenuGameOverCtrl::OnEvent_VideoRewarded);
}

void MenuGameOverCtrl::Show() {
    entity().SetActive(true);
    if (container) container->SetActive(false);
    if (cover) {
        cover->entity().SetActive(true);
        tw::NewSequence()
            ->Append(tw::Fade(*cover, 1, CoverFadeDuration))
            ->AppendCallback([this] {
                RateStep();
                if (container) container->SetActive(true);
            })
            ->Append(tw::Fade(*cover, 0, CoverFadeDuration))
            ->AppendCallback([this] { cover->entity().SetActive(false); });
    } else {
        RateStep();
        if (container) container->SetActive(true);
    }

    UpdateCoin();
    const MenuCtrl* menus = MenuCtrl::Instance;
    const int64_t score = menus && menus->menuBattle ? menus->menuBattle->GetScoreVal() : 0;
    SetText(scoreTxt, MathUtil::AbbreviateNumber(score));
    SetText(recordTxt, MathUtil::AbbreviateNumber(Setting::GetRecord()));
    SetText(rewardCoinTxt, "+" + std::to_string(Setting::CoinByRewardedAds));

    // No video pays into a watched game's sandbox, where its coins would be lost.
    const bool watching = BattleCtrl::Instance && BattleCtrl::Instance->IsWatching();
    if (EnableRewardBtn && !watching && AdCtrl::Instance && AdCtrl::Instance->IsRewardedVideoAvaiable()) ShowRewardBtn();
    else HideRewardBtn();
    UpdateSoundDisplay();
    ShowReplayButtons();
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

void MenuGameOverCtrl::RateStep() {
    const int playCount = Setting::GetPlayCount();
    if (playCount % Setting::PlayCountToRate != 0 || SocialUtil::IsRated() || SocialUtil::IsNeverRate()) return;
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuRate) MenuCtrl::Instance->menuRate->Show();
}

// No new video is asked for after this one: the offer is made once per menu.
void MenuGameOverCtrl::OnTouchBtnReward() {
    if (rewardBtn) rewardBtn->SetActive(false);
    if (waitting) waitting->SetActive(true);
    ShowRewardVideoForMe(false);
}

// The balance is stored at once; the counter climbs as the coins land.
void MenuGameOverCtrl::OnEvent_VideoRewarded() {
    if (!IsMyVideoReward()) return;
    HideRewardBtnWithAnim();
    const int old = Setting::GetCoin();
    const int reward = Setting::CoinByRewardedAds;
    {
        auto batch = Prefs::Batch();
        Setting::IncreaseCoin(reward);
        Statistics::AddCoinsEarned(reward);
    }
    if (!animCoins) return;
    animCoins->SetActive(true);

    Sequence* flight = tw::NewSequence();
    const int n = static_cast<int>(animCoins->childCount());
    const Vector3 target = animCoinTarget ? animCoinTarget->transform().position() : Vector3{};
    for (int i = 0; i < n; ++i) {
        Entity* coin = animCoins->GetChild(static_cast<std::size_t>(i));
        const int value = CoinsPlus(old, i + 1 == n ? reward : reward / n * (i + 1));
        Tween* move = tw::Move(coin->transform(), target, CoinFlightDuration)->OnComplete([this, coin, value] {
            SetText(coinTxt, std::to_string(value));
            if (AudioCtrl::Instance) AudioCtrl::Instance->PlayEffect(AudioCtrl::Instance->rewardCoin, -1);
            coin->SetActive(false);
        });
        flight->Insert(static_cast<float>(i) * CoinFlightStagger, move);
    }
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

// Back from the theme menu: as it was left, with the balance a purchase may have lowered.
void MenuGameOverCtrl::ReturnFromTheme() {
    entity().SetActive(true);
    UpdateCoin();
}

void MenuGameOverCtrl::OnTouchBtnRate() { SocialUtil::Rate(); }

void MenuGameOverCtrl::OnTouchBtnStatistics() {
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuStatistics) MenuCtrl::Instance->menuStatistics->Show();
}

void MenuGameOverCtrl::OnTouchBtnRestart() {
    if (BattleCtrl::Instance) BattleCtrl::Instance->Restart();
}

void MenuGameOverCtrl::Update() {
    if (shareNoteLeft > 0 && (shareNoteLeft -= Time::deltaTime()) <= 0) ShowShareNote("");
    // The back key that closed the theme menu and brought this one back is not a restart too.
    if (!BackKey::IsDown() || Time::frameCount() == enabledFrame) return;
    const MenuCtrl* menus = MenuCtrl::Instance;
    // A menu over this one takes the back key for itself.
    for (const MenuBaseCtrl* over : {static_cast<const MenuBaseCtrl*>(menus ? menus->menuRate : nullptr),
                                     static_cast<const MenuBaseCtrl*>(menus ? menus->menuTheme : nullptr),
                                     static_cast<const MenuBaseCtrl*>(menus ? menus->menuPause : nullptr),
                                     static_cast<const MenuBaseCtrl*>(menus ? menus->menuStatistics : nullptr)})
        if (over && over->IsShowing()) return;
    BackKey::Use();
    // From the tap on the video control (it acts once its zoom has played) until the video
    // closes, back restarts nothing: the video must play over this game and pay it.
    const auto* zoom = rewardBtn ? rewardBtn->GetComponent<ZoomButtonCtrl>() : nullptr;
    if ((zoom && zoom->isAnimating) || (AdCtrl::Instance && AdCtrl::Instance->IsShowingRewardVideo())) return;
    OnTouchBtnRestart();
}

void MenuGameOverCtrl::ApplyCurThemeAdditionalWork() {
    const Theme* theme = CurTheme();
    if (!theme) return;
    if (crownImg) crownImg->color = theme->crownColor;
    // The cover takes the theme's colour but keeps its own opacity: it starts clear and
    // fades in when the menu opens.
    if (cover) cover->color = theme->bgColor.WithAlpha(cover->color.a);
}
