// The preference store in the browser's local storage, under keys prefixed "tessavoy:". Each
// value is stored as JSON (a number for integers, a string for texts) so a key keeps its type.
// Values are read once at start and kept in memory: a write that the browser refuses (storage
// full or disabled) is logged, and the game goes on with the value for this session.
#pragma once
#include "platform/PrefsStore.h"
#include <map>
#include <memory>
#include <string>
#include <variant>

class WebPrefs : public PrefsStore {
public:
    static constexpr const char* KeyPrefix = "tessavoy:";

    // The store over local storage; when the page may not use it, an in-memory store, after a
    // warning that progress lasts only this visit.
    static std::unique_ptr<PrefsStore> Open();

    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    using PrefsStore::GetString;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;

    // One stored value as this store reads it: an int, a string, or nothing usable.
    using Value = std::variant<std::monostate, int, std::string>;
    static Value Decode(std::string_view stored);

private:
    WebPrefs() = default;
    void Write(std::string_view key, const std::string& encoded);
    std::map<std::string, Value, std::less<>> values;
    bool writeFailing = false;
};
