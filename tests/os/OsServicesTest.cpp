/*
 * Checks opening links and playing sounds, two services shared by the whole process whose target
 * can be replaced. Each has a fallback, a log line or a silent device, and goes back to it when
 * null is installed. The tests hand back what they installed before their own locals go out of
 * scope.
 */
#include "os/AudioDevice.h"
#include "os/Log.h"
#include "os/OpenUrl.h"

#include <gtest/gtest.h>

TEST(OpenUrl, DefaultLogsTheLinkAndAHandlerReplacesIt) {
    ScopedLogCapture capture;
    OpenUrl::Open("market://details?id=com.quorvalent.tessavoy");
    EXPECT_TRUE(capture.sink.Contains("Open URL: market://details?id=com.quorvalent.tessavoy"));

    std::vector<std::string> opened;
    OpenUrl::SetHandler([&](const std::string& url) { opened.push_back(url); });
    OpenUrl::Open("https://example.invalid/a");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/a"});

    // The handler holds a reference to the local list, so it has to be removed before the test
    // returns.
    OpenUrl::SetHandler(nullptr);
    capture.sink.Clear();
    OpenUrl::Open("x");
    EXPECT_TRUE(capture.sink.Contains("Open URL: x"));
    EXPECT_EQ(opened.size(), 1u);
}

// A desktop browser cannot open the phone store's scheme; nothing but web links go to it.
TEST(OpenUrl, ForTheDesktopAStoreLinkBecomesItsWebPageAndOtherSchemesAreRefused) {
    struct Case { const char* url; const char* desktop; };
    // An empty result means refused. Sharing the store's scheme is not enough: the details form is
    // translated, the search form is not.
    const Case cases[] = {
        {"market://details?id=com.quorvalent.tessavoy", "https://play.google.com/store/apps/details?id=com.quorvalent.tessavoy"},
        {"https://example.invalid/a?b=1", "https://example.invalid/a?b=1"},
        {"http://example.invalid/", "http://example.invalid/"},
        {"file:///etc/passwd", ""},
        {"market://search?q=x", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenUrl::ForDesktop(c.url), c.desktop) << c.url;
}

TEST(AudioDevice, FallsBackToTheSilentDevice) {
    SilentAudio mine;
    AudioDevice::Install(&mine);
    AudioDevice::Current().Play("merge1", 1.0f);
    EXPECT_EQ(mine.played, std::vector<std::string>{"merge1"});

    AudioDevice::Install(nullptr);
    AudioDevice& fallback = AudioDevice::Current();
    EXPECT_NE(&fallback, &mine);
    EXPECT_NE(dynamic_cast<SilentAudio*>(&fallback), nullptr);
    fallback.Play("coin", 0.5f);
    // Still one entry, so "coin" went to the fallback and not to the device installed earlier.
    EXPECT_EQ(mine.played.size(), 1u);
}
