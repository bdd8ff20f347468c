// The key-value preference store that survives closing the game, and the handle game code uses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    std::string GetString(std::string_view key) { return GetString(key, ""); }
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
};

// The store in force. Game code reads and writes through Prefs::Store(); the app and tests
// choose the backend. Before anything is installed a MemoryPrefs serves.
class Prefs {
public:
    static PrefsStore& Store();
    static void Install(std::unique_ptr<PrefsStore> store);
    static int GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
};
