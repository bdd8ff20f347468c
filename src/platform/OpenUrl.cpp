// Until a backend installs a real opener, links are only logged.
#include "platform/OpenUrl.h"

#include "platform/Log.h"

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
