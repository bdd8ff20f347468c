// The asset pack: what is written reads back the same, and a file that is damaged, cut short,
// from another build or not a pack at all reads as no pack, never as assets.
#include "assets/pack/AssetPack.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {
// The tests encode and decode under this key. A reader that asks with another key, such as
// 1.2.3+000000 below, must get no pack.
constexpr const char* Key = "1.2.3+abcdef";

// The borders get four different numbers and the two pivot coordinates differ, so a reader that
// mixes up two of these fields is caught.
Sprite Picture(std::string name, int w, int h) {
    Sprite s;
    s.name = std::move(name);
    s.pixelWidth = w;
    s.pixelHeight = h;
    // 102.4 has no exact binary form. The tests compare it with EXPECT_EQ, so the float must come
    // back bit for bit, not merely close.
    s.pixelsPerUnit = 102.4f;
    s.pivot = {0.25f, 0.75f};
    s.borderLeft = 1;
    s.borderBottom = 2;
    s.borderRight = 3;
    s.borderTop = 4;
    auto image = std::make_shared<Bitmap>(w, h);
    // The cast wraps the pattern at 256. Starting from w makes pictures of different widths
    // differ: width 5 gives 5, 12, 19 and width 2 gives 2, 9, 16.
    for (std::size_t i = 0; i < image->rgba.size(); ++i) image->rgba[i] = static_cast<uint8_t>(i * 7 + w);
    s.image = image;
    return s;
}

struct Fixture {
    Sprite a = Picture("BlockBelow", 5, 3), b = Picture("Digit_7", 2, 4), bare;
    // The first clip holds both ends of the signed 16-bit range, where a wrong width or sign would
    // show; the second has no samples at all.
    std::vector<SoundClip> clips{{"pop", {0, 1, -1, 32767, -32768}}, {"silence", {}}};
    Fixture() {
        bare.name = "NoPixels";
        bare.pixelWidth = 8;
        bare.pixelHeight = 8;
    }
    std::string Bytes() const { return AssetPack::Encode(Key, {&a, &b, &bare}, clips); }
};
}  // namespace

TEST(AssetPack, ReadsBackWhatWasWritten) {
    const Fixture f;
    std::string why;
    // The encoded bytes are a temporary that is gone after this statement, so the checks below
    // also need the result to hold its own pixels and samples.
    const auto got = AssetPack::Decode(Key, f.Bytes(), why);
    ASSERT_TRUE(got) << why;
    ASSERT_EQ(got->sprites.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Sprite& want = i == 0 ? f.a : f.b;
        const Sprite& s = got->sprites[i];
        EXPECT_EQ(s.name, want.name);
        EXPECT_EQ(s.pixelWidth, want.pixelWidth);
        EXPECT_EQ(s.pixelHeight, want.pixelHeight);
        EXPECT_EQ(s.pixelsPerUnit, want.pixelsPerUnit);
        EXPECT_EQ(s.pivot.x, want.pivot.x);
        EXPECT_EQ(s.pivot.y, want.pivot.y);
        // Packs the four borders into one decimal number: 1 + 20 + 300 + 4000 = 4321. With left
        // and bottom swapped it would be 4312.
        EXPECT_EQ(s.borderLeft + 10 * s.borderBottom + 100 * s.borderRight + 1000 * s.borderTop, 4321);
        ASSERT_TRUE(s.image);
        EXPECT_EQ(s.image->width, want.pixelWidth);
        EXPECT_EQ(s.image->rgba, want.image->rgba);
    }
    EXPECT_EQ(got->sprites[2].name, "NoPixels");
    EXPECT_FALSE(got->sprites[2].image) << "a sprite without pixels stays without";
    ASSERT_EQ(got->clips.size(), 2u);
    EXPECT_EQ(got->clips[0].name, "pop");
    EXPECT_EQ(got->clips[0].samples, f.clips[0].samples);
    EXPECT_TRUE(got->clips[1].samples.empty());
}

