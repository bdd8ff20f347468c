// The rate dialog and its bookkeeping: the showing count with the never control on every
// third showing, the three controls and what each stores, flags that count only as 1.
#include "menus/MenuFixture.h"
#include "menus/MenuRateCtrl.h"
#include "os/OpenUrl.h"
#include "services/SocialUtil.h"

#include <limits>
#include <string>
#include <vector>

namespace {

class MenuRateCtrlTest : public MenuFixture {
protected:
    MenuRateCtrlTest() {
        // The handler captures this, so the destructor takes it away before opened is destroyed.
        OpenUrl::SetHandler([this](const std::string& url) { opened.push_back(url); });
    }
    ~MenuRateCtrlTest() override { OpenUrl::SetHandler(nullptr); }
    // Reads the built scene, so Build must have run first.
    MenuRateCtrl& Rate() const { return *Menus().menuRate; }
    // Also false while the dialog itself is hidden, so ask only during a showing.
    bool NeverOffered() const { return Rate().neverRateBtn->activeInHierarchy(); }

    std::vector<std::string> opened;
};

TEST_F(MenuRateCtrlTest, EachShowingCountsAndEveryThirdOffersNever) {
    Build();
    // Seven showings cover two full rounds of three and the start of the next, so the control must
    // also go away again after the third and the sixth.
    const std::vector<bool> neverOffered{false, false, true, false, false, true, false};
    for (std::size_t i = 0; i < neverOffered.size(); ++i) {
        SCOPED_TRACE("showing " + std::to_string(i + 1));
        Rate().Show();
        EXPECT_TRUE(Rate().IsShowing());
        EXPECT_EQ(SocialUtil::GetRateDialogDisplayNum(), static_cast<int>(i) + 1);
        EXPECT_EQ(NeverOffered(), neverOffered[i]);
        // Click waits out the button's animation, so the dialog has closed by the time it returns.
        ASSERT_TRUE(Click("RateLaterButton"));
        EXPECT_FALSE(Rate().IsShowing());
    }
}

TEST_F(MenuRateCtrlTest, EachControlClosesTheDialogAndStoresItsChoice) {
    struct Case { const char* control; int rated; int never; bool opensStore; };
    const Case cases[] = {
        {"RateNowButton", 1, 0, true},
        {"RateLaterButton", 0, 0, false},
        {"RateNeverButton", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Fresh preferences before each Build, so that no flag or count carries over from the case
        // before.
        Prefs::Install(std::make_unique<MemoryPrefs>());
        opened.clear();
        Build();
        Prefs::SetInt(SocialUtil::KeyRateDialogDisplayNum, 2);   // the third showing offers never
        Rate().Show();
        ASSERT_TRUE(Click(c.control));
        EXPECT_FALSE(Rate().IsShowing());
        // The default of -1 tells a flag that was never written from one stored as 0: a choice
        // must leave the other flag untouched.
        EXPECT_EQ(Prefs::GetInt(SocialUtil::KeyRated, -1), c.rated ? 1 : -1);
        EXPECT_EQ(Prefs::GetInt(SocialUtil::KeyNeverRate, -1), c.never ? 1 : -1);
        // Show took the count from 2 to 3; closing the dialog adds nothing, whichever control did
        // it.
        EXPECT_EQ(SocialUtil::GetRateDialogDisplayNum(), 3);
        EXPECT_EQ(opened, c.opensStore ? std::vector<std::string>{"market://details?id=com.quorvalent.tessavoy"}
                                       : std::vector<std::string>{});
    }
}

TEST(SocialUtilTest, FlagsCountOnlyWhenExactlyOne) {
    Prefs::Install(std::make_unique<MemoryPrefs>());
    // 2 and -1 would pass as true in a plain test for non-zero.
    for (const int stored : {0, 2, -1, 1}) {
        Prefs::SetInt(SocialUtil::KeyRated, stored);
        Prefs::SetInt(SocialUtil::KeyNeverRate, stored);
        EXPECT_EQ(SocialUtil::IsRated(), stored == 1) << stored;
        EXPECT_EQ(SocialUtil::IsNeverRate(), stored == 1) << stored;
    }
}

TEST(SocialUtilTest, TheShowingCountStopsAtTheTopOfItsRange) {
    Prefs::Install(std::make_unique<MemoryPrefs>());
    EXPECT_TRUE(SocialUtil::ShouldDisplayNeverRateBtn()) << "a count of 0 is a multiple of 3";
    Prefs::SetInt(SocialUtil::KeyRateDialogDisplayNum, std::numeric_limits<int>::max());
    // Adding one to the largest int would overflow, which is undefined for signed numbers, so the
    // count must stay where it is.
    SocialUtil::IncreaseRateDialogDisplayNum();
    EXPECT_EQ(SocialUtil::GetRateDialogDisplayNum(), std::numeric_limits<int>::max());
}

} // namespace
