// A store that ends the process in the middle of its work, as a kill or a power cut would:
// it passes everything on to a real store and calls _exit instead of the set numbered
// `deathAtSet` (counting from 1), or of the first set of `deathAtKey`, so no destructor,
// commit or flush runs after it.
#pragma once
#include "support/doubles/ForwardingPrefs.h"

#include <memory>
#include <string>
#include <unistd.h>

class DyingPrefs : public ForwardingPrefs {
public:
    DyingPrefs(std::unique_ptr<PrefsStore> inner, int deathAtSet, std::string deathAtKey = "")
        : ForwardingPrefs(std::move(inner)), deathAtSet(deathAtSet), deathAtKey(std::move(deathAtKey)) {}

    void SetInt(std::string_view key, int value) override {
        Count(key);
        inner->SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Count(key);
        inner->SetString(key, value);
    }

    static constexpr int DiedStatus = 42;

private:
    void Count(std::string_view key) {
        if (++sets == deathAtSet || (!deathAtKey.empty() && key == deathAtKey)) ::_exit(DiedStatus);
    }
    int deathAtSet;
    std::string deathAtKey;
    int sets = 0;
};
