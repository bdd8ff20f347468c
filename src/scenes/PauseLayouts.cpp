// The pause menu, the statistics panel and the rate dialog.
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

// Builds the pause menu in two layers: the panel with its buttons, then the new-game question as a
// later sibling that draws over it. Along the way it fills the controller's pointers and recolour
// lists. The button actions hold the bare pointer `m`, so the controller must live as long as its
// buttons.
void BuildPause(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuPauseCtrl>("MenuPause", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {800, 1100}, {0, -60});
    Title(panel, m, Tr("PAUSED"), -90);
    ClosesMenu(TextButton("ResumeButton", panel, {0, 260}, {560, 150}, Tr("RESUME"), Primary, [m] { m->OnClickResume(); }),
               m);
    // Not wrapped in ClosesMenu: the tap may only raise the question below, and the menu must then
    // keep its hold on the input.
    TextButton("PauseRestartButton", panel, {0, 80}, {560, 150}, Tr("NEW GAME"), Secondary, [m] { m->OnClickRestart(); });
    TextButton("TutorialButton", panel, {0, -100}, {560, 150}, Tr("HOW TO PLAY"), Muted, [m] { m->OnClickTutorial(); });
    // Writes both icon pointers through references, so it has to run before the recolour list
    // below copies them.
    SoundSwitch("PauseSoundButton", panel, {-110, -280}, m->soundOnImg, m->soundOffImg, [m] { m->OnClickSound(); });
    Image* statsIcon = IconButton("StatisticsButton", "StatisticsIcon", panel, Centre, {110, -280}, 150,
                                  ArtNames::IconStats, UiInk, [m] { m->OnClickStatistics(); });
    // This assignment replaces the whole list; an image pushed earlier would be lost.
    m->imagesToChangeColor = {m->soundOnImg, m->soundOffImg, statsIcon};
    // Below the first rows, which stay where they were; its caption says the state in words,
    // its colour repeats it.
    Entity* motion = TextButton("ReduceMotionButton", panel, {0, -450}, {640, 110}, "", Muted,
                                [m] { m->OnClickReduceMotion(); });
    // TextButton puts the picture on the button entity itself and the caption on its first child.
    // A child added ahead of the caption would break the GetChild(0) lookup.
    m->reduceMotionImg = motion->GetComponent<Image>();
    m->reduceMotionTxt = motion->GetChild(0)->GetComponent<Text>();
    m->motionOnColor = Primary;
    m->motionOffColor = Muted;

    // The question before a new game, over the menu with a dimming of its own.
    Entity* confirm = Stretch("NewGameConfirm", &m->entity());
    // Takes the pointer, so the pause buttons underneath can't be tapped while the question is up.
    // It stays outside the scaled frame and is created before the box, which therefore draws over
    // it.
    AddImage(Backdrop("Dim", confirm), ArtNames::White, Dim, true);
    Entity* box = Rect("NewGameConfirmPanel", Content(confirm, ctx.fit), Centre, {0, 0}, {860, 640});
    // Done by hand because Panel() would overwrite bgToChangeColor, which already points at the
    // pause panel's picture.
    m->confirmBg = AddImage(box, ArtNames::Panel, Paper, true);
    m->textsToChangeColor.push_back(Label("NewGameConfirmText", box, Centre, {0, 140}, {760, 260},
                                          Tr("Start a new game? This game and this level's progress will be lost."),
                                          52, UiInk, true));
    TextButton("KeepPlayingButton", box, {0, -90}, {600, 140}, Tr("KEEP PLAYING"), Primary,
               [m] { m->OnClickKeepPlaying(); });
    TextButton("ConfirmNewGameButton", box, {0, -240}, {600, 120}, Tr("NEW GAME"), Secondary,
               [m] { m->OnClickConfirmNewGame(); });
    // Overlay hides only the menu's root; without this the question would appear together with the
    // menu.
    confirm->SetActive(false);
    m->confirmPanel = confirm;
    ctx.menus->menuPause = m;
}

// A row a number: its label on the left, the value on the right. A row has room for two lines,
// so a long label or play time wraps at a word instead of shrinking.
void BuildStatistics(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuStatisticsCtrl>("MenuStatistics", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {980, 1300});
    Title(panel, m, Tr("STATISTICS"), -90);
    constexpr float FirstRowY = 440, RowGap = 96, RowHeight = 92, TextHeight = 88;
    // Rows run downwards from the panel's centre: row 0 at 440, row 1 at 344, with 4 units between
    // them. Row 9 ends at -470, just above the close button's top edge at -490, so an eleventh row
    // would overlap it.
    for (std::size_t i = 0; i < MenuStatisticsCtrl::RowLabels.size(); ++i) {
        const float y = FirstRowY - RowGap * static_cast<float>(i);
        Entity* row = Rect("StatisticsRow", panel, Centre, {0, y}, {900, RowHeight});
        if (i % 2 == 0) AddImage(row, ArtNames::Button, SoftDisc);
        // The label spans -430 to 50 and the value 70 to 430, which leaves 20 units between them
        // and 20 at each end of the row.
        m->textsToChangeColor.push_back(Label("StatisticsLabel", row, Centre, {-190, 0}, {480, TextHeight},
                                              Tr(MenuStatisticsCtrl::RowLabels[i]), 40, UiInk, false, Text::Align::Left));
        // Values share the index of RowLabels, so valueTxts needs a slot for each label, in the
        // same order.
        m->valueTxts[i] = Label("StatisticsValue", row, Centre, {250, 0}, {360, TextHeight}, "0", 42, UiInk, true,
                                Text::Align::Right);
        m->textsToChangeColor.push_back(m->valueTxts[i]);
    }
    ClosesMenu(
        TextButton("StatisticsCloseButton", panel, {0, -550}, {380, 120}, Tr("CLOSE"), Muted, [m] { m->OnClickClose(); }),
        m);
    ctx.menus->menuStatistics = m;
}

void BuildRate(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuRateCtrl>("MenuRate", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {820, 860});
    // Built without Title(), whose fixed box is narrower (700) and its type larger (72); the text
    // must therefore be added to the recolour list here.
    m->textsToChangeColor.push_back(
        Label("Title", panel, Top, {0, -90}, {780, 110}, Tr("ENJOYING THE GAME?"), 60, UiInk, true));
    m->textsToChangeColor.push_back(
        Label("Hint", panel, Centre, {0, 200}, {760, 60}, Tr("Rate it in the store"), 44, UiInk));
    // Five stars centred on the panel, at x = -200, -100, 0, 100 and 200. They stay out of the
    // recolour list and keep their gold.
    for (int i = 0; i < 5; ++i) Icon("Star", panel, ArtNames::IconStar, {-200.0f + 100.0f * i, 100}, 84, Gold);
    TextButton("RateNowButton", panel, {0, -40}, {520, 130}, Tr("RATE"), Primary, [m] { m->OnClickRate(); });
    ClosesMenu(TextButton("RateLaterButton", panel, {0, -195}, {360, 110}, Tr("LATER"), Muted, [m] { m->OnClickLater(); }), m);
    // Offered on every third showing only, so it sits apart, under the later control.
    m->neverRateBtn = ClosesMenu(
        TextButton("RateNeverButton", panel, {0, -325}, {300, 90}, Tr("NEVER"), Muted, [m] { m->OnClickNever(); }), m);
    ctx.menus->menuRate = m;
}

}  // namespace layout
