// Score reports the network or the server did not take: which answers keep a report for a
// later try and which drop it, the growing, jittered wait between tries (a timed wait the
// window loop can sleep through, also over the whole game scene at rest), the server's
// Retry-After, offline play delivered in order once the network is back, and the exit flush.
// On a scripted HTTP client and a fixed clock.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "os/Clock.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "os/Random.h"
#include "store/Settings.h"
#include "text/SystemLanguage.h"
#include "services/FirebaseUtil.h"
#include "services/GameCtrl.h"
#include "services/KeepOnSceneLoad.h"
#include "support/doubles/FakeHttp.h"
#include "support/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float Dt = 1.0f / 60;
const int64_t FixedNow = Clock::TicksFromUtc(2026, 3, 5, 7, 7, 0);

class ReportRetryTest : public ::testing::Test {
protected:
    ReportRetryTest() {
        Clock::Fix(FixedNow);
        Random::Seed(11);
        SystemLanguage::Fix("English");
        Settings s;
        s.telemetryEndpoint = "https://reports.example/db";
        Settings::Install(s);
        Fresh();
    }
    ~ReportRetryTest() override {
        engine.reset();
        HttpClient::Install(nullptr);
        Settings::Install({});
        Clock::Unfix();
        SystemLanguage::Unfix();
        FirebaseUtil::ResetForNewRun();
    }

    // A new installation: empty store, a new run of the app, a client that answers nothing yet.
    void Fresh() {
        engine.reset();
        FirebaseUtil::ResetForNewRun();
        Prefs::Install(std::make_unique<MemoryPrefs>());
        auto client = std::make_unique<FakeHttp>();
        http = client.get();
        HttpClient::Install(std::move(client));
        engine.emplace();
        Entity* services = Entity::Create("Services");
        services->AddComponent<KeepOnSceneLoad>();
        services->AddComponent<GameCtrl>();
        engine->Step(Dt);
        logs.sink.Clear();
    }
    void Step(int frames = 1) { for (int i = 0; i < frames; ++i) engine->Step(Dt); }
    // Seconds of frames until the client has seen `count` requests; nothing past `maxSeconds`.
    std::optional<double> SecondsUntilSent(std::size_t count, double maxSeconds) {
        for (int frames = 0; frames * Dt <= maxSeconds; ++frames) {
            if (http->sent.size() >= count) return frames * Dt;
            Step();
        }
        return std::nullopt;
    }
    static std::vector<int> QueuedNumbers() {
        std::vector<int> numbers;
        for (const Json& r : FirebaseUtil::QueuedReports()) numbers.push_back(std::stoi(r.begin().key().substr(2)));
        return numbers;
    }
    std::vector<int> SentNumbers(std::size_t from = 0) const {
        std::vector<int> numbers;
        for (std::size_t i = from; i < http->sent.size(); ++i)
            numbers.push_back(std::stoi(Json::parse(http->sent[i].request.body).begin().key().substr(2)));
        return numbers;
    }

    ScopedLogCapture logs;
    std::optional<Engine> engine;
    FakeHttp* http = nullptr;
};

HttpResult Status(long status, std::string retryAfter = {}) {
    HttpResult result;
    result.status = status;
    result.retryAfter = std::move(retryAfter);
    return result;
}
HttpResult NetworkError(std::string why) {
    HttpResult result;
    result.error = std::move(why);
    return result;
}
// An answer whose status arrived but whose body was cut off.
HttpResult Cut(long status, std::string why) {
    HttpResult result = Status(status);
    result.error = std::move(why);
    return result;
}

} // namespace

