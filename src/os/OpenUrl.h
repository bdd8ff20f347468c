// Opening an external link (the store page of the rate dialog).
#pragma once
#include <functional>
#include <string>

class OpenUrl {
public:
    static void Open(const std::string& url);
    // Tests and headless runs record links instead of opening them.
    static void SetHandler(std::function<void(const std::string&)> handler);
    // What a desktop browser can open for `url`: a phone store link ("market://details?id=X")
    // becomes the store's web page; other http(s) links stay as they are. Empty for any other
    // scheme, which a desktop must not hand to its opener.
    static std::string ForDesktop(const std::string& url);
};
