/*
 * Passes a link to the installed handler or, when there is none, logs it and reports Failed before
 * Share returns.
 */
#include "os/ShareLink.h"

#include "os/Log.h"

namespace {
ShareLink::Handler& Installed() {
    static ShareLink::Handler handler;
    return handler;
}
} // namespace

void ShareLink::Share(const std::string& text, const std::string& url, Done done) {
    if (Installed()) {
        Installed()(text, url, std::move(done));
        return;
    }
    Log::Info("Share: no clipboard here; the link is " + AsOneText(text, url));
    if (done) done(Result::Failed);
}

void ShareLink::SetHandler(Handler handler) { Installed() = std::move(handler); }
