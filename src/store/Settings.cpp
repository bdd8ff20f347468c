// settings.json: read all or nothing, so a half-valid file never half-applies.
#include "store/Settings.h"

#include "os/Json.h"
#include "os/Log.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads members of one object, remembering the first problem and the dotted member name.
class MemberReader {
public:
    // The reader keeps a reference to the object, not a copy, so the parsed document must outlive
    // it. The prefix ends in its own dot: "ads." and "fillRate" give "ads.fillRate" in messages.
    MemberReader(const Json& members, std::string namePrefix) : object(members), prefix(std::move(namePrefix)) {}

    // An absent member leaves `out` untouched, which is how the defaults of Settings survive a
    // partial file.
    void String(const char* key, std::string& out) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_string()) return Fail(key, "must be a text");
        out = value->get<std::string>();
    }

    void Number(const char* key, float& out) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_number()) return Fail(key, "must be a number");
        const double number = value->get<double>();
        // The range is tested while the value is still a double, because converting one that a
        // float cannot hold is undefined. 1e39 is a finite double but above the float maximum of
        // about 3.4e38, so it is refused here.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            return Fail(key, "is out of range");
        }
        out = static_cast<float>(number);
    }

    // Null means either absent or of the wrong type; only the second sets `error`, so a caller can
    // skip the section in both cases and look at `error` afterwards.
    const Json* Object(const char* key) {
        const Json* value = Find(key);
        if (!value) return nullptr;
        if (!value->is_object()) {
            Fail(key, "must be an object");
            return nullptr;
        }
        return value;
    }

    void Fail(const char* key, const char* what) {
        if (!error) error = "\"" + prefix + key + "\" " + what;
    }

    // Members this version does not know: likely a typo, so say so, but they harm nothing.
    std::vector<std::string> Unknown(std::initializer_list<const char*> known) const {
        std::vector<std::string> names;
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            // The match is exact and case-sensitive: "fillrate" inside "ads" is reported as
            // "ads.fillrate" and its value is not used.
            for (const char* name : known) isKnown = isKnown || key == name;
            if (!isKnown) names.push_back(prefix + key);
        }
        return names;
    }

    std::optional<std::string> error;

private:
    const Json* Find(const char* key) const {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    const Json& object;
    std::string prefix;
};

// When `error` is set, `settings` may be half filled, so it may be used only after `error` has
// been found empty.
struct Parsed {
    Settings settings;
    std::optional<std::string> error;
    std::vector<std::string> unknown;
};

std::optional<std::string> CheckRanges(const AdSettings& ads) {
    // Both ends are allowed. Number has already refused non-finite values, so plain comparisons
    // are enough here.
    if (ads.fillRate < 0.0f || ads.fillRate > 1.0f) return "\"ads.fillRate\" must be between 0 and 1";
    if (ads.loadSeconds < 0.0f) return "\"ads.loadSeconds\" must not be negative";
    if (ads.videoSeconds < 0.0f) return "\"ads.videoSeconds\" must not be negative";
    return std::nullopt;
}

Parsed Parse(const Json& root) {
    Parsed result;
    if (!root.is_object()) {
        result.error = "the top level must be an object";
        return result;
    }
    MemberReader top(root, "");
    result.unknown = top.Unknown({"telemetry", "ads"});
    if (const Json* telemetry = top.Object("telemetry")) {
        MemberReader reader(*telemetry, "telemetry.");
        reader.String("endpoint", result.settings.telemetryEndpoint);
        const auto unknown = reader.Unknown({"endpoint"});
        result.unknown.insert(result.unknown.end(), unknown.begin(), unknown.end());
        // An earlier error is kept, so the message names the first problem in reading order: top
        // level, telemetry, then ads.
        if (!top.error) top.error = reader.error;
    }
    if (const Json* ads = top.Object("ads")) {
        MemberReader reader(*ads, "ads.");
        AdSettings& out = result.settings.ads;
        reader.String("appId", out.appId);
        reader.String("rewardedUnitId", out.rewardedUnitId);
        reader.Number("loadSeconds", out.loadSeconds);
        reader.Number("fillRate", out.fillRate);
        reader.Number("videoSeconds", out.videoSeconds);
        const auto unknown = reader.Unknown({"appId", "rewardedUnitId", "loadSeconds", "fillRate", "videoSeconds"});
        result.unknown.insert(result.unknown.end(), unknown.begin(), unknown.end());
        if (!top.error) top.error = reader.error;
    }
    // Ranges are checked only once the members have read without error; members the file leaves
    // out are checked with their defaults.
    result.error = top.error ? top.error : CheckRanges(result.settings.ads);
    return result;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a person needs.
std::string ParseErrorText(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text[0] == '[') {
        const size_t end = text.find("] ");
        // The 2 covers the bracket and the space after it: in "[a] b" `end` is 2, four characters
        // go and "b" remains. Text without such a prefix is returned whole.
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

Settings Defaults(const fs::path& file, const std::string& problem) {
    Log::Error(file.string() + ": " + problem + "; using the default settings");
    return Settings{};
}

Settings& Installed() {
    // Built on the first call, so Current gives the defaults even if nothing was installed before.
    static Settings settings;
    return settings;
}

} // namespace

Settings Settings::Load(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // This comes before the test of `ec`, because a missing file may set `ec` as well and would
    // then be logged as an error.
    if (status.type() == fs::file_type::not_found) return Settings{};
    if (ec) return Defaults(file, "cannot be read: " + ec.message());
    if (!fs::is_regular_file(status)) return Defaults(file, "is not a file");

    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return Defaults(file, "cannot be opened");
    std::ostringstream text;
    // Streaming an empty file sets failbit on `text`; only a bad input stream is a read error.
    text << in.rdbuf();
    if (in.bad()) return Defaults(file, "cannot be read");

    Json root;
    // Every parse failure counts, also a number beyond a double (out_of_range, not parse_error).
    try {
        // An empty file fails here too, so unlike a missing one it is logged before the defaults
        // are used.
        root = Json::parse(text.str());
    } catch (const Json::exception& e) {
        return Defaults(file, "is not valid JSON (" + ParseErrorText(e) + ")");
    }
    const Parsed parsed = Parse(root);
    // Errors are settled before the warnings, so unknown members are logged only for a file whose
    // settings are really used.
    if (parsed.error) return Defaults(file, *parsed.error);
    for (const std::string& name : parsed.unknown) {
        Log::Warning(file.string() + ": unknown member \"" + name + "\" is ignored");
    }
    return parsed.settings;
}

// Install assigns into this same object, so a reference kept from here shows the new values
// afterwards.
const Settings& Settings::Current() { return Installed(); }

void Settings::Install(Settings settings) { Installed() = std::move(settings); }
