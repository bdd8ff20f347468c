#include "menus/MenuShopCtrl.h"

#include "engine/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "profile/AudioCtrl.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "services/AdCtrl.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include "util/ZoomButtonCtrl.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {
constexpr float FadeDuration = 0.5f;
constexpr float GreyedOpacity = 0.6f;
constexpr int CoinSoundCount = 5;
constexpr float CoinSoundGap = 0.1f;
}

void MenuShopCtrl::Awake() {
    if (!GetComponent<CanvasGroup>()) entity().AddComponent<CanvasGroup>();
    if (rewardCoinTxt) rewardCoinTxt->text = std::to_string(Setting::CoinByRewardedAds);
}

void MenuShopCtrl::OnEnable() {
    if (!EventCtrl::Instance) return;
    EventCtrl::Instance->AddListener(EventName::VideoAdsRewarded, this, &MenuShopCtrl::OnEvent_VideoRewarded);
    EventCtrl::Instance->AddListener(EventName::VideoAdsClosed, this, &MenuShopCtrl::OnEvent_VideoClosed);
}

// A shop that closed itself after a reward while the video was still up never hears that
// video close: its waiting panel goes with it, or the next opening would still be waiting.
void MenuShopCtrl::OnDisable() {
    if (waitPanel) waitPanel->SetActive(false);
    if (!EventCtrl::Instance) return;
    EventCtrl::Instance->RemoveListener(EventName::VideoAdsRewarded, this, &MenuShopCtrl::OnEvent_VideoRewarded);
    EventCtrl::Instance->RemoveListener(EventName::VideoAdsClosed, this, &MenuShopCtrl::OnEvent_VideoClosed);
}

void MenuShopCtrl::Show() {
    TakeInput();
    entity().SetActive(true);
    auto* group = GetComponent<CanvasGroup>();
    tw::Kill(&entity());   // a fade-out still running would hide the shop again
    group->alpha = 0;
    tw::Fade(*group, 1, FadeDuration);

    const bool canWatch = AdCtrl::Instance && AdCtrl::Instance->IsRewardedVideoAvaiable();
    if (rewardVideoBtnCg) {
        rewardVideoBtnCg->alpha = canWatch ? 1.0f : GreyedOpacity;
        rewardVideoBtnCg->interactable = canWatch;
        rewardVideoBtnCg->blocksRaycasts = canWatch;
    }
    UpdateCoinInfo();
}

void MenuShopCtrl::Hide() {
    auto* group = GetComponent<CanvasGroup>();
    if (!group) {   // never shown, so never woken
        entity().SetActive(false);
        return;
    }
    ReleaseInput();
    tw::Fade(*group, 0, FadeDuration)->OnComplete([this] { entity().SetActive(false); });
}

// The video control acts once its zoom has played: the video the player tapped for must
// then still find the shop there to pay.
void MenuShopCtrl::OnBack() {
    const auto* zoom = rewardVideoBtnCg ? rewardVideoBtnCg->entity().GetComponent<ZoomButtonCtrl>() : nullptr;
    if ((zoom && zoom->isAnimating) || (AdCtrl::Instance && AdCtrl::Instance->IsShowingRewardVideo())) return;
    Hide();
}

void MenuShopCtrl::OnClickBtnWatchAds() {
    // Closed (by its own control) while the tap was playing: a video now would pay no one.
    if (!IsShowing()) return;
    if (!AdCtrl::Instance || !AdCtrl::Instance->IsRewardedVideoAvaiable()) return;
    if (waitPanel) waitPanel->SetActive(true);
    ShowRewardVideoForMe(true);
}

void MenuShopCtrl::OnEvent_VideoRewarded() {
    if (!IsMyVideoReward()) return;
    {
        auto batch = Prefs::Batch();
        Setting::IncreaseCoin(Setting::CoinByRewardedAds);
        Statistics::AddCoinsEarned(Setting::CoinByRewardedAds);
    }
    PlayCoinCollectSound();
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuBattle) MenuCtrl::Instance->menuBattle->UpdateCoinInfo();
    UpdateCoinInfo();
    Hide();
}

void MenuShopCtrl::OnEvent_VideoClosed() {
    if (waitPanel) waitPanel->SetActive(false);
}

void MenuShopCtrl::UpdateCoinInfo() {
    if (coinTxt) coinTxt->text = std::to_string(Setting::GetCoin());
}

void MenuShopCtrl::PlayCoinCollectSound() {
    Sequence* s = tw::NewSequence();
    for (int i = 0; i < CoinSoundCount; ++i) {
        s->AppendCallback([] {
             if (AudioCtrl::Instance) AudioCtrl::Instance->PlayEffect(AudioCtrl::Instance->rewardCoin, -1);
         })->AppendInterval(CoinSoundGap);
    }
}
