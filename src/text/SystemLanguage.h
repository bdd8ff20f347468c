// The device's system language by its English name ("English", "ChineseSimplified", …, or
// "Unknown"), read from the POSIX locale of the process; tests fix it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class SystemLanguage {
public:
    static std::string Name();
    // The name for a locale such as "pt_BR.UTF-8", "zh_TW" or "C".
    static std::string FromLocale(std::string_view locale);
    // The locales the player asked for, most wanted first: the entries of LANGUAGE (unless the
    // locale is C or POSIX, which asks for no translation), then LC_ALL, LC_MESSAGES or LANG.
    static std::vector<std::string> PreferredLocales();
    static void Fix(std::string name);
    static void Unfix();
};
