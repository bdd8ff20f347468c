// Score telemetry against a real HTTP server on 127.0.0.1, on a fixed clock and a fixed frame
// step: what arrives (path, headers, body in member order, the endpoint's query), report
// numbering, the queue behind a late server and its bound, the UTC+7 stamp and date path, stored
// ids that try to leave their path segment, a server that never answers, a refused connection,
// no endpoint, no host, the exit flush and the queue a run leaves to the next.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "os/Clock.h"
#include "net/curl/CurlHttp.h"
#include "support/LocalHttpServer.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "os/Random.h"
#include "store/Settings.h"
#include "text/SystemLanguage.h"
#include "services/FirebaseUtil.h"
#include "services/GameCtrl.h"
#include "services/KeepOnSceneLoad.h"

#include "daily/Daily.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives score reports from the game call to a real socket, with two kinds of time: engine time
// moves only when a test steps a frame, while transfers are waited for in real time between
// frames. A report is numbered, put in a queue held in the prefs, sent by a task living on the
// "Services" entity, and taken off once delivered. The store, HTTP client, clock and settings are
// process-wide, so the fixture installs them before the engine starts and clears up after each
// test. A test has to set its endpoint before it logs a score.
constexpr float Dt = 1.0f / 60;

// A player id's three "-"-separated parts; empty when it has another shape.
std::vector<std::string> IdParts(const std::string& id) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop pushes the text before each dash and the line after it pushes the rest, so
    // "1482-517-Eng" gives "1482", "517" and "Eng". Text without a dash comes out as one part and
    // fails the count below.
    for (std::size_t dash; (dash = id.find('-', start)) != std::string::npos; start = dash + 1)
        parts.push_back(id.substr(start, dash - start));
    parts.push_back(id.substr(start));
    // The empty check is needed because find_first_not_of also returns npos for an empty string,
    // which would let "--Eng" pass as two numbers.
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    // The third part is not looked at here, so the tests compare it themselves.
    if (parts.size() != 3 || !digits(parts[0]) || !digits(parts[1])) return {};
    return parts;
}

// 5 March, 07:07 UTC: 14:07 in UTC+7.
const int64_t FixedNow = Clock::TicksFromUtc(2026, 3, 5, 7, 7, 0);

