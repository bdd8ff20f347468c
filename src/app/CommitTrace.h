// For the kill test: with TESSAVOY_COMMIT_TRACE=FILE, every write of the unfinished game to the
// store is traced around its commit. "begin TEXT" is appended (and flushed) before the
// transaction that writes TEXT (empty: the game was emptied) goes to the store, "end" once it
// has returned. A store found after a kill must then hold the TEXT of the last "end", or that
// of a "begin" the kill left without its "end" — never an older one, never another.
#pragma once
#include "store/PrefsStore.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

class CommitTrace : public PrefsStore {
public:
    // `store` itself unless the variable names a file that can be opened.
    static std::unique_ptr<PrefsStore> Wrap(std::unique_ptr<PrefsStore> store);
    ~CommitTrace() override;

    int GetInt(std::string_view key, int defaultValue) override { return inner->GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return inner->GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override { return inner->HasKey(key); }
    PrefsRead ReadInt(std::string_view key, int& out) override { return inner->ReadInt(key, out); }
    PrefsRead ReadString(std::string_view key, std::string& out) override { return inner->ReadString(key, out); }
    void BeginBatch() override;
    void CommitBatch() override;
    void AbandonBatch() override;

private:
    CommitTrace(std::unique_ptr<PrefsStore> inner, std::FILE* file);
    // Runs `write` (one transaction), traced when it carries the unfinished game.
    template <typename Write> void Commit(const std::optional<std::string>& record, Write write);
    void Line(const std::string& text);

    std::unique_ptr<PrefsStore> inner;
    std::FILE* file;
    int depth = 0;
    std::optional<std::string> pending;   // the record set in the batch in progress
};
