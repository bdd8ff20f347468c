// The daily result line in the languages' own words and number grouping, with the plural each
// count takes; and the HUD's caption.
#include "daily/DailyShare.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Compares whole strings, so the wording, separators and grouping of the daily texts are all
// pinned. Each row pairs a language and a result with its expected line, and the parameterized
// test switches Translation to that language before building it. The language is shared state that
// outlives a test, so English is put back afterwards: the plain tests further down expect English
// words and commas without choosing a language.
struct LineCase {
    const char* language;
    DailyResult result;
    const char* line;
};

// The values in braces follow the line: number, score, biggest block, moves, boosters, then a flag
// that adds "1 continue" and one that adds "practice". Zero boosters are still written out. The
// plural depends on more than one versus many: Russian 21 takes the singular "ход", while
// Ukrainian 11 takes "ходів".
const LineCase Lines[] = {
    {"en", {123, 4812, 2048, 57, 1, false, false}, "Tessavoy Daily #123 · 4,812 · 2048 · 57 moves · 1 booster"},
    {"en", {9, 999, 64, 1, 0, true, true}, "Tessavoy Daily #9 · 999 · 64 · 1 move · 0 boosters · 1 continue · practice"},
    {"en", {1, 1234567, 65536, 300, 2, false, false}, "Tessavoy Daily #1 · 1,234,567 · 65536 · 300 moves · 2 boosters"},
    {"de", {123, 4812, 2048, 57, 1, false, false}, "Tessavoy Tagesrätsel #123 · 4.812 · 2048 · 57 Züge · 1 Booster"},
    {"fr", {123, 4812, 2048, 1, 2, false, false}, "Tessavoy Défi du jour n°123 · 4\u00a0812 · 2048 · 1 coup · 2 bonus"},
    // Spanish and Polish leave a four-digit number whole, and group from five digits.
    {"es", {123, 4812, 2048, 57, 1, false, false}, "Tessavoy Diario n.º 123 · 4812 · 2048 · 57 movimientos · 1 potenciador"},
    {"es", {123, 48120, 2048, 57, 1, false, false}, "Tessavoy Diario n.º 123 · 48.120 · 2048 · 57 movimientos · 1 potenciador"},
    {"pl", {5, 4812, 256, 22, 5, false, false}, "Tessavoy Zagadka dnia nr 5 · 4812 · 256 · 22 ruchy · 5 wzmocnień"},
    {"ru", {5, 48120, 256, 21, 3, true, false}, "Tessavoy Задача дня #5 · 48\u00a0120 · 256 · 21 ход · 3 бустера · 1 продолжение"},
    {"uk", {5, 1000, 256, 11, 1, false, true}, "Tessavoy Задача дня #5 · 1\u00a0000 · 256 · 11 ходів · 1 бустер · тренування"},
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside LineCase; a failing
// row is then named by language and line.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.language << ": " << c.line; }

class DailyShareLine : public testing::TestWithParam<LineCase> {
protected:
    // Runs after a failed check too, so no row leaves its language behind.
    void TearDown() override { Translation::Use(Translation::English); }
};

} // namespace

TEST_P(DailyShareLine, SaysTheResultInTheLanguage) {
    const LineCase& c = GetParam();
    Translation::Use(c.language);
    EXPECT_EQ(DailyShare::Line(c.result), c.line);
}

INSTANTIATE_TEST_SUITE_P(Languages, DailyShareLine, testing::ValuesIn(Lines));

TEST(DailyShare, GroupsEveryMagnitude) {
    // 999 and 100000 fill their groups exactly and must not gain a leading comma. INT64_MIN has no
    // positive counterpart in int64_t, so its digits can't come from simply negating it.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {100000, "100,000"}, {-4812, "-4,812"},
        {INT64_MAX, "9,223,372,036,854,775,807"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(DailyShare::Grouped(value), text);
}

TEST(DailyShare, TheCaptionSaysPracticeOnceTheResultIsIn) {
    EXPECT_EQ(DailyShare::Caption(360, false), "Daily #360");
    EXPECT_EQ(DailyShare::Caption(360, true), "Daily #360 · practice");
    Translation::Use("de");
    EXPECT_EQ(DailyShare::Caption(360, true), "Tagesrätsel #360 · Übung");
    // There is no fixture here to restore English; the checks above are EXPECTs, so a failure
    // still reaches this line.
    Translation::Use(Translation::English);
}

TEST(DailyShare, TheBoxWrapsTheLineOnlyBetweenItsParts) {
    // Spaces inside a part become no-break spaces, keeping "57 moves" together, while those around
    // the dots stay ordinary and allow a break.
    EXPECT_EQ(DailyShare::ForDisplay("Tessavoy Daily #5 · 4,812 · 57 moves"),
              "Tessavoy\u00a0Daily\u00a0#5 · 4,812 · 57\u00a0moves");
    EXPECT_EQ(DailyShare::ForDisplay(""), "");
}