// Fixture for one run of the app on an empty store. Members are built before the constructor body
// runs, so the log capture already listens while the services and the host start.
class FirebaseUtilTest : public ::testing::Test {
protected:
    FirebaseUtilTest() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        HttpClient::Install(std::make_unique<CurlHttp>());
        Clock::Fix(FixedNow);
        Random::Seed(11);
        SystemLanguage::Fix("English");
        // Clears what an earlier test left in the reporter's static state, such as a flag still
        // taken by a request that was never answered.
        FirebaseUtil::ResetForNewRun();
        engine.emplace();
        engine->RegisterScene("Battle", [] { Entity::Create("Board"); });
        Entity* services = Entity::Create("Services");
        services->AddComponent<KeepOnSceneLoad>();
        services->AddComponent<GameCtrl>();
        // The host starts in this frame and would send whatever is queued. The store is still
        // empty, so each test begins with no request made.
        Step();
    }
    ~FirebaseUtilTest() override {
        // The engine goes before the client: tasks that end with it cancel their requests, and
        // that needs the client still installed.
        engine.reset();
        HttpClient::Install(nullptr);
        Settings::Install({});
        Clock::Unfix();
        SystemLanguage::Unfix();
        FirebaseUtil::ResetForNewRun();
    }

    static void UseEndpoint(std::string endpoint) {
        // Starts from default settings and replaces the whole installed set, so nothing from an
        // earlier call carries over.
        Settings s;
        s.telemetryEndpoint = std::move(endpoint);
        Settings::Install(s);
    }
    // Engine time grows by Dt a frame however long the frame really takes, so Step(60 * 99) plays
    // 99 seconds without waiting for them.
    void Step(int frames = 1) { for (int i = 0; i < frames; ++i) engine->Step(Dt); }
    // Frames until the request task has let go, letting the local server answer in between
    // (the wait returns as soon as the transfer is done). False when the cap is reached.
    bool StepUntilIdle(int cap = 600) {
        // Each round first waits up to 5 real seconds for the transfer, then runs one frame so
        // that the task can see the result. Waiting alone would never free the flag, and stepping
        // alone could use up the cap before the server had answered. A report waiting for another
        // try keeps the flag taken, so this suits only reports that get through.
        for (int i = 0; i < cap; ++i) {
            if (FirebaseUtil::allowRequest) return true;
            HttpClient::Current().FinishInFlight(5);
            Step();
        }
        return FirebaseUtil::allowRequest;
    }

    // Drives the transfers without running a frame until `count` requests reached the server.
    static bool SendUntil(const LocalHttpServer& server, std::size_t count) {
        // At most 500 waits of 0.02 s, about 10 s in all. The short wait matters with a server
        // that holds its answer, since the transfer then never finishes and each call runs to its
        // limit. No frame runs, so the task's own time limit does not move.
        for (int i = 0; i < 500 && server.RequestCount() < count; ++i) HttpClient::Current().FinishInFlight(0.02f);
        return server.RequestCount() >= count;
    }
    // What an exit and a new start of the app do to everything but the stored prefs.
    void Restart() {
        // The prefs, the HTTP client and the clock stay as they are. The static state is cleared
        // before the new host starts, or a flag left taken by the last run would keep the stored
        // queue from going out.
        engine.reset();
        FirebaseUtil::ResetForNewRun();
        engine.emplace();
        Entity* services = Entity::Create("Services");
        services->AddComponent<KeepOnSceneLoad>();
        services->AddComponent<GameCtrl>();
        Step();   // the host starts and sends what the last run left queued
    }
    // The report numbers of the queued records, oldest first.
    static std::vector<int> QueuedNumbers() {
        std::vector<int> numbers;
        // Relies on the numbered member coming first in the record: "_p12" loses its two leading
        // characters and gives 12. std::stoi throws if that member is anything else, which fails
        // the test.
        for (const Json& r : FirebaseUtil::QueuedReports()) numbers.push_back(std::stoi(r.begin().key().substr(2)));
        return numbers;
    }
    static std::vector<std::string> Bodies(const LocalHttpServer& server) {
        std::vector<std::string> bodies;
        for (const auto& r : server.Requests()) bodies.push_back(r.body);
        return bodies;
    }

    ScopedLogCapture logs;
    // Optional so that a test can end the engine early, as an exit does, and build a new one in
    // the same place.
    std::optional<Engine> engine;
};

} // namespace

TEST_F(FirebaseUtilTest, FirstReportPatchesThePlayersNodeBelowVorn) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl() + "/");   // a trailing slash adds no empty segment
    FirebaseUtil::Log_Score(1234, false);
    EXPECT_FALSE(FirebaseUtil::allowRequest) << "the first step runs inside the call";
    ASSERT_TRUE(StepUntilIdle());

    const std::string playerId = Prefs::GetString(FirebaseUtil::KeyPlayerId);
    // The date path has no leading zeros, unlike the stamp in the body, which reads 05/03 for the
    // same day.
    EXPECT_EQ(Prefs::GetString(FirebaseUtil::KeyDatePath), "5-3");
    EXPECT_EQ(Prefs::GetInt(FirebaseUtil::KeyPlayCounter, 0), 1);

    // Seconds since 2016-12-20 00:00 UTC, a draw from 100..998, three letters of the language.
    const int64_t seconds = (FixedNow - Clock::TicksFromUtc(2016, 12, 20, 0, 0, 0)) / Clock::TicksPerSecond;
    const auto parts = IdParts(playerId);
    ASSERT_EQ(parts.size(), 3u) << playerId;
    // For the fixed clock this is 3362 days and 7 h 7 min, or 290502420 seconds.
    EXPECT_EQ(parts[0], std::to_string(seconds));
    EXPECT_EQ(parts[1].size(), 3u);
    EXPECT_EQ(parts[2], "Eng");

    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/Vorn/5-3/" + playerId + ".json");
    EXPECT_EQ(got[0].Header("Content-Type"), "application/json");
    // Firebase's REST interface takes a POST with this header as a PATCH, which merges the members
    // into the node. A plain POST would add a new child under a generated key, and the player's
    // reports would not collect in one place.
    EXPECT_EQ(got[0].Header("X-HTTP-Method-Override"), "PATCH");
    // Comparing the raw text rather than parsed JSON also pins the member order, which the stored
    // queue depends on.
    EXPECT_EQ(got[0].body, R"({"_p1":"1234","_r":"05/03 14:07"})");
}

