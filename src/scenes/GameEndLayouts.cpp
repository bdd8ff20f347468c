// The menus at the end of a move or a game: congratulations on a level, the continue offer
// and the game-over menu.
#include "scenes/LayoutKit.h"


#include "assets/art/ArtNames.h"
#include "text/Translation.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/Setting.h"
#include "theme/ThemeTable.h"
#include "util/Rotater.h"
#include "util/Scaler.h"
#include "util/UIShaker.h"
#include "util/ZoomButtonCtrl.h"
#include "view/BlockCtrl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <functional>
#include <string>
#include <utility>


namespace layout {

void BuildCongrats(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuCongratsCtrl>("MenuCongrats", ctx.canvas);
    Entity* e = Content(&m->entity(), ctx.fit);
    Entity* dialog = Rect("Dialog", e, Centre, {0, 0}, {780, 680});
    dialog->AddComponent<CanvasGroup>();
    m->dialog = dialog;
    m->bgToChangeColor = AddImage(dialog, ArtNames::Panel, Paper, true);
    m->textsToChangeColor.push_back(Label("Title", dialog, Top, {0, -90}, {700, 100}, Tr("LEVEL UP!"), 72, UiInk, true));
    Entity* badge = Rect("Badge", dialog, Centre, {0, 40}, {260, 260});
    m->badgeImg = AddImage(badge, ArtNames::IconStar, Gold);
    m->txt = Label("LevelText", badge, Centre, {0, -6}, {260, 140}, "2", 96, UiInk, true);
    m->textsToChangeColor.push_back(
        Label("Subtitle", dialog, Centre, {0, -150}, {700, 70}, Tr("You reached a new level"), 44, UiInk));
    ClosesMenu(TextButton("CongratsOkButton", dialog, {0, -250}, {360, 120}, Tr("OK"), Primary, [m] { m->Hide(); }), m);
    ctx.menus->menuCongrats = m;
}

void BuildContinue(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuContinueCtrl>("MenuContinue", ctx.canvas, false);
    Entity* e = &m->entity();

    // The offer fades its background to full opacity; the group keeps the board visible under it.
    Entity* bg = Backdrop("Bg", e);
    AddImage(bg, ArtNames::White, Color::Black(), true);
    bg->AddComponent<CanvasGroup>()->alpha = 0.72f;
    m->bg = bg;
    Entity* content = Content(e, ctx.fit);

    // The ring's parent: the whole countdown display on its themed panel, shown with the revive
    // control. The panel holds every control of the offer and covers the HUD's out-of-moves
    // line beneath it. Content coordinates are the countdown's plus 60.
    Entity* countdown = Rect("Countdown", content, Centre, {0, 60}, {900, 900});
    Panel(countdown, m, {920, 1260}, {0, -50});
    m->textsToChangeColor.push_back(
        Label("Title", countdown, Centre, {0, 480}, {860, 120}, Tr("CONTINUE?"), 90, UiInk, true));
    m->textsToChangeColor.push_back(
        Label("Hint", countdown, Centre, {0, 380}, {860, 70}, Tr("Watch a video to regroup the board"), 44, UiInk));
    AddImage(Rect("RingBg", countdown, Centre, {0, 110}, {420, 420}), ArtNames::ContinueRingBg, SoftDisc);
    Image* ring = AddImage(Rect("Ring", countdown, Centre, {0, 110}, {420, 420}), ArtNames::ContinueRing,
                           Color::Hex(0xE07A4F));
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    m->imagesToChangeColor.push_back(Icon("RingIcon", countdown, ArtNames::IconVideo, {0, 110}, 150, UiInk));
    countdown->SetActive(false);   // appears with the revive control
    m->filledTimerImage = ring;

    m->withAdsBtn = TextButton("WatchVideoButton", content, {0, -190}, {560, 150}, Tr("REVIVE"), Primary,
                               [m] { m->OnTouchBtn_WatchAds(); });
    Pulse(m->withAdsBtn, 1.08f, 0.6f);
    m->freeAdsBtn = TextButton("FreeContinueButton", content, {0, -190}, {560, 150}, Tr("CONTINUE"), Primary,
                               [m] { m->OnTouchBtn_YesContinue(); });
    m->freeAdsBtn->SetActive(false);

    // Also what stays when a video closes without paying out: the countdown stands still and
    // the close control below ends the game.
    // While the video plays it covers the offer, so the panel is seen mostly after a video
    // closed early: it says what is left to do.
    Entity* waiting = Rect("WaitingPanel", content, Centre, {0, -190}, {860, 170});
    m->imagesToChangeColor.push_back(Spinner(waiting, {-330, 25}, 80, UiInk)->GetComponent<Image>());
    m->textsToChangeColor.push_back(
        Label("WaitingText", waiting, Centre, {40, 25}, {700, 80}, Tr("Waiting for the video"), 50, UiInk, true));
    m->textsToChangeColor.push_back(Label("WaitingHint", waiting, Centre, {0, -45}, {860, 60},
                                          Tr("No reward yet? No thanks ends the game"), 38, UiInk));
    waiting->SetActive(false);
    m->waitingPanel = waiting;

    Entity* noAds = Rect("NoAdsNotice", content, Centre, {0, -330}, {800, 80});
    AddImage(noAds, ArtNames::Button, Color{0, 0, 0, 0.55f});
    Label("NoAdsText", noAds, Centre, {0, 0}, {800, 80}, Tr("No video available right now"), 40, Color::White());
    noAds->SetActive(false);
    m->noAdsToShow = noAds;

    m->closeBtn =
        TextButton("CloseButton", content, {0, -500}, {380, 110}, Tr("No thanks"), Muted, [m] { m->OnTouchBtn_Close(); });
    ctx.menus->menuContinue = m;
}

void BuildGameOver(const OverlayCtx& ctx) {
    Entity* e = Stretch("MenuGameOver", ctx.canvas);
    e->SetActive(false);
    auto* m = e->AddComponent<MenuGameOverCtrl>();

    Entity* container = Stretch("Container", e);
    m->container = container;
    m->bgToChangeColor = AddImage(Backdrop("Bg", container), ArtNames::White, Paper, true);
    Entity* content = Content(container, ctx.fit);

    Entity* coins = Rect("CoinBar", content, TopRight, {-190, -90}, {340, 90});
    Image* coinIcon = AddImage(Rect("CoinIcon", coins, Centre, {-100, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->animCoinTarget = &coinIcon->entity();
    m->coinTxt = Label("CoinText", coins, Centre, {60, 0}, {220, 80}, "0", 56, UiInk, true, Text::Align::Left);

    m->crownImg = Icon("Crown", content, ArtNames::IconCrown, {0, 560}, 150, Gold);
    Text* title = Label("Title", content, Centre, {0, 440}, {800, 90}, Tr("SCORE"), 56, UiInk, true);
    m->scoreTxt = Label("ScoreText", content, Centre, {0, 330}, {900, 170}, "0", 150, UiInk, true);
    Text* bestLabel = Label("BestLabel", content, Centre, {0, 200}, {600, 60}, Tr("BEST"), 44, UiInk);
    m->recordTxt = Label("RecordText", content, Centre, {0, 140}, {800, 90}, "0", 72, UiInk, true);

    Entity* reward = Rect("RewardBtnContainer", content, Centre, {0, -20}, {620, 150});
    m->rewardBtnContainer = reward;
    Entity* rewardBtn = Button("GameOverVideoButton", reward, Centre, {0, 0}, {560, 140}, ArtNames::Button, Secondary,
                               [m] { m->OnTouchBtnReward(); });
    Pulse(rewardBtn, 1.06f, 0.6f);
    Icon("VideoIcon", rewardBtn, ArtNames::IconVideo, {-180, 0}, 80, Color::White());
    AddImage(Rect("RewardCoin", rewardBtn, Centre, {40, 0}, {64, 64}), ArtNames::CoinUI, Color::White());
    m->rewardCoinTxt = Label("RewardText", rewardBtn, Centre, {150, 0}, {160, 80}, "+25", 56, Color::White(), true);
    m->rewardBtn = rewardBtn;
    Entity* waitting = Rect("Waitting", reward, Centre, {0, 0}, {560, 140});
    Spinner(waitting, {-230, 0}, 72, Secondary);
    Label("WaittingText", waitting, Centre, {40, 0}, {480, 140}, Tr("Playing video..."), 48, UiInk, true);
    waitting->SetActive(false);
    m->waitting = waitting;

    Entity* btns = Rect("BtnsContainer", content, Centre, {0, 0}, {900, 600});
    m->btnsContainer = btns->GetComponent<RectTransform>();
    TextButton("RestartButton", btns, {0, -200}, {560, 160}, Tr("PLAY AGAIN"), Primary, [m] { m->OnTouchBtnRestart(); });
    SoundSwitch("GameOverSoundButton", btns, {-330, -400}, m->soundOnImg, m->soundOffImg,
                [m] { m->OnTouchBtnSound(); });
    Entity* themeBtn = Button("ThemeButton", btns, Centre, {-110, -400}, {150, 150}, ArtNames::Circle, SoftDisc,
                              [m] { m->OnTouchBtnTheme(); });
    // The picture hops (the menu's own bob) and now and then tilts, to draw the eye to themes.
    Image* themeIcon = Icon("ThemeImage", themeBtn, ArtNames::IconTheme, {0, 0}, 92, UiInk);
    auto* shaker = themeIcon->entity().AddComponent<UIShaker>();
    shaker->alpha = 12;
    shaker->duration = 0.15f;
    shaker->delayTime = 0.1f;
    shaker->preDelay = 1.5f;
    m->themeImage = &themeIcon->entity();
    Image* rateIcon = IconButton("RateButton", "RateIcon", btns, Centre, {110, -400}, 150, ArtNames::IconStar, UiInk,
                                 [m] { m->OnTouchBtnRate(); });
    Image* statsIcon = IconButton("StatisticsButton", "StatisticsIcon", btns, Centre, {330, -400}, 150,
                                  ArtNames::IconStats, UiInk, [m] { m->OnTouchBtnStatistics(); });
    // The game's replay: watch it again, or share its link.
    Entity* replayBtns = Rect("ReplayButtons", btns, Centre, {0, -580}, {900, 130});
    TextButton("GameOverWatchButton", replayBtns, {-320, 0}, {310, 110}, Tr("WATCH"), Secondary,
               [m] { m->OnTouchBtnWatch(); });
    TextButton("GameOverShareButton", replayBtns, {0, 0}, {310, 110}, Tr("SHARE"), Secondary,
               [m] { m->OnTouchBtnShare(); });
    m->replayBtns = replayBtns;
    // The daily puzzle (or back from it) beside them, also for a game without a replay.
    m->dailyBtnTxt = TextButton("GameOverDailyButton", btns, {320, -580}, {310, 110}, Tr(MenuGameOverCtrl::DailyCaption),
                                Primary, [m] { m->OnTouchBtnDaily(); })
                         ->GetChild(0)
                         ->GetComponent<Text>();
    // Up to three lines where it needs them.
    m->dailyLineTxt = Label("DailyLineText", btns, Centre, {0, -700}, {960, 150}, "", 38, UiInk, true);
    m->shareNoteTxt = Label("ShareNoteText", btns, Centre, {0, -815}, {900, 60}, "", 40, UiInk, true);

    // The coins that fly to the counter when a video pays out.
    Entity* animCoins = Rect("AnimCoins", content, Centre, {0, -20}, {10, 10});
    constexpr std::array<float, 5> CoinX{-120, -60, 0, 60, 120};
    for (float x : CoinX) AddImage(Rect("AnimCoin", animCoins, Centre, {x, 0}, {64, 64}), ArtNames::CoinUI, Color::White());
    animCoins->SetActive(false);
    m->animCoins = animCoins;

    // Last, so it covers the content while it fades in and out.
    m->cover = AddImage(Backdrop("Cover", e), ArtNames::White, Paper, true);
    m->cover->color.a = 0;
    m->cover->entity().SetActive(false);

    m->imagesToChangeColor = {m->soundOnImg, m->soundOffImg, themeIcon, rateIcon, statsIcon};
    m->textsToChangeColor = {m->coinTxt, title, m->scoreTxt, bestLabel, m->recordTxt, m->shareNoteTxt, m->dailyLineTxt};
    ctx.menus->menuGameOver = m;
}

}  // namespace layout
