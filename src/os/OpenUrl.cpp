// Until a backend installs a real opener, links are only logged.
#include "os/OpenUrl.h"

#include "os/Log.h"

#include <string_view>

namespace {

void LogUrl(const std::string& url) { Log::Info("Open URL: " + url); }

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler = LogUrl;
    return handler;
}

} // namespace

void OpenUrl::Open(const std::string& url) { Handler()(url); }

void OpenUrl::SetHandler(std::function<void(const std::string&)> handler) {
    // An empty handler restores the logging one rather than leaving nothing to call.
    Handler() = handler ? std::move(handler) : LogUrl;
}

std::string OpenUrl::ForDesktop(const std::string& url) {
    constexpr std::string_view StoreScheme = "market://details?id=";
    constexpr std::string_view StoreWebPage = "https://play.google.com/store/apps/details?id=";
    if (url.starts_with(StoreScheme)) return std::string(StoreWebPage) + url.substr(StoreScheme.size());
    if (url.starts_with("https://") || url.starts_with("http://")) return url;
    return {};
}