TEST_F(FirebaseUtilTest, EndpointQueryStaysAtTheEndOfTheRequestUrl) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl() + "/base/?auth=T%2B1&x=y");
    FirebaseUtil::Log_Score(8, false);
    ASSERT_TRUE(StepUntilIdle());
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    // The path goes in before the "?", the slash ahead of the query is not doubled, and "%2B"
    // arrives as written, neither decoded nor escaped a second time.
    EXPECT_EQ(got[0].target, "/base/Vorn/5-3/" + Prefs::GetString(FirebaseUtil::KeyPlayerId) + ".json?auth=T%2B1&x=y");
    EXPECT_EQ(FirebaseUtil::URL(), server.BaseUrl() + "/base/Vorn?auth=T%2B1&x=y");
}

TEST_F(FirebaseUtilTest, ReportsMadeDuringARequestWaitAndGoOutInOrderOneAtATime) {
    LocalHttpServer server(LocalHttpServer::Mode::Late);
    UseEndpoint(server.BaseUrl());
    FirebaseUtil::Log_Score(10, false);
    EXPECT_EQ(Prefs::GetInt(FirebaseUtil::KeyPlayCounter, 0), 1) << "stored before sending";
    FirebaseUtil::Log_Score(20, true);   // the first is still in flight
    FirebaseUtil::Log_Score(30, false);
    // One line for each report that found the flag taken. They are numbered and queued all the
    // same, as the next two checks show.
    EXPECT_EQ(logs.sink.Count("Not allow Request"), 2);
    EXPECT_EQ(Prefs::GetInt(FirebaseUtil::KeyPlayCounter, 0), 3);
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2, 3})) << "the one in flight stays queued until it ends";

    for (std::size_t answered = 0; answered < 3; ++answered) {
        ASSERT_TRUE(SendUntil(server, answered + 1));
        // Half a second of engine time, enough for a wrongly started second request to show up in
        // the count.
        Step(30);   // the server holds its answer: nothing else goes out meanwhile
        EXPECT_EQ(server.RequestCount(), answered + 1) << "one request at a time";
        server.AnswerOne();
        ASSERT_TRUE(HttpClient::Current().FinishInFlight(5));
        Step(2);   // the answer is seen; the next report goes out in the frame after
    }
    EXPECT_TRUE(FirebaseUtil::allowRequest);
    EXPECT_EQ(Bodies(server), (std::vector<std::string>{R"({"_p1":"10","_r":"05/03 14:07"})",
                                                        R"({"_p2":"20-1","_r":"05/03 14:07"})",
                                                        R"({"_p3":"30","_r":"05/03 14:07"})"}));
    EXPECT_TRUE(QueuedNumbers().empty());
    const auto got = server.Requests();
    EXPECT_EQ(got[0].target, got[2].target) << "one node per player";
}