// Every way a file can be wrong reads as no pack, with a reason, and never as assets.
TEST(AssetPack, ADamagedOrForeignFileIsNeverTrusted) {
    const std::string good = Fixture().Bytes();
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        // The key the reader asks with; the bytes taken from good were written under Key.
        const char* key;
    };
    // The altering functions work on their own copy of good, so one row cannot spoil the next. The
    // flips use XOR with a non-zero value, which is sure to change the byte and keeps the length;
    // the cuts and the added x change the length.
    const Case cases[] = {
        {"empty", [] { return std::string(); }, Key},
        {"not a pack", [] { return std::string("PNG\x89 and more bytes than a header"); }, Key},
        {"another build's", [&] { return good; }, "1.2.3+000000"},
        {"another format", [&] { std::string b = good; b[4] = 9; return b; }, Key},
        {"a pixel flipped", [&] { std::string b = good; b[b.size() / 2] ^= 0x40; return b; }, Key},
        {"a sample flipped", [&] { std::string b = good; b[b.size() - 3] ^= 1; return b; }, Key},
        {"cut short", [&] { return good.substr(0, good.size() - 1); }, Key},
        {"cut in its header", [&] { return good.substr(0, 20); }, Key},
        {"with bytes after it", [&] { return good + "x"; }, Key},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(AssetPack::Decode(c.key, c.bytes(), why)) << c.what;
        // The reason starts empty for each case, so one left by an earlier case cannot pass for
        // this one's.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Every cut, not only the ones above: none reads, none crashes.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        // The lengths tried are 0, 7, 14 and so on, all short of the whole pack.
        std::string why;
        EXPECT_FALSE(AssetPack::Decode(Key, good.substr(0, n), why)) << n;
    }
}

// A pack whose checksum matches but whose contents lie about their lengths (made by a broken
// writer, not by damage) is refused too.
TEST(AssetPack, LengthsThatDoNotFitAreRefusedEvenWithAGoodChecksum) {
    Sprite huge = Picture("Huge", 2, 2);
    huge.pixelWidth = 100000;   // no pixels written for it: the image does not match the size
    // Without an image this is the same kind of sprite as NoPixels, which decodes, so what is left
    // to refuse is the width of 100000.
    huge.image.reset();
    Sprite liar = Picture("Liar", 2, 2);
    std::string why;
    EXPECT_FALSE(AssetPack::Decode(Key, AssetPack::Encode(Key, {&huge}, {}), why)) << "a side too long";
    // A sprite's size in the world is its pixels divided by this number, so zero gives no size.
    // The rest of the sprite stays valid.
    liar.pixelsPerUnit = 0;
    EXPECT_FALSE(AssetPack::Decode(Key, AssetPack::Encode(Key, {&liar}, {}), why)) << "no size in the world";
}

TEST(AssetPack, WritesAndReadsAFileAndSaysWhenItIsMissing) {
    // The process id keeps test runs that overlap from sharing a folder; the next line clears what
    // an earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("tessavoy-pack-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const Fixture f;
    std::string why, error;
    EXPECT_FALSE(AssetPack::Read(dir / "none.pack", Key, why));
    EXPECT_EQ(why, "missing");
    // Neither the folder nor its cache subfolder exists yet, so Write has to create both.
    ASSERT_TRUE(AssetPack::Write(dir / "cache" / "a.pack", Key, {&f.a}, f.clips, error)) << error;
    const auto got = AssetPack::Read(dir / "cache" / "a.pack", Key, why);
    ASSERT_TRUE(got) << why;
    EXPECT_EQ(got->sprites.at(0).image->rgba, f.a.image->rgba);
    std::filesystem::remove_all(dir);
}

TEST(AssetPack, TheCacheFolderFollowsXdgRules) {
    EXPECT_EQ(AssetPack::CacheDirFor("/c", "/home/p"), std::filesystem::path("/c/tessavoy"));
    EXPECT_EQ(AssetPack::CacheDirFor("relative", "/home/p"), std::filesystem::path("/home/p/.cache/tessavoy"));
    EXPECT_EQ(AssetPack::CacheDirFor("", "/home/p"), std::filesystem::path("/home/p/.cache/tessavoy"));
    EXPECT_EQ(AssetPack::CacheDirFor(nullptr, nullptr), std::filesystem::path());
}
