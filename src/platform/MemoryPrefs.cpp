// Typed values in one map: a key holds an integer or a text, never both.
#include "platform/MemoryPrefs.h"

#include <algorithm>

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) {
    // ReadInt writes to value only when it finds an integer, so its result can be ignored: an
    // absent or mistyped key leaves the default in place.
    int value = defaultValue;
    ReadInt(key, value);
    return value;
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    ReadString(key, value);
    return value;
}

PrefsRead MemoryPrefs::ReadInt(std::string_view key, int& out) {
    const auto found = values.find(key);
    if (found == values.end()) return PrefsRead::Absent;
    // A key that holds text reads as Absent here, even though HasKey reports it as present.
    const int* value = std::get_if<int>(&found->second);
    if (!value) return PrefsRead::Absent;
    out = *value;
    return PrefsRead::Found;
}

PrefsRead MemoryPrefs::ReadString(std::string_view key, std::string& out) {
    const auto found = values.find(key);
    if (found == values.end()) return PrefsRead::Absent;
    const std::string* value = std::get_if<std::string>(&found->second);
    if (!value) return PrefsRead::Absent;
    out = *value;
    return PrefsRead::Found;
}

void MemoryPrefs::SetInt(std::string_view key, int value) { Set(key, value); }

void MemoryPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void MemoryPrefs::Set(std::string_view key, Value value) {
    if (batchDepth > 0 && abandoned) return;   // nothing more of a dropped batch is kept
    const auto found = values.find(key);
    if (batchDepth > 0) {
        const bool noted = std::any_of(undo.begin(), undo.end(), [&](const auto& entry) { return entry.first == key; });
        // Only the first set of a key in a batch is noted, so undo keeps the value from before the
        // batch: with 5 stored, setting 7 and then 9 notes 5 once. An empty optional means the key
        // did not exist.
        if (!noted) undo.emplace_back(std::string(key), found == values.end() ? std::nullopt : std::optional<Value>(found->second));
    }
    if (found != values.end()) found->second = std::move(value);
    else values.emplace(std::string(key), std::move(value));
}

bool MemoryPrefs::HasKey(std::string_view key) { return values.find(key) != values.end(); }

void MemoryPrefs::BeginBatch() { ++batchDepth; }

void MemoryPrefs::AbandonBatch() {
    // Only marks the batch: sets already made stay readable until the outermost commit rolls them
    // back. Abandoning an inner batch therefore drops the outer one too.
    if (batchDepth > 0) abandoned = true;
}

void MemoryPrefs::CommitBatch() {
    // A commit without a begin is ignored, and an inner one only lowers the depth, from 2 to 1 for
    // example.
    if (batchDepth == 0 || --batchDepth > 0) return;
    if (abandoned) {
        for (auto entry = undo.rbegin(); entry != undo.rend(); ++entry) {
            if (entry->second) values.insert_or_assign(entry->first, *entry->second);
            else values.erase(entry->first);
        }
    }
    undo.clear();
    abandoned = false;
}
