// Input scripts: every command parses, bad lines name their line number.
#include "driver/InputScript.h"
#include <gtest/gtest.h>

// Runs script text through the parser and checks both ways out: a script holding the commands in
// order, or null with a message in the caller's string. The name passed beside the text leads each
// parse message, followed by the line. The last test also steps a parsed script frame by frame to
// see that a wait holds back the command after it.
TEST(InputScript, ParsesEveryCommandAndSkipsComments) {
    std::string error;
    auto s = InputScript::Parse("# a game\npress 0 1\ndrag 1 1  # up\nrelease\ntap 10 20\nclick PauseButton\n"
                                "back\nkey item2\nwait 0.5\nframes 3\n\npause\nresume\nquit\n",
                                "t.txt", error);
    // Stops the test here on null, since the script is dereferenced below.
    ASSERT_TRUE(s) << error;
    using K = InputScript::Command::Kind;
    std::vector<K> kinds;
    for (auto& c : s->Commands()) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Press, K::Drag, K::Release, K::Tap, K::Click, K::Back, K::Key, K::Wait, K::Frames,
                                     K::Pause, K::Resume, K::Quit}));
    EXPECT_EQ(s->Commands()[1].line, 3);
    EXPECT_EQ(s->Commands()[4].name, "PauseButton");
    EXPECT_EQ(s->Commands()[6].key, NavKey::Item2);
}

TEST(InputScript, BadLinesStopWithTheirLineNumber) {
    struct Case { const char* text; const char* message; };
    // The first case has a good line before the bad one, so the message must say 2. Row 5 is just
    // past the board's 0 to 4, and 1.5 and 2.5 are refused rather than rounded. "nan" is refused
    // too, though common number parsers accept it.
    const Case cases[] = {
        {"press 0 0\njump 1\n", "t.txt:2: unknown command 'jump'"},
        {"press 5 0\n", "t.txt:1: press needs a row and a column from 0 to 4"},
        {"drag 1\n", "t.txt:1: drag needs a row and a column from 0 to 4"},
        {"drag 1.5 2\n", "t.txt:1: drag needs a row and a column from 0 to 4"},
        {"wait -1\n", "t.txt:1: wait needs a number of seconds"},
        {"wait soon\n", "t.txt:1: wait needs a number of seconds"},
        {"frames 2.5\n", "t.txt:1: frames needs a whole number"},
        {"click\n", "t.txt:1: click needs one element name"},
        {"release now\n", "t.txt:1: release takes no arguments"},
        {"tap 1 nan\n", "t.txt:1: tap needs X and Y in screen pixels"},
        {"key\n", "t.txt:1: key needs one of up, down, left, right, confirm, next, previous, pause, item1, item2, item3"},
        {"key jump\n", "t.txt:1: key needs one of up, down, left, right, confirm, next, previous, pause, item1, item2, item3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InputScript::Parse(c.text, "t.txt", error), nullptr) << c.text;
        // The full text is compared, so rewording a message means changing its case here.
        EXPECT_EQ(error, c.message);
    }
}

TEST(InputScript, MissingFileIsAClearError) {
    std::string error;
    EXPECT_EQ(InputScript::Load("/nonexistent/dir/script.txt", error), nullptr);
    // With no text to parse, the message names the path and carries no line number.
    EXPECT_EQ(error, "cannot read script /nonexistent/dir/script.txt");
}

TEST(InputScript, AFrameCountBeyondAnyRunWaitsForGood) {
    std::string error;
    // 8e27 is a whole number, so it parses, but it lies far beyond the 64-bit limit of about
    // 9.2e18. A count that wrapped to zero or below would let quit run within the 1000 frames
    // stepped here.
    auto s = InputScript::Parse("frames 8e27\nquit\n", "t.txt", error);
    ASSERT_TRUE(s) << error;
    for (int i = 0; i < 1000; ++i) s->BeforeFrame();
    EXPECT_FALSE(s->QuitRequested());
    EXPECT_FALSE(s->Finished());
}
