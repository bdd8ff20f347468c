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

    // Sets made between BeginBatch and CommitBatch reach the store together or not at all.
    // Batches nest: only the outermost commit writes. Use PrefsBatch rather than calling these.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
};

// Groups the sets of one event (coins with the purchase they pay for, a charge with the saved
// board it belongs to) into one write, committed when the scope ends.
class PrefsBatch {
public:
    explicit PrefsBatch(PrefsStore& store) : store(store) { store.BeginBatch(); }
    ~PrefsBatch() { store.CommitBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    PrefsStore& store;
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
    // A batch on the store in force: `auto batch = Prefs::Batch();`
    [[nodiscard]] static PrefsBatch Batch() { return PrefsBatch(Store()); }
};
