// The tutorial's four pages, drawn with the first theme's blocks.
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
namespace {

// ---- tutorial pages --------------------------------------------------------------------

// Page-local layout: heading, a picture in the middle, up to three short lines under it.
constexpr float TutorialHeadingY = 310;
// Within a page the heading spans y 270 to 350, a 360-high picture -110 to 250 and the text box
// -330 to -130. The three bands do not overlap; moving or enlarging one uses up a gap of 20.
constexpr float TutorialPictureY = 70;
constexpr float TutorialTextY = -230;
constexpr Vector2 TutorialTextBox{880, 200};   // four lines at full size
constexpr Color TutorialLink = Color::Hex(0x5B4636);

// A page's text as one box: the translation decides where its lines break, the box wraps what
// is still too wide, and all of its lines share one size.
void TutorialText(MenuTutorialCtrl* m, Entity* page, const std::string& text) {
    m->textsToChangeColor.push_back(Label("Text", page, Centre, {0, TutorialTextY}, TutorialTextBox, text, 40, UiInk));
}

// Creates an empty page with its heading and returns it for the caller to fill. All pages are
// stacked at the same place and none is hidden here. The order of calls fixes the order of
// m->pages, which the dots in BuildTutorial follow.
Entity* TutorialPage(MenuTutorialCtrl* m, Entity* panel, std::string heading) {
    Entity* page = Rect("TutorialPage", panel, Centre, {0, 30}, {900, 760});
    m->textsToChangeColor.push_back(
        Label("Heading", page, Centre, {0, TutorialHeadingY}, {880, 80}, std::move(heading), 56, UiInk, true));
    m->pages.push_back(page);
    return page;
}

// A 3 x 3 corner of a board with a chain of three 2s dragged through it: the link runs over
// the blocks' faces and under their numbers.
void ChainPage(MenuTutorialCtrl* m, Entity* panel, const Theme& theme) {
    // Blocks of 104 at a pitch of 120 leave gaps of 16, and three of them take 344 of the 360 wide
    // picture.
    constexpr float Size = 104, Pitch = 120;
    Entity* page = TutorialPage(m, panel, Tr("Make a chain"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {360, 360});
    constexpr std::array<std::array<int, 3>, 3> Numbers{{{4, 2, 8}, {2, 2, 16}, {8, 4, 2}}};
    // Turns row and column into an offset from the picture's centre, with row 0 at the top: (0, 1)
    // gives {0, 120} and (1, 0) gives {-120, 0}.
    const auto at = [](int r, int c) { return Vector2{Pitch * static_cast<float>(c - 1), Pitch * static_cast<float>(1 - r)}; };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            BlockPicture("Block", pic, at(r, c), Size, Numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)],
                         theme, false);
    // The link joins cells (0, 1), (1, 1) and (1, 0), which all hold a 2 in Numbers; change the
    // table and these cells together. It has to come after the faces and before the numbers, which
    // is why the board is walked in two separate loops.
    LinkPicture(pic, at(0, 1), at(1, 1), TutorialLink);
    LinkPicture(pic, at(1, 1), at(1, 0), TutorialLink);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Label("Number", pic, Centre, at(r, c), {Size, Size},
                  std::to_string(Numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]), Size * 0.42f,
                  theme.numberColor, true);
    TutorialText(m, page, Tr("Press a block and drag through\ntouching blocks with the same number."));
}

// A chain of 2s and what it merges into, as one row of the merge page.
void MergeRow(Entity* pic, float y, int count, int result, const Theme& theme) {
    // Places everything from the left edge by count. For count 4 the blocks stand at x -300, -196,
    // -92 and 12, the arrow at 106 and the result at 196. A count of 5 would still fit the 800
    // wide picture; with 6 the result would reach x 452, past the edge at 400.
    constexpr float Small = 96, Gap = 104, Start = -300;
    for (int i = 0; i < count; ++i) BlockPicture("Block", pic, {Start + Gap * static_cast<float>(i), y}, Small, 2, theme);
    Icon("Arrow", pic, ArtNames::IconPlay, {Start + Gap * static_cast<float>(count) - 10, y}, 56, TutorialLink);
    BlockPicture("Result", pic, {Start + Gap * static_cast<float>(count) + 80, y}, Small, result, theme);
}

