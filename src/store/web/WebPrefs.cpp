#include "store/web/WebPrefs.h"
#include "os/Json.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/StoredText.h"
#include <algorithm>
#include <cstdlib>
#include <emscripten.h>
#include <limits>

// clang-format off
// Every key under the prefix, as a JSON object of the stored texts; null when local storage
// cannot be used at all.
EM_JS(char*, tv_storage_load_all, (const char* prefix), {
    const text = Module.tvStorage.loadAll(UTF8ToString(prefix));
    return text === null ? 0 : stringToNewUTF8(text);
});
// An empty string on success, else why the browser refused.
EM_JS(char*, tv_storage_set, (const char* key, const char* value), {
    return stringToNewUTF8(Module.tvStorage.set(UTF8ToString(key), UTF8ToString(value)));
});
// Writes the journal item, then every item of the batch, then removes the journal.
EM_JS(char*, tv_storage_set_many, (const char* prefix, const char* journalKey, const char* entries), {
    return stringToNewUTF8(Module.tvStorage.setMany(UTF8ToString(prefix), UTF8ToString(journalKey), UTF8ToString(entries)));
});
// clang-format on

namespace {
std::string TakeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}
}  // namespace

WebPrefs::Value WebPrefs::Decode(std::string_view stored) {
    const Json v = Json::parse(stored, nullptr, false);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    }
    return std::monostate{};
}

std::unique_ptr<PrefsStore> WebPrefs::Open() {
    char* all = tv_storage_load_all(KeyPrefix);
    if (!all) {
        Log::Warning("the browser's local storage cannot be used: progress lasts only this visit");
        return std::make_unique<MemoryPrefs>();
    }
    const Json stored = Json::parse(TakeString(all), nullptr, false);
    std::unique_ptr<WebPrefs> prefs(new WebPrefs());
    if (!stored.is_object()) return prefs;
    Json journal;
    for (const auto& [key, text] : stored.items()) {
        if (!text.is_string()) continue;
        if (key == JournalKey) {
            journal = Json::parse(text.get<std::string>(), nullptr, false);
            continue;
        }
        Value v = Decode(text.get<std::string>());
        // Kept as present, so nothing overwrites it by accident; reads give the defaults.
        if (std::holds_alternative<std::monostate>(v)) Log::Warning("preference " + key + " holds an unreadable value; it is ignored");
        prefs->values.insert_or_assign(key, std::move(v));
    }
    // A batch whose writing was cut off: its journal is whole, so it is applied again.
    if (journal.is_object()) {
        prefs->BeginBatch();
        for (const auto& [key, text] : journal.items()) {
            if (!text.is_string()) continue;
            prefs->Set(key, Decode(text.get<std::string>()), text.get<std::string>());
        }
        prefs->CommitBatch();
        Log::Info("the browser's storage finished a batch of changes cut off last time");
    }
    return prefs;
}

// Everything was read at the start: a read cannot fail here.
PrefsRead WebPrefs::ReadInt(std::string_view key, int& out) {
    const auto it = values.find(key);
    const int* v = it == values.end() ? nullptr : std::get_if<int>(&it->second);
    if (!v) return PrefsRead::Absent;
    out = *v;
    return PrefsRead::Found;
}

PrefsRead WebPrefs::ReadString(std::string_view key, std::string& out) {
    const auto it = values.find(key);
    const std::string* v = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!v) return PrefsRead::Absent;
    out = *v;
    return PrefsRead::Found;
}

int WebPrefs::GetInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    ReadInt(key, value);
    return value;
}

std::string WebPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    ReadString(key, value);
    return value;
}

bool WebPrefs::HasKey(std::string_view key) { return values.find(key) != values.end(); }

void WebPrefs::SetInt(std::string_view key, int value) { Set(key, value, std::to_string(value)); }

void WebPrefs::SetString(std::string_view key, std::string_view value) {
    std::string encoded = StoredText::Encode(value);
    // What is kept in memory reads back as what the next start will read.
    Value decoded = Decode(encoded);
    Set(key, std::move(decoded), std::move(encoded));
}

void WebPrefs::Set(std::string_view keyView, Value value, std::string encoded) {
    std::string key(keyView);
    if (batchDepth == 0) {
        Write(key, encoded);
        values.insert_or_assign(std::move(key), std::move(value));
        return;
    }
    if (abandoned) return;
    const auto noted = [&](const auto& entry) { return entry.first == key; };
    if (std::none_of(batchUndo.begin(), batchUndo.end(), noted)) {
        const auto known = values.find(key);
        batchUndo.emplace_back(key, known == values.end() ? std::nullopt : std::optional<Value>(known->second));
    }
    const auto write = std::find_if(batchWrites.begin(), batchWrites.end(), noted);
    if (write != batchWrites.end()) write->second = std::move(encoded);
    else batchWrites.emplace_back(key, std::move(encoded));
    values.insert_or_assign(std::move(key), std::move(value));
}

void WebPrefs::BeginBatch() { ++batchDepth; }

void WebPrefs::AbandonBatch() {
    if (batchDepth > 0) abandoned = true;
}

void WebPrefs::CommitBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return;
    if (abandoned) {
        for (auto entry = batchUndo.rbegin(); entry != batchUndo.rend(); ++entry) {
            if (entry->second) values.insert_or_assign(entry->first, *entry->second);
            else values.erase(entry->first);
        }
    } else if (!batchWrites.empty()) {
        for (auto& [key, encoded] : batchWrites) unkept.insert_or_assign(key, std::move(encoded));
        WriteUnkept("a batch of changes");
    }
    batchWrites.clear();
    batchUndo.clear();
    abandoned = false;
}

void WebPrefs::Write(std::string_view key, const std::string& encoded) {
    if (!unkept.empty()) {
        // Earlier refused writes go first, together with this one.
        unkept.insert_or_assign(std::string(key), encoded);
        WriteUnkept(std::string(key));
        return;
    }
    const std::string fullKey = std::string(KeyPrefix) + std::string(key);
    const std::string error = TakeString(tv_storage_set(fullKey.c_str(), encoded.c_str()));
    if (!error.empty()) unkept.insert_or_assign(std::string(key), encoded);
    Report(std::string(key), error);
}

void WebPrefs::WriteUnkept(const std::string& what) {
    Json entries = Json::object();
    for (const auto& [key, encoded] : unkept) entries[key] = encoded;
    const std::string error = TakeString(tv_storage_set_many(KeyPrefix, JournalKey, entries.dump().c_str()));
    if (error.empty()) unkept.clear();
    Report(what, error);
}

// One line when writes start failing and one when they work again, not one per write.
void WebPrefs::Report(const std::string& what, const std::string& error) {
    if (!error.empty() && !writeFailing) Log::Error("cannot save " + what + " in the browser's storage: " + error);
    if (error.empty() && writeFailing) Log::Info("the browser's storage takes writes again");
    writeFailing = !error.empty();
    NoteWriteKept(error.empty());
}
