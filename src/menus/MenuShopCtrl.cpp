#include "menus/MenuShopCtrl.h"

#include "engine/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "profile/AudioCtrl.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"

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

void MenuShopCtrl::Show() {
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
    tw::Fade(*group, 0, FadeDuration)->OnComplete([this] { entity().SetActive(false); });
}

// Playing the video comes with the rewarded-video controller's show operation.
void MenuShopCtrl::OnClickBtnWatchAds() {}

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
