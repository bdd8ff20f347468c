// Adding the report path to an endpoint: libcurl's parser (desktop) and the plain splice
// (browser) give the same URL, with the endpoint's query and fragment kept at the end.
#include "net/UrlPath.h"

#include <gtest/gtest.h>

// Slashes at the end of the base path collapse into the one that starts the added path, so "/db//"
// plus "/Vorn" gives "/db/Vorn". Percent escapes in the path come out in lower case, "a%2Fb" as
// "a%2fb", while those in the query stay as written.
TEST(UrlPathTest, PathGoesBeforeTheQueryInBothBuilds) {
    struct Case { const char* base; const char* path; const char* joined; };
    const Case cases[] = {
        {"https://db.example.com/base?auth=T", "/Vorn/5-3/p.json", "https://db.example.com/base/Vorn/5-3/p.json?auth=T"},
        {"https://db.example.com/base/?auth=T&x=%2F", "/Vorn", "https://db.example.com/base/Vorn?auth=T&x=%2F"},
        {"https://db.example.com?auth=T", "/Vorn", "https://db.example.com/Vorn?auth=T"},
        {"https://db.example.com", "/Vorn/a.json", "https://db.example.com/Vorn/a.json"},
        {"https://db.example.com/", "/Vorn", "https://db.example.com/Vorn"},
        {"http://127.0.0.1:8080/db//", "/Vorn", "http://127.0.0.1:8080/db/Vorn"},
        {"https://db.example.com/a%2Fb/c", "/Vorn/%2E%2e/x%2fy.json", "https://db.example.com/a%2fb/c/Vorn/%2e%2e/x%2fy.json"},
        {"https://db.example.com/base?auth=T#top", "/Vorn", "https://db.example.com/base/Vorn?auth=T#top"},
        {"https://user@db.example.com:443/base", "/Vorn", "https://user@db.example.com:443/base/Vorn"},
    };
    for (const Case& c : cases) {
        // Both functions are held to the same literal and not just to each other, so a change that
        // shifts both alike still fails.
        EXPECT_EQ(UrlPath::Append(c.base, c.path), c.joined) << c.base;
        EXPECT_EQ(UrlPath::Splice(c.base, c.path), c.joined) << c.base;
    }
}

// A base with no scheme, an empty scheme or no host gives the empty string, not a partly joined
// URL.
TEST(UrlPathTest, WhatIsNotAnAbsoluteUrlGivesNothing) {
    for (const char* base : {"", "db.example.com/base", "/base?auth=T", "://db.example.com", "https://"}) {
        EXPECT_EQ(UrlPath::Append(base, "/Vorn"), "") << base;
        EXPECT_EQ(UrlPath::Splice(base, "/Vorn"), "") << base;
    }
}
