// tessavoy-icon as the build steps call it: a PNG of the asked size, usage errors with status 2.
#include "app/ProgramRun.h"
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
// Runs the icon tool through the shell and checks its exit status, its messages and the image it
// writes. Standard output lands in out.txt beside the error file the caller names, which is where
// the colour test picks it up. Each test works in its own temporary folder, and a later run in the
// same test replaces both captures. Status 2 stands for wrong arguments, 1 for a file that could
// not be written.
int RunIcon(const std::string& args, const fs::path& err) {
    const std::string cmd = ProgramRun::Quote(TESSAVOY_ICON_BINARY) + " " + args + " >" + ProgramRun::Quote(err.parent_path() / "out.txt") + " 2>" + ProgramRun::Quote(err);
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class IconTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-icon-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
}  // namespace

TEST_F(IconTool, WritesAPngOfTheAskedSizeInEachShape) {
    for (const char* shape : {"rounded", "full", "maskable"}) {
        const fs::path out = dir / (std::string(shape) + ".png");
        ASSERT_EQ(RunIcon("64 " + ProgramRun::Quote(out) + " --shape " + shape, dir / "err.txt"), 0) << ProgramRun::Slurp(dir / "err.txt");
        SDL_Surface* png = IMG_Load(out.c_str());
        // Must stop the test here: a null surface would be dereferenced by the size checks below.
        ASSERT_NE(png, nullptr) << shape;
        EXPECT_EQ(png->w, 64);
        EXPECT_EQ(png->h, 64);
        SDL_FreeSurface(png);
    }
}

TEST_F(IconTool, BadArgumentsPrintUsageAndExitWithTwoWritingNothing) {
    const std::string out = ProgramRun::Quote(dir / "icon.png");
    // `out` is already quoted for the shell. Sizes 12 and 9000 are well-formed numbers that must
    // still be refused, and 512x must not be read as 512.
    for (const std::string& args : std::vector<std::string>{"", "512", "big " + out, "12 " + out, "512x " + out, "9000 " + out,
                                   "512 " + out + " --shape round", "512 " + out + " --size 3"}) {
        EXPECT_EQ(RunIcon(args, dir / "err.txt"), 2) << args;
        EXPECT_NE(ProgramRun::Slurp(dir / "err.txt").find("usage: tessavoy-icon"), std::string::npos) << args;
    }
    // One check after the loop is enough, since every case that names a file names this one and
    // nothing removes it in between.
    EXPECT_FALSE(fs::exists(dir / "icon.png"));
}

TEST_F(IconTool, ColoursAreTheFirstThemesBackgroundAndText) {
    ASSERT_EQ(RunIcon("--colours", dir / "err.txt"), 0);
    EXPECT_EQ(ProgramRun::Slurp(dir / "out.txt"), "background #faf6ef\ntext #5b4636\n");
}

TEST_F(IconTool, AnUnwritablePathIsAnErrorNotASuccess) {
    // The parent folder is never created, so the arguments are valid and only the write can fail.
    EXPECT_EQ(RunIcon("64 " + ProgramRun::Quote(dir / "no-such-folder" / "icon.png"), dir / "err.txt"), 1);
    EXPECT_NE(ProgramRun::Slurp(dir / "err.txt").find("cannot write"), std::string::npos);
}
