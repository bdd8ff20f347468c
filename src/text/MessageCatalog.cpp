/*
 * Turns the bytes of a .mo file into lookup tables and answers from them. Read checks the magic,
 * takes the positions of the two string tables from the header, then walks both in step, so entry
 * i of the originals pairs with entry i of the translations. The entry with an empty id supplies
 * the plural rule and the others fill the messages. The texts are copied into strings, so lookups
 * no longer need the bytes.
 */
#include "text/MessageCatalog.h"

namespace {

constexpr uint32_t Magic = 0x950412de;
// Words are put together lowest byte first, so a big-endian file shows its magic reversed, and its
// other words then need swapping too.
constexpr uint32_t SwappedMagic = 0xde120495;

uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24); }

// Empty parts are kept, so a part's position stays its form number: "a\0\0b" gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<std::string> SplitAtNul(std::string_view s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find('\0', start);
        parts.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

} // namespace

std::optional<MessageCatalog> MessageCatalog::Read(const unsigned char* bytes, std::size_t size, std::string& problem) {
    auto word = [&](std::size_t at, bool swapped, uint32_t& out) {
        // Subtracting after the first test cannot wrap, while at + 4 could.
        if (at > size || size - at < 4) return false;
        uint32_t v = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                     static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
        out = swapped ? Swap(v) : v;
        return true;
    };
    uint32_t magic = 0;
    if (!word(0, false, magic) || (magic != Magic && magic != SwappedMagic)) {
        problem = "not a compiled message catalogue";
        return std::nullopt;
    }
    const bool swapped = magic == SwappedMagic;
    uint32_t count = 0, originals = 0, translations = 0;
    if (!word(8, swapped, count) || !word(12, swapped, originals) || !word(16, swapped, translations)) {
        problem = "the header is cut short";
        return std::nullopt;
    }
    // A string table entry is its length and its offset; the text must lie inside the file.
    auto text = [&](uint32_t table, uint32_t i, std::string_view& out) {
        uint32_t length = 0, offset = 0;
        const std::size_t entry = static_cast<std::size_t>(table) + static_cast<std::size_t>(i) * 8;
        if (!word(entry, swapped, length) || !word(entry + 4, swapped, offset)) return false;
        if (offset > size || size - offset < static_cast<std::size_t>(length)) return false;
        out = std::string_view(reinterpret_cast<const char*>(bytes) + offset, length);
        return true;
    };
    MessageCatalog catalog;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view id, str;
        if (!text(originals, i, id) || !text(translations, i, str)) {
            problem = "message " + std::to_string(i) + " lies outside the file";
            return std::nullopt;
        }
        if (id.empty()) {   // the header
            // Without this field the catalogue keeps the default rule, n != 1.
            const auto at = str.find("Plural-Forms:");
            if (at != std::string_view::npos) {
                if (auto rule = PluralForms::Parse(str.substr(at))) catalog.plurals = *rule;
                else {
                    problem = "its Plural-Forms rule cannot be read";
                    return std::nullopt;
                }
            }
            // The header is not stored as a message, so Size() leaves it out.
            continue;
        }
        // A plural message is "singular\0plural"; it is looked up by the singular.
        const std::size_t nul = id.find('\0');
        // Without a NUL, nul is npos and the whole id is the key.
        const std::string_view singular = id.substr(0, nul);
        if (nul != std::string_view::npos) catalog.pluralIds[std::string(singular)] = std::string(id.substr(nul + 1));
        catalog.messages[std::string(singular)] = SplitAtNul(str);
    }
    return catalog;
}

const std::string* MessageCatalog::Find(std::string_view msgid) const {
    const auto it = messages.find(msgid);
    // An empty first form counts as no translation.
    if (it == messages.end() || it->second.empty() || it->second.front().empty()) return nullptr;
    return &it->second.front();
}

const std::string* MessageCatalog::FindPlural(std::string_view msgid, uint64_t n) const {
    const auto it = messages.find(msgid);
    if (it == messages.end()) return nullptr;
    // The rule may pick a form this message lacks: form 2 of a message with two stored forms gives
    // nullptr.
    const auto form = static_cast<std::size_t>(plurals.FormFor(n));
    if (form >= it->second.size() || it->second[form].empty()) return nullptr;
    return &it->second[form];
}
