// Every text a player sees comes from the message catalogue: in English each is a text of the
// catalogue (a line of one, for the tutorial's), and in every other language each is its
// translation, so no English is left on screen.
#include "support/SceneHarness.h"
#include "support/SceneTexts.h"

#include "text/MessageCatalog.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

// The lines of every text (English or translated) of a language's catalogue.
std::set<std::string> Lines(std::string_view code, bool english) {
    std::set<std::string> lines;
    for (const EmbeddedCatalogue& c : EmbeddedCatalogues()) {
        if (code != c.code) continue;
        std::string problem;
        const auto catalog = MessageCatalog::Read(c.data, c.size, problem);
        EXPECT_TRUE(catalog) << problem;
        if (!catalog) break;
        auto add = [&](const std::string& text) {
            lines.insert(text);
            std::size_t start = 0;
            for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
                lines.insert(text.substr(start, nl - start));
            lines.insert(text.substr(start));
        };
        for (const auto& [id, forms] : catalog->Messages()) {
            if (english) {
                add(id);
                if (!catalog->PluralId(id).empty()) add(std::string(catalog->PluralId(id)));
            }
            else for (const std::string& f : forms) add(f);
        }
    }
    return lines;
}

// A line with a count in it ("%d minutes") matches the text with any number in its place.
bool MatchesCount(const std::string& line, const std::string& text) {
    std::string pattern;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "%d") == 0 || line.compare(i, 2, "%s") == 0) {
            pattern += "[0-9]+";
            ++i;
        } else if (std::string_view("\\^$.|?*+()[]{}").find(line[i]) != std::string_view::npos) {
            pattern += '\\';
            pattern += line[i];
        } else {
            pattern += line[i];
        }
    }
    return std::regex_match(text, std::regex(pattern));
}

// A score as the share line groups it: digits with the language's separators.
bool IsGroupedNumber(const std::string& text) {
    static const std::regex grouped("[0-9]+((,|\\.| )[0-9]{3})*");
    return std::regex_match(text, grouped);
}

bool InCatalogue(const std::set<std::string>& lines, const std::string& text) {
    if (lines.count(text)) return true;
    for (const std::string& line : lines)
        if ((line.find("%d") != std::string::npos || line.find("%s") != std::string::npos) && MatchesCount(line, text))
            return true;
    // The daily result line joins its parts with middle dots: each is a text or a number.
    constexpr std::string_view Dot = " \u00b7 ";
    if (const std::size_t dot = text.find(Dot); dot != std::string::npos) {
        // Its parts keep their words together with no-break spaces.
        const auto plain = [](std::string s) {
            for (std::size_t at; (at = s.find("\u00a0")) != std::string::npos;) s.replace(at, 2, " ");
            return s;
        };
        const std::string first = plain(text.substr(0, dot)), rest = text.substr(dot + Dot.size());
        return (IsGroupedNumber(first) || InCatalogue(lines, first)) &&
               (IsGroupedNumber(plain(rest)) || InCatalogue(lines, plain(rest)));
    }
    // Play time joins two counted texts with a space: "3 hours 5 minutes".
    for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1))
        if (lines.count(text.substr(0, space)) == 0 && InCatalogue(lines, text.substr(0, space)) &&
            InCatalogue(lines, text.substr(space + 1)))
            return true;
    return false;
}

class SceneTextsTest : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { Translation::Use(Translation::English); }
};

} // namespace

TEST_P(SceneTextsTest, EveryTextOnScreenIsFromTheCatalogue) {
    const std::string code = GetParam();
    const bool english = code == "en";
    if (!english) {
        ASSERT_TRUE(Translation::Use(code));
    }
    const std::set<std::string> lines = Lines(english ? "de" : code, english);
    ASSERT_FALSE(lines.empty());
    SceneHarness h;
    int checked = 0;
    SceneTexts::ForEach(h, [&](Text& t) {
        if (t.text.empty() || SceneTexts::IsNumber(t.text)) return;
        ++checked;
        EXPECT_TRUE(InCatalogue(lines, t.text)) << code << ": \"" << t.text << "\" on " << t.entity().name;
    });
    EXPECT_GT(checked, 60);
}

INSTANTIATE_TEST_SUITE_P(Languages, SceneTextsTest,
                         ::testing::Values("en", "de", "fr", "es", "pt_BR", "it", "ru", "pl", "tr", "nl", "uk"));
