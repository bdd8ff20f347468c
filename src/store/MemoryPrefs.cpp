// Typed values in one map: a key holds an integer or a text, never both.
#include "store/MemoryPrefs.h"

#include <algorithm>

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) {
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

void MemoryPrefs::SetInt(std::string_view key, int value) {
    if (Value* slot = Slot(key, value)) *slot = value;
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    Value* slot = Slot(key, std::string());
    if (!slot) return;
    // Into the text already held, whose buffer serves again when it is big enough.
    if (auto* text = std::get_if<std::string>(slot)) text->assign(value);
    else *slot = std::string(value);
}

MemoryPrefs::Value* MemoryPrefs::Slot(std::string_view key, const Value& fresh) {
    if (batchDepth > 0 && abandoned) return nullptr;   // nothing more of a dropped batch is kept
    auto found = values.find(key);
    if (batchDepth > 0) NoteForUndo(key, found == values.end() ? nullptr : &found->second);
    if (found == values.end()) found = values.emplace(std::string(key), fresh).first;
    return &found->second;
}

// Copies into an entry kept from an earlier batch where there is one, so that a batch setting
// the same keys as the last one allocates nothing.
void MemoryPrefs::NoteForUndo(std::string_view key, const Value* old) {
    const auto end = undo.begin() + static_cast<std::ptrdiff_t>(undoCount);
    if (std::any_of(undo.begin(), end, [&](const UndoEntry& e) { return e.key == key; })) return;
    // The entry this key had in an earlier batch, whose buffers fit its values best.
    const auto kept = std::find_if(end, undo.end(), [&](const UndoEntry& e) { return e.key == key; });
    if (kept != undo.end()) std::swap(*kept, *end);
    else if (undoCount == undo.size()) undo.emplace_back();
    UndoEntry& entry = undo[undoCount++];
    if (entry.key != key) entry.key.assign(key);
    if (!old) {
        entry.old.reset();
    } else if (const auto* text = std::get_if<std::string>(old);
               text && entry.old && std::holds_alternative<std::string>(*entry.old)) {
        std::get<std::string>(*entry.old).assign(*text);
    } else {
        entry.old = *old;
    }
}

bool MemoryPrefs::HasKey(std::string_view key) { return values.find(key) != values.end(); }

void MemoryPrefs::BeginBatch() { ++batchDepth; }

void MemoryPrefs::AbandonBatch() {
    if (batchDepth > 0) abandoned = true;
}

void MemoryPrefs::CommitBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return;
    if (abandoned) {
        for (std::size_t i = undoCount; i-- > 0;) {
            const UndoEntry& entry = undo[i];
            if (entry.old) values.insert_or_assign(entry.key, *entry.old);
            else values.erase(entry.key);
        }
    }
    undoCount = 0;
    abandoned = false;
}