void MergePage(MenuTutorialCtrl* m, Entity* panel, const Theme& theme) {
    Entity* page = TutorialPage(m, panel, Tr("Merge"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {800, 360});
    // The result is passed in, not computed, so it must agree with the rule in the text below: two
    // or three 2s make 4 (x2), four make 8 (x4).
    MergeRow(pic, 125, 2, 4, theme);
    MergeRow(pic, 0, 3, 4, theme);
    MergeRow(pic, -125, 4, 8, theme);
    TutorialText(m, page, Tr("Let go and the chain merges into\nits last block: 2 or 3 blocks make x2,\n"
                             "4 to 7 make x4, 8 or more x8."));
}

// Takes no theme because it draws no blocks, only icons and captions.
void ItemsPage(MenuTutorialCtrl* m, Entity* panel) {
    Entity* page = TutorialPage(m, panel, Tr("Boosters"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {800, 360});
    struct Booster { const char* icon; const char* caption; float x; };
    // The table is constexpr, so the captions are only marked for translation here; Tr looks them
    // up in the loop, when the page is built.
    constexpr std::array<Booster, 3> Boosters{{{ArtNames::IconDouble, TrNoop("x2 a block"), -260},
                                               {ArtNames::IconDestroy, TrNoop("Remove one"), 0},
                                               {ArtNames::IconUndo, TrNoop("Undo a move"), 260}}};
    for (const Booster& b : Boosters) {
        AddImage(Rect("Disc", pic, Centre, {b.x, 40}, {170, 170}), ArtNames::Circle, SoftDisc);
        // Added after the disc so that it is drawn on top of it. The icon and its caption are
        // registered for recolouring, while the disc keeps its colour.
        m->imagesToChangeColor.push_back(Icon("Booster", pic, b.icon, {b.x, 40}, 105, UiInk));
        m->textsToChangeColor.push_back(Label("Caption", pic, Centre, {b.x, -90}, {260, 56}, Tr(b.caption), 34, UiInk));
    }
    TutorialText(m, page, Tr("Boosters cost the coins shown under\nthem; the price doubles with every use."));
}

void CoinsPage(MenuTutorialCtrl* m, Entity* panel, const Theme& theme) {
    Entity* page = TutorialPage(m, panel, Tr("Coins"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {800, 360});
    Entity* block = BlockPicture("Block", pic, {-180, 0}, 170, 8, theme);
    // A child of the block, so its position counts from the block's centre. The block reaches 85
    // to each side and the coin spans 20 to 90, so it overhangs the lower right corner by 5.
    AddImage(Rect("Coin", block, Centre, {55, -55}, {70, 70}), ArtNames::CoinUI, Color::White());
    Icon("Arrow", pic, ArtNames::IconPlay, {0, 0}, 64, TutorialLink);
    AddImage(Rect("CoinCounter", pic, Centre, {170, 0}, {120, 120}), ArtNames::CoinUI, Color::White());
    TutorialText(m, page, Tr("Merge a block with a coin to collect it.\nA video in the shop pays 25 more, and\n"
                             "once a game a video lets you play on."));
}

}  // namespace

// Builds the panel, then the pages, then the dots. The dots have to come after the pages, since
// their number and positions are taken from m->pages.
void BuildTutorial(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuTutorialCtrl>("MenuTutorial", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {960, 1240});
    Title(panel, m, Tr("HOW TO PLAY"), -80);
    // Kept as a copy, because front() refers into the table Build() returns, and a temporary table
    // would be gone after this statement.
    const Theme theme = ThemeTable::Build().front();
    ChainPage(m, panel, theme);
    MergePage(m, panel, theme);
    ItemsPage(m, panel);
    CoinsPage(m, panel, theme);

    // A dot per page; the lit one sits over its dim twin.
    const float first = -30.0f * static_cast<float>(m->pages.size() - 1);
    // Dots are 60 apart and centred on the panel: four pages start at -90 and give x -90, -30, 30
    // and 90. At least one page must exist, as size() - 1 is unsigned.
    for (std::size_t i = 0; i < m->pages.size(); ++i) {
        const Vector2 at{first + 60.0f * static_cast<float>(i), -390};
        AddImage(Rect("PageDot", panel, Centre, at, {26, 26}), ArtNames::Circle, SoftDisc);
        Entity* lit = Rect("PageDotLit", panel, Centre, at, {26, 26});
        AddImage(lit, ArtNames::Circle, Primary);
        // Only the lit dot is stored, at the same index as its page. Hiding it uncovers the dim
        // one, which never needs to change.
        m->pageDots.push_back(lit);
    }

    Entity* next = TextButton("TutorialNextButton", panel, {0, -500}, {420, 140}, Tr(MenuTutorialCtrl::NextCaption),
                              Primary, [m] { m->OnClickNext(); });
    // TextButton returns the button's entity, so its caption is looked up inside it; the
    // controller needs the text itself to change the wording.
    m->nextTxt = next->GetComponentInChildren<Text>(true);
    Image* closeIcon = IconButton("TutorialCloseButton", "TutorialCloseIcon", panel, TopRight, {-80, -80}, 110,
                                  ArtNames::IconClose, UiInk, [m] { m->OnClickClose(); });
    // IconButton returns the icon's Image, not the button. The icon's parent is the button, which
    // is what ClosesMenu is given for the shop's close button too.
    ClosesMenu(closeIcon->entity().parent(), m);
    ctx.menus->menuTutorial = m;
}

}  // namespace layout
