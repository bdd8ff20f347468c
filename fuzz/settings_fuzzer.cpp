// Any bytes as settings.json: loading never fails outright, every value it hands on is in
// range, and a file with a problem gives the defaults as a whole.
#include "FuzzCheck.h"

#include "os/Log.h"
#include "store/Settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Set once at start-up and shared by every input, which each overwrite the same settings.json in
// it.
std::filesystem::path folder;

// Runs at exit, where an exception would terminate the process, hence the error_code overload.
void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Compares field by field, so a field added to Settings is checked only once it is listed here.
bool IsDefault(const Settings& s) {
    const Settings d;
    return s.telemetryEndpoint == d.telemetryEndpoint && s.ads.appId == d.ads.appId &&
           s.ads.rewardedUnitId == d.ads.rewardedUnitId && s.ads.loadSeconds == d.ads.loadSeconds &&
           s.ads.fillRate == d.ads.fillRate && s.ads.videoSeconds == d.ads.videoSeconds;
}

// The isfinite tests matter because infinity would pass a plain >= 0.
bool InRange(const AdSettings& ads) {
    return std::isfinite(ads.loadSeconds) && ads.loadSeconds >= 0 && std::isfinite(ads.videoSeconds) &&
           ads.videoSeconds >= 0 && std::isfinite(ads.fillRate) && ads.fillRate >= 0 && ads.fillRate <= 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and folder is
    // taken from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessavoy-fuzz-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    folder = pattern;
    // A failed check aborts, which skips this handler and leaves the folder behind.
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path file = folder / "settings.json";
    {
        // The block closes the stream, flushing the bytes before Load reads them; trunc drops the
        // rest of a longer earlier input.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Must exist before Load, so that the errors it logs are captured.
    ScopedLogCapture logs;
    const Settings settings = Settings::Load(file);
    FuzzCheck(InRange(settings.ads), "loaded ad settings are finite and in range");
    bool reported = false;
    for (const auto& line : logs.sink.lines) reported = reported || line.level == LogLevel::Error;
    if (reported) FuzzCheck(IsDefault(settings), "a file with a problem gives the defaults as a whole");
    return 0;
}
