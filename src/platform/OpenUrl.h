// Opening an external link (the store page of the rate dialog).
#pragma once
#include <functional>
#include <string>

class OpenUrl {
public:
    static void Open(const std::string& url);
    // Tests and headless runs record links instead of opening them.
    static void SetHandler(std::function<void(const std::string&)> handler);
};
