// The block view: ring, colour pair and digits by number, the coin marker, the appear
// animation and the flight of a collected coin to the HUD.
#include "view/ViewSceneFixture.h"

#include "profile/Setting.h"
#include "view/CoinCtrl.h"
#include "view/NumberCtrl.h"
#include "view/NumberSpriteSource.h"

#include <string>

namespace {

// The scene is built anew for each test, so pool counts and coins from one test do not carry over
// to the next.
class BlockCtrlTest : public ViewSceneFixture {
protected:
    void SetUp() override { BuildScene(); }

    // The text the digits spell, read back through the picture table.
    static std::string ShownText(const BlockCtrl* block) {
        // The digits are read by comparing sprite pointers with the table, so the text is what is
        // drawn and not what the number says. It relies on each character having its own picture;
        // a sprite outside the table reads as '?'.
        const NumberSpriteSource& table = Templates::DigitSource();
        std::string text;
        for (const Entity* digit : block->numberCtrl->GetDigits()) {
            const Sprite* sprite = digit->GetComponent<SpriteRenderer>()->sprite;
            char shown = '?';
            for (const char c : ArtNames::DigitChars)
                if (table.Get(NumberSpriteSource::CharCode(c)) == sprite) shown = c;
            text += shown;
        }
        return text;
    }

