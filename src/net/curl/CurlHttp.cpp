// libcurl multi transfers, advanced from the frame by Poll and waited on only at exit.
#include "net/curl/CurlHttp.h"

#include "net/curl/CurlLib.h"
#include "os/Log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string_view>

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

void InitLibraryOnce() {
    // libcurl's global set-up belongs to the process, not to one client, so further CurlHttp
    // objects skip it.
    static std::once_flag once;
    std::call_once(once, [] {
        const CurlLib* curl = CurlLib::Get();
        if (!curl) return;
        if (curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("HTTP: libcurl failed to initialise");
        if (!CurlHttp::HasAsyncResolver()) {
            Log::Warning("HTTP: this libcurl resolves host names synchronously; a slow lookup can stall a frame");
        }
    });
}

// The response body is never read: it only has to be drained.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// Of the response's headers only the server's clock and Retry-After are kept, both from the
// last response (a redirect's or a 100 Continue's come first).
std::string_view HeaderValue(std::string_view line, std::string_view name) {
    if (line.size() <= name.size()) return {};
    // Only the line is lowered, so `name` must be passed in lower case with its colon: "Date: x"
    // matches "date:".
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return {};
    std::string_view value = line.substr(name.size());
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : value.substr(first, last - first + 1);
}

size_t KeepHeaders(char* data, size_t size, size_t count, void* into) {
    auto& result = *static_cast<HttpResult*>(into);
    const std::string_view line(data, size * count);
    // libcurl hands over the status line as a header too, and it marks the start of a new
    // response. Clearing here keeps a redirect's Retry-After from being reported with the final
    // answer.
    if (line.rfind("HTTP/", 0) == 0) {
        result.date.clear();
        result.retryAfter.clear();
    }
    // No date or number is longer: anything else is not a header to go by.
    if (const auto date = HeaderValue(line, "date:"); !date.empty())
        result.date = date.size() <= 64 ? std::string(date) : std::string();
    if (const auto after = HeaderValue(line, "retry-after:"); !after.empty())
        result.retryAfter = after.size() <= 64 ? std::string(after) : std::string();
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

long TimeoutMs(float seconds) {
    if (!(seconds > 0)) return 1;   // NaN and non-positive: fail at once rather than never
    // The cap of one day keeps the product at 86,400,000 at most, which fits a 32-bit long; 0.5
    // seconds gives 500.
    return static_cast<long>(std::min(seconds, 86'400.0f) * 1000.0f);
}

} // namespace

// libcurl holds raw pointers to this object, its result and its error text, so it must stay at one
// address while its handle lives. It has no destructor that frees the handles: Release has to run
// before it is dropped.
struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool attached = false;   // added to the multi handle and not yet removed
    bool done = false;
    HttpResult result;
    char errorText[CURL_ERROR_SIZE] = {};
};

bool CurlHttp::HasAsyncResolver() {
    const CurlLib* curl = CurlLib::Get();
    const curl_version_info_data* info = curl ? curl->version_info(CURLVERSION_NOW) : nullptr;
    return info && (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

CurlHttp::CurlHttp() {
    // The global set-up has to come before the first handle is created.
    InitLibraryOnce();
    curl = CurlLib::Get();
    multi = curl ? curl->multi_init() : nullptr;
    if (!multi) Log::Error("HTTP: cannot create a libcurl multi handle; requests will fail");
}

CurlHttp::~CurlHttp() {
    // Each easy handle is detached and freed before the multi handle, the order libcurl asks for.
    for (auto& [id, transfer] : transfers) Release(*transfer);
    transfers.clear();
    if (multi) curl->multi_cleanup(Multi(multi));
}

HttpClient::Id CurlHttp::Start(HttpRequest request) {
    const Id id = NextId();
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    // Stored before anything can fail, so a failed start still has an entry for Poll to report and
    // for Release to free. Moving the pointer does not move the object, so `t` stays valid.
    transfers.emplace(id, std::move(transfer));

    // Marks the request finished without attaching it; the next Poll of this id then hands out the
    // error like any other result.
    auto fail = [&](std::string why) {
        t.done = true;
        t.result.error = std::move(why);
        return id;
    };
    if (!multi) return fail("no libcurl multi handle");
    for (const auto& [name, value] : request.headers) {
        // A line break would end this header early and turn the rest into another one.
        if (HasLineBreak(name) || HasLineBreak(value)) return fail("header contains a line break: " + name);
        // The list keeps its own copy of the text, so the temporary string may go.
        t.headers = curl->slist_append(t.headers, (name + ": " + value).c_str());
    }
    t.easy = curl->easy_init();
    if (!t.easy) return fail("cannot create a libcurl handle");

    CURL* e = t.easy;
    CURLcode rc = CURLE_OK;
    // After the first option that fails, the others are skipped, so `rc` keeps the first error for
    // the single check below.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl->easy_setopt(e, option, value);
    };
    set(CURLOPT_ERRORBUFFER, t.errorText);
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");   // the URL comes from settings: nothing else
    set(CURLOPT_NOSIGNAL, 1L);
    // A transfer given up or cancelled while its name lookup hangs must not wait for the
    // resolver thread (a frame would freeze, an exit would hang): the thread is left to end alone.
    set(CURLOPT_QUICK_EXIT, 1L);
    // For a POST the size must be set before the body, because libcurl copies that many bytes and
    // would otherwise stop at the first zero byte. The copy is needed since `request` ends with
    // this call while the transfer goes on.
    if (request.method == HttpRequest::Method::Get) {
        set(CURLOPT_HTTPGET, 1L);
    } else {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        set(CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    set(CURLOPT_HTTPHEADER, t.headers);
    set(CURLOPT_TIMEOUT_MS, TimeoutMs(request.timeoutSeconds));
    set(CURLOPT_USERAGENT, "tessavoy");
    set(CURLOPT_WRITEFUNCTION, &DiscardBody);
    set(CURLOPT_HEADERFUNCTION, &KeepHeaders);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t.result));
    if (rc != CURLE_OK) return fail(std::string("cannot set up the request: ") + curl->easy_strerror(rc));

    if (curl->multi_add_handle(Multi(multi), e) != CURLM_OK) return fail("cannot start the request");
    // Set only once the add has succeeded, so Release never detaches a handle that was not added.
    // The transfer itself advances in later calls to Drive.
    t.attached = true;
    return id;
}

void CurlHttp::Drive() {
    if (!multi) return;
    int running = 0;
    // This advances all attached transfers, so polling one id moves the others along too.
    curl->multi_perform(Multi(multi), &running);
    Collect();
}

void CurlHttp::Collect() {
    int queued = 0;
    while (CURLMsg* msg = curl->multi_info_read(Multi(multi), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* t = static_cast<Transfer*>(owner);
        // Copied out now, because the message does not outlive the removal of its handle below.
        const CURLcode code = msg->data.result;
        // A transfer that breaks off after its headers has both a status and an error, which is
        // why HttpResult::Ok tests both.
        curl->easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &t->result.status);
        // The error buffer has the more exact text but can be empty; the general text for the code
        // then stands in.
        if (code != CURLE_OK) t->result.error = t->errorText[0] ? t->errorText : curl->easy_strerror(code);
        curl->multi_remove_handle(Multi(multi), msg->easy_handle);
        t->attached = false;
        t->done = true;
    }
}

std::optional<HttpResult> CurlHttp::Poll(Id id) {
    Drive();
    const auto found = transfers.find(id);
    if (found == transfers.end() || !found->second->done) return std::nullopt;
    // The result is moved out first, since erasing the entry destroys the Transfer that holds it.
    HttpResult result = std::move(found->second->result);
    Release(*found->second);
    transfers.erase(found);
    return result;
}

void CurlHttp::Cancel(Id id) {
    const auto found = transfers.find(id);
    if (found == transfers.end()) return;
    // This also drops a request that has finished but whose result was not fetched.
    Release(*found->second);
    transfers.erase(found);
}

void CurlHttp::Release(Transfer& t) {
    // The handle leaves the multi handle before it is freed, and the header list goes last because
    // the handle refers to it. Clearing the fields makes a second call do nothing.
    if (t.attached) curl->multi_remove_handle(Multi(multi), t.easy);
    t.attached = false;
    if (t.easy) curl->easy_cleanup(t.easy);
    t.easy = nullptr;
    if (t.headers) curl->slist_free_all(t.headers);
    t.headers = nullptr;
}

int CurlHttp::InFlightCount() const {
    // Requests that failed to start are already done and do not count, nor do results still
    // waiting for Poll.
    return static_cast<int>(std::count_if(transfers.begin(), transfers.end(),
                                          [](const auto& entry) { return !entry.second->done; }));
}

bool CurlHttp::FinishInFlight(float realSeconds) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<float>(std::max(realSeconds, 0.0f));
    while (true) {
        Drive();
        // Without a multi handle every request is already done, so this returns before the wait
        // below could use it. With zero seconds the transfers still get one pass.
        if (InFlightCount() == 0) return true;
        // Whole milliseconds only, so less than one left counts as time up. With 120 left, the
        // wait lasts at most 50 before the transfers are driven again.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return false;
        // The game has stopped drawing, so waiting on the sockets is what we want here.
        curl->multi_poll(Multi(multi), nullptr, 0, static_cast<int>(std::min<long long>(left, 50)), nullptr);
    }
}
