// The preference store in the browser's local storage, under keys prefixed "tessavoy:". Each
// value is stored as JSON (a number for integers, a string for texts) so a key keeps its type.
// Values are read one by one at the start and kept in memory; an item that does not parse is
// ignored with a warning, and a storage that cannot be read is never written (the game runs on
// memory and says so). Only the tab that plays writes (js/tabs.js). A batch is one journal item
// holding all of its values, written before them and removed once all of them are; writes the
// browser refuses (storage full or blocked) wait in js/storage.js, merged with what comes next,
// until the storage takes them all, and the notice that progress is not kept is up meanwhile.
// A page closed half-way is completed from the journal at the next start.
#pragma once
#include "store/PrefsStore.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class WebPrefs : public PrefsStore {
public:
    static constexpr const char* KeyPrefix = "tessavoy:";
    // The journal of a batch being applied, under the prefix like every other item.
    static constexpr const char* JournalKey = "~batch";

    // The store over local storage; when the page may not use it or a read fails, an in-memory
    // store, after a warning that progress lasts only this visit, with the notice up.
    static std::unique_ptr<PrefsStore> Open();

    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    using PrefsStore::GetString;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    PrefsRead ReadInt(std::string_view key, int& out) override;
    PrefsRead ReadString(std::string_view key, std::string& out) override;
    void BeginBatch() override;
    void CommitBatch() override;
    void AbandonBatch() override;

    // One stored value as this store reads it: an int, a string, or nothing usable.
    using Value = std::variant<std::monostate, int, std::string>;
    static Value Decode(std::string_view stored);

private:
    WebPrefs() = default;
    void Set(std::string_view key, Value value, std::string encoded);
    void Write(std::string_view key, const std::string& encoded);
    void Report(const std::string& what, const std::string& error);
    std::map<std::string, Value, std::less<>> values;
    bool writeFailing = false;
    // The batch in progress: encoded values in the order first set, and what each key held.
    int batchDepth = 0;
    bool abandoned = false;
    std::vector<std::pair<std::string, std::string>> batchWrites;
    std::vector<std::pair<std::string, std::optional<Value>>> batchUndo;
};
