/*
 * Parses a script into a list of commands, then plays it from BeforeFrame, one call a frame. Each
 * call first sits out any pending frame count or timed wait, then runs commands until one uses up
 * the frame. The first bad line makes Parse return null with the file name and line in the error;
 * a command that fails while playing sets the script's own error, and nothing runs after that.
 */
#include "driver/InputScript.h"
#include "driver/BoardProbe.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Still fits uint64_t, whose largest value is about 1.8e19.
constexpr double MaxFrameCount = 1e18;

NavKey NavKeyNamed(const std::string& name) {
    const std::pair<const char*, NavKey> names[] = {
        {"up", NavKey::Up},       {"down", NavKey::Down},         {"left", NavKey::Left},
        {"right", NavKey::Right}, {"confirm", NavKey::Confirm},   {"next", NavKey::Next},
        {"previous", NavKey::Previous}, {"pause", NavKey::Pause}, {"item1", NavKey::Item1},
        {"item2", NavKey::Item2}, {"item3", NavKey::Item3}};
    for (const auto& [n, k] : names)
        if (name == n) return k;
    return NavKey::None;
}

// Reads exactly `count` finite numbers, at most two, and refuses anything left over on the line.
// With a count of 1, b becomes 0; on failure a and b keep their values.
bool ReadNumbers(std::istringstream& in, int count, float& a, float& b) {
    float v[2] = {0, 0};
    for (int i = 0; i < count; ++i)
        if (!(in >> v[i]) || !std::isfinite(v[i])) return false;
    std::string extra;
    if (in >> extra) return false;
    a = v[0];
    b = v[1];
    return true;
}
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read script " + path;
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

std::unique_ptr<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                                std::string& error) {
    auto script = std::make_unique<InputScript>();
    script->fileName = fileName;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // The cut is made wherever the '#' stands, so an element name containing one cannot be
        // written in a script. A line left blank by it is skipped but still counted.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word)) continue;
        Command c{Command::Quit, lineNo, 0, 0, {}};
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + why;
            return nullptr;
        };
        bool ok = true;
        if (word == "press" || word == "drag") {
            c.kind = word == "press" ? Command::Press : Command::Drag;
            // Numbers are read as floats, so 2.5 parses and has to be refused here; the later cast
            // to int is then exact.
            ok = ReadNumbers(in, 2, c.a, c.b) && c.a == std::floor(c.a) && c.b == std::floor(c.b) && c.a >= 0 &&
                 c.a < 5 && c.b >= 0 && c.b < 5;
            if (!ok) return fail(word + " needs a row and a column from 0 to 4");
        } else if (word == "tap") {
            c.kind = Command::Tap;
            if (!ReadNumbers(in, 2, c.a, c.b)) return fail("tap needs X and Y in screen pixels");
        } else if (word == "click") {
            c.kind = Command::Click;
            std::string extra;
            if (!(in >> c.name) || (in >> extra)) return fail("click needs one element name");
        } else if (word == "key") {
            c.kind = Command::Key;
            std::string name, extra;
            // The key is stored as part of the test: an unknown name yields NavKey::None, which
            // counts as an error.
            if (!(in >> name) || (in >> extra) || (c.key = NavKeyNamed(name)) == NavKey::None)
                return fail("key needs one of up, down, left, right, confirm, next, previous, pause, item1, item2, item3");
        } else if (word == "wait") {
            c.kind = Command::Wait;
            if (!ReadNumbers(in, 1, c.a, c.b) || c.a < 0) return fail("wait needs a number of seconds");
        } else if (word == "frames") {
            c.kind = Command::Frames;
            if (!ReadNumbers(in, 1, c.a, c.b) || c.a < 0 || c.a != std::floor(c.a))
                return fail("frames needs a whole number");
        } else {
            const std::pair<const char*, Command::Kind> bare[] = {{"release", Command::Release}, {"back", Command::Back},
                                                                  {"pause", Command::Pause},     {"resume", Command::Resume},
                                                                  {"quit", Command::Quit}};
            bool found = false;
            for (auto& [n, k] : bare)
                if (word == n) { c.kind = k; found = true; }
            if (!found) return fail("unknown command '" + word + "'");
            std::string extra;
            if (in >> extra) return fail(word + " takes no arguments");
        }
        script->commands.push_back(std::move(c));
    }
    return script;
}

