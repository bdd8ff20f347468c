// The message catalogues: plural rules as gettext writes them, reading compiled catalogues
// (the embedded ones and damaged copies), choosing a language from locales, and the texts and
// plural forms a language gives.
#include "text/MessageCatalog.h"
#include "text/PluralForms.h"
#include "text/SystemLanguage.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Traced: 21 ends in 1 and is not 11, so form 0. 22 ends in 2 and lies outside 10 to 19, so form
// 1. 12 also ends in 2 but lies inside that range, so form 2.
constexpr const char* EastSlavic =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

// The string_view on the left makes this compare text, not pointers. An absent code gives nullptr,
// so callers assert the result before they use it.
const EmbeddedCatalogue* Embedded(std::string_view code) {
    for (const EmbeddedCatalogue& c : EmbeddedCatalogues())
        if (code == c.code) return &c;
    return nullptr;
}

class TranslationTest : public ::testing::Test {
protected:
    // The language in force is shared by the whole process. Without this reset a test that ends in
    // another language would break the next one that expects English at its start.
    void TearDown() override { Translation::Use(Translation::English); }
};

} // namespace

TEST(PluralFormsTest, RulesGiveTheFormsOfTheirLanguages) {
    struct Case {
        const char* header;
        std::vector<std::pair<uint64_t, int>> forms;
    };
    // The first two rules differ at 21: the first looks at the last digits and gives 0, the second
    // keeps form 0 for exactly 1 and gives 2. 111 and 112 check that the teens are recognised
    // above 100 as well.
    const Case cases[] = {
        {EastSlavic, {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 0}, {22, 1}, {25, 2}, {111, 2}, {1001, 0}}},
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {21, 2}, {22, 1}, {112, 2}, {124, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {"nplurals=2; plural=n != 1;", {{0, 1}, {1, 0}, {2, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        // A rule that names a form the header does not have falls back to the first.
        {"nplurals=2; plural=n;", {{0, 0}, {1, 1}, {5, 0}}},
    };
    for (const Case& c : cases) {
        // Parse gives an empty result for a header it refuses, so the assertion has to come before
        // the rule is dereferenced.
        const auto rule = PluralForms::Parse(c.header);
        ASSERT_TRUE(rule) << c.header;
        for (const auto& [n, form] : c.forms) EXPECT_EQ(rule->FormFor(n), form) << c.header << " n=" << n;
    }
    EXPECT_EQ(PluralForms().FormFor(1), 0);   // English without a header
    EXPECT_EQ(PluralForms().FormFor(3), 1);
}

TEST(PluralFormsTest, MalformedRulesAreRefused) {
    // Each header breaks one thing: a missing part, an unclosed parenthesis, an unfinished
    // operator, an unknown name or leftover text. The counts 0 and 99 show that the number of
    // forms is limited at both ends.
    for (const char* header : {"", "plural=(n != 1);", "nplurals=2;", "nplurals=2; plural=(n != 1;",
                               "nplurals=2; plural=n ? 1;", "nplurals=2; plural=n + ;", "nplurals=0; plural=0;",
                               "nplurals=2; plural=x;", "nplurals=2; plural=n 1;", "nplurals=99; plural=0;"})
        EXPECT_FALSE(PluralForms::Parse(header)) << header;
    // Deep nesting is refused rather than recursing without end.
    EXPECT_FALSE(PluralForms::Parse("nplurals=2; plural=" + std::string(5000, '(') + "n" + std::string(5000, ')') + ";"));
    // Prefix operators nest without any parentheses, so the depth limit must cover them too.
    EXPECT_FALSE(PluralForms::Parse("nplurals=2; plural=" + std::string(5000, '!') + "n;"));
    // Dividing by zero gives 0 rather than a crash.
    EXPECT_EQ(PluralForms::Parse("nplurals=2; plural=n / (n - n) + n % 0;")->FormFor(5), 0);
}

TEST(MessageCatalogTest, EveryEmbeddedCatalogueReadsWithItsPluralRule) {
    // The count is exact, so adding or removing an embedded language means changing it here.
    ASSERT_EQ(EmbeddedCatalogues().size(), 10u);
    for (const EmbeddedCatalogue& c : EmbeddedCatalogues()) {
        std::string problem;
        const auto catalog = MessageCatalog::Read(c.data, c.size, problem);
        ASSERT_TRUE(catalog) << c.code << ": " << problem;
        EXPECT_GT(catalog->Size(), 60u) << c.code;
        // Find gives nullptr for a text the catalogue lacks. The next check then fails for an
        // entry that merely repeats the English.
        ASSERT_NE(catalog->Find("PAUSED"), nullptr) << c.code;
        EXPECT_NE(*catalog->Find("PAUSED"), "PAUSED") << c.code;
    }
    std::string problem;
    const EmbeddedCatalogue* ru = Embedded("ru");
    ASSERT_NE(ru, nullptr);
    // The English default rule gives just forms 0 and 1, so a count of three shows that the rule
    // came from this catalogue's own header.
    EXPECT_EQ(MessageCatalog::Read(ru->data, ru->size, problem)->Plurals().Count(), 3);
}

TEST(MessageCatalogTest, DamagedFilesAreRefusedWithAReason) {
    const EmbeddedCatalogue* de = Embedded("de");
    ASSERT_NE(de, nullptr);
    std::string problem;
    // The fixed header of a compiled gettext catalogue takes 28 bytes, so ten bytes cannot hold
    // it.
    EXPECT_FALSE(MessageCatalog::Read(de->data, 10, problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(MessageCatalog::Read(de->data, de->size / 2, problem)) << "strings past the end";
    // The damage is done to a copy, because the embedded bytes are shared with every other reader.
    std::vector<unsigned char> bytes(de->data, de->data + de->size);
    // The file begins with its magic number, so one changed byte there must be enough to refuse
    // it.
    bytes[0] ^= 0xff;
    EXPECT_FALSE(MessageCatalog::Read(bytes.data(), bytes.size(), problem));
    EXPECT_EQ(problem, "not a compiled message catalogue");
    // The whole file is restored first, so that the message count is the only damage in the next
    // read.
    bytes.assign(de->data, de->data + de->size);
    // With all four bytes equal the count reads the same in either byte order. 4294967295 entries
    // of 8 bytes each would overflow a 32-bit size, so a table check done in 32 bits could wrap
    // and pass.
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0xff;   // four billion messages
    EXPECT_FALSE(MessageCatalog::Read(bytes.data(), bytes.size(), problem));
}

TEST_F(TranslationTest, LocalesChooseTheCatalogueThatServesThem) {
    struct Case {
        std::vector<std::string> wanted;
        const char* code;
    };
    // Wishes are tried in order: xx has no catalogue, so tr_TR is used, while en_GB ends the
    // search before de is reached. A region without its own catalogue is served by its language,
    // even by another region's, as pt_PT is by pt_BR. When nothing fits, the answer is English.
    const Case cases[] = {
        {{"de"}, "de"},          {{"de_AT.UTF-8"}, "de"}, {{"pt-BR"}, "pt_BR"},   {{"pt_PT"}, "pt_BR"},
        {{"pt"}, "pt_BR"},       {{"fr-CA"}, "fr"},       {{"uk_UA.UTF-8@x"}, "uk"}, {{"RU"}, "ru"},
        {{"xx", "tr_TR"}, "tr"}, {{"en_GB", "de"}, "en"}, {{}, "en"},           {{"ja_JP"}, "en"},
        {{"", "nl-BE"}, "nl"},   {{"C"}, "en"},
    };
    for (const Case& c : cases) {
        std::string wanted;
        for (const std::string& w : c.wanted) wanted += w + " ";
        EXPECT_EQ(Translation::Choose(c.wanted), c.code) << wanted;
    }
}

TEST_F(TranslationTest, TextsAndPluralFormsFollowTheLanguageInForce) {
    EXPECT_EQ(Tr("PAUSED"), "PAUSED");
    EXPECT_EQ(TrN("%d minute", "%d minutes", 1), "1 minute");
    EXPECT_EQ(TrN("%d minute", "%d minutes", 0), "0 minutes");

    ASSERT_TRUE(Translation::Use("ru"));
    EXPECT_EQ(Translation::Current(), "ru");
    EXPECT_EQ(Tr("PAUSED"), "ПАУЗА");
    EXPECT_EQ(Tr("a text no catalogue has"), "a text no catalogue has");
    // The two English texts are the key, and the number picks among three Russian forms. 11 and 21
    // both end in 1 yet take different ones.
    const std::pair<unsigned long, const char*> minutes[] = {
        {1, "1 минута"}, {3, "3 минуты"}, {5, "5 минут"}, {11, "11 минут"}, {21, "21 минута"}, {24, "24 минуты"}};
    for (const auto& [n, text] : minutes) EXPECT_EQ(TrN("%d minute", "%d minutes", n), text) << n;

    ASSERT_TRUE(Translation::Use("fr"));
    EXPECT_EQ(TrN("%d second", "%d seconds", 0), "0 seconde");   // French counts 0 as singular
    EXPECT_EQ(TrN("%d second", "%d seconds", 2), "2 secondes");

    // A failed Use does not keep the language that was in force: French is dropped and English
    // returns.
    EXPECT_FALSE(Translation::Use("xx"));
    EXPECT_EQ(Translation::Current(), "en");
    EXPECT_EQ(Tr("PAUSED"), "PAUSED");
}

TEST(SystemLanguageTest, PreferredLocalesFollowTheGettextVariables) {
    struct Env {
        const char *language, *lcAll, *lcMessages, *lang;
        std::vector<std::string> wanted;
    };
    // LANGUAGE is a list that goes first, followed by the first non-empty value of LC_ALL,
    // LC_MESSAGES and LANG. When that value is C or there is none, LANGUAGE is ignored too. Empty
    // entries are skipped, so "::uk:" yields just uk.
    const Env cases[] = {
        {"de:fr", nullptr, nullptr, "ru_RU.UTF-8", {"de", "fr", "ru_RU.UTF-8"}},
        {nullptr, "pl_PL.UTF-8", "tr_TR", "ru_RU", {"pl_PL.UTF-8"}},
        {nullptr, nullptr, "tr_TR", "ru_RU", {"tr_TR"}},
        {"de", nullptr, nullptr, "C.UTF-8", {}},   // the C locale asks for no translation
        {"de", nullptr, nullptr, nullptr, {}},
        {"::uk:", "", nullptr, "nl_NL", {"uk", "nl_NL"}},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    // The values are copied into strings, since later setenv calls may invalidate the pointers
    // getenv returned.
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const Env& e : cases) {
        const char* values[] = {e.language, e.lcAll, e.lcMessages, e.lang};
        // Names and values share one order. A null value must remove the variable, or a setting
        // from the previous case would leak into this one.
        for (int i = 0; i < 4; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(SystemLanguage::PreferredLocales(), e.wanted) << (e.language ? e.language : "-");
    }
    // All four are removed first, because a variable that was absent before the test is not in the
    // saved list and would keep the last case's value.
    for (const char* n : names) unsetenv(n);
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}
