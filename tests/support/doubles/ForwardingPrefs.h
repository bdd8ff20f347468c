// A store that passes everything on to another: the base of the doubles that watch or break
// some of its calls and leave the rest alone.
#pragma once
#include "store/PrefsStore.h"

#include <memory>
#include <string>

class ForwardingPrefs : public PrefsStore {
public:
    explicit ForwardingPrefs(std::unique_ptr<PrefsStore> inner) : inner(std::move(inner)) {}

    int GetInt(std::string_view key, int defaultValue) override { return inner->GetInt(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return inner->GetString(key, defaultValue);
    }
    using PrefsStore::GetString;
    bool HasKey(std::string_view key) override { return inner->HasKey(key); }
    PrefsRead ReadInt(std::string_view key, int& out) override { return inner->ReadInt(key, out); }
    PrefsRead ReadString(std::string_view key, std::string& out) override { return inner->ReadString(key, out); }
    void SetInt(std::string_view key, int value) override { inner->SetInt(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner->SetString(key, value); }
    void BeginBatch() override { inner->BeginBatch(); }
    void CommitBatch() override { inner->CommitBatch(); }
    void AbandonBatch() override { inner->AbandonBatch(); }

protected:
    std::unique_ptr<PrefsStore> inner;
};
