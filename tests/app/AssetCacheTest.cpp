// A window's start reads the assets made before: the pack the build installed beside the fonts,
// else the one its first start left in the user's cache. A damaged cache is remade, and a
// headless run neither reads nor writes it.
#include "app/ProgramRun.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using ProgramRun::Quote;
using ProgramRun::Slurp;

namespace {
class AssetCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-assets-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "fonts");
        // Fonts only: no pack the build made is found, so the cache is the one to use.
        for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            fs::copy_file(fs::path(TESSAVOY_TEST_DIR) / ".." / "assets" / f, dir / "fonts" / f);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A short windowed run; its log.
    std::string Run(const std::string& extra = "") {
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = "TESSAVOY_ASSET_DIR=" + Quote((dir / "fonts").string()) +
                                " XDG_CACHE_HOME=" + Quote((dir / "cache").string()) + " " + Quote(TESSAVOY_BINARY) +
                                " --data-dir " + Quote((dir / "data").string()) + " --frames 3 " + extra + " 2>" + Quote(err);
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        return Slurp(err);
    }
    std::vector<fs::path> Packs() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / "cache" / "tessavoy", ec)) out.push_back(e.path());
        return out;
    }
    fs::path dir;
};

bool Has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }
}  // namespace

TEST_F(AssetCacheTest, TheFirstStartCachesTheAssetsAndTheNextReadsThem) {
    const std::string first = Run();
    ASSERT_TRUE(Has(first, "Asset pack cached in")) << first;
    ASSERT_EQ(Packs().size(), 1u);
    const fs::path pack = Packs()[0];
    EXPECT_EQ(pack.extension(), ".pack");
    const std::string made = Slurp(pack);

    const std::string second = Run();
    EXPECT_FALSE(Has(second, "Asset pack")) << "read, neither made nor written again:\n" << second;

    // One flipped byte: the pack is refused, the assets made again, the cache rewritten whole.
    {
        std::fstream f(pack, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(made.size() / 2));
        f.put(static_cast<char>(made[made.size() / 2] ^ 0x10));
    }
    const std::string third = Run();
    EXPECT_TRUE(Has(third, "not used (damaged")) << third;
    EXPECT_TRUE(Has(third, "Asset pack cached in")) << third;
    EXPECT_EQ(Slurp(pack), made) << "the same assets, made again";
}

TEST_F(AssetCacheTest, APackBesideTheFontsIsReadAndNothingIsCached) {
    Run();
    ASSERT_EQ(Packs().size(), 1u);
    fs::rename(Packs()[0], dir / "fonts" / "assets.pack");
    const std::string log = Run();
    EXPECT_FALSE(Has(log, "Asset pack")) << log;
    EXPECT_TRUE(Packs().empty());
}

TEST_F(AssetCacheTest, HeadlessRunsLeaveTheCacheAlone) {
    const std::string log = Run("--headless");
    EXPECT_FALSE(Has(log, "Asset pack")) << log;
    EXPECT_FALSE(fs::exists(dir / "cache"));
}
