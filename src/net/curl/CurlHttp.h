// The real HTTP client, over libcurl's multi interface. Frames only ever call
// curl_multi_perform and curl_multi_info_read, which return at once: name lookup runs on
// libcurl's threaded resolver (Debian's libcurl4-openssl is built with it), connects and TLS
// are non-blocking, and a cancel never waits for a lookup that hangs. Certificate checks keep
// libcurl's defaults (verify peer and host).
#pragma once
#include "net/HttpClient.h"
#include <map>
#include <memory>

struct CurlLib;

class CurlHttp : public HttpClient {
public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    Id Start(HttpRequest request) override;
    std::optional<HttpResult> Poll(Id id) override;
    void Cancel(Id id) override;
    int InFlightCount() const override;
    bool FinishInFlight(float realSeconds) override;

    // This libcurl resolves names without blocking the caller.
    static bool HasAsyncResolver();

private:
    struct Transfer;
    void Drive();
    void Collect();
    void Release(Transfer& transfer);

    const CurlLib* curl = nullptr;   // nullptr when libcurl cannot be loaded: every request fails
    void* multi = nullptr;   // CURLM*, kept out of the header
    std::map<Id, std::unique_ptr<Transfer>> transfers;
};
