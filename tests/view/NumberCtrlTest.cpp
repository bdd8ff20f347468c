// Digit rows: size by length, centred layout, reuse of pooled digits, colour and layers.
#include "view/ViewSceneFixture.h"

#include "view/NumberCtrl.h"
#include "view/NumberSpriteSource.h"
#include "view/SortingLayer.h"

#include <string>
#include <vector>

namespace {

// Exercises the row of digit entities that shows a block's number. SetUp builds the scene and
// takes one block, and the tests then drive that block's number row directly through SetValue, or
// once through the block's SetNumber. Setting a text picks the digit size, lays the digits out
// under the block, and trades the difference in length with the digit pool. The pool counts come
// from the fixture, so a test reads a starting count first and compares later ones with it.
class NumberCtrlTest : public ViewSceneFixture {
protected:
    void SetUp() override {
        BuildScene();
        block = TakeBlock(1, 3, 2);
        number = block->numberCtrl;
    }
    // Local x of the digits in row order, measured from the block, so the block's own scale and
    // place do not enter.
    std::vector<float> DigitXs() const {
        std::vector<float> xs;
        for (const Entity* d : number->GetDigits()) xs.push_back(d->transform().localPosition().x);
        return xs;
    }
    BlockCtrl* block = nullptr;
    NumberCtrl* number = nullptr;
};

TEST_F(NumberCtrlTest, CharactersMapToTheirPictures) {
    // The code is the picture's index: a digit maps to its own value, the plus sign and the suffix
    // letters follow from 10, and -1 means there is no picture.
    struct Case { char c; int code; };
    for (const Case k : {Case{'0', 0}, Case{'7', 7}, Case{'9', 9}, Case{'+', 10}, Case{'K', 11}, Case{'M', 12},
                         Case{'B', 13}, Case{'T', 14}, Case{'P', 15}, Case{'E', 16}, Case{'x', -1}, Case{' ', -1}})
        EXPECT_EQ(NumberSpriteSource::CharCode(k.c), k.code) << k.c;
}

// Digit i of n stands at offsetX + (i - (n - 1) / 2) * size. For "131K" the size is 0.5, so the
// first digit is at 0.3 - 1.5 * 0.5 = -0.45 and the next ones follow 0.5 apart.
TEST_F(NumberCtrlTest, RowIsCentredOnOffsetXAtAPitchOfTheDigitSize) {
    number->offsetX = 0.3f;
    number->y = -0.2f;
    struct Case { const char* text; float size; std::vector<float> xs; };
    // Up to four characters keep size 0.5, five drop to 0.4 and six to 0.3, so longer rows stay
    // narrow enough for the block.
    const Case cases[] = {
        {"2", 0.5f, {0.3f}},
        {"1K", 0.5f, {0.05f, 0.55f}},
        {"131K", 0.5f, {-0.45f, 0.05f, 0.55f, 1.05f}},
        {"12345", 0.4f, {-0.5f, -0.1f, 0.3f, 0.7f, 1.1f}},
        {"123456", 0.3f, {-0.45f, -0.15f, 0.15f, 0.45f, 0.75f, 1.05f}},
    };
    for (const Case& c : cases) {
        number->SetValue(c.text);
        const std::vector<float> xs = DigitXs();
        ASSERT_EQ(xs.size(), c.xs.size()) << c.text;
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-5f) << c.text << " #" << i;
        for (const Entity* d : number->GetDigits()) {
            EXPECT_EQ(d->parent(), &block->entity());
            EXPECT_FLOAT_EQ(d->transform().localPosition().y, -0.2f);
            EXPECT_EQ(d->transform().localScale(), (Vector3{c.size, c.size, 1})) << c.text;
        }
    }
}

TEST_F(NumberCtrlTest, TemplateRowSitsOnTheBlockCentreInTheWorld) {
    block->SetNumber(512);   // no ring, so the size by length alone
    const std::vector<Entity*>& digits = number->GetDigits();
    ASSERT_EQ(digits.size(), 3u);
    const Vector3 first = digits.front()->transform().position();
    const Vector3 last = digits.back()->transform().position();
    const Vector3 centre = block->transform().position();
    // The midpoint of the outer digits is the row's centre whatever its length, so this holds
    // without knowing the digit size.
    EXPECT_NEAR((first.x + last.x) / 2, centre.x, 1e-4f);
    EXPECT_NEAR(first.y, centre.y, 1e-4f);
    // The block's scale applies: neighbouring digits stand 0.5 block units apart.
    EXPECT_NEAR(digits[1]->transform().position().x - first.x, 0.5f * BoardConst::BlockScale, 1e-4f);
}

