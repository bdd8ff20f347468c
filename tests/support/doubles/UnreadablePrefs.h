// An in-memory store whose reads of chosen keys fail (an I/O error, no memory, a busy file):
// the getters give the default, the checked reads say Failed. Writes go through.
#pragma once
#include "store/MemoryPrefs.h"

#include <set>
#include <string>

class UnreadablePrefs : public MemoryPrefs {
public:
    std::set<std::string, std::less<>> unreadable;

    int GetInt(std::string_view key, int defaultValue) override {
        return unreadable.count(key) ? defaultValue : MemoryPrefs::GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return unreadable.count(key) ? std::string(defaultValue) : MemoryPrefs::GetString(key, defaultValue);
    }
    using MemoryPrefs::GetString;
    bool HasKey(std::string_view key) override { return !unreadable.count(key) && MemoryPrefs::HasKey(key); }
    PrefsRead ReadInt(std::string_view key, int& out) override {
        return unreadable.count(key) ? PrefsRead::Failed : MemoryPrefs::ReadInt(key, out);
    }
    PrefsRead ReadString(std::string_view key, std::string& out) override {
        return unreadable.count(key) ? PrefsRead::Failed : MemoryPrefs::ReadString(key, out);
    }
};
