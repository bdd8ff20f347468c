// The program's score reports against servers on 127.0.0.1 that misbehave: every game still
// ends and the next starts, and a failed report never stops the later ones.
#include "app/ProgramRun.h"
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
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
enum class Fault { Refuse, Garbage, Partial, Hang };

const char* Name(Fault f) {
    switch (f) {
    case Fault::Refuse: return "refuse";
    case Fault::Garbage: return "garbage";
    case Fault::Partial: return "partial";
    case Fault::Hang: return "hang";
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

// A TCP server that reads each request and then answers it wrongly. Connections are served one
// after another, since the game sends one report at a time.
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
        switch (fault) {
        case Fault::Hang: held.push_back(fd); return;   // the game has to give up on it
        case Fault::Garbage: send(fd, Garbage, sizeof Garbage - 1, MSG_NOSIGNAL); break;
        case Fault::Partial: send(fd, Partial, sizeof Partial - 1, MSG_NOSIGNAL); break;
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

TEST_P(TelemetryFaultsTest, EveryGameEndsAndLaterReportsStillGoOut) {
    constexpr int Games = 6;
    FaultyServer server(GetParam());
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = Quote(TESSAVOY_BINARY) + " --headless --autoplay --seed 1 --games " +
                            std::to_string(Games) + " --data-dir " + Quote((dir / "data").string()) +
                            " --telemetry-endpoint " + Quote(server.Endpoint()) + " >" + Quote(out.string()) +
                            " 2>" + Quote(err.string());
    const int raw = std::system(cmd.c_str());
    const std::string stdoutText = Slurp(out), stderrText = Slurp(err);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << stderrText;
    EXPECT_EQ(Count(stdoutText, "{\"game\":"), size_t{Games}) << stdoutText;
    EXPECT_EQ(Count(stderrText, "Game over: score"), size_t{Games});

    // Every report either reached the server or was dropped because the one before was still
    // in flight; none twice, none lost otherwise.
    const size_t dropped = Count(stderrText, "Not allow Request");
    std::set<int> received;
    for (const std::string& request : server.Requests()) {
        const int n = ReportNumber(request);
        EXPECT_GE(n, 1) << request;
        EXPECT_TRUE(received.insert(n).second) << "report " << n << " arrived twice";
    }
    if (GetParam() == Fault::Refuse) {
        EXPECT_EQ(dropped, 0u) << "a refused connection fails at once and frees the next report";
        return;
    }
    EXPECT_EQ(received.size() + dropped, size_t{Games}) << stderrText;
    EXPECT_TRUE(received.count(1)) << "the first report was not sent";
    // A server that never answers holds its report for 100 s of game time; the games of this
    // seed outlast that twice, so a report goes out after an abandoned one.
    EXPECT_GE(received.size(), 2u) << "no report was sent after the first failed";
}

INSTANTIATE_TEST_SUITE_P(Faults, TelemetryFaultsTest,
                         ::testing::Values(Fault::Refuse, Fault::Garbage, Fault::Partial, Fault::Hang),
                         [](const auto& testInfo) { return std::string(Name(testInfo.param)); });
