/*
 * Turns the argument list into Options, checking each value as it is read and stopping at the
 * first error. The loop handles plain switches first, then --daily with its optional number, then
 * fetches one value for whatever is left. Rules that involve two options run after the loop, so
 * the order on the command line does not matter. Options read before an error stay filled in, so
 * the result counts only when ParseOptions returns true.
 */
#include "app/Options.h"

#include "daily/DailyNumber.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {
// The whole string must be the number: "12x" stops at the x and fails, as do a leading space or
// plus sign and a value too large for T. With an unsigned T a minus sign fails too.
template <class T> bool ParseInteger(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// strtod accepts "inf" and "nan", and turns "1e999" into infinity; the isfinite test refuses them
// all. Comparing `end` with the string's end refuses trailing text such as "5s".
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// no integer. `w` and `h` may be overwritten even when the result is false.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInteger(s.substr(0, x), w) && ParseInteger(s.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}

// "de", "pt_BR", "pt-BR", "sr@latin": letters, then region or variant parts.
bool ValidLanguageCode(const std::string& s) {
    // The casts matter: isalpha and isalnum are undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    if (s.size() < 2 || s.size() > 32 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '@' && c != '.') return false;
    return true;
}
}

// Kept by hand beside ParseOptions: an option added there needs its entry here as well.
const char* UsageText() {
    return "usage: tessavoy [--help] [--version] [--data-dir DIR] [--seed N] [--headless] [--frames N]\n"
           "                [--seconds S] [--script FILE] [--autoplay] [--games N] [--screenshot FILE.png]\n"
           "                [--size WxH] [--telemetry-endpoint URL] [--ads-load-seconds S]\n"
           "                [--ads-fill-rate F] [--ads-video-seconds S] [--stats] [--language CODE]\n"
           "                [--verify FILE|CODE] [--replay-out FILE] [--replay FILE|CODE] [--daily [N]]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. The next
        // argument is taken even if it starts with a dash: "--seed -5" passes "-5" on to the
        // integer check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        std::string v;
        // Returns false itself so that a caller can report and leave in one statement. For "--seed
        // abc" the error reads "--seed abc: expected a non-negative integer".
        auto bad = [&](const char* what) { error = a + " " + v + ": " + what; return false; };
        if (a == "--help" || a == "-h") { o.help = true; continue; }
        if (a == "--version") { o.version = true; continue; }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--autoplay") { o.autoplay = true; continue; }
        if (a == "--stats") { o.stats = true; continue; }
        if (a == "--daily") {
            o.daily = true;
            // The number is optional: a next argument that is no number is an option of its own.
            const bool numberNext = i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-';
            if (!numberNext) continue;
            // "--daily 12" takes the 12, and "--daily --stats" leaves `dailyNumber` unset and
            // reads --stats next. "--daily abc" is also consumed here, and fails as a number.
            v = args[++i];
            int n = 0;
            if (!ParseInteger(v, n) || n < 1 || n > DailyNumber::Last) return bad("expected a daily puzzle's number, 1 or more");
            o.dailyNumber = n;
            continue;
        }
        // From here on every name takes a value, so a new switch without one has to be tested
        // above this line.
        if (!value(v)) return false;
        if (a == "--data-dir") {
            if (v.empty()) return bad("expected a directory");
            o.dataDir = v;
        } else if (a == "--seed") {
            // Zero is a valid seed; the optional tells it apart from no seed given.
            uint64_t n = 0;
            if (!ParseInteger(v, n)) return bad("expected a non-negative integer");
            o.seed = n;
        } else if (a == "--frames") {
            uint64_t n = 0;
            if (!ParseInteger(v, n) || n == 0) return bad("expected a positive integer");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!ParseNumber(v, s) || s <= 0) return bad("expected a positive number of seconds");
            o.seconds = s;
        } else if (a == "--script") {
            if (v.empty()) return bad("expected a file");
            o.script = v;
        } else if (a == "--games") {
            int n = 0;
            if (!ParseInteger(v, n) || n <= 0) return bad("expected a positive integer");
            o.games = n;
        } else if (a == "--screenshot") {
            // At least five characters, so that something stands before the extension: "a.png"
            // passes, ".png" alone does not. The comparison is case-sensitive.
            if (v.size() < 5 || v.substr(v.size() - 4) != ".png") return bad("expected a .png file name");
            o.screenshot = v;
        } else if (a == "--size") {
            if (!ParseSize(v, o.width, o.height)) return bad("expected WIDTHxHEIGHT, each 64 to 16384");
            o.sizeGiven = true;
        } else if (a == "--language") {
            if (!ValidLanguageCode(v)) return bad("expected a language code such as de or pt_BR");
            o.language = v;
        } else if (a == "--verify") {
            if (v.empty()) return bad("expected a replay code or a file of them");
            o.verify = v;
        } else if (a == "--replay") {
            if (v.empty()) return bad("expected a replay code or a file of them");
            o.replay = v;
        } else if (a == "--replay-out") {
            if (v.empty()) return bad("expected a file");
            o.replayOut = v;
        } else if (a == "--telemetry-endpoint") {
            // An empty value is accepted and stored, which stays distinct from the option not
            // being given.
            o.telemetryEndpoint = v;
        } else if (a == "--ads-load-seconds" || a == "--ads-video-seconds" || a == "--ads-fill-rate") {
            // The three share the finite and non-negative check; only the fill rate has an upper
            // limit as well.
            double s = 0;
            if (!ParseNumber(v, s) || s < 0) return bad("expected a non-negative number");
            if (a == "--ads-fill-rate") {
                if (s > 1) return bad("expected a number from 0 to 1");
                o.adsFillRate = static_cast<float>(s);
            } else if (a == "--ads-load-seconds") {
                o.adsLoadSeconds = static_cast<float>(s);
            } else {
                o.adsVideoSeconds = static_cast<float>(s);
            }
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    // Tests whether a count was given, not its value; zero was already refused above.
    if (o.games && !o.autoplay) { error = "--games needs --autoplay"; return false; }
    if (o.autoplay && !o.script.empty()) { error = "--autoplay and --script cannot be combined"; return false; }
    if (o.daily && !o.replay.empty()) { error = "--daily and --replay cannot be combined"; return false; }
    if (!o.replay.empty() && (o.autoplay || !o.script.empty())) {
        error = "--replay plays by itself: not with --autoplay or --script";
        return false;
    }
    return true;
}
