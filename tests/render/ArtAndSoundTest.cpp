// The procedural pictures and synthesized clips: every name exists, with the shape it promises.
#include "assets/art/ArtNames.h"
#include "assets/art/ProceduralArt.h"
#include "assets/sound/SoundNames.h"
#include "assets/sound/SoundSynth.h"
#include "engine/render/Sprite.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const AllArt[] = {
    ArtNames::BlockAboveOutline, ArtNames::BlockAboveShadow, ArtNames::BlockBelow, ArtNames::BlockRing,
    ArtNames::Coin, ArtNames::CoinUI, ArtNames::BoardMask, ArtNames::BoardBorder,
    ArtNames::IconDouble, ArtNames::IconDestroy, ArtNames::IconUndo, ArtNames::IconPause, ArtNames::IconShop,
    ArtNames::IconSoundOn, ArtNames::IconSoundOff, ArtNames::IconCrown, ArtNames::IconTheme, ArtNames::IconClose,
    ArtNames::IconPlay, ArtNames::IconRestart, ArtNames::IconVideo, ArtNames::IconStar,
    ArtNames::Panel, ArtNames::Button, ArtNames::Circle, ArtNames::White, ArtNames::Shade,
    ArtNames::LvBarBg, ArtNames::LvBarFill, ArtNames::LvBox, ArtNames::ContinueRing, ArtNames::ContinueRingBg,
};

int Alpha(const Sprite& s, int x, int y) { return s.image->Pixel(x, y)[3]; }

}  // namespace

TEST(ProceduralArt, EveryNameHasAPictureOfItsDeclaredSizeWithBordersThatFit) {
    ProceduralArt::RegisterAll();
    std::vector<std::string> names(std::begin(AllArt), std::end(AllArt));
    for (char c : ArtNames::DigitChars) names.push_back(ArtNames::Digit(c));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Sprite* s = Sprites::Get(name);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->image);
        EXPECT_EQ(s->image->width, s->pixelWidth);
        EXPECT_EQ(s->image->height, s->pixelHeight);
        EXPECT_EQ(s->image->rgba.size(), static_cast<size_t>(s->pixelWidth) * s->pixelHeight * 4);
        EXPECT_LT(s->borderLeft + s->borderRight, s->pixelWidth);
        EXPECT_LT(s->borderBottom + s->borderTop, s->pixelHeight);
        int opaque = 0;
        for (size_t i = 3; i < s->image->rgba.size(); i += 4) opaque += s->image->rgba[i] > 128;
        EXPECT_GT(opaque, 0);
    }
    // A block is about 2.5 units wide, so it sits in the 2.62-unit cell with a gap.
    EXPECT_NEAR(Sprites::Get(ArtNames::BlockBelow)->WorldSize().x, 2.5f, 1e-4f);
    EXPECT_NEAR(Sprites::Get(ArtNames::Digit('0'))->WorldSize().x, 1.0f, 1e-4f);
}

TEST(ProceduralArt, BlockStylesShowTheLowerFaceAsABandOrALip) {
    ProceduralArt::RegisterAll();
    const Sprite& below = *Sprites::Get(ArtNames::BlockBelow);
    const Sprite& outline = *Sprites::Get(ArtNames::BlockAboveOutline);
    const Sprite& shadow = *Sprites::Get(ArtNames::BlockAboveShadow);
    const int mid = below.pixelWidth / 2;
    // Centre: every face covers it. Frame corner: none does (rounded, inset).
    for (const Sprite* s : {&below, &outline, &shadow}) {
        EXPECT_EQ(Alpha(*s, mid, mid), 255) << s->name;
        EXPECT_EQ(Alpha(*s, 2, 2), 0) << s->name;
    }
    // Just inside the lower face's left edge: the Outline face leaves a band there, the Shadow
    // face does not.
    EXPECT_EQ(Alpha(below, 14, mid), 255);
    EXPECT_EQ(Alpha(outline, 14, mid), 0);
    EXPECT_EQ(Alpha(shadow, 14, mid), 255);
    // Just above the lower face's bottom edge: the Shadow face leaves its lip there.
    const int nearBottom = below.pixelHeight - 14;
    EXPECT_EQ(Alpha(below, mid, nearBottom), 255);
    EXPECT_EQ(Alpha(shadow, mid, nearBottom), 0);
    // Faces are white or light grey: the theme's tint gives them their colour.
    const uint8_t* px = outline.image->Pixel(mid, mid);
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
    EXPECT_GT(px[0], 200);
}

TEST(ProceduralArt, CoinsAreGoldAndEdgesAreAntiAliased) {
    ProceduralArt::RegisterAll();
    const Sprite& coin = *Sprites::Get(ArtNames::CoinUI);
    const uint8_t* centre = coin.image->Pixel(coin.pixelWidth / 2 + 20, coin.pixelHeight / 2 + 20);
    EXPECT_GT(centre[0], 200);            // red
    EXPECT_GT(centre[1], 120);            // green: yellow-orange
    EXPECT_LT(centre[2], centre[1] / 2);  // little blue
    // Along the disc's edge some pixels are partly covered.
    int partial = 0;
    for (int x = 0; x < coin.pixelWidth; ++x) {
        const int a = Alpha(coin, x, coin.pixelHeight / 2 - 30);
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 2);
}

TEST(SoundSynth, EveryClipIsShortCleanAndStartsAndEndsInSilence) {
    std::vector<std::string> names(SoundNames::Connects.begin(), SoundNames::Connects.end());
    names.insert(names.end(), SoundNames::Merges.begin(), SoundNames::Merges.end());
    for (const char* n : {SoundNames::Button, SoundNames::RewardCoin, SoundNames::LevelUp}) names.push_back(n);
    const auto all = SoundSynth::MakeAll();
    ASSERT_EQ(all.size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> s = SoundSynth::Make(name);
        ASSERT_FALSE(s.empty());
        EXPECT_LT(s.size(), static_cast<size_t>(SoundNames::SampleRate * 1.5));
        int peak = 0, jump = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i > 0) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 32767 / 4);
        EXPECT_LT(peak, 32767 * 9 / 10);   // headroom for overlapping sounds
        EXPECT_LT(jump, 32767 / 3);        // no click-sized steps
        // Fades in and out: the first and last few milliseconds are quiet.
        for (size_t i = 0; i < 20; ++i) {
            EXPECT_LT(std::abs(static_cast<int>(s[i])), peak / 2) << "sample " << i;
            EXPECT_LT(std::abs(static_cast<int>(s[s.size() - 1 - i])), peak / 8) << "from the end " << i;
        }
    }
    EXPECT_TRUE(SoundSynth::Make("no such clip").empty());
}

TEST(SoundSynth, ConnectSoundsRiseInPitchStepByStep) {
    // Zero crossings over the first 50 ms count the pitch.
    auto crossings = [](const std::vector<int16_t>& s) {
        int n = 0;
        for (size_t i = 1; i < std::min<size_t>(s.size(), SoundNames::SampleRate / 20); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    int last = 0;
    for (const char* name : SoundNames::Connects) {
        const int c = crossings(SoundSynth::Make(name));
        EXPECT_GT(c, last) << name;
        last = c;
    }
}
