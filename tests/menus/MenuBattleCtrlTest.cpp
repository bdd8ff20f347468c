// The battle HUD: its looks by board state, the shared item price and its cap, the score with
// the record it raises, and what its texts show.
#include "menus/MenuFixture.h"
#include "menus/MenuShopCtrl.h"
#include "store/MemoryPrefs.h"
#include "support/SceneHarness.h"
#include "profile/Setting.h"
#include "util/MathUtil.h"

#include <climits>
#include <vector>

namespace {

class MenuBattleCtrlTest : public MenuFixture {
protected:
    struct Look {
        bool doubleBtn, destroyBtn, undoBtn;   // item buttons shown
        bool guide;                           // guide text shown
        bool pauseAndShop;                    // the hide-group
        const char* guideText;                // nullptr: not checked
    };
    void ExpectLook(const Look& want, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(IsActive("DoubleButton"), want.doubleBtn);
        EXPECT_EQ(IsActive("DestroyButton"), want.destroyBtn);
        EXPECT_EQ(IsActive("UndoButton"), want.undoBtn);
        EXPECT_EQ(IsActive("GuideText"), want.guide);
        EXPECT_EQ(IsActive("PauseButton"), want.pauseAndShop);
        EXPECT_EQ(IsActive("ShopButton"), want.pauseAndShop);
        if (want.guideText) {
            EXPECT_EQ(Hud().guideForItemTxt->text, want.guideText);
        }
    }
    static constexpr Look Waiting{true, true, true, false, true, nullptr};
};

TEST_F(MenuBattleCtrlTest, LooksFollowTheBoardState) {
    Build();
    ExpectLook(Waiting, "at start");

    struct Step {
        const char* what;
        std::function<void(MenuBattleCtrl&)> apply;
        Look look;
    };
    const std::vector<Step> steps{
        {"double selected", [](MenuBattleCtrl& h) { h.SetStateUsingItem(Item::DoubleBlockVal); },
         {true, false, false, true, false, "Tap a block to x2 its value"}},
        {"double left", [](MenuBattleCtrl& h) { h.SetStateNotUsingItem(Item::DoubleBlockVal); }, Waiting},
        {"destroy selected", [](MenuBattleCtrl& h) { h.SetStateUsingItem(Item::DestoryBlock); },
         {false, true, false, true, false, "Tap a block to remove it"}},
        {"destroy left", [](MenuBattleCtrl& h) { h.SetStateNotUsingItem(Item::DestoryBlock); }, Waiting},
        {"undo selected changes nothing", [](MenuBattleCtrl& h) { h.SetStateUsingItem(Item::Undo); }, Waiting},
        {"undo left changes nothing", [](MenuBattleCtrl& h) { h.SetStateNotUsingItem(Item::Undo); }, Waiting},
        {"out of moves", [](MenuBattleCtrl& h) { h.ToGameOverStatus(); },
         {false, false, false, true, false, "Out of move"}},
        {"undo while out of moves keeps that look", [](MenuBattleCtrl& h) { h.SetStateNotUsingItem(Item::Undo); },
         {false, false, false, true, false, "Out of move"}},
        {"after a continue", [](MenuBattleCtrl& h) { h.ToPlayStatus(); }, Waiting},
    };
    for (const Step& step : steps) {
        step.apply(Hud());
        ExpectLook(step.look, step.what);
    }
    EXPECT_FALSE(logs.sink.ContainsPart("Unknown item"));
}

TEST_F(MenuBattleCtrlTest, AnItemOutsideTheThreeIsLoggedAndLeavesTheButtons) {
    Build();
    Hud().SetStateUsingItem(Item::Null);
    EXPECT_TRUE(logs.sink.Contains("Unknown item: Null"));
    ExpectLook({true, true, true, true, false, ""}, "Null selected");

    EXPECT_EQ(Hud().GetBtnImgOfItem(static_cast<Item>(7)), nullptr);
    EXPECT_TRUE(logs.sink.Contains("Unknown item: 7"));
    for (const auto& line : logs.sink.lines)
        if (line.text.starts_with("Unknown item")) {
            EXPECT_EQ(line.level, LogLevel::Error);
        }

    EXPECT_EQ(Hud().GetBtnImgOfItem(Item::Undo), Hud().undoBtnImg);
    EXPECT_EQ(Hud().GetItemBtns()[1], Find("DestroyButton"));
}

// With 100 coins: one item at 25, one at 50, and the third button finds 25 coins short of 100:
// the shop opens and nothing is charged.
TEST_F(MenuBattleCtrlTest, ThePriceDoublesForEveryItemAndTooFewCoinsOpenTheShop) {
    Setting::SetCoin(100);
    Build();
    EXPECT_EQ(TextOf("CoinText"), "100");
    EXPECT_EQ(Hud().GetItemPrice(), 25);

    // The board charges once per applied item, whichever item it is.
    Hud().ConsumeCoinForUsingItem();
    EXPECT_EQ(Setting::GetCoin(), 75);
    EXPECT_EQ(Hud().GetItemPrice(), 50);
    Hud().ConsumeCoinForUsingItem();
    EXPECT_EQ(Setting::GetCoin(), 25);
    EXPECT_EQ(Hud().GetItemPrice(), 100);
    EXPECT_EQ(TextOf("CoinText"), "25");
    ASSERT_EQ(Hud().itemPriceTxts.size(), 3u);
    for (const Text* price : Hud().itemPriceTxts) EXPECT_EQ(price->text, "100");

    ASSERT_TRUE(Click("UndoButton"));
    EXPECT_TRUE(Menus().menuShop->IsShowing());
    EXPECT_EQ(Setting::GetCoin(), 25);
    EXPECT_EQ(Hud().GetItemPrice(), 100);
}

// Boosters the coins do not reach look muted, and come back as soon as the coins reach the
// price again; a muted one still answers a tap (it opens the shop).
TEST_F(MenuBattleCtrlTest, BoostersThePlayerCannotAffordAreDrawnMuted) {
    Setting::SetCoin(30);
    Build();
    ASSERT_EQ(Hud().itemBtnGroups.size(), 3u);
    auto alphas = [&] {
        std::vector<float> out;
        for (const CanvasGroup* g : Hud().itemBtnGroups) out.push_back(g->alpha);
        return out;
    };
    const float muted = MenuBattleCtrl::UnaffordableItemAlpha;
    EXPECT_EQ(alphas(), std::vector<float>(3, 1.0f)) << "30 coins reach the price of 25";
    Hud().ConsumeCoinForUsingItem();   // 5 coins left, the price now 50
    EXPECT_EQ(alphas(), std::vector<float>(3, muted));
    Setting::SetCoin(50);
    Hud().UpdateCoinInfo();   // as a landing coin or a shop reward does
    EXPECT_EQ(alphas(), std::vector<float>(3, 1.0f)) << "a balance equal to the price is enough";
    Setting::SetCoin(0);
    Hud().UpdateCoinInfo();
    ASSERT_TRUE(Click("DestroyButton"));
    EXPECT_TRUE(Menus().menuShop->IsShowing());
}

TEST_F(MenuBattleCtrlTest, ABalanceEqualToThePriceIsEnough) {
    Setting::SetCoin(25);
    Build();
    ASSERT_TRUE(Click("DoubleButton"));
    EXPECT_FALSE(Menus().menuShop->IsShowing());
    Hud().ConsumeCoinForUsingItem();
    EXPECT_EQ(Setting::GetCoin(), 0);
    EXPECT_EQ(Hud().GetItemPrice(), 50);
}

TEST_F(MenuBattleCtrlTest, ThePriceStopsDoublingAtTheLargest32BitValue) {
    struct Case { int price, next; };
    for (const Case c : {Case{25, 50}, Case{1 << 29, 1 << 30}, Case{1073741823, 2147483646},
                         Case{1073741824, INT_MAX}, Case{1677721600, INT_MAX}, Case{INT_MAX, INT_MAX}})
        EXPECT_EQ(MenuBattleCtrl::NextItemPrice(c.price), c.next) << c.price;

    // 25 doubled 26 times is the last power that fits; the next use caps it.
    Setting::SetCoin(INT_MAX);
    Build();
    Hud().SetItemPrice(25 << 26);
    Hud().ConsumeCoinForUsingItem();
    EXPECT_EQ(Hud().GetItemPrice(), INT_MAX);
    EXPECT_EQ(Setting::GetCoin(), INT_MAX - (25 << 26));
    Setting::SetCoin(INT_MAX);
    Hud().ConsumeCoinForUsingItem();
    EXPECT_EQ(Hud().GetItemPrice(), INT_MAX);
    EXPECT_EQ(Setting::GetCoin(), 0);
    EXPECT_EQ(Hud().itemPriceTxts[0]->text, "2147483647");
}

TEST_F(MenuBattleCtrlTest, TheScoreRaisesTheRecordOnlyWhenItPassesIt) {
    Setting::SetRecord(10);
    Build();
    EXPECT_EQ(TextOf("RecordText"), "10");

    Hud().AddPoint(7);
    EXPECT_EQ(Hud().GetScoreVal(), 7);
    EXPECT_EQ(Setting::GetRecord(), 10);
    Hud().AddPoint(3);
    EXPECT_EQ(Setting::GetRecord(), 10) << "equal is not more";
    Hud().AddPoint(1);
    EXPECT_EQ(Setting::GetRecord(), 11);
    EXPECT_EQ(TextOf("ScoreText"), "11");
    EXPECT_EQ(TextOf("RecordText"), "11");
    // Points are experience too.
    EXPECT_EQ(Setting::GetCurLvExp(), 11);
}

TEST_F(MenuBattleCtrlTest, LargeScoresAbbreviateButCoinsShowInFull) {
    Setting::SetCoin(12345678);
    Build();
    EXPECT_EQ(TextOf("CoinText"), "12345678");

    Hud().SetScoreVal(999999);
    EXPECT_EQ(TextOf("ScoreText"), "999999");
    Hud().SetScoreVal(1234567);
    EXPECT_EQ(TextOf("ScoreText"), MathUtil::AbbreviateNumber(1234567));
    EXPECT_NE(TextOf("ScoreText"), "1234567");

    // A restored score keeps all 64 bits.
    const int64_t big = int64_t{3} << 32;
    Hud().SetScoreVal(big);
    EXPECT_EQ(Hud().GetScoreVal(), big);
    Hud().AddPoint(1);
    EXPECT_EQ(Setting::GetRecord(), big + 1);
}

TEST_F(MenuBattleCtrlTest, ARestoredGameShowsItsScoreAndPrice) {
    Build();
    Hud().SetScoreVal(321);
    Hud().SetItemPrice(200);
    EXPECT_EQ(TextOf("ScoreText"), "321");
    for (const Text* price : Hud().itemPriceTxts) EXPECT_EQ(price->text, "200");
}

TEST_F(MenuBattleCtrlTest, PauseAndShopButtonsOpenTheirMenus) {
    Build();
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_TRUE(IsActive("MenuPause"));
    ASSERT_TRUE(Click("ResumeButton"));
    EXPECT_FALSE(IsActive("MenuPause"));

    ASSERT_TRUE(Click("ShopButton"));
    EXPECT_TRUE(IsActive("MenuShop"));
    ASSERT_TRUE(Click("ShopCloseButton"));
    StepSeconds(0.6f);
    EXPECT_FALSE(IsActive("MenuShop"));
    EXPECT_TRUE(Menus().IsNoMenuShowing());
}

} // namespace