TEST_F(FirebaseUtilTest, AFullQueueDropsItsOldestReportWithAWarning) {
    LocalHttpServer server(LocalHttpServer::Mode::Late);
    UseEndpoint(server.BaseUrl());
    // The bound is 64, as the 1000 stored reports less 936 dropped in a later test show, so this
    // makes 66 reports. Number 65 pushes out _p1 and number 66 pushes out _p2.
    const int reports = FirebaseUtil::MaxQueuedReports + 2;
    for (int i = 1; i <= reports; ++i) FirebaseUtil::Log_Score(i, false);
    int droppedLines = 0;
    for (const auto& line : logs.sink.lines) droppedLines += line.text.find("is dropped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(droppedLines, 2);
    EXPECT_TRUE(logs.sink.ContainsPart("the oldest, _p1, is dropped"));
    std::vector<int> expected;
    for (int i = 3; i <= reports; ++i) expected.push_back(i);
    EXPECT_EQ(QueuedNumbers(), expected);

    server.AnswerAll();   // report 1 was in flight already: it still arrives, then 3 onwards
    ASSERT_TRUE(StepUntilIdle());
    std::vector<int> arrived;
    for (const auto& r : server.Requests()) arrived.push_back(std::stoi(Json::parse(r.body).begin().key().substr(2)));
    // Report 1 had left the queue by the time its answer came. Finishing it must therefore not
    // remove whatever stands at the head by then, or report 3 would be lost; 1, 3, 4 and so on up
    // to 66 shows that it is not.
    expected.insert(expected.begin(), 1);
    EXPECT_EQ(arrived, expected);
    EXPECT_TRUE(QueuedNumbers().empty());
}

TEST_F(FirebaseUtilTest, ReportsLeftQueuedAtExitGoOutUnchangedAtTheNextStart) {
    std::vector<std::string> sentFirst;
    {
        LocalHttpServer held(LocalHttpServer::Mode::Hold);
        UseEndpoint(held.BaseUrl());
        FirebaseUtil::Log_Score(40, false);
        FirebaseUtil::Log_Score(50, true);
        // Makes sure the server has received report 1 before the short flush, so that its body is
        // there to compare with the second sending.
        ASSERT_TRUE(SendUntil(held, 1));
        FirebaseUtil::FlushBeforeExit(0.05f);   // the server never answers in time
        EXPECT_TRUE(logs.sink.ContainsPart("did not finish before exit"));
        // Copied out now because the server is gone at the end of this block.
        sentFirst = Bodies(held);
        engine.reset();   // the app ends
    }
    // Report 1 reached the server but was never answered, so it counts as undelivered and stays
    // queued together with report 2.
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2}));

    // It is now 17:07 in UTC+7. A stamp made at sending time would read 17:07 instead of the 14:07
    // checked below.
    Clock::Fix(FixedNow + 3 * 3600 * Clock::TicksPerSecond);   // the next start, later on
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    // The endpoint has to be in place by now, since the new host sends the stored queue as it
    // starts.
    Restart();
    ASSERT_TRUE(StepUntilIdle());
    const std::vector<std::string> sent = Bodies(server);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sentFirst[0]) << "the same record again: merging it twice changes nothing";
    EXPECT_EQ(sent[1], R"({"_p2":"50-1","_r":"05/03 14:07"})") << "its stamp is the time of its game";
    EXPECT_TRUE(QueuedNumbers().empty());
}

TEST_F(FirebaseUtilTest, ADamagedStoredQueueKeepsItsRecordsAndLosesNoNewReport) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    struct Case { const char* stored; std::vector<std::string> sentBefore; };
    // The first two texts are not a JSON list, so nothing of them is kept. In the third, 7 is not
    // an object, one record has its members in the wrong order and one has a number where text
    // belongs; only the well-formed record is sent, ahead of the new report.
    const Case cases[] = {
        {"not json", {}},
        {R"({"_p1":"5","_r":"01/01 00:00"})", {}},
        {R"([7, {"_p1":"5","_r":"01/01 00:00"}, {"_r":"x","_p2":"6"}, {"_p3":6,"_r":"x"}])",
         {R"({"_p1":"5","_r":"01/01 00:00"})"}},
    };
    for (const Case& c : cases) {
        Prefs::SetString(FirebaseUtil::KeyReportQueue, c.stored);
        // Puts the counter back to 8 so that the new report is _p9 in every case.
        Prefs::SetInt(FirebaseUtil::KeyPlayCounter, 8);
        const std::size_t before = server.RequestCount();
        FirebaseUtil::Log_Score(99, false);
        ASSERT_TRUE(StepUntilIdle()) << c.stored;
        std::vector<std::string> sent = Bodies(server);
        // One server takes the requests of all the cases, so those from earlier cases are cut off
        // the front.
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<std::string> expected = c.sentBefore;
        expected.push_back(R"({"_p9":"99","_r":"05/03 14:07"})");
        EXPECT_EQ(sent, expected) << c.stored;
        EXPECT_TRUE(QueuedNumbers().empty()) << c.stored;
    }
    // Two of the cases hold no list. The count is a lower bound, which leaves room for the line to
    // be repeated when the queue is read again.
    EXPECT_GE(logs.sink.Count("FirebaseUtil: the stored report queue is not a JSON list; it is started anew"), 2);

    // A stored list far past the bound keeps its newest reports, said in one line.
    Json many = Json::array();
    // The inner pairs each start with a string, so the JSON library builds an object from them and
    // not a list of lists.
    for (int i = 1; i <= 1000; ++i) many.push_back(Json{{"_p" + std::to_string(i), "1"}, {"_r", "01/01 00:00"}});
    Prefs::SetString(FirebaseUtil::KeyReportQueue, many.dump());
    const std::vector<int> kept = QueuedNumbers();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(FirebaseUtil::MaxQueuedReports));
    // With a bound of 64 the kept reports are 937 to 1000.
    EXPECT_EQ(kept.front(), 1000 - FirebaseUtil::MaxQueuedReports + 1);
    EXPECT_EQ(kept.back(), 1000);
    EXPECT_TRUE(logs.sink.ContainsPart("holds 1000 reports; the oldest 936 are dropped"));
}

