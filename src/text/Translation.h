// The language of the texts a player sees. The build embeds one compiled catalogue per language
// (po/*.po); the app puts one in force at start and every text goes through Tr or TrN, whose
// argument is the English text exactly as the game shows it. Without a catalogue in force, or
// for a text the catalogue lacks, the English text is shown.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct EmbeddedCatalogue {
    const char* code;            // "de", "pt_BR", ...
    const unsigned char* data;   // the .mo file
    std::size_t size;
};
// Written by the build from po/LINGUAS.
std::span<const EmbeddedCatalogue> EmbeddedCatalogues();

class Translation {
public:
    static constexpr std::string_view English = "en";

    // The codes of the embedded catalogues, in build order.
    static std::vector<std::string> Available();
    // The first of `wanted` (locales such as "pt-BR", "de_AT.UTF-8", "uk") that a catalogue
    // serves: the exact language and region first, then the language alone. "en" when none.
    static std::string Choose(const std::vector<std::string>& wanted);
    // Puts the catalogue of `code` in force; English (and false) for a code without one.
    static bool Use(std::string_view code);
    static const std::string& Current();

    static std::string Text(std::string_view msgid);
    static std::string Plural(std::string_view singular, std::string_view plural, unsigned long n);
};

// Marks an English text for the catalogue where it is named, to be translated where it is
// shown (a table of captions, a constant).
constexpr const char* TrNoop(const char* msgid) { return msgid; }

// The text in the language in force.
inline std::string Tr(std::string_view msgid) { return Translation::Text(msgid); }
// The form for n of a text with a count in it; "%d" in the text becomes n.
std::string TrN(std::string_view singular, std::string_view plural, unsigned long n);
