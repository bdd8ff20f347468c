// The watch bar, in the item buttons' place in the bottom band: progress above, then pause,
// faster, step and exit.
#include "scenes/LayoutKit.h"

#include "menus/MenuBattleCtrl.h"
#include "menus/ReplayPlayerCtrl.h"
#include "text/Translation.h"

namespace layout {

void BuildWatchBar(Entity* canvas) {
    Entity* hud = canvas->FindChild("MenuBattle");
    Entity* band = hud ? hud->FindChild("BottomBand") : nullptr;
    if (!band) return;
    // The player sits on the band, which stays up; the bar it shows and hides is its child.
    auto* player = band->AddComponent<ReplayPlayerCtrl>();
    player->itemButtons = band->FindChild("ItemButtons");
    Entity* bar = Rect("WatchBar", band, Bottom, {0, 210}, {1080, 340});
    player->bar = bar;
    player->progressTxt = Label("WatchProgressText", bar, Centre, {0, 110}, {900, 70}, "", 46, UiInk, true);
    Entity* pause = TextButton("WatchPauseButton", bar, {-396, -30}, {252, 116}, Tr("PAUSE"), Primary,
                               [player] { player->OnClickPause(); });
    player->pauseTxt = pause->FindChild("Caption")->GetComponent<Text>();
    Entity* faster = TextButton("WatchFasterButton", bar, {-132, -30}, {252, 116}, "\u00d71", Secondary,
                                [player] { player->OnClickFaster(); });
    player->speedTxt = faster->FindChild("Caption")->GetComponent<Text>();
    TextButton("WatchStepButton", bar, {132, -30}, {252, 116}, Tr("STEP"), Secondary, [player] { player->OnClickStep(); });
    TextButton("WatchExitButton", bar, {396, -30}, {252, 116}, Tr("EXIT"), Muted, [player] { player->OnClickExit(); });
    // Below the replay, for whoever opened a shared link: a game of their own.
    TextButton("PlayTodayButton", bar, {0, -140}, {640, 90}, Tr("Play today's puzzle"), Primary,
               [player] { player->OnClickPlayToday(); });
    bar->SetActive(false);
}

}  // namespace layout
