// The HUD canvas and the nine menus, written as code. The canvas is a 1080 x 1920 portrait
// column, the largest of that shape the screen holds, in its middle: a wider screen shows the
// theme's background beside it, a taller one above and below it, and a menu's dimming or
// background reaches past it to the screen's edges. The camera shows the same column: 14.4
// world units across, a world unit 75 UI units, so the board's frame (13.79 units, centred 0.9
// units above the column's middle) spans about 450 units below the middle to 585 above it. The
// HUD keeps to the band above it (score, record, coins, pause, shop, the level bar that the
// board places, and the preview block's spot in the middle) and the band below it (guide text,
// item buttons). Overlays lay their content out on the same 1080 x 1920 frame.
//
// A phone turned on its side, too short for the column, shows a notice of its own instead
// (TurnUprightCanvas, TurnUprightNotice).
//
// Controls a script can click, by entity name (each unique in the scene):
//   HUD:             PauseButton, ShopButton, DoubleButton, DestroyButton, UndoButton
//                    (PauseButton and ShopButton are hidden in item mode and when out of moves)
//   congratulations: CongratsOkButton
//   continue offer:  WatchVideoButton (pulses until tapped), CloseButton (shown from 1.9 s on,
//                    also while a video that closed without paying out leaves the offer
//                    waiting); FreeContinueButton is never shown
//   game over:       RestartButton, GameOverVideoButton (pulses; only when a video was ready),
//                    GameOverSoundButton, ThemeButton, RateButton, StatisticsButton,
//                    GameOverWatchButton, GameOverShareButton (a game with a replay),
//                    GameOverDailyButton
//   pause:           ResumeButton, PauseRestartButton (asks first once the game has a score:
//                    KeepPlayingButton, ConfirmNewGameButton), PauseDailyButton, TutorialButton,
//                    PauseSoundButton, StatisticsButton, ReduceMotionButton
//   watch bar:       WatchPauseButton, WatchFasterButton, WatchStepButton, WatchExitButton,
//                    PlayTodayButton (in the item buttons' place while a replay is watched)
//   rate dialog:     RateNowButton, RateLaterButton, RateNeverButton (every third showing)
//   theme menu:      ThemeSwatch0 ... ThemeSwatch8 (one card per theme id: apply an owned
//                    theme, buy another, or open the shop when coins are short),
//                    ThemeCloseButton (back to the game-over menu)
//   shop:            ShopVideoButton, ShopCloseButton
//   tutorial:        TutorialNextButton (next page; "PLAY" closes on the last),
//                    TutorialCloseButton (closes on any page)
//   statistics:      StatisticsCloseButton (StatisticsButton opens it from pause and game over;
//                    the name is the same in both menus, only one of them is ever up)
// The rewarded video itself draws above every menu and closes with AdCloseButton.
// Other names tests and tools read: ThemeCoinText (the theme menu's balance), ThemePriceText
// (a swatch's price), TutorialPage (one per page, only the shown one active), and the waiting
// looks WaitingPanel (continue offer), Waitting (game over), WaitPanel (shop), with the
// continue offer's NoAdsNotice.
// Menu entities: MenuBattle, MenuCongrats, MenuContinue, MenuGameOver, MenuTheme, MenuShop,
// MenuPause, MenuTutorial, MenuStatistics, MenuRate (later siblings draw on top).
#include "scenes/MenusLayout.h"

#include "scenes/LayoutKit.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"

#include <algorithm>

using namespace layout;

MenusLayout::Built MenusLayout::Build() {
    Engine::BuildScope scope;
    Built built;
    built.canvasEntity = Entity::Create("HUDCanvas");
    auto* rect = built.canvasEntity->AddComponent<RectTransform>();
    // The layout is a portrait column of one shape on every screen, centred, with the theme's
    // background around it; backdrops reach past it to the screen's edges.
    const float canvasHeight = TallCanvasHeight;
    rect->sizeDelta = {Canvas::ReferenceWidth, canvasHeight};
    built.canvas = built.canvasEntity->AddComponent<Canvas>();
    built.canvas->fixedAspect = Canvas::ReferenceWidth / TallCanvasHeight;
    // First among the menus' components, so its start runs before theirs.
    built.menuCtrl = built.canvasEntity->AddComponent<MenuCtrl>();

    const float fit = std::min(1.0f, canvasHeight / TallCanvasHeight);
    MenuBattleCtrl* hud = BuildHud(built.canvasEntity, built.menuCtrl, fit);
    BuildWatchBar(built.canvasEntity);
    const OverlayCtx ctx{built.canvasEntity, built.menuCtrl, fit};
    BuildCongrats(ctx);
    BuildContinue(ctx);
    BuildGameOver(ctx);
    BuildTheme(ctx);
    BuildShop(ctx);
    BuildPause(ctx);
    BuildTutorial(ctx);
    BuildStatistics(ctx);
    BuildRate(ctx);
    BuildTurnUpright();
    // Last on the canvas, so that the notice that progress is not being kept shows over every
    // menu; it takes no touches.
    Entity* notice = layout::Rect("StoreNotice", built.canvasEntity, Bottom, {0, 16}, {1060, 64});
    AddImage(notice, ArtNames::White, Color{0, 0, 0, 0.75f});
    hud->storeNoticeTxt = Label("StoreNoticeText", notice, Centre, {0, 0}, {1040, 56}, "", 30, Color::White(), true);
    notice->SetActive(false);
    return built;
}