TEST_F(ReportRetryTest, TheAnswerDecidesWhetherAReportIsDoneWithOrKeptForAnotherTry) {
    enum class Then { Delivered, Dropped, Kept };
    struct Case { HttpResult answer; Then then; };
    const Case cases[] = {
        {Status(200), Then::Delivered},
        {Status(204), Then::Delivered},
        {Status(301), Then::Dropped},   // the endpoint moved: asking again gets the same
        {Status(400), Then::Dropped},
        {Status(401), Then::Dropped},
        {Status(404), Then::Dropped},
        {Status(413), Then::Dropped},
        {Status(408), Then::Kept},
        {Status(429), Then::Kept},
        {Status(500), Then::Kept},
        {Status(502), Then::Kept},
        {Status(503), Then::Kept},
        {NetworkError("Could not resolve host: reports.example"), Then::Kept},
        {Cut(200, "Transferred a partial file"), Then::Kept},   // cut off mid-answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer.status) + " " + c.answer.error);
        Fresh();
        FirebaseUtil::Log_Score(5, false);
        ASSERT_EQ(http->sent.size(), 1u);
        http->Finish(http->sent[0].id, c.answer);
        Step();
        EXPECT_EQ(QueuedNumbers(), c.then == Then::Kept ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(logs.sink.ContainsPart("the server refused score report _p1 (status " + std::to_string(c.answer.status) +
                                         "); it is dropped"),
                  c.then == Then::Dropped);
        EXPECT_EQ(logs.sink.ContainsPart("score report _p1 was not delivered"), c.then == Then::Kept);
        // Done with it, the sender lets go; keeping it, the sender waits to try again.
        EXPECT_EQ(FirebaseUtil::allowRequest, c.then != Then::Kept);
    }
}

TEST_F(ReportRetryTest, EachTryWaitsLongerUpToAFewMinutesWithJitterAndTheLoopSleepsUntilThen) {
    http->AnswerAll(Status(503));
    FirebaseUtil::Log_Score(5, false);
    ASSERT_EQ(http->sent.size(), 1u) << "the first try is at once";
    constexpr int Tries = 11;
    std::set<int> fractions;   // where in its range each wait fell, in percent
    for (int failures = 1; failures < Tries; ++failures) {
        SCOPED_TRACE("after failure " + std::to_string(failures));
        const double ceiling = std::min<double>(FirebaseUtil::RetryMaxSeconds,
                                                FirebaseUtil::RetryBaseSeconds * std::pow(2.0, failures - 1));
        // Nothing to do until the try: the window loop may sleep, and is woken at its time.
        const double dueIn = engine->RealSecondsToNextDue();
        EXPECT_GE(dueIn, ceiling / 2 - Dt);
        EXPECT_LE(dueIn, ceiling);
        const std::optional<double> waited = SecondsUntilSent(http->sent.size() + 1, ceiling + 1);
        ASSERT_TRUE(waited);
        EXPECT_NEAR(*waited, dueIn, 1.5 * Dt) << "the try comes when the loop was told";
        fractions.insert(static_cast<int>(std::lround(100 * (*waited / ceiling))));
    }
    EXPECT_GE(fractions.size(), 4u) << "the waits are jittered, not a fixed share of their range";
    EXPECT_EQ(SentNumbers(), std::vector<int>(Tries, 1)) << "the same report each time";
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1}));
}

TEST_F(ReportRetryTest, TheServersRetryAfterSetsTheWait) {
    struct Case { const char* retryAfter; double min, max; };
    const Case cases[] = {
        {"7", 7, 7},
        {"Thu, 05 Mar 2026 07:07:30 GMT", 30, 30},   // an HTTP date, 30 s after now
        {"Thu, 05 Mar 2026 07:00:00 GMT", FirebaseUtil::RetryAfterMinSeconds, FirebaseUtil::RetryAfterMinSeconds},
        {"0", FirebaseUtil::RetryAfterMinSeconds, FirebaseUtil::RetryAfterMinSeconds},
        {"99999999999999999999", FirebaseUtil::RetryAfterMaxSeconds, FirebaseUtil::RetryAfterMaxSeconds},
        // Not a Retry-After: the wait is the first try's own.
        {"soon", FirebaseUtil::RetryBaseSeconds / 2, FirebaseUtil::RetryBaseSeconds},
        {"-5", FirebaseUtil::RetryBaseSeconds / 2, FirebaseUtil::RetryBaseSeconds},
        {"Thu, 05 Mar 2026 07:07:30 UTC", FirebaseUtil::RetryBaseSeconds / 2, FirebaseUtil::RetryBaseSeconds},
        {"Thu, 35 Mar 2026 07:07:30 GMT", FirebaseUtil::RetryBaseSeconds / 2, FirebaseUtil::RetryBaseSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryAfter);
        Fresh();
        FirebaseUtil::Log_Score(5, false);
        http->Finish(http->sent[0].id, Status(429, c.retryAfter));
        Step();
        const double dueIn = engine->RealSecondsToNextDue();
        EXPECT_GE(dueIn, c.min - 1.5 * Dt);
        EXPECT_LE(dueIn, c.max);
    }
    // Followed through once: the try comes then, not sooner.
    Fresh();
    FirebaseUtil::Log_Score(5, false);
    http->Finish(http->sent[0].id, Status(503, "7"));
    const std::optional<double> waited = SecondsUntilSent(2, 10);
    ASSERT_TRUE(waited);
    EXPECT_NEAR(*waited, 7, 1.5 * Dt);
}