TEST_F(FirebaseUtilTest, ScoreTextCarriesTheContinueSuffix) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    struct Case { int64_t score; bool continued; const char* text; };
    // The last score is far beyond 32 bits, so a narrowing anywhere on the way would change its
    // digits.
    const Case cases[] = {{0, false, "0"}, {57, true, "57-1"}, {9'876'543'210'123LL, false, "9876543210123"}};
    for (const Case& c : cases) {
        FirebaseUtil::Log_Score(c.score, c.continued);
        ASSERT_TRUE(StepUntilIdle());
    }
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Json body = Json::parse(got[i].body);
        // The expected value is text, so a score sent as a JSON number would not compare equal.
        EXPECT_EQ(body.at("_p" + std::to_string(i + 1)), cases[i].text);
        EXPECT_EQ(body.size(), 2u);
    }
}

TEST_F(FirebaseUtilTest, TimeStampAndDatePathAreInUtcPlus7) {
    struct Case { int64_t utc; const char* stamp; const char* datePath; };
    // Each time is moved on by seven hours: 20:30 on 31 December becomes 03:30 on 1 January, and
    // 17:00:59 on 28 February 2024 becomes midnight on the leap day with its seconds dropped.
    // 16:59 stays within its day.
    const Case cases[] = {
        {Clock::TicksFromUtc(2026, 3, 5, 7, 7, 0), "05/03 14:07", "5-3"},
        {Clock::TicksFromUtc(2025, 12, 31, 20, 30, 0), "01/01 03:30", "1-1"},
        {Clock::TicksFromUtc(2024, 2, 28, 17, 0, 59), "29/02 00:00", "29-2"},
        {Clock::TicksFromUtc(2026, 10, 9, 16, 59, 0), "09/10 23:59", "9-10"},
    };
    for (const Case& c : cases) {
        // The date path is stored when first made, so without a new store every case would get the
        // first one's path.
        Prefs::Install(std::make_unique<MemoryPrefs>());
        Clock::Fix(c.utc);
        EXPECT_EQ(FirebaseUtil::GetShortStringTimeNowUTC7(), c.stamp);
        EXPECT_EQ(FirebaseUtil::GetDatePath(), c.datePath);
    }
    // Made once: a later day keeps the stored path.
    Clock::Fix(Clock::TicksFromUtc(2027, 7, 1, 0, 0, 0));
    // The clock now stands at 07:00 on 1 July in UTC+7, which would give "1-7" if the path were
    // made afresh.
    EXPECT_EQ(FirebaseUtil::GetDatePath(), "9-10");
}

TEST_F(FirebaseUtilTest, PlayerIdIsMadeOnceWithItsRandomPartInRange) {
    const std::string first = FirebaseUtil::GetPlayerId();
    // An id made anew an hour later would differ in its first part by 3600.
    Clock::Fix(FixedNow + 3600 * Clock::TicksPerSecond);
    EXPECT_EQ(FirebaseUtil::GetPlayerId(), first);

    SystemLanguage::Fix("Unknown");
    for (int i = 0; i < 500; ++i) {
        // An empty store forces a new id each time round. The clock stands still, so only the
        // random part can vary, and the seed set in the constructor makes a failing draw come up
        // again.
        Prefs::Install(std::make_unique<MemoryPrefs>());
        const std::string id = FirebaseUtil::GetPlayerId();
        const auto parts = IdParts(id);
        ASSERT_EQ(parts.size(), 3u) << id;
        EXPECT_EQ(parts[2], "Unk");
        const int random = std::stoi(parts[1]);
        EXPECT_GE(random, 100);
        EXPECT_LE(random, 998);
    }
}

