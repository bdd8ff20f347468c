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
// Reads every item under the prefix, one by one, into a list taken below; -1 when local storage
// cannot be used or a read failed.
EM_JS(int, tv_storage_open, (const char* prefix, const char* journalKey), {
    return Module.tvStorage.open(UTF8ToString(prefix), UTF8ToString(journalKey));
});
EM_JS(char*, tv_storage_key, (int i), { return stringToNewUTF8(Module.tvStorage.key(i)); });
EM_JS(char*, tv_storage_value, (int i), { return stringToNewUTF8(Module.tvStorage.value(i)); });
// 0: no journal; 1: a batch cut off last time, applied to the items read; 2: a journal that
// does not parse, ignored.
EM_JS(int, tv_storage_journal, (), {
    const found = Module.tvStorage.journal();
    return found === 'applied' ? 1 : found === 'broken' ? 2 : 0;
});
EM_JS(void, tv_storage_close_read, (), { Module.tvStorage.closeRead(); });
// An empty string when everything waiting to be written is kept, else why the browser refused.
EM_JS(char*, tv_storage_set, (const char* key, const char* value), {
    return stringToNewUTF8(Module.tvStorage.set(UTF8ToString(key), UTF8ToString(value)));
});
EM_JS(char*, tv_storage_set_many, (const char* entries), {
    return stringToNewUTF8(Module.tvStorage.setMany(UTF8ToString(entries)));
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
    const int count = tv_storage_open(KeyPrefix, JournalKey);
    if (count < 0) {
        // Never written: what it holds may be more than could be read.
        Log::Warning("the browser's local storage cannot be used: progress lasts only this visit");
        auto memory = std::make_unique<MemoryPrefs>();
        memory->SetTrouble(TrNoop("The browser's storage cannot be used: progress is not kept"));
        return memory;
    }
    std::unique_ptr<WebPrefs> prefs(new WebPrefs());
    for (int i = 0; i < count; ++i) {
        std::string key = TakeString(tv_storage_key(i));
        Value v = Decode(TakeString(tv_storage_value(i)));
        // Kept as present, so nothing overwrites it by accident; reads give the defaults.
        if (std::holds_alternative<std::monostate>(v)) Log::Warning("preference " + key + " holds an unreadable value; it is ignored");
        prefs->values.insert_or_assign(std::move(key), std::move(v));
    }
    switch (tv_storage_journal()) {
    case 1: Log::Info("the browser's storage finishes a batch of changes cut off last time"); break;
    case 2: Log::Warning("the browser's storage holds a batch journal that does not parse; it is ignored"); break;
    default: break;
    }
    tv_storage_close_read();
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
        Json entries = Json::object();
        for (const auto& [key, encoded] : batchWrites) entries[key] = encoded;
        Report("a batch of changes", TakeString(tv_storage_set_many(entries.dump().c_str())));
    }
    batchWrites.clear();
    batchUndo.clear();
    abandoned = false;
}

void WebPrefs::Write(std::string_view key, const std::string& encoded) {
    Report(std::string(key), TakeString(tv_storage_set(std::string(key).c_str(), encoded.c_str())));
}

// One line when writes start failing and one when they work again, not one per write.
void WebPrefs::Report(const std::string& what, const std::string& error) {
    if (!error.empty() && !writeFailing) Log::Error("cannot save " + what + " in the browser's storage: " + error);
    if (error.empty() && writeFailing) Log::Info("the browser's storage takes writes again");
    writeFailing = !error.empty();
    NoteWriteKept(error.empty());
}
