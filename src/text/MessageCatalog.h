// One language's texts: a compiled gettext catalogue (.mo) read into a table from each English
// text to its translation, with the language's plural rule.
#pragma once
#include "text/PluralForms.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MessageCatalog {
public:
    // The catalogue in `bytes`; nullopt, with `problem` set, when they are not a valid .mo file.
    static std::optional<MessageCatalog> Read(const unsigned char* bytes, std::size_t size, std::string& problem);

    // The translation of `msgid`, or nullptr when the catalogue has none.
    const std::string* Find(std::string_view msgid) const;
    // The form of the plural message `msgid` for n, or nullptr when it has none.
    const std::string* FindPlural(std::string_view msgid, uint64_t n) const;
    std::size_t Size() const { return messages.size(); }
    // Every message: the English text (the singular of a plural) and its forms.
    const std::map<std::string, std::vector<std::string>, std::less<>>& Messages() const { return messages; }
    const PluralForms& Plurals() const { return plurals; }
    // The English plural of a plural message ("%d minutes" for "%d minute"); empty for others.
    std::string_view PluralId(std::string_view msgid) const {
        const auto it = pluralIds.find(msgid);
        return it == pluralIds.end() ? std::string_view() : std::string_view(it->second);
    }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> messages;   // msgid -> forms
    std::map<std::string, std::string, std::less<>> pluralIds;
    PluralForms plurals;
};