TEST_F(FirebaseUtilTest, PathSegmentsAreEscapedSoStoredTextCannotMoveTheRequest) {
    struct Case { const char* in; const char* out; };
    // Letters, digits and "-._~" pass unchanged, except that a segment made only of one or two
    // dots is escaped because a URL would read it as a step in the path. "%" is itself escaped, so
    // "%2F" stays those three characters, and text beyond ASCII is escaped byte by byte in
    // lower-case hex.
    const Case cases[] = {
        {"1482-517-Eng", "1482-517-Eng"}, {"a.b_c~d", "a.b_c~d"}, {"..", "%2e%2e"}, {".", "%2e"},
        {"a/b", "a%2fb"}, {"x?y#z", "x%3fy%23z"}, {"a b", "a%20b"}, {"%2F", "%252F"}, {"\xC3\xA9", "%c3%a9"},
        {"\r\n", "%0d%0a"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FirebaseUtil::EscapePathSegment(c.in), c.out) << c.in;

    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    Prefs::SetString(FirebaseUtil::KeyDatePath, "..");
    Prefs::SetString(FirebaseUtil::KeyPlayerId, "../../rules?x=1#frag");
    FirebaseUtil::Log_Score(5, false);
    ASSERT_TRUE(StepUntilIdle());
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    // The dots in the id stay because its segment holds more than dots. Its slashes, "?" and "#"
    // are escaped, so the target still has one date segment and one player segment, with ".json"
    // added afterwards.
    EXPECT_EQ(got[0].target, "/Vorn/%2e%2e/..%2f..%2frules%3fx%3d1%23frag.json");
    EXPECT_EQ(Prefs::GetString(FirebaseUtil::KeyPlayerId), "../../rules?x=1#frag") << "stored text is left alone";
}

TEST_F(FirebaseUtilTest, ServerThatNeverAnswersIsGivenUpAfter100SecondsOfFramesAndAskedAgainLater) {
    LocalHttpServer server(LocalHttpServer::Mode::Hold);
    UseEndpoint(server.BaseUrl());
    FirebaseUtil::Log_Score(1, false);
    // Stops a second short of the limit, and the later step goes a second past it, so rounding in
    // the summed frame times cannot decide the outcome.
    Step(60 * 99);
    EXPECT_FALSE(FirebaseUtil::allowRequest);
    FirebaseUtil::Log_Score(2, false);
    EXPECT_EQ(logs.sink.Count("Not allow Request"), 1);
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2}));
    Step(60 * 2);
    // Report 1 is given up and kept at the head: report 2 waits behind it.
    EXPECT_TRUE(logs.sink.ContainsPart("score report _p1 was not delivered (no answer within 100 s); trying again in"));
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(HttpClient::Current().InFlightCount(), 0) << "the abandoned request is cancelled";
    // The wait before a first retry is at most RetryBaseSeconds, so after this many frames the
    // second try must have started.
    Step(static_cast<int>(60 * FirebaseUtil::RetryBaseSeconds));
    // The count includes the abandoned first request, so 2 means the retry has reached the server.
    ASSERT_TRUE(SendUntil(server, 2));
    const auto got = server.Requests();
    EXPECT_EQ(got[1].body, got[0].body) << "report 1 again, not report 2";
    EXPECT_FALSE(FirebaseUtil::allowRequest);
}

TEST_F(FirebaseUtilTest, RefusedConnectionKeepsTheReportForALaterTry) {
    RefusingPort refusing;
    UseEndpoint(refusing.BaseUrl());
    FirebaseUtil::Log_Score(1, false);
    // StepUntilIdle would not do here, as the flag stays taken while the report waits for its next
    // try. 60 frames are one second of engine time, far below the 100 s limit, so the line can
    // only come from the refusal.
    for (int i = 0; i < 60 && !logs.sink.ContainsPart("was not delivered"); ++i) {
        HttpClient::Current().FinishInFlight(5);
        Step();
    }
    EXPECT_TRUE(logs.sink.ContainsPart("score report _p1 was not delivered")) << "a refusal ends the request long before the give-up";
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1}));
    FirebaseUtil::Log_Score(2, false);
    EXPECT_EQ(logs.sink.Count("Not allow Request"), 1) << "the next report waits behind the one to try again";
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2}));
}