TEST_F(NumberCtrlTest, ChangingTheTextOnlyMovesTheDifferenceToAndFromThePool) {
    number->SetValue("1K");
    // Kept as a copy, so the later comparison is with the row as it stood before the text changed.
    const std::vector<Entity*> before = number->GetDigits();
    const int available = Available(EntityType::Digit);
    number->SetValue("64");
    EXPECT_EQ(number->GetDigits(), before);   // same entities, new pictures
    EXPECT_EQ(Available(EntityType::Digit), available);
    EXPECT_EQ(before[0]->GetComponent<SpriteRenderer>()->sprite, Templates::DigitSource().Get(6));

    number->SetValue("131K");
    const std::vector<Entity*> four = number->GetDigits();
    // The count was read with two digits shown. Four digits take two more, one digit gives back
    // three (available + 1), and an empty row gives back the last (available + 2).
    EXPECT_EQ(Available(EntityType::Digit), available - 2);
    number->SetValue("8");
    EXPECT_EQ(Available(EntityType::Digit), available + 1);
    ASSERT_EQ(number->GetDigits().size(), 1u);
    EXPECT_EQ(number->GetDigits()[0], four[0]);   // the head stays, the tail goes
    // The pool leaves a released entity's parent alone, so the row itself has to detach the digits
    // it drops; otherwise they would stay under the block.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(four[i]->parent(), nullptr);
        EXPECT_FALSE(four[i]->activeSelf());
    }

    number->SetValue("");
    EXPECT_TRUE(number->GetDigits().empty());
    EXPECT_EQ(Available(EntityType::Digit), available + 2);
    number->SetValue("2048");
    number->ClearValue();
    EXPECT_TRUE(number->GetDigits().empty());
    EXPECT_EQ(Available(EntityType::Digit), available + 2);
}

// The colour is read from the current theme when a value is set. A theme change alone leaves shown
// digits as they are until the next SetValue.
TEST_F(NumberCtrlTest, DigitsTakeTheNumberColourWhenSetOnly) {
    themeCtrl->SetTheme(1);
    number->SetValue("16");
    const Color first = themeCtrl->CurTheme().numberColor;
    themeCtrl->SetTheme(0);
    // The two themes must differ in number colour, or the checks below would pass without proving
    // anything.
    ASSERT_NE(themeCtrl->CurTheme().numberColor, first);
    for (const Entity* d : number->GetDigits()) EXPECT_EQ(d->GetComponent<SpriteRenderer>()->color, first);
    number->SetValue("32");
    for (const Entity* d : number->GetDigits())
        EXPECT_EQ(d->GetComponent<SpriteRenderer>()->color, themeCtrl->CurTheme().numberColor);
}

TEST_F(NumberCtrlTest, ShootingLayersApplyToTheDigitsShownNow) {
    number->SetValue("256");
    // Reads the row afresh at each call, so the same lambda serves before, during and after the
    // shot.
    auto layers = [&] {
        std::vector<int> out;
        for (const Entity* d : number->GetDigits()) out.push_back(d->GetComponent<SpriteRenderer>()->sortingLayer);
        return out;
    };
    EXPECT_EQ(layers(), std::vector<int>(3, SortingLayer::BlockDigit));
    number->SetSortingLayerBeforeShooting();
    EXPECT_EQ(layers(), std::vector<int>(3, SortingLayer::BulletBlockDigit));
    number->SetSortingLayerAfterShooting();
    EXPECT_EQ(layers(), std::vector<int>(3, SortingLayer::BlockDigit));
    EXPECT_EQ(SortingLayer::FromName("BulletBlockDigit"), SortingLayer::BulletBlockDigit);
    EXPECT_EQ(SortingLayer::FromName("BlockLine"), SortingLayer::BlockLine);
    // Lines over the faces, digits over the lines.
    EXPECT_LT(SortingLayer::Block, SortingLayer::BlockLine);
    EXPECT_LT(SortingLayer::BlockLine, SortingLayer::BlockDigit);
}

// An unknown character still takes a digit and its place in the row; only its sprite is null, so
// the layout counts it.
TEST_F(NumberCtrlTest, ACharacterWithoutAPictureShowsNothingForIt) {
    number->SetValue("4?");
    ASSERT_EQ(number->GetDigits().size(), 2u);
    EXPECT_NE(number->GetDigits()[0]->GetComponent<SpriteRenderer>()->sprite, nullptr);
    EXPECT_EQ(number->GetDigits()[1]->GetComponent<SpriteRenderer>()->sprite, nullptr);
}

}  // namespace
