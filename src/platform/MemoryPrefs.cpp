// Typed values in one map: a key holds an integer or a text, never both.
#include "platform/MemoryPrefs.h"

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

void MemoryPrefs::SetInt(std::string_view key, int value) {
    // A key already there is overwritten in place, without making a string for it.
    if (const auto found = values.find(key); found != values.end()) found->second = value;
    else values.emplace(std::string(key), value);
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto found = values.find(key);
    if (found == values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    const auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::string(value));
        return;
    }
    // Into the string already held, whose buffer is reused when it is big enough.
    if (auto* text = std::get_if<std::string>(&found->second)) text->assign(value);
    else found->second = std::string(value);
}

bool MemoryPrefs::HasKey(std::string_view key) { return values.find(key) != values.end(); }
