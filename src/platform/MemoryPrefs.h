// An in-memory preference store: tests, and the fallback when no file can be used.
#pragma once
#include "platform/PrefsStore.h"
#include <map>
#include <variant>

class MemoryPrefs : public PrefsStore {
public:
    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    using PrefsStore::GetString;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
};
