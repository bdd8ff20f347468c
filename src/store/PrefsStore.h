// The key-value preference store that survives closing the game, and the handle game code uses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/Translation.h"

// What a checked read found: a value, no value under the key, or no answer from the store.
enum class PrefsRead { Found, Absent, Failed };

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    std::string GetString(std::string_view key) { return GetString(key, ""); }
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;

    // Reads that tell a missing key from a store that could not answer, for code that writes
    // back what it read (coins, counters): on Failed it must not write. `out` is left alone
    // unless Found. The getters above give the default in both cases.
    virtual PrefsRead ReadInt(std::string_view key, int& out);
    virtual PrefsRead ReadString(std::string_view key, std::string& out);

    // Sets made between BeginBatch and CommitBatch reach the store together or not at all.
    // Batches nest: only the outermost commit writes. AbandonBatch drops every set of the
    // batch in progress (the outermost commit then undoes them). Use PrefsBatch rather than
    // calling these.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
    virtual void AbandonBatch() {}

    // Empty while what is set is kept for the next start; otherwise a short reason, for the
    // player, why it is not (the file is read-only, no file could be used at all, or the last
    // write failed): an English text marked for the catalogue, translated where it is shown.
    const std::string& Trouble() const { return trouble.empty() ? writeTrouble : trouble; }
    void SetTrouble(std::string why) { trouble = std::move(why); }

    // Said while the last batch or set was not kept (full disk, I/O error, storage quota): the
    // store holds what failed in memory and writes it with the next batch that is kept.
    static constexpr std::string_view WritesFailingNotice =
        TrNoop("Cannot save: is the disk full? Progress is kept while the game is open");
    bool WritesFailing() const { return !writeTrouble.empty(); }

protected:
    // A store calls this after every outermost batch or lone set: was it kept?
    void NoteWriteKept(bool kept) {
        if (kept) writeTrouble.clear();
        else if (writeTrouble.empty()) writeTrouble = WritesFailingNotice;
    }

private:
    std::string trouble;
    std::string writeTrouble;
};

// Groups the sets of one event (coins with the purchase they pay for, a charge with the saved
// board it belongs to) into one write, committed when the scope ends.
class PrefsBatch {
public:
    explicit PrefsBatch(PrefsStore& store) : store(store) { store.BeginBatch(); }
    ~PrefsBatch() { store.CommitBatch(); }
    // The event did not happen after all: none of the batch's sets is kept.
    void Abandon() { store.AbandonBatch(); }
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
    // Hands the installed store over (nullptr when none was installed); a MemoryPrefs serves
    // until another is installed.
    static std::unique_ptr<PrefsStore> Take();
    static int GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static PrefsRead ReadInt(std::string_view key, int& out) { return Store().ReadInt(key, out); }
    // A batch on the store in force: `auto batch = Prefs::Batch();`
    [[nodiscard]] static PrefsBatch Batch() { return PrefsBatch(Store()); }
};
