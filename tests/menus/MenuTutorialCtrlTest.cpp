// The tutorial's pages: each opening starts on the first, next turns and closes on the last,
// close works on any page; the very first play opens it.
#include "menus/MenuFixture.h"
#include "menus/MenuTutorialCtrl.h"
#include "support/SceneHarness.h"

#include <string>

namespace {

// Walks the tutorial through its next and close controls and checks which page is active after
// each step. The fixture tests build the menus, call Show themselves and click by name. The last
// test loads a whole scene with no earlier plays, where the tutorial has to open unasked.
class MenuTutorialCtrlTest : public MenuFixture {
protected:
    MenuTutorialCtrl& Tutorial() const { return *Menus().menuTutorial; }
    // The one page shown, or -1 when not exactly one is.
    int ShownPage() const {
        // Two active pages at once give -1 just as none does, so an overlap fails the page check.
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < Tutorial().pages.size(); ++i)
            if (Tutorial().pages[i]->activeInHierarchy()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -1;
    }
};

TEST_F(MenuTutorialCtrlTest, NextTurnsThePagesAndTheLastOneCloses) {
    Build();
    Tutorial().Show();
    const int pages = static_cast<int>(Tutorial().pages.size());
    // The close test turns to page index 2, which takes at least three pages.
    ASSERT_GE(pages, 3);
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(ShownPage(), page);
        EXPECT_EQ(Tutorial().pageDots[static_cast<std::size_t>(page)]->activeInHierarchy(), true);
        // With three pages, 0 and 1 say NEXT and 2 says PLAY.
        EXPECT_EQ(TextOf("TutorialNextButton"), page + 1 == pages ? "PLAY" : "NEXT");
        // The click ends each round: it brings up the page the next round expects, and after the
        // last page it closes the tutorial.
        ASSERT_TRUE(Click("TutorialNextButton"));
    }
    EXPECT_FALSE(Tutorial().IsShowing());

    Tutorial().Show();
    EXPECT_EQ(ShownPage(), 0) << "a new opening starts on the first page";
}

TEST_F(MenuTutorialCtrlTest, CloseWorksOnAnyPage) {
    Build();
    for (int page : {0, 2}) {
        SCOPED_TRACE(page);
        Tutorial().Show();
        // One click per page turned, so page 0 is closed straight after opening.
        for (int i = 0; i < page; ++i) ASSERT_TRUE(Click("TutorialNextButton"));
        ASSERT_TRUE(Click("TutorialCloseButton"));
        EXPECT_FALSE(Tutorial().IsShowing());
    }
}

TEST(MenuTutorialCtrlScene, TheVeryFirstPlayOpensItOnItsFirstPage) {
    SceneHarness::Options first;
    first.playCountBefore = 0;
    SceneHarness h(std::move(first));
    EXPECT_TRUE(h.IsActive("MenuTutorial"));
    EXPECT_EQ(MenuCtrl::Instance->menuTutorial->GetCurPage(), 0);
    EXPECT_TRUE(h.IsClickable("TutorialCloseButton"));
    h.Back();
    EXPECT_FALSE(h.IsActive("MenuTutorial")) << "the back key closes it, as its close control does";
    // The same press must not go on to open the pause menu.
    EXPECT_FALSE(h.IsActive("MenuPause"));
}

} // namespace
