// Locale code to language name: the language part of LC_ALL, LC_MESSAGES or LANG (the first
// one set), with the region or script deciding between the two written forms of Chinese.
#include "text/SystemLanguage.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Overrides the result of Name alone: FromLocale and PreferredLocales go on reading their argument
// and the environment while a name is fixed.
std::optional<std::string> fixedName;

// The codes are matched exactly and case-sensitively, so "DE" finds nothing and FromLocale answers
// "Unknown".
constexpr std::pair<std::string_view, std::string_view> Names[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"}, {"eu", "Basque"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"}, {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"en", "English"},
    {"et", "Estonian"}, {"fo", "Faroese"}, {"fi", "Finnish"}, {"fr", "French"}, {"de", "German"},
    {"el", "Greek"}, {"he", "Hebrew"}, {"iw", "Hebrew"}, {"hu", "Hungarian"}, {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},
    {"lv", "Latvian"}, {"lt", "Lithuanian"}, {"no", "Norwegian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},
    {"pl", "Polish"}, {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"}, {"sv", "Swedish"}, {"th", "Thai"}, {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

// Looks for the markers inside `rest`, which still has its separator: "_TW.UTF-8" contains "TW".
// The traditional markers are tried first, so "_Hant_CN" gives ChineseTraditional, and a bare "zh"
// falls through to Chinese.
std::string ChineseFor(std::string_view rest) {
    for (std::string_view traditional : {"TW", "HK", "MO", "Hant"})
        if (rest.find(traditional) != std::string_view::npos) return "ChineseTraditional";
    for (std::string_view simplified : {"CN", "SG", "Hans"})
        if (rest.find(simplified) != std::string_view::npos) return "ChineseSimplified";
    return "Chinese";
}

// A variable set to an empty string counts as unset. The pointer belongs to the environment, and
// "" in place of null lets the callers build a string_view from it.
const char* LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "";
}

} // namespace

std::string SystemLanguage::FromLocale(std::string_view locale) {
    const std::size_t end = locale.find_first_of("_-.@");
    const std::string_view language = locale.substr(0, end);
    // substr throws for a start of npos, so a locale without a separator gets an empty rest.
    const std::string_view rest = end == std::string_view::npos ? std::string_view() : locale.substr(end);
    if (language == "zh") return ChineseFor(rest);
    for (const auto& [code, name] : Names)
        if (code == language) return std::string(name);
    return "Unknown";
}

std::string SystemLanguage::Name() {
    if (fixedName) return *fixedName;
    return FromLocale(LocaleFromEnvironment());
}

std::vector<std::string> SystemLanguage::PreferredLocales() {
    const std::string_view locale = LocaleFromEnvironment();
    // "C.UTF-8" is cut to "C" and so asks for no translation, whatever LANGUAGE holds.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "C" || language == "POSIX") return {};
    std::vector<std::string> wanted;
    // LANGUAGE counts only when a locale is set as well.
    if (const char* list = std::getenv("LANGUAGE"); list && *list && !locale.empty()) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // A colon at 0 marks an empty entry, which is dropped: "de::fr" gives "de" and "fr".
            // In the last entry colon is npos and substr takes all that is left.
            if (colon != 0) wanted.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    if (!locale.empty()) wanted.emplace_back(locale);
    return wanted;
}

void SystemLanguage::Fix(std::string name) { fixedName = std::move(name); }

void SystemLanguage::Unfix() { fixedName.reset(); }
