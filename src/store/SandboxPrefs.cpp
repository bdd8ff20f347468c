/*
 * Looks each key up in the in-memory writes first and falls back to the base store, which is only
 * ever read.
 */
#include "store/SandboxPrefs.h"

// A null base is replaced by an empty in-memory store, so reads need no null check until Release
// gives the base away.
SandboxPrefs::SandboxPrefs(std::unique_ptr<PrefsStore> base) : base(base ? std::move(base) : std::make_unique<MemoryPrefs>()) {
    SetTrouble(this->base->Trouble());
}

int SandboxPrefs::GetInt(std::string_view key, int defaultValue) {
    // A key written here hides the base's even when the types differ: after SetString, GetInt
    // gives the default, not the base's number.
    return writes.HasKey(key) ? writes.GetInt(key, defaultValue) : base->GetInt(key, defaultValue);
}

std::string SandboxPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return writes.HasKey(key) ? writes.GetString(key, defaultValue) : base->GetString(key, defaultValue);
}

bool SandboxPrefs::HasKey(std::string_view key) { return writes.HasKey(key) || base->HasKey(key); }

PrefsRead SandboxPrefs::ReadInt(std::string_view key, int& out) {
    return writes.HasKey(key) ? writes.ReadInt(key, out) : base->ReadInt(key, out);
}

PrefsRead SandboxPrefs::ReadString(std::string_view key, std::string& out) {
    return writes.HasKey(key) ? writes.ReadString(key, out) : base->ReadString(key, out);
}
