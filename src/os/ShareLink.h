// Handing a link to someone else: the platform's share sheet where it has one, else the
// clipboard. The desktop copies to the clipboard; the page asks navigator.share first. Until a
// platform installs its handler (headless runs, tests) nothing is shared and the link is logged.
#pragma once
#include <functional>
#include <string>
#include <utility>

class ShareLink {
public:
    enum class Result { Copied, Shared, Failed };
    using Done = std::function<void(Result)>;
    // `text` goes before the link (a result line), or is empty.
    using Handler = std::function<void(const std::string& text, const std::string& url, Done done)>;

    // `done` runs at most once, maybe in a later frame (a share sheet answers when it closes;
    // one the player dismissed answers nothing).
    static void Share(const std::string& url, Done done) { Share("", url, std::move(done)); }
    static void Share(const std::string& text, const std::string& url, Done done);
    // What goes to a clipboard: the text and the link on a line of its own, or the link alone.
    static std::string AsOneText(const std::string& text, const std::string& url) {
        return text.empty() ? url : text + "\n" + url;
    }
    static void SetHandler(Handler handler);
};
