// The program's score reports against servers on 127.0.0.1 that misbehave: every game still
// ends and the next starts, a report nobody took is tried again and keeps its place at the head
// of the queue, and once a server answers properly every report arrives, in order, once.
#include "app/ProgramRun.h"
#include "support/LocalHttpServer.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
enum class Fault { Refuse, Garbage, Partial, Hang, Late };

const char* Name(Fault f) {
    switch (f) {
    case Fault::Refuse: return "refuse";
    case Fault::Garbage: return "garbage";
    case Fault::Partial: return "partial";
    case Fault::Hang: return "hang";
    case Fault::Late: return "late";
    }
    return "?";
}

using ProgramRun::Quote;
using ProgramRun::Slurp;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Reads one request's head and body; empty when the peer closed first.
std::string ReadRequest(int fd) {
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        data.append(buffer, static_cast<size_t>(n));
    }
    size_t length = 0;
    std::string head = data.substr(0, headEnd);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (const size_t at = head.find("content-length:"); at != std::string::npos) {
        length = std::stoul(head.substr(at + 15));
    }
    while (data.size() < headEnd + 4 + length) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

// A TCP server that reads each request and then answers it wrongly, or properly but late.
// Connections are served one after another, since the game sends one report at a time.
class FaultyServer {
public:
    explicit FaultyServer(Fault f) : fault(f) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (bind(listener, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
            ADD_FAILURE() << "cannot bind a local port";
            return;
        }
        port = ntohs(addr.sin_port);
        if (fault == Fault::Refuse) {
            close(listener);   // bound once to pick a free port; nothing listens on it
            listener = -1;
            return;
        }
        listen(listener, 16);
        worker = std::thread([this] { Serve(); });
    }
    ~FaultyServer() {
        if (listener >= 0) shutdown(listener, SHUT_RDWR);
        if (worker.joinable()) worker.join();
        if (listener >= 0) close(listener);
        for (const int fd : held) close(fd);
    }
    FaultyServer(const FaultyServer&) = delete;
    FaultyServer& operator=(const FaultyServer&) = delete;

    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port) + "/db"; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }

private:
    void Serve() {
        while (true) {
            const int fd = accept(listener, nullptr, nullptr);
            if (fd < 0) return;   // the listener was shut down
            timeval timeout{5, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            const std::string request = ReadRequest(fd);
            if (!request.empty()) {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            Answer(fd);
        }
    }
    void Answer(int fd) {
        static constexpr char Garbage[] = "\x00\x17\xfe garbage \xff\r\n\r\n not http \x89PNG\r\n";
        static constexpr char Partial[] = "HTTP/1.1 200 OK\r\nContent-Type: applic";
        static constexpr char Ok[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                                     "Connection: close\r\n\r\n{}";
        switch (fault) {
        case Fault::Hang: held.push_back(fd); return;   // the game has to give up on it
        case Fault::Garbage: send(fd, Garbage, sizeof Garbage - 1, MSG_NOSIGNAL); break;
        case Fault::Partial: send(fd, Partial, sizeof Partial - 1, MSG_NOSIGNAL); break;
        case Fault::Late:
            // Some thousand headless frames: short games end meanwhile and their reports queue
            // up, while the 100 s of game time after which a report is given up stay far off.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            send(fd, Ok, sizeof Ok - 1, MSG_NOSIGNAL);
            break;
        case Fault::Refuse: break;
        }
        close(fd);
    }

    Fault fault;
    int listener = -1;
    int port = 0;
    std::thread worker;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<int> held;
};

// The report number N of a request whose body is {"_pN": "score", "_r": "..."}; 0 otherwise.
int ReportNumber(const std::string& request) {
    const size_t body = request.find("\r\n\r\n");
    const auto json = nlohmann::ordered_json::parse(request.substr(body + 4), nullptr, false);
    if (!json.is_object() || json.size() != 2 || !json.contains("_r")) return 0;
    const std::string key = json.begin().key();
    if (key.rfind("_p", 0) != 0) return 0;
    return std::atoi(key.c_str() + 2);
}

class TelemetryFaultsTest : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-faults-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
}

TEST_P(TelemetryFaultsTest, EveryGameEndsAndEveryReportArrivesInOrderOnceAServerTakesThem) {
    constexpr int Games = 6;
    FaultyServer server(GetParam());
    const fs::path data = dir / "data", out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = Quote(TESSAVOY_BINARY) + " --headless --autoplay --seed 1 --games " +
                            std::to_string(Games) + " --data-dir " + Quote(data.string()) +
                            " --telemetry-endpoint " + Quote(server.Endpoint()) + " >" + Quote(out.string()) +
                            " 2>" + Quote(err.string());
    const int raw = std::system(cmd.c_str());
    const std::string stdoutText = Slurp(out), stderrText = Slurp(err);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << stderrText;
    EXPECT_EQ(Count(stdoutText, "{\"game\":"), size_t{Games}) << stdoutText;
    EXPECT_EQ(Count(stderrText, "Game over: score"), size_t{Games});

    std::vector<int> received;
    for (const std::string& request : server.Requests()) received.push_back(ReportNumber(request));
    std::vector<Json> left = ProgramRun::QueuedReports(data);
    std::vector<int> queued;
    for (const auto& record : left) queued.push_back(ProgramRun::ReportNumber(record));
    // Late says 200 in the end; Partial says 200 and closes before its headers end, which
    // libcurl counts as the answer it is: both took the report.
    if (GetParam() == Fault::Late || GetParam() == Fault::Partial) {
        // Each report is taken: the server got 1, 2, 3, … once each, the queue the rest.
        for (std::size_t i = 0; i < received.size(); ++i) EXPECT_EQ(received[i], static_cast<int>(i) + 1) << stderrText;
        const int last = static_cast<int>(received.size());
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const int expected = (queued.front() == last ? last : last + 1) + static_cast<int>(i);
            EXPECT_EQ(queued[i], expected) << "queued after the last one sent, in order";
        }
        EXPECT_EQ(queued.empty() ? last : queued.back(), Games) << "every report is sent or queued";
        EXPECT_GE(received.size(), 2u);
    } else {
        // Nothing was taken: the first report was tried again and again (a server that never
        // answers holds each try 100 s of game time; these games outlast that), nothing
        // overtook it, and every report waits for the next start, in order.
        EXPECT_GE(Count(stderrText, "score report _p1 was not delivered"), size_t{2}) << stderrText;
        for (const int n : received) EXPECT_EQ(n, 1) << "only the report at the head is sent";
        std::vector<int> all(Games);
        for (int i = 0; i < Games; ++i) all[i] = i + 1;
        EXPECT_EQ(queued, all);
    }

    // The next start, with a server that answers: what was left arrives, in order, once.
    LocalHttpServer well;
    const std::string next = Quote(TESSAVOY_BINARY) + " --headless --seed 1 --frames 600 --data-dir " +
                             Quote(data.string()) + " --telemetry-endpoint " + Quote(well.BaseUrl() + "/db") +
                             " >/dev/null 2>" + Quote(err.string());
    const int again = std::system(next.c_str());
    ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << Slurp(err);
    const auto got = well.Requests();
    ASSERT_EQ(got.size(), left.size()) << Slurp(err);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].body, left[i].dump()) << "report " << i;
    EXPECT_TRUE(ProgramRun::QueuedReports(data).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, TelemetryFaultsTest,
                         ::testing::Values(Fault::Refuse, Fault::Garbage, Fault::Partial, Fault::Hang, Fault::Late),
                         [](const auto& testInfo) { return std::string(Name(testInfo.param)); });
