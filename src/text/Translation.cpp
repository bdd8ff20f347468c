/*
 * Picks a language from a list of wanted locales, loads its embedded catalogue and looks texts up
 * in it. Choose returns a code that Use accepts, and Use fills the one shared state that Text and
 * Plural read. A lookup without a catalogue or an entry returns the English argument, so texts can
 * be asked for before any call to Use.
 */
#include "text/Translation.h"

#include "os/Log.h"
#include "text/MessageCatalog.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// The code stays "en" whenever catalog is empty; Use sets it only after a successful read.
struct InForce {
    std::string code{Translation::English};
    std::optional<MessageCatalog> catalog;
};

// Built on the first call, so it is ready even for a text requested during static initialisation.
InForce& Current() {
    static InForce current;
    return current;
}

// "pt-br.UTF-8@euro" -> language "pt", region "BR".
struct Locale {
    std::string language, region;
};

Locale Split(std::string_view s) {
    s = s.substr(0, s.find_first_of(".@"));
    Locale l;
    const std::size_t sep = s.find_first_of("_-");
    for (char c : s.substr(0, sep)) l.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With no separator, sep + 1 would wrap to 0 and copy the whole string into the region.
    if (sep != std::string_view::npos)
        for (char c : s.substr(sep + 1)) l.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return l;
}

} // namespace

std::vector<std::string> Translation::Available() {
    std::vector<std::string> codes;
    for (const EmbeddedCatalogue& c : EmbeddedCatalogues()) codes.emplace_back(c.code);
    return codes;
}

std::string Translation::Choose(const std::vector<std::string>& wanted) {
    const std::vector<std::string> available = Available();
    for (const std::string& w : wanted) {
        const Locale want = Split(w);
        if (want.language.empty()) continue;
        // English needs no catalogue, so it ends the search: {"en", "de"} gives "en" even with
        // German embedded.
        if (want.language == English) return std::string(English);
        std::string sameLanguage;
        for (const std::string& code : available) {
            const Locale have = Split(code);
            if (have.language != want.language) continue;
            if (have.region == want.region) return code;
            // The first code of the language is kept until one without a region replaces it: for
            // "de_AT" with "de_CH" and "de" embedded, "de" wins.
            if (sameLanguage.empty() || have.region.empty()) sameLanguage = code;
        }
        // Brazilian Portuguese serves a Portuguese player better than English does.
        if (!sameLanguage.empty()) return sameLanguage;
    }
    return std::string(English);
}

bool Translation::Use(std::string_view code) {
    InForce& current = ::Current();
    // Cleared first, so an unknown code or a damaged catalogue leaves English in force, not the
    // previous language.
    current = InForce{};
    for (const EmbeddedCatalogue& c : EmbeddedCatalogues()) {
        if (code != c.code) continue;
        std::string problem;
        current.catalog = MessageCatalog::Read(c.data, c.size, problem);
        if (!current.catalog) {
            Log::Error(std::string("Translation: the catalogue for ") + c.code + " is damaged (" + problem +
                       "); the texts stay in English");
            return false;
        }
        current.code = c.code;
        return true;
    }
    return false;
}

const std::string& Translation::Current() { return ::Current().code; }

std::string Translation::Text(std::string_view msgid) {
    if (const auto& catalog = ::Current().catalog)
        if (const std::string* text = catalog->Find(msgid)) return *text;
    return std::string(msgid);
}

std::string Translation::Plural(std::string_view singular, std::string_view plural, unsigned long n) {
    if (const auto& catalog = ::Current().catalog)
        if (const std::string* text = catalog->FindPlural(singular, n)) return *text;
    return std::string(n == 1 ? singular : plural);
}

std::string TrN(std::string_view singular, std::string_view plural, unsigned long n) {
    std::string text = Translation::Plural(singular, plural, n);
    // Only the first "%d" is replaced; a form without one is returned as it is.
    if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}