// A store that cannot keep progress says so on the HUD, where the player looks; a sound
// store shows nothing there.
TEST(MenuBattleStoreNotice, ShownOnlyWhileProgressIsNotKept) {
    {
        SceneHarness h;
        EXPECT_FALSE(h.IsActive("StoreNoticeText"));
    }
    auto prefs = std::make_unique<MemoryPrefs>();
    prefs->SetTrouble("No save file can be used: progress is not kept");
    SceneHarness::Options o;
    o.prefs = std::move(prefs);
    SceneHarness h(std::move(o));
    EXPECT_TRUE(h.IsActive("StoreNoticeText"));
    EXPECT_EQ(h.TextOf("StoreNoticeText"), "No save file can be used: progress is not kept");
}

// A write fails (or is kept again) after the HUD's turn in a frame, in a move's task or a
// tween's callback: a board at rest must take a frame for the notice at once, not at the
// next touch, and rests again once the notice says so.
TEST(MenuBattleStoreNotice, ATroubleComingAtRestTakesAFrameAndNoMore) {
    SceneHarness h;
    h.StepSeconds(3);
    ASSERT_GT(h.GetEngine().RealSecondsToNextDue(), 0) << "the settled board rests";
    for (const char* trouble : {"The disk is full: progress is not kept", ""}) {
        SCOPED_TRACE(trouble);
        Prefs::Store().SetTrouble(trouble);
        EXPECT_EQ(h.GetEngine().RealSecondsToNextDue(), 0);
        h.Step();
        EXPECT_EQ(h.IsActive("StoreNoticeText"), *trouble != '\0');
        h.StepSeconds(1);
        EXPECT_GT(h.GetEngine().RealSecondsToNextDue(), 0) << "the notice keeps no frame coming";
    }
}
