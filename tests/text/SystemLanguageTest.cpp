// Locale names to the language names the player id takes its three letters from.
#include "text/SystemLanguage.h"

#include <gtest/gtest.h>

TEST(SystemLanguageTest, LocalesMapToEnglishLanguageNames) {
    struct Case { const char* locale; const char* name; };
    // Suffixes after '.' or '@' do not change the answer, and '-' separates the region as well as
    // '_'. In these cases the region matters for Chinese alone: CN gives Simplified, TW and HK
    // Traditional, a bare zh neither.
    const Case cases[] = {
        {"en_US.UTF-8", "English"}, {"en", "English"}, {"de_DE@euro", "German"}, {"pt_BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"}, {"sr_RS@latin", "SerboCroatian"}, {"hr_HR", "SerboCroatian"},
        {"iw_IL", "Hebrew"}, {"vi-VN", "Vietnamese"},
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW.Big5", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"C", "Unknown"}, {"POSIX", "Unknown"}, {"", "Unknown"}, {"tlh_KL", "Unknown"}, {"e", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguage::FromLocale(c.locale), c.name) << '"' << c.locale << '"';
}

TEST(SystemLanguageTest, FixedNameWinsOverTheEnvironment) {
    SystemLanguage::Fix("Thai");
    EXPECT_EQ(SystemLanguage::Name(), "Thai");
    // The fixed name outlives the test, so it must be cleared. The name then depends on the
    // machine, hence the loose check.
    SystemLanguage::Unfix();
    EXPECT_FALSE(SystemLanguage::Name().empty());
}
