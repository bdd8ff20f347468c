// A store that ends the process in the middle of its work, as a kill or a power cut would:
// it passes everything on to a real store and calls _exit instead of the set numbered
// `deathAtSet` (counting from 1), or of the first set of `deathAtKey`, so no destructor,
// commit or flush runs after it.
#pragma once
#include "store/PrefsStore.h"

#include <memory>
#include <string>
#include <unistd.h>

class DyingPrefs : public PrefsStore {
public:
    DyingPrefs(std::unique_ptr<PrefsStore> inner, int deathAtSet, std::string deathAtKey = "")
        : inner(std::move(inner)), deathAtSet(deathAtSet), deathAtKey(std::move(deathAtKey)) {}

    int GetInt(std::string_view key, int defaultValue) override { return inner->GetInt(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return inner->GetString(key, defaultValue);
    }
    using PrefsStore::GetString;
    bool HasKey(std::string_view key) override { return inner->HasKey(key); }
    PrefsRead ReadInt(std::string_view key, int& out) override { return inner->ReadInt(key, out); }
    PrefsRead ReadString(std::string_view key, std::string& out) override { return inner->ReadString(key, out); }
    void SetInt(std::string_view key, int value) override {
        Count(key);
        inner->SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Count(key);
        inner->SetString(key, value);
    }
    void BeginBatch() override { inner->BeginBatch(); }
    void CommitBatch() override { inner->CommitBatch(); }
    void AbandonBatch() override { inner->AbandonBatch(); }

    static constexpr int DiedStatus = 42;

private:
    void Count(std::string_view key) {
        if (++sets == deathAtSet || (!deathAtKey.empty() && key == deathAtKey)) ::_exit(DiedStatus);
    }
    std::unique_ptr<PrefsStore> inner;
    int deathAtSet;
    std::string deathAtKey;
    int sets = 0;
};