TEST_F(FirebaseUtilTest, NoEndpointSendsNothingAndSaysSoOnce) {
    LocalHttpServer server;   // listening, but nobody points at it
    UseEndpoint("");
    for (int i = 0; i < 3; ++i) {
        FirebaseUtil::Log_Score(100 + i, false);
        Step(5);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(FirebaseUtil::allowRequest);
    EXPECT_EQ(HttpClient::Current().InFlightCount(), 0);
    int lines = 0;
    for (const auto& line : logs.sink.lines) lines += line.text.find("endpoint") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // The endpoint is checked before an id is made, so a run without one leaves no player id in
    // the store.
    EXPECT_FALSE(Prefs::HasKey(FirebaseUtil::KeyPlayerId)) << "nothing is made for a report never sent";
    EXPECT_EQ(FirebaseUtil::URL(), "");
}

TEST_F(FirebaseUtilTest, WithoutALiveHostTheReportWaitsSilentlyInTheQueue) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    Entity::Destroy(engine->Find("Services"));
    FirebaseUtil::Log_Score(1, false);   // host marked, not yet gone: already not live
    Step();
    FirebaseUtil::Log_Score(2, false);   // host gone
    Step(5);
    EXPECT_EQ(server.RequestCount(), 0u);
    // Without a host no task can run to free the flag again, so a report made then must leave it
    // alone; the second report finds it still free.
    EXPECT_TRUE(FirebaseUtil::allowRequest);
    EXPECT_EQ(logs.sink.Count("Not allow Request"), 0);
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1, 2}));
}

TEST_F(FirebaseUtilTest, RequestSurvivesAReloadButDiesWithItsHost) {
    LocalHttpServer server(LocalHttpServer::Mode::Hold);
    UseEndpoint(server.BaseUrl());
    FirebaseUtil::Log_Score(1, false);
    engine->LoadScene("Battle");   // a restart while the report is in flight
    Step(2);
    EXPECT_EQ(HttpClient::Current().InFlightCount(), 1) << "the host is kept, its task goes on";
    // The tracked task is the one sending the report. It belongs to the kept host and not to the
    // scene, which is why loading "Battle" leaves it running.
    EXPECT_EQ(GameCtrl::Instance->TrackedCount(), 1);

    Entity::Destroy(engine->Find("Services"));
    Step();
    EXPECT_EQ(HttpClient::Current().InFlightCount(), 0);
    EXPECT_FALSE(FirebaseUtil::allowRequest) << "a task that died with its host never frees the flag";
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{1})) << "its report waits for the next start";
}

TEST_F(FirebaseUtilTest, ExitFlushLetsTheLastReportArrive) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    FirebaseUtil::Log_Score(77, false);
    FirebaseUtil::Log_Score(78, false);   // queued behind it: left for the next start
    FirebaseUtil::FlushBeforeExit();   // no frame runs any more
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(HttpClient::Current().InFlightCount(), 0);
    // With no frame to run the task, the flush itself has to take the delivered report off, or it
    // would be sent again at the next start.
    EXPECT_EQ(QueuedNumbers(), (std::vector<int>{2})) << "the delivered report is off the queue";
    FirebaseUtil::FlushBeforeExit();   // nothing in flight: returns at once
    // The flush only finishes what is already in flight and does not start report 2.
    EXPECT_EQ(server.RequestCount(), 1u);
}

// The score server's clock caps today's daily puzzle: a device clock turned forward gains one
// number past what the server last said; a Date header that is no date is said and ignored.
TEST_F(FirebaseUtilTest, TheServersDateHeaderCapsTheDailyPuzzlesDay) {
    LocalHttpServer server;
    UseEndpoint(server.BaseUrl());
    server.SetDate("Fri, 20 Mar 2026 10:00:00 GMT");   // Daily #79
    FirebaseUtil::Log_Score(10, false);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(Prefs::GetInt(Daily::KeyNetworkNumber, 0), 79);
    // In these dates the number equals the day of the year 2026: 5 March is 31 + 28 + 5 = 64. The
    // cap is 79 + 1 = 80, and the smaller number wins.
    EXPECT_EQ(Daily::Today(), 64) << "a device clock behind the server's is the one in force";
    Clock::Fix(Clock::TicksFromUtc(2026, 6, 1, 12, 0, 0));   // #152 by the device
    EXPECT_EQ(Daily::Today(), 80);

    server.SetDate("yesterday, more or less");
    FirebaseUtil::Log_Score(20, false);
    ASSERT_TRUE(StepUntilIdle());
    // The report itself is still delivered, and the last good number stays in force.
    EXPECT_EQ(Prefs::GetInt(Daily::KeyNetworkNumber, 0), 79);
    EXPECT_TRUE(logs.sink.ContainsPart("the server's Date header is not a date"));
}
