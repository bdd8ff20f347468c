// A store that reads through to another and keeps every write to itself, in memory: what a
// watched replay plays on, so its coins, points, levels and statistics show as they happen and
// none of them reaches the player's profile. Release hands the untouched store back.
#pragma once
#include "store/MemoryPrefs.h"

#include <memory>

class SandboxPrefs : public PrefsStore {
public:
    explicit SandboxPrefs(std::unique_ptr<PrefsStore> base);
    std::unique_ptr<PrefsStore> Release() { return std::move(base); }

    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override { writes.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    using PrefsStore::GetString;
    void SetString(std::string_view key, std::string_view value) override { writes.SetString(key, value); }
    bool HasKey(std::string_view key) override;
    PrefsRead ReadInt(std::string_view key, int& out) override;
    PrefsRead ReadString(std::string_view key, std::string& out) override;
    void BeginBatch() override { writes.BeginBatch(); }
    void CommitBatch() override { writes.CommitBatch(); }
    void AbandonBatch() override { writes.AbandonBatch(); }

private:
    std::unique_ptr<PrefsStore> base;
    MemoryPrefs writes;
};