void InputScript::BeforeFrame() {
    if (!error.empty() || quit) return;
    // A script starts with the game: the boot scene hands over to the board a frame later.
    if (next == 0 && !BoardProbe::HasBoard() && ++framesWithoutBoard < MaxFramesWithoutBoard) return;
    // Waiting for the board holds back the first command only. After 599 calls without one the
    // script starts anyway, so a board command then reports an error instead of the run hanging.
    if (framesLeft > 0) { --framesLeft; return; }
    if (waitUntil >= 0) {
        // The small tolerance keeps rounding in the time sum from costing an extra frame.
        if (Time::time() + 1e-6 < waitUntil) return;
        waitUntil = -1;
    }
    while (next < commands.size()) {
        // The position moves on before the command runs, so a command is never repeated, not even
        // one that fails. Commands that return false let the next one run in the same frame.
        const Command& c = commands[next++];
        if (RunCommand(c) || !error.empty() || quit) return;
    }
}

// A failure also returns true, which ends the frame's loop with the error set.
bool InputScript::RunCommand(const Command& c) {
    auto at = [&](const std::string& why) { error = fileName + ":" + std::to_string(c.line) + ": " + why; };
    switch (c.kind) {
    case Command::Press:
    case Command::Drag: {
        Vector2 p;
        if (!BoardProbe::CellScreenPoint(static_cast<int>(c.a), static_cast<int>(c.b), p)) {
            at("no board in the scene");
            return true;
        }
        if (c.kind == Command::Press) Input::QueuePress(p);
        else Input::QueueMove(p);
        return true;
    }
    // Releases wherever the pointer is now, so after a drag this is the last cell reached.
    case Command::Release: Input::QueueRelease(Input::mousePosition().operator Vector2()); return true;
    case Command::Tap: {
        // Script coordinates count from the top and pointer input from the bottom: with a screen
        // 720 high, tap 100 50 lands at y = 670.
        const Vector2 p{c.a, static_cast<float>(Screen::height()) - c.b};
        Input::QueuePress(p);
        Input::QueueRelease(p);
        return true;
    }
    case Command::Click: {
        Entity* e = Engine::Current().FindActive(c.name);
        if (!e) { at("no element named " + c.name); return true; }
        if (!e->activeInHierarchy()) { at(c.name + " is not active"); return true; }
        auto* rt = e->GetComponent<RectTransform>();
        if (!rt) { at(c.name + " is not a UI element"); return true; }
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre; it is used
        // as a screen point without conversion.
        const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Input::QueuePress(centre);
        Input::QueueRelease(centre);
        return true;
    }
    case Command::Back: Input::QueueBack(); return true;
    case Command::Key: Input::QueueNavKey(c.key); return true;
    case Command::Wait:
        waitUntil = Time::time() + c.a;
        // A wait of 0 clears the deadline again and takes no frame.
        if (c.a <= 0) { waitUntil = -1; return false; }
        return true;
    case Command::Frames:
        // This frame counts as the first of N, hence the minus one below: frames 3 stores 2, the
        // next two calls only count down, and the following command runs on the third call after
        // this one. With 0 the next command runs at once.
        if (c.a < 1) return false;
        // A count no run ever reaches waits for good; converted as it is it would overflow.
        framesLeft = static_cast<uint64_t>(std::min(static_cast<double>(c.a), MaxFrameCount)) - 1;
        return true;
    // Neither pause nor resume takes a frame, so a pause directly followed by a resume happens
    // within one call.
    case Command::Pause: Engine::Current().SendApplicationPause(true); return false;
    case Command::Resume: Engine::Current().SendApplicationPause(false); return false;
    case Command::Quit: quit = true; return true;
    }
    return false;
}
