#include "platform/web/WebPrefs.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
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
    for (const auto& [key, text] : stored.items()) {
        if (!text.is_string()) continue;
        Value v = Decode(text.get<std::string>());
        // Kept as present, so nothing overwrites it by accident; reads give the defaults.
        if (std::holds_alternative<std::monostate>(v)) Log::Warning("preference " + key + " holds an unreadable value; it is ignored");
        prefs->values.insert_or_assign(key, std::move(v));
    }
    return prefs;
}

int WebPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string WebPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool WebPrefs::HasKey(std::string_view key) { return values.find(key) != values.end(); }

void WebPrefs::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), value);
    Write(key, std::to_string(value));
}

void WebPrefs::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    Write(key, Json(std::string(value)).dump());
}

void WebPrefs::Write(std::string_view key, const std::string& encoded) {
    const std::string fullKey = std::string(KeyPrefix) + std::string(key);
    const std::string error = TakeString(tv_storage_set(fullKey.c_str(), encoded.c_str()));
    // One line when writes start failing and one when they work again, not one per write.
    if (!error.empty() && !writeFailing) Log::Error("cannot save " + std::string(key) + " in the browser's storage: " + error);
    if (error.empty() && writeFailing) Log::Info("the browser's storage takes writes again");
    writeFailing = !error.empty();
}
