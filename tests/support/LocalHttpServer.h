// A real HTTP server on 127.0.0.1 for tests of the HTTP client and the telemetry: it records
// every request and answers it at once, holds the connection open until it is destroyed, or
// answers late, when the test lets it. Also a port on which connections are refused.
#pragma once
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LocalHttpServer {
public:
    // Late: each request waits until the test calls AnswerOne (or AnswerAll) for it.
    enum class Mode { Answer, Hold, Late };
    struct Received {
        std::string method;
        std::string target;   // as sent, before any decoding
        std::string body;
        httplib::Headers headers;
        std::string Header(const std::string& name) const {
            const auto found = headers.find(name);
            return found == headers.end() ? std::string() : found->second;
        }
    };

    explicit LocalHttpServer(Mode m = Mode::Answer, int answerStatus = 200) : mode(m), status(answerStatus) {
        // Every path, every method: the tests look at what arrived.
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server.Post(".*", handler);
        server.Get(".*", handler);
        server.set_keep_alive_max_count(1);   // one request per connection: nothing lingers at stop
        port = server.bind_to_any_port("127.0.0.1");   // listening from here on
        thread = std::thread([this] { server.listen_after_bind(); });
    }

    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        wake.notify_all();
        // stop() is a no-op until the accept loop runs, and the loop would then never end.
        while (!server.is_running()) std::this_thread::yield();
        server.stop();
        thread.join();
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Port() const { return port; }

    std::vector<Received> Requests() const {
        std::lock_guard lock(mutex);
        return received;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex);
        return received.size();
    }
    // Late mode: lets the oldest request still waiting be answered; or every one, from now on.
    void AnswerOne() {
        std::lock_guard lock(mutex);
        ++answersAllowed;
        wake.notify_all();
    }
    // The Date header of every answer from now on (none when empty).
    void SetDate(std::string date) {
        std::lock_guard lock(mutex);
        dateHeader = std::move(date);
    }
    // Every answer from now on carries this header too.
    void AnswerWithHeader(std::string name, std::string value) {
        std::lock_guard lock(mutex);
        answerHeaders.emplace_back(std::move(name), std::move(value));
    }
    void AnswerAll() {
        std::lock_guard lock(mutex);
        answersAllowed = SIZE_MAX;
        wake.notify_all();
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        const std::size_t index = received.size();
        received.push_back({req.method, req.target, req.body, req.headers});
        if (mode == Mode::Hold) wake.wait(lock, [this] { return released; });
        if (mode == Mode::Late) wake.wait(lock, [&] { return released || index < answersAllowed; });
        res.status = status;
        if (!dateHeader.empty()) res.set_header("Date", dateHeader);
        for (const auto& [name, value] : answerHeaders) res.set_header(name, value);
        res.set_content("{}", "application/json");
    }

    Mode mode;
    int status;
    httplib::Server server;
    int port = -1;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::size_t answersAllowed = 0;
    std::string dateHeader;
    std::vector<Received> received;
    std::vector<std::pair<std::string, std::string>> answerHeaders;
};

// A port on 127.0.0.1 that is bound but not listening: connecting to it is refused at once,
// and nobody else can take it while this object lives.
class RefusingPort {
public:
    RefusingPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int fd = -1;
    int port = 0;
};