TEST_F(ReportRetryTest, ReportsOfOfflinePlayAllArriveInOrderOnceTheNetworkIsBack) {
    http->AnswerAll(NetworkError("Could not resolve host: reports.example"));
    for (int game = 1; game <= 3; ++game) {
        FirebaseUtil::Log_Score(100 * game, false);
        Step(60 * 90);   // a game's worth of play
    }
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logs.sink.Count("Not allow Request"), 2) << "the later ones wait behind the first";
    const std::vector<int> whileOffline = SentNumbers();
    EXPECT_TRUE(std::all_of(whileOffline.begin(), whileOffline.end(), [](int n) { return n == 1; }))
        << "nothing overtakes the report at the head";

    const std::size_t before = http->sent.size();
    http->AnswerAll(Status(200));
    Step(60 * static_cast<int>(FirebaseUtil::RetryMaxSeconds + 5));
    EXPECT_EQ(SentNumbers(before), (std::vector<int>{1, 2, 3})) << "each once, in order";
    EXPECT_TRUE(QueuedNumbers().empty());
    EXPECT_TRUE(FirebaseUtil::allowRequest);
}

TEST_F(ReportRetryTest, TheExitFlushKeepsWhatIsToBeTriedAgainAndLetsGoOfTheRest) {
    struct Case { HttpResult answer; std::vector<int> left; const char* line; };
    const Case cases[] = {
        {Status(200), {}, nullptr},
        {Status(404), {}, "the server refused score report _p1 (status 404); it is dropped"},
        {Status(503), {1}, "score report _p1 was not delivered (status 503); it is sent again at the next start"},
        {NetworkError("Connection refused"), {1}, "was not delivered (Connection refused); it is sent again at the next start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.status);
        Fresh();
        FirebaseUtil::Log_Score(5, false);
        Step(3);
        http->Finish(http->sent[0].id, c.answer);
        FirebaseUtil::FlushBeforeExit(0);   // no frame runs any more
        EXPECT_EQ(QueuedNumbers(), c.left);
        if (c.line) {
            EXPECT_TRUE(logs.sink.ContainsPart(c.line));
        }
    }
}

// At exit the game's scene goes before the network is waited for, so that no batch of a move
// cut short is open while the flush writes: the report in flight must outlive its task.
TEST_F(ReportRetryTest, AReportHeldForTheExitOutlivesItsTaskAndIsTakenOffTheQueueOnceDelivered) {
    FirebaseUtil::Log_Score(5, false);
    FirebaseUtil::Log_Score(6, false);   // queued behind it: left for the next start
    Step(3);
    FirebaseUtil::HoldInFlightForExit();
    engine.reset();
    EXPECT_TRUE(http->cancelled.empty()) << "the request is still wanted";
    EXPECT_EQ(http->InFlightCount(), 1);
    http->Finish(http->sent[0].id, Status(200));
    FirebaseUtil::FlushBeforeExit(0);
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{2}));
    EXPECT_EQ(http->sent.size(), 1u);
}

// The whole game at rest, a report waiting to be tried again: the engine has nothing to do
// until the try, so a window sleeps until then and is woken for it.
TEST(ReportRetrySceneTest, ABoardAtRestWithAReportToTryAgainSleepsUntilTheTry) {
    SceneHarness::Options options;
    options.playCountBefore = 3;   // no tutorial
    SceneHarness h(std::move(options));
    FirebaseUtil::ResetForNewRun();
    Settings settings;
    settings.telemetryEndpoint = "https://reports.example/db";
    Settings::Install(settings);
    auto client = std::make_unique<FakeHttp>();
    FakeHttp& http = *client;
    HttpClient::Install(std::move(client));
    Entity* services = Entity::Create("Services");
    services->AddComponent<KeepOnSceneLoad>();
    services->AddComponent<GameCtrl>();
    h.StepSeconds(3);   // the board settles, the first video loads
    ASSERT_GE(h.GetEngine().RealSecondsToNextDue(), Engine::NeverDue) << "the scene is at rest";

    http.AnswerAll(Status(503));
    FirebaseUtil::Log_Score(5, false);
    h.Step();
    const double dueIn = h.GetEngine().RealSecondsToNextDue();
    EXPECT_GE(dueIn, FirebaseUtil::RetryBaseSeconds / 2 - Dt);
    EXPECT_LE(dueIn, FirebaseUtil::RetryBaseSeconds);
    int frames = 0;
    while (http.sent.size() < 2 && frames < 600) {
        h.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * Dt, dueIn, 1.5 * Dt);
    EXPECT_GT(h.GetEngine().RealSecondsToNextDue(), FirebaseUtil::RetryBaseSeconds - Dt) << "the next wait, longer";

    Entity::Destroy(services);
    h.Step();
    HttpClient::Install(nullptr);
    Settings::Install({});
    FirebaseUtil::ResetForNewRun();
}
