// The store in force: whatever the app or a test installed, else an in-memory one.
#include "store/PrefsStore.h"

#include "store/MemoryPrefs.h"

namespace {

std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

} // namespace

PrefsStore& Prefs::Store() {
    std::unique_ptr<PrefsStore>& store = Installed();
    if (!store) store = std::make_unique<MemoryPrefs>();
    return *store;
}

void Prefs::Install(std::unique_ptr<PrefsStore> store) { Installed() = std::move(store); }

std::unique_ptr<PrefsStore> Prefs::Take() { return std::move(Installed()); }

// Stores that cannot fail a read answer through their getters; a key of the other type
// reads as absent, as the getters treat it.
PrefsRead PrefsStore::ReadInt(std::string_view key, int& out) {
    if (!HasKey(key)) return PrefsRead::Absent;
    constexpr int A = 0, B = 1;
    const int first = GetInt(key, A);
    if (first == A && GetInt(key, B) == B) return PrefsRead::Absent;
    out = first;
    return PrefsRead::Found;
}

PrefsRead PrefsStore::ReadString(std::string_view key, std::string& out) {
    if (!HasKey(key)) return PrefsRead::Absent;
    const std::string first = GetString(key, "a");
    if (first == "a" && GetString(key, "b") == "b") return PrefsRead::Absent;
    out = first;
    return PrefsRead::Found;
}
