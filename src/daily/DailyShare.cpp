/*
 * Builds the text of a daily game's result in the language in force, for pasting, for a box and
 * for the HUD. Line joins translated parts and a Grouped score with one separator, Dot, and
 * ForDisplay later looks for that same string to find where the line may break, so the two must
 * keep sharing it.
 */
#include "daily/DailyShare.h"

#include "text/Translation.h"

#include <string_view>

namespace {

constexpr std::string_view Dot = " \u00b7 ";

// Each language's thousands separator (a no-break space where it is a space, so a number never
// breaks across lines).
std::string_view GroupSeparator(std::string_view language) {
    if (language == "fr" || language == "ru" || language == "uk" || language == "pl") return "\u00a0";
    if (language == "de" || language == "es" || language == "it" || language == "nl" || language == "pt_BR" ||
        language == "tr")
        return ".";
    return ",";
}

// Replaces the first %s only; a text without one comes back unchanged and shows no number.
std::string WithNumber(std::string text, std::string_view value) {
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

} // namespace

std::string DailyShare::Grouped(int64_t value) {
    const bool negative = value < 0;
    // Digits of the magnitude, without overflowing at the lowest value.
    std::string digits;
    // Negating in unsigned arithmetic is defined even for the lowest value, whose magnitude of
    // 2^63 does not fit int64_t.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    // Spanish and Polish leave four-digit numbers whole.
    const std::string& language = Translation::Current();
    const std::size_t smallestGrouped = language == "es" || language == "pl" ? 5 : 4;
    std::string out = negative ? "-" : "";
    if (digits.size() < smallestGrouped) return out + digits;
    const std::string_view separator = GroupSeparator(language);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits is left: 1234567 has six left at i
        // = 1 and three at i = 4, so English gives 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string DailyShare::ForDisplay(const std::string& line) {
    constexpr std::string_view NoBreak = "\u00a0";
    std::string out;
    out.reserve(line.size() + line.size() / 4);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, Dot.size(), Dot) == 0) {
            out += Dot;
            // The loop's own ++i adds the last byte, so the whole separator is passed over and its
            // middle dot is not copied twice.
            i += Dot.size() - 1;
        } else if (line[i] == ' ') {
            out += NoBreak;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::string DailyShare::Caption(int number, bool practice) {
    const std::string daily = WithNumber(Tr("Daily #%s"), std::to_string(number));
    return practice ? daily + Dot.data() + Tr("practice") : daily;
}

std::string DailyShare::Line(const DailyResult& r) {
    std::string line = WithNumber(Tr("Tessavoy Daily #%s"), std::to_string(r.number));
    line += Dot;
    line += Grouped(r.score);
    line += Dot;
    line += std::to_string(r.biggestBlock);
    line += Dot;
    // A negative count becomes 0 first, since the cast to unsigned would turn it into a huge
    // number.
    line += TrN("%d move", "%d moves", static_cast<unsigned long>(r.moves > 0 ? r.moves : 0));
    line += Dot;
    line += TrN("%d booster", "%d boosters", static_cast<unsigned long>(r.boosters > 0 ? r.boosters : 0));
    if (r.continued) {
        line += Dot;
        line += Tr("1 continue");
    }
    if (r.practice) {
        line += Dot;
        line += Tr("practice");
    }
    return line;
}
