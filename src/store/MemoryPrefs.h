// An in-memory preference store: tests, and the fallback when no file can be used.
#pragma once
#include "store/PrefsStore.h"
#include <map>
#include <optional>
#include <variant>
#include <vector>

class MemoryPrefs : public PrefsStore {
public:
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

private:
    using Value = std::variant<int, std::string>;
    // The value held under `key`, made (holding `fresh`) when absent; noted first for undo.
    Value* Slot(std::string_view key, const Value& fresh);
    void NoteForUndo(std::string_view key, const Value* old);

    std::map<std::string, Value, std::less<>> values;
    // While a batch runs: what each key held before its first set, to put back if abandoned.
    // The first `undoCount` entries are this batch's; the rest keep their buffers for the next.
    struct UndoEntry { std::string key; std::optional<Value> old; };
    std::vector<UndoEntry> undo;
    std::size_t undoCount = 0;
    int batchDepth = 0;
    bool abandoned = false;
};
