/*
 * Runs the continue offer as coroutines that OnEnable starts afresh each time the menu is enabled.
 * ShowTask reveals the parts in turn and starts two clocks: CountingTask, whose counter decides
 * when time is up, and RingTask, which feeds the ring. Both stand still while the waiting panel is
 * active. The player's choice, a paid reward or a spent counter leads to ContinueGame or EndGame,
 * which hide the menu before telling the board.
 */
#include "menus/MenuContinueCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "services/AdCtrl.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include "theme/Theme.h"
#include "util/ActionUtil.h"
#include "util/ZoomButtonCtrl.h"

#include <algorithm>

namespace {
constexpr float FadeInDuration = 0.2f;
constexpr float NoticeScaleDuration = 0.2f;

void SetActive(Entity* e, bool active) {
    if (e) e->SetActive(active);
}
}

// Without a waiting panel this is always false, so the countdown then never pauses.
bool MenuContinueCtrl::IsWaiting() const { return waitingPanel && waitingPanel->activeSelf(); }

void MenuContinueCtrl::OnEnable() {
    if (EventCtrl::Instance)
        EventCtrl::Instance->AddListener(EventName::VideoAdsRewarded, this, &MenuContinueCtrl::OnEvent_VideoRewarded);
    SetActive(freeAdsBtn, false);
    SetActive(withAdsBtn, true);
    // Set before ShowTask starts, because that task hides and later reveals the button this points
    // to.
    reviveBtn = withAdsBtn;
    SetActive(waitingPanel, false);
    SetActive(noAdsToShow, false);
    if (filledTimerImage) filledTimerImage->fillAmount = 1;
    // The counter keeps its value from the previous offer, so without this reset a new one could
    // start with little or no time left.
    counterValue = TimeCount;
    StartCoroutine(ShowTask());
}

// Hiding has ended the show, counting, ring and fade tasks with it.
void MenuContinueCtrl::OnDisable() {
    if (EventCtrl::Instance)
        EventCtrl::Instance->RemoveListener(EventName::VideoAdsRewarded, this, &MenuContinueCtrl::OnEvent_VideoRewarded);
}

// The delays add up: the background comes at 0.5 s, the revive button and the countdown at 1.1 s,
// and the close control at 1.9 s, when the countdown has already run for 0.8 s.
Task MenuContinueCtrl::ShowTask() {
    SetActive(bg, false);
    SetActive(reviveBtn, false);
    SetActive(closeBtn, false);
    co_await WaitSeconds{BgDelay};

    if (bg) {
        bg->SetActive(true);
        ActionUtil::SetUIOpacity(bg, 0);
        ActionUtil::FadeUI(this, bg, FadeInDuration, 1, 0);
    }
    co_await WaitSeconds{ReviveDelay};

    // Starting a video hides the ring's parent, so the next offer has to bring it back.
    if (filledTimerImage) SetActive(filledTimerImage->entity().parent(), true);
    if (reviveBtn) {
        reviveBtn->SetActive(true);
        ActionUtil::SetUIOpacity(reviveBtn, 0);
        ActionUtil::FadeUI(this, reviveBtn, FadeInDuration, 1, 0);
    }
    StartCoroutine(CountingTask());
    StartCoroutine(RingTask());
    co_await WaitSeconds{CloseDelay};

    if (closeBtn) {
        closeBtn->SetActive(true);
        ActionUtil::SetUIOpacity(closeBtn, 0);
        ActionUtil::FadeUI(this, closeBtn, FadeInDuration, 1, 0);
    }
}

// Takes one off before each one-second wait: from 10, the counter reaches 0 after nine waits and
// the game ends after the tenth. While the waiting panel is up the loop still wakes every second
// but subtracts nothing.
Task MenuContinueCtrl::CountingTask() {
    while (counterValue >= 1) {
        if (!IsWaiting()) --counterValue;
        co_await WaitSeconds{1};
    }
    EndGame();
}

// Shows the time only; the counting task alone ends the game.
Task MenuContinueCtrl::RingTask() {
    float remaining = static_cast<float>(TimeCount);
    while (true) {
        if (!IsWaiting()) {
            remaining -= Time::deltaTime();
            // The last frame can overshoot, for example 0.01 s left minus a 0.016 s frame, so the
            // fill is held at 0.
            if (filledTimerImage) filledTimerImage->fillAmount = std::max(remaining / TimeCount, 0.0f);
        }
        co_await NextFrame{};
        if (remaining <= 0) co_return;
    }
}

// A video closed without paying out leaves the offer waiting, its countdown still, until the
// player closes it: the close control stays up for that.
void MenuContinueCtrl::OnTouchBtn_WatchAds() {
    if (AdCtrl::Instance && AdCtrl::Instance->IsRewardedVideoAvaiable()) {
        ShowRewardVideoForMe(true);
        SetActive(waitingPanel, true);
        SetActive(reviveBtn, false);
        if (filledTimerImage) SetActive(filledTimerImage->entity().parent(), false);
        return;
    }
    if (!noAdsToShow) return;
    // With no video ready, the waiting panel stays down and the countdown goes on while this
    // notice shows.
    noAdsToShow->SetActive(true);
    noAdsToShow->transform().SetLocalScale({0, 0, 0});
    ActionUtil::ScaleUI(this, noAdsToShow, {1, 1, 1}, NoticeScaleDuration, 1);
}

void MenuContinueCtrl::OnTouchBtn_Close() { EndGame(); }

void MenuContinueCtrl::OnBack() {
    // From the tap on the revive control (it acts once its zoom has played) until its video
    // closes, back declines nothing: the video the player asked for plays and pays this offer.
    const auto* zoom = reviveBtn ? reviveBtn->GetComponent<ZoomButtonCtrl>() : nullptr;
    if ((zoom && zoom->isAnimating) || (AdCtrl::Instance && AdCtrl::Instance->IsShowingRewardVideo())) return;
    if (closeBtn && closeBtn->activeInHierarchy()) OnTouchBtn_Close();
}

void MenuContinueCtrl::OnTouchBtn_YesContinue() { ContinueGame(); }

void MenuContinueCtrl::OnEvent_VideoRewarded() {
    if (IsMyVideoReward()) ContinueGame();
}

void MenuContinueCtrl::ContinueGame() {
    Hide();
    if (BattleCtrl::Instance) BattleCtrl::Instance->Continue();
}

void MenuContinueCtrl::EndGame() {
    Hide();
    if (BattleCtrl::Instance) BattleCtrl::Instance->GameOver();
}

void MenuContinueCtrl::ApplyCurThemeAdditionalWork() {
    const Theme* theme = CurTheme();
    if (theme && filledTimerImage) filledTimerImage->color = theme->continueColor;
}