    // The coin currently in flight (the last one attached under the HUD's top bar).
    Entity* FlyingCoin() const {
        Entity* panel = hud->coinImg->entity().parent();
        // Runs from the last child to the first, so the newest coin wins. The index is unsigned,
        // hence the test before the decrement. Coins that have landed are inactive and are
        // skipped.
        for (std::size_t i = panel->childCount(); i-- > 0;)
            if (panel->GetChild(i)->name == "CoinUI" && panel->GetChild(i)->activeSelf()) return panel->GetChild(i);
        return nullptr;
    }
};

TEST_F(BlockCtrlTest, RingShowsFromTheThresholdOn) {
    struct Case { int number; bool ring; };
    for (const Case c : {Case{2, false}, Case{512, false}, Case{1024, true}, Case{131072, true}}) {
        // The number 1024 switches the ring on first, so the rows for 2 and 512 prove that
        // SetNumber turns it off and not merely that it was never on.
        BlockCtrl* block = TakeBlock(0, 0, 1024);   // start from a shown ring
        block->SetNumber(c.number);
        EXPECT_EQ(block->spriteRendererCircle->entity().activeSelf(), c.ring) << c.number;
        EXPECT_EQ(block->curNumber(), c.number);
        // Each round gives its block back, so the next one can take the same cell again.
        PoolCtrl::Instance->ReleaseObject(&block->entity());
    }
}

// Every number the ring is drawn around keeps its digits inside it: no digit's picture reaches
// the ring's band (its bright part; the soft glow may run under a digit's edge).
TEST_F(BlockCtrlTest, EveryRingedNumberStaysInsideTheRing) {
    const Sprite* ring = Sprites::Get(ArtNames::BlockRing);
    ASSERT_TRUE(ring && ring->image);
    const Bitmap& art = *ring->image;
    // Block-local y grows upwards while picture rows count downwards, so y is subtracted. Points
    // outside the picture are not in the band, and the alpha limit of 160 leaves out the faint
    // glow.
    const auto bandAt = [&](float x, float y) {   // block-local units to the ring's pixels
        const int px = static_cast<int>(ring->pivot.x * static_cast<float>(art.width) + x * ring->pixelsPerUnit);
        const int py = static_cast<int>((1 - ring->pivot.y) * static_cast<float>(art.height) - y * ring->pixelsPerUnit);
        return px >= 0 && py >= 0 && px < art.width && py < art.height && art.Pixel(px, py)[3] > 160;
    };
    constexpr float Aspect = static_cast<float>(ArtNames::DigitPixelHeight) / ArtNames::DigitPixelWidth;
    BlockCtrl* block = TakeBlock(2, 2, 2);
    // The counter is 64 bits wide because the loop only ends after doubling 2^30 to 2^31, which
    // does not fit an int.
    for (int64_t n = 1024; n <= (int64_t{1} << 30); n *= 2) {
        block->SetNumber(static_cast<int>(n));
        ASSERT_TRUE(block->spriteRendererCircle->entity().activeSelf());
        for (const Entity* digit : block->numberCtrl->GetDigits()) {
            const Vector3 at = digit->transform().localPosition();
            // The digit's x scale serves as its width, and its height is that width times the
            // aspect. The loops below sample this box from its centre in steps of a twentieth.
            const float d = digit->transform().localScale().x;
            for (float u = -0.5f; u <= 0.5f; u += 0.05f)
                for (float v = -0.5f; v <= 0.5f; v += 0.05f)
                    ASSERT_FALSE(bandAt(at.x + u * d, at.y + v * d * Aspect))
                        << ShownText(block) << ": a digit crosses the ring";
        }
    }
    // Numbers that fit keep their size; only the long ones shrink.
    block->SetNumber(16384);
    EXPECT_FLOAT_EQ(block->numberCtrl->GetDigits()[0]->transform().localScale().x, NumberCtrl::DigitSizeShort);
    // 262144 shows as 262K, four characters, where 16384 shows as 16K with three; the extra one is
    // what forces the smaller size.
    block->SetNumber(262144);
    EXPECT_LT(block->numberCtrl->GetDigits()[0]->transform().localScale().x, NumberCtrl::DigitSizeShort);
    block->SetNumber(512);   // no ring: the size by length alone
    EXPECT_FLOAT_EQ(block->numberCtrl->GetDigits()[0]->transform().localScale().x, NumberCtrl::DigitSizeShort);
}

TEST_F(BlockCtrlTest, NumberPicksItsColourPairAndDigits) {
    struct Case { int number; int pair; const char* text; };
    // The pair is (log2(number) - 1) mod 11. For 2048 that is 11 - 1 = 10, the last pair; 4096
    // gives 11 and wraps to 0; 131072 gives 16, which wraps to 5.
    const Case cases[] = {{2, 0, "2"},       {4, 1, "4"},         {512, 8, "512"},
                          {2048, 10, "2K"},  {4096, 0, "4K"},     {131072, 5, "131K"},
                          {1048576, 8, "1M"}, {1073741824, 7, "1B"}};
    const Theme& theme = themeCtrl->CurTheme();
    // The expected pairs hold only for a theme of 11 colours, and the lookups below index up to
    // 10, so another size has to stop the test here.
    ASSERT_EQ(theme.blockColors.size(), 11u);
    BlockCtrl* block = TakeBlock(2, 2, 2);
    for (const Case& c : cases) {
        block->SetNumber(c.number);
        EXPECT_EQ(BlockCtrl::GetColorIndex(c.number, 11), c.pair) << c.number;
        EXPECT_EQ(block->spriteRendererAbove->color, theme.blockColors[c.pair].blockColorAbove) << c.number;
        EXPECT_EQ(block->spriteRendererBelow->color, theme.blockColors[c.pair].blockColorBelow) << c.number;
        EXPECT_EQ(block->GetColor(), theme.blockColors[c.pair].blockColorAbove) << c.number;
        EXPECT_EQ(ShownText(block), c.text) << c.number;
    }
}

TEST_F(BlockCtrlTest, EverySuffixHasItsOwnPicture) {
    const NumberSpriteSource& table = Templates::DigitSource();
    ASSERT_EQ(table.Count(), static_cast<int>(ArtNames::DigitChars.size()));
    for (int i = 0; i < table.Count(); ++i) {
        ASSERT_NE(table.Get(i), nullptr) << i;
        // Comparing with the earlier entries only covers each pair once. Two equal pictures would
        // also make ShownText read the wrong character.
        for (int j = 0; j < i; ++j) EXPECT_NE(table.Get(i), table.Get(j)) << i << " " << j;
    }
    // An index just past either end gives null and does not read outside the table.
    EXPECT_EQ(table.Get(table.Count()), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
}

TEST_F(BlockCtrlTest, AddCoinTwiceKeepsOneMarkerAndReleaseCoinReturnsIt) {
    const int coinsAvailable = Available(EntityType::Coin);
    BlockCtrl* block = TakeBlock(1, 1, 8);
    block->AddCoin();
    block->AddCoin();
    EXPECT_TRUE(block->HasCoin());
    // One fewer, not two: the second AddCoin finds the marker in place and takes nothing from the
    // pool.
    EXPECT_EQ(Available(EntityType::Coin), coinsAvailable - 1);
    CoinCtrl* marker = block->GetCoinMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->entity().parent(), &block->entity());
    EXPECT_EQ(marker->transform().localPosition(), (Vector3{0, CoinCtrl::CoinPosY, 0}));

    block->ReleaseCoin();
    EXPECT_FALSE(block->HasCoin());
    EXPECT_EQ(block->GetCoinMarker(), nullptr);
    EXPECT_EQ(Available(EntityType::Coin), coinsAvailable);
    // The pointer is still usable because the pool keeps the entity alive; it is only detached and
    // switched off. Left attached, it would follow the block wherever that is used next.
    EXPECT_EQ(marker->entity().parent(), nullptr);
    EXPECT_FALSE(marker->entity().activeSelf());

    block->ReleaseCoin();   // nothing left to release: only the flag
    EXPECT_EQ(Available(EntityType::Coin), coinsAvailable);
}

TEST_F(BlockCtrlTest, ResetClearsTheCoinOfAReusedBlock) {
    BlockCtrl* block = TakeBlock(0, 0, 4);
    block->AddCoin();
    PoolCtrl::Instance->ReleaseObject(&block->entity());   // released with its marker, as a merge does

    BlockCtrl* again = TakeBlock(0, 1, 4);
    // Getting the very same block back is what makes the test count, since a different one would
    // have no old coin to forget.
    ASSERT_EQ(again, block);   // last in, first out
    EXPECT_FALSE(again->HasCoin());
    EXPECT_EQ(again->GetCoinMarker(), nullptr);
    // The marker has to return to the coin pool as well, or each merge of a coin block would use
    // one up.
    EXPECT_EQ(Available(EntityType::Coin), 2);
}

TEST_F(BlockCtrlTest, SetDataFollowsTheCoinFlag) {
    BlockCtrl* block = TakeBlock(3, 3, 2);
    block->SetData(BlockData(64, true));
    EXPECT_EQ(block->curNumber(), 64);
    EXPECT_TRUE(block->HasCoin());
    EXPECT_NE(block->GetCoinMarker(), nullptr);
    // The second call has to undo the first: a false flag removes the marker that is already there
    // and does not just skip adding one.
    block->SetData(BlockData(32, false));
    EXPECT_EQ(block->curNumber(), 32);
    EXPECT_FALSE(block->HasCoin());
    EXPECT_EQ(block->GetCoinMarker(), nullptr);
}

TEST_F(BlockCtrlTest, AppearAnimGrowsFromNothingToRestScaleInAFifthOfASecond) {
    BlockCtrl* block = TakeBlock(2, 2, 2);
    block->PlayAppearAnim();
    // The scale drops to zero within the call itself, so the block is not drawn at full size for a
    // frame before it grows.
    EXPECT_EQ(block->transform().localScale(), Vector3::Zero());
    Step(0.1f);
    const float mid = block->transform().localScale().x;
    EXPECT_GT(mid, 0.5f);   // ease-out: past half way at half time
    EXPECT_LT(mid, BoardConst::BlockScale);
    // The extra frame is needed because a tween starts one frame after it is made; exactly 0.2 s
    // would stop just short of the end.
    Step(0.1f + Dt);
    EXPECT_FLOAT_EQ(block->transform().localScale().x, BoardConst::BlockScale);
    EXPECT_FLOAT_EQ(block->transform().localScale().y, BoardConst::BlockScale);
}

// Holds the computed flight time in seconds and the frame in which the landing was seen. The
// initial -1 lies outside the tolerance checked later, so a coin that never lands fails.
struct Flight { float expected; int landingFrame = -1; };

TEST_F(BlockCtrlTest, CollectedCoinsFlyAtOneSpeedAndCreditOnLanding) {
    // Starting from 10 lets the balance identify the landings: 11 is the first coin, 12 the
    // second.
    Setting::SetCoin(10);
    // The HUD's coin sits top left: the top-left cell is near it, the bottom-right one far.
    BlockCtrl* near = TakeBlock(4, 0, 8);
    BlockCtrl* far = TakeBlock(0, 4, 8);
    near->AddCoin();
    far->AddCoin();
    // Counted after both AddCoin calls, while two markers are out, so their return shows as plus
    // two.
    const int markersAvailable = Available(EntityType::Coin);
    const Vector2 target = hud->coinImg->GetComponent<RectTransform>()->anchoredPosition();

    Flight flights[2];
    BlockCtrl* blocks[2] = {near, far};
    Entity* coins[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Must be read before the animation starts, since that hands the marker back and the block
        // no longer has one.
        const Vector3 markerWorld = blocks[i]->GetCoinMarker()->transform().position();
        blocks[i]->PlayCollectCoinAnim();
        EXPECT_FALSE(blocks[i]->HasCoin());
        // Has to follow its own launch directly, as the lookup finds the newest active coin. No
        // frame runs between the two launches, so the first coin is still in the air during the
        // second lookup.
        coins[i] = FlyingCoin();
        ASSERT_NE(coins[i], nullptr);
        // It starts where the marker was seen on the screen.
        const Vector3 screen = camera->WorldToScreenPoint(markerWorld);
        EXPECT_NEAR(coins[i]->transform().position().x, screen.x, 0.01f);
        EXPECT_NEAR(coins[i]->transform().position().y, screen.y, 0.01f);
        // The coin and its target sit under the same parent, so their anchored positions can be
        // compared directly.
        const Vector2 start = coins[i]->GetComponent<RectTransform>()->anchoredPosition();
        flights[i].expected = Vector2::Distance(start, target) / BlockCtrl::CollectCoinAnimSpeed;
    }
    // The markers went back to their pool when the flights began.
    EXPECT_EQ(Available(EntityType::Coin), markersAvailable + 2);
    EXPECT_EQ(near->GetCoinMarker(), nullptr);
    // The landings are assigned below by order of arrival, which is only right if the near coin
    // has the shorter flight.
    ASSERT_LT(flights[0].expected, flights[1].expected);

    int coinsSeen = 10;
    for (int frame = 1; frame <= 120 && coinsSeen < 12; ++frame) {
        engine->Step(Dt);
        const int now = Setting::GetCoin();
        // A rise from 10 to 11 fills flights[0] and one from 11 to 12 fills flights[1]; if both
        // coins land in one frame, the loop fills both.
        for (int landed = coinsSeen; landed < now; ++landed) flights[landed - 10].landingFrame = frame;
        coinsSeen = now;
    }
    ASSERT_EQ(Setting::GetCoin(), 12);
    // A flight of 0.5 s, for example, should land at about frame 31: 30 frames of movement and one
    // before the tween starts.
    for (const Flight& f : flights) {
        // A tween starts the frame after it is made, and completes on the first frame past its end.
        EXPECT_NEAR(f.landingFrame * Dt, f.expected + Dt, 1.5f * Dt);
    }
    EXPECT_GT(flights[1].landingFrame, flights[0].landingFrame);
    EXPECT_EQ(hud->coinTxt->text, "12");
    EXPECT_EQ(Available(EntityType::CoinUI), 2);
    for (Entity* coin : coins) {
        EXPECT_FALSE(coin->activeSelf());
        // A released coin keeps its last position, so this shows that it ended exactly on the
        // target and not merely close to it.
        EXPECT_EQ(coin->GetComponent<RectTransform>()->anchoredPosition(), target);
    }
}

TEST_F(BlockCtrlTest, CollectingWithoutAMarkerOnlyClearsTheFlag) {
    Setting::SetCoin(3);
    BlockCtrl* block = TakeBlock(1, 1, 16);
    block->PlayCollectCoinAnim();
    Step(2);
    EXPECT_EQ(Setting::GetCoin(), 3);
    // No flying coin was taken from the pool, so nothing is on its way that could add to the
    // balance later.
    EXPECT_EQ(Available(EntityType::CoinUI), 2);
}

TEST_F(BlockCtrlTest, ACoinCollectedWithoutAHudIsStillCredited) {
    // Without the battle menu there is no HUD coin to fly to.
    MenuCtrl::Instance->menuBattle = nullptr;
    Setting::SetCoin(0);
    BlockCtrl* block = TakeBlock(1, 1, 16);
    block->AddCoin();
    block->PlayCollectCoinAnim();
    // No frame has run, so the credit is given inside the call and does not wait for a landing.
    EXPECT_EQ(Setting::GetCoin(), 1);
    EXPECT_EQ(Available(EntityType::CoinUI), 2);
    // The marker is returned on this path too, although no flight takes its place.
    EXPECT_EQ(Available(EntityType::Coin), 2);
}

}  // namespace
