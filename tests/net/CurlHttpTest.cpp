// The libcurl client against a real server on 127.0.0.1: what arrives, what comes back, and
// that a request that has no answer never holds up a poll.
#include "net/curl/CurlHttp.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace {

// Polls without waiting until the request finishes; the cap only stops a broken client.
std::optional<HttpResult> PollUntilDone(HttpClient& http, HttpClient::Id id, long cap = 5'000'000) {
    // With no sleep between polls, the cap counts calls and not time. A request that never ends
    // gives an empty result, which fails the caller's ASSERT instead of hanging the run.
    for (long i = 0; i < cap; ++i)
        if (auto result = http.Poll(id)) return result;
    return std::nullopt;
}

HttpRequest Post(const std::string& url, std::string body = "{}") {
    HttpRequest r;
    r.url = url;
    r.body = std::move(body);
    // The override header asks the server to treat the POST as a PATCH, and both headers are
    // checked on arrival.
    r.headers = {{"Content-Type", "application/json"}, {"X-HTTP-Method-Override", "PATCH"}};
    return r;
}

} // namespace

TEST(CurlHttpTest, ThisLibcurlResolvesNamesWithoutBlocking) {
    EXPECT_TRUE(CurlHttp::HasAsyncResolver()) << "frames would stall on name lookups";
}

TEST(CurlHttpTest, PostArrivesWithPathHeadersAndExactBody) {
    LocalHttpServer server;
    CurlHttp http;
    // The quotes, slash, space and colon would show up any escaping or re-encoding on the way.
    const std::string body = R"({"_p1":"120","_r":"05/03 14:07"})";
    // The path has an escaped slash followed by dots. Decoding %2F would split the last segment in
    // two, so the target must arrive exactly as written.
    const auto id = http.Start(Post(server.BaseUrl() + "/Vorn/5-3/abc%2F..json", body));

    const auto result = PollUntilDone(http, id);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Ok()) << result->error;
    EXPECT_EQ(result->status, 200);

    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/Vorn/5-3/abc%2F..json");
    EXPECT_EQ(got[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(got[0].Header("X-HTTP-Method-Override"), "PATCH");
    // Had the body been cut or padded, its length would no longer match the header.
    EXPECT_EQ(got[0].Header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(got[0].body, body);
    EXPECT_EQ(http.Poll(id), std::nullopt) << "a result is handed out once";
    // Handing out the result also ends the request's place among those in flight.
    EXPECT_EQ(http.InFlightCount(), 0);
}

TEST(CurlHttpTest, GetSendsNoBody) {
    LocalHttpServer server;
    CurlHttp http;
    HttpRequest get;
    get.method = HttpRequest::Method::Get;
    get.url = server.BaseUrl() + "/Vorn.json";
    // A body is set on purpose, to show that the method decides and a GET leaves it out.
    get.body = "ignored";
    const auto result = PollUntilDone(http, http.Start(get));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Ok()) << result->error;
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].target, "/Vorn.json");
    EXPECT_TRUE(got[0].body.empty());
}

