/*
 * Wraps the page's JavaScript in typed C++ calls. Text comes back as a heap string allocated on
 * the JavaScript side, which Take copies and frees, with null meaning there is none. Links and
 * shares run the other way, through handlers that the two Install methods register. A share is
 * answered later, so its callback waits in a map under a number until tv_share_done returns with
 * that number.
 */
#include "platform/web/WebPage.h"
#include "os/OpenUrl.h"
#include "os/ShareLink.h"
#include <map>
#include <algorithm>
#include <cstdlib>
#include <emscripten.h>

// clang-format off
EM_JS(char*, tv_page_query, (const char* name), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null ? 0 : stringToNewUTF8(v);
});
EM_JS(char*, tv_page_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(list.join(','));
});
EM_JS(char*, tv_page_settings, (), {
    const t = Module.tvPage.settingsText;
    return typeof t === 'string' ? stringToNewUTF8(t) : 0;
});
// The arguments are byte addresses, so each is shifted by 2 to index the heap's 4-byte views. All
// four results are therefore written as 4-byte values.
EM_JS(void, tv_page_fit_canvas, (int* width, int* height, float* ratio, int* handheld), {
    const s = Module.tvPage.fitCanvas();
    HEAP32[width >> 2] = s.width;
    HEAP32[height >> 2] = s.height;
    HEAPF32[ratio >> 2] = s.ratio;
    HEAP32[handheld >> 2] = s.handheld ? 1 : 0;
});
EM_JS(void, tv_page_start, (), { Module.tvPage.start(); });
EM_JS(void, tv_page_frame_drawn, (int showsBoard), { Module.tvPage.frameDrawn(!!showsBoard); });
EM_JS(void, tv_page_open_url, (const char* url), { Module.tvPage.openUrl(UTF8ToString(url)); });
// The whole fragment must be the code: the match has to reach its end.
EM_JS(char*, tv_page_replay_code, (), {
    const m = /^#r=[A-Za-z0-9_-]+/.exec(location.hash);
    return m && m[0].length === location.hash.length ? stringToNewUTF8(m[0].slice(3)) : 0;
});
EM_JS(char*, tv_page_address, (), { return stringToNewUTF8(location.href.split('#')[0]); });
EM_JS(void, tv_page_share, (const char* text, const char* url, int id), {
    Module.tvPage.share(UTF8ToString(text), UTF8ToString(url)).then(function (result) { Module._tv_share_done(id, result); });
});
// clang-format on

namespace {
// Takes ownership of p, which must not be used afterwards. An empty text is still a value:
// "?name=" gives "", while a missing parameter gives nullopt.
std::optional<std::string> Take(char* p) {
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}
}  // namespace

std::optional<std::string> WebPage::QueryParam(const std::string& name) { return Take(tv_page_query(name.c_str())); }

std::vector<std::string> WebPage::Languages() {
    std::vector<std::string> list;
    const std::string all = Take(tv_page_languages()).value_or("");
    for (std::size_t start = 0; start < all.size();) {
        // Without a further comma, find returns npos, and min brings that down to the end of the
        // text. "en,,de" gives "en", skips the empty piece at 3, then takes "de" from 4 to 6.
        const std::size_t comma = std::min(all.find(',', start), all.size());
        if (comma > start) list.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return list;
}

std::optional<std::string> WebPage::SettingsText() { return Take(tv_page_settings()); }

WebPage::CanvasSize WebPage::FitCanvas() {
    // The page stores a 4-byte integer, which would overrun a bool, so the flag travels through
    // this int.
    int handheld = 0;
    CanvasSize s{0, 0, 1, false};
    tv_page_fit_canvas(&s.width, &s.height, &s.pixelRatio, &handheld);
    s.handheld = handheld != 0;
    return s;
}

void WebPage::Start() { tv_page_start(); }

void WebPage::FrameDrawn(bool showsBoard) { tv_page_frame_drawn(showsBoard ? 1 : 0); }

void WebPage::InstallUrlOpener() {
    OpenUrl::SetHandler([](const std::string& url) { tv_page_open_url(url.c_str()); });
}

std::optional<std::string> WebPage::ReplayCode() { return Take(tv_page_replay_code()); }

std::string WebPage::Address() { return Take(tv_page_address()).value_or(""); }

namespace {
// Shares waiting for the page's answer, by the number handed to the page.
std::map<int, ShareLink::Done>& Waiting() {
    // Created on first use, so it does not depend on the order in which static objects are set up.
    static std::map<int, ShareLink::Done> waiting;
    return waiting;
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tv_share_done(int id, int result) {
    auto it = Waiting().find(id);
    // An id that is unknown or already answered is ignored, so a callback runs at most once.
    if (it == Waiting().end()) return;
    // Moved out and erased before it is called, so the callback can start another share without
    // meeting its own old entry.
    ShareLink::Done done = std::move(it->second);
    Waiting().erase(it);
    // 0 copied, 1 shared through the sheet, 3 the player closed the sheet (nothing to say),
    // anything else: nothing could be shared.
    if (result == 3 || !done) return;
    done(result == 0 ? ShareLink::Result::Copied : result == 1 ? ShareLink::Result::Shared : ShareLink::Result::Failed);
}

void WebPage::InstallSharer() {
    ShareLink::SetHandler([](const std::string& text, const std::string& url, ShareLink::Done done) {
        static int next = 0;
        // Each share gets its own number, starting from 1, so several can wait at once and be
        // answered in whatever order.
        const int id = ++next;
        // Stored before the page is asked, so the entry is there when the answer arrives.
        Waiting()[id] = std::move(done);
        tv_page_share(text.c_str(), url.c_str(), id);
    });
}
