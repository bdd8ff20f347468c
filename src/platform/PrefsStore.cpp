// The store in force: whatever the app or a test installed, else an in-memory one.
#include "platform/PrefsStore.h"

#include "platform/MemoryPrefs.h"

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