TEST(CurlHttpTest, ServerErrorIsAResponseNotATransportError) {
    LocalHttpServer server(LocalHttpServer::Mode::Answer, 500);
    CurlHttp http;
    const auto result = PollUntilDone(http, http.Start(Post(server.BaseUrl() + "/x.json")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    // Three outcomes are kept apart: success, an answer with a failing status and no error text,
    // and a transport failure with error text and status 0.
    EXPECT_TRUE(result->error.empty());
    EXPECT_FALSE(result->Ok());
    // Without the header in the answer the field is empty.
    EXPECT_TRUE(result->retryAfter.empty());
}

// The one header the telemetry reads: the server's word on when to ask again.
TEST(CurlHttpTest, ABusyServersRetryAfterComesWithTheResult) {
    struct Case { const char* name; const char* sent; const char* kept; };
    // A hundred digits look like a number of seconds but are too long to keep. The value is
    // dropped whole and not shortened, as a cut number would name a different wait.
    const std::string tooLong(100, '9');
    const Case cases[] = {
        {"Retry-After", "120", "120"},
        {"retry-after", "Thu, 05 Mar 2026 07:07:30 GMT", "Thu, 05 Mar 2026 07:07:30 GMT"},
        {"Retry-After", tooLong.c_str(), ""},   // no such value: not kept
        {"Retry-Later", "5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(": ") + c.sent);
        // A new server for each case, so a header set for one cannot show up in the next.
        LocalHttpServer server(LocalHttpServer::Mode::Answer, 503);
        server.AnswerWithHeader(c.name, c.sent);
        CurlHttp http;
        const auto result = PollUntilDone(http, http.Start(Post(server.BaseUrl() + "/x.json")));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 503);
        EXPECT_EQ(result->retryAfter, c.kept);
    }
}

TEST(CurlHttpTest, RefusedConnectionFinishesWithAnError) {
    RefusingPort refusing;
    CurlHttp http;
    const auto result = PollUntilDone(http, http.Start(Post(refusing.BaseUrl() + "/x.json")));
    ASSERT_TRUE(result);
    // No response came, so there is no HTTP status to report.
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
}

// Requests that fail before anything is sent still come back through Poll, with a reason.
TEST(CurlHttpTest, RequestsThatCannotStartFailAtTheirFirstPoll) {
    // Runs only to prove that nothing arrives; the request with the broken header is addressed to
    // it.
    LocalHttpServer server;
    struct Case { const char* what; HttpRequest request; };
    HttpRequest injected = Post(server.BaseUrl() + "/x.json");
    // CR and LF end a header line, so sent as it stands this value would add a second header,
    // X-Evil.
    injected.headers.push_back({"X-Note", "a\r\nX-Evil: 1"});
    const std::vector<Case> cases = {
        {"header with a line break", injected},
        {"scheme other than http(s)", Post("file:///etc/hostname")},
        {"not a URL", Post("::nothing::")},
    };
    CurlHttp http;
    for (const auto& c : cases) {
        // Start still gives an id for a request that cannot run, so callers handle this failure in
        // the same place as the others.
        const auto result = PollUntilDone(http, http.Start(c.request));
        ASSERT_TRUE(result) << c.what;
        EXPECT_FALSE(result->error.empty()) << c.what;
        EXPECT_EQ(result->status, 0) << c.what;
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(CurlHttpTest, UnansweredRequestStaysOpenUntilCancelled) {
    // In this mode the server takes the request but does not answer it.
    LocalHttpServer server(LocalHttpServer::Mode::Hold);
    CurlHttp http;
    const auto id = http.Start(Post(server.BaseUrl() + "/x.json"));
    // Poll returns every time; the request reaches the server and then just stays open.
    for (long i = 0; i < 5'000'000 && server.RequestCount() == 0; ++i) ASSERT_EQ(http.Poll(id), std::nullopt);
    // The loop above also ends at its cap, so this makes sure that the request really arrived.
    ASSERT_EQ(server.RequestCount(), 1u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(http.Poll(id), std::nullopt);
    EXPECT_EQ(http.InFlightCount(), 1);

    http.Cancel(id);
    EXPECT_EQ(http.InFlightCount(), 0);
    // An empty result is also what an open request gives, so the in-flight count is what shows
    // that it has gone.
    EXPECT_EQ(http.Poll(id), std::nullopt);
    http.Cancel(id);   // twice is harmless
}

TEST(CurlHttpTest, OverallTimeoutEndsAnUnansweredRequest) {
    LocalHttpServer server(LocalHttpServer::Mode::Hold);
    CurlHttp http;
    HttpRequest request = Post(server.BaseUrl() + "/x.json");
    // 0.2 seconds is far below the 10 allowed to the drain, so a drain that returns true means the
    // request's own limit ended it.
    request.timeoutSeconds = 0.2f;
    const auto id = http.Start(request);
    ASSERT_TRUE(http.FinishInFlight(10)) << "the timeout, not the exit drain, must end it";
    // The timeout comes back as an ordinary result with error text, through the same Poll.
    const auto result = http.Poll(id);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error.empty());
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(CurlHttpTest, ExitDrainFinishesAnsweredRequestsAndGivesUpOnSilentOnes) {
    LocalHttpServer answering;
    LocalHttpServer silent(LocalHttpServer::Mode::Hold);
    {
        // The scope ends this client before the next one starts, so the silent server's request is
        // counted alone.
        CurlHttp http;
        const auto id = http.Start(Post(answering.BaseUrl() + "/x.json"));
        EXPECT_TRUE(http.FinishInFlight(10));
        EXPECT_EQ(answering.RequestCount(), 1u);
        const auto result = http.Poll(id);
        ASSERT_TRUE(result) << "the drained result is still handed out";
        EXPECT_TRUE(result->Ok());
    }
    CurlHttp http;
    http.Start(Post(silent.BaseUrl() + "/x.json"));
    // False means that the time ran out with something still open. The drain does not cancel it,
    // as the count of 1 shows.
    EXPECT_FALSE(http.FinishInFlight(0.05f));
    EXPECT_EQ(http.InFlightCount(), 1);
}

TEST(CurlHttpTest, IdsAreUniqueAcrossClients) {
    CurlHttp a, b;
    RefusingPort refusing;
    const auto first = a.Start(Post(refusing.BaseUrl()));
    const auto second = b.Start(Post(refusing.BaseUrl()));
    // An id of 0 is not handed out, which leaves it free to mean no request.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    // The id belongs to the other client, so this one has nothing for it. Were both to count from
    // the same start, one client could hand out its own result under the other's id.
    EXPECT_EQ(a.Poll(second), std::nullopt);
}
