/*
 * Opens libcurl with dlopen and fills a table of function pointers through which callers reach it.
 * Get() runs Load once; Load opens the library and has Resolve look up one symbol after another.
 * The outcome is kept for the rest of the process, so a failure is final: later calls get nullptr
 * without another try.
 */
#include "net/curl/CurlLib.h"
#include "os/Log.h"
#include <dlfcn.h>
#include <string>

namespace {
// libcurl's soname has not changed since 7.16; the package installs it under this name.
constexpr const char* LibraryName = "libcurl.so.4";

// F is deduced from the field passed in, so the cast gives the pointer the signature that curl's
// header declares.
template <typename F>
bool Resolve(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) Log::Error(std::string("HTTP: ") + LibraryName + " lacks " + name);
    return out != nullptr;
}

bool Load(CurlLib& lib) {
    // Never unloaded: libcurl keeps threads and global state for the life of the process.
    void* h = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // dlerror() clears the error it returns, so its text is fetched once and kept.
        const char* why = dlerror();
        Log::Error(std::string("HTTP: cannot load ") + LibraryName + (why ? std::string(": ") + why : std::string()) +
                   "; no report is sent");
        return false;
    }
    // The chain stops at the first missing symbol: one error is logged, and the fields after it
    // stay null.
    return Resolve(h, "curl_global_init", lib.global_init) && Resolve(h, "curl_version_info", lib.version_info) &&
           Resolve(h, "curl_multi_init", lib.multi_init) && Resolve(h, "curl_multi_cleanup", lib.multi_cleanup) &&
           Resolve(h, "curl_multi_add_handle", lib.multi_add_handle) &&
           Resolve(h, "curl_multi_remove_handle", lib.multi_remove_handle) &&
           Resolve(h, "curl_multi_perform", lib.multi_perform) && Resolve(h, "curl_multi_info_read", lib.multi_info_read) &&
           Resolve(h, "curl_multi_poll", lib.multi_poll) && Resolve(h, "curl_easy_init", lib.easy_init) &&
           Resolve(h, "curl_easy_cleanup", lib.easy_cleanup) && Resolve(h, "curl_easy_setopt", lib.easy_setopt) &&
           Resolve(h, "curl_easy_getinfo", lib.easy_getinfo) && Resolve(h, "curl_easy_strerror", lib.easy_strerror) &&
           Resolve(h, "curl_slist_append", lib.slist_append) && Resolve(h, "curl_slist_free_all", lib.slist_free_all) &&
           Resolve(h, "curl_url", lib.url) && Resolve(h, "curl_url_cleanup", lib.url_cleanup) &&
           Resolve(h, "curl_url_get", lib.url_get) && Resolve(h, "curl_url_set", lib.url_set) &&
           Resolve(h, "curl_free", lib.free);
}
}  // namespace

const CurlLib* CurlLib::Get() {
    static CurlLib lib{};
    static const bool loaded = Load(lib);   // thread-safe once
    return loaded ? &lib : nullptr;
}
