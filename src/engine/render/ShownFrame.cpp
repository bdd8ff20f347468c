#include "engine/render/ShownFrame.h"
#include "engine/render/Sprite.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

bool SameRect(const DrawCommand::ScreenRect& a, const DrawCommand::ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Everything but the text, which the caller compares by content.
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind || a.sprite != b.sprite || !(a.color == b.color) || a.clipped != b.clipped) return false;
    for (int i = 0; i < 4; ++i)
        if (!(a.corners[i] == b.corners[i])) return false;
    if (a.clipped && !SameRect(a.clip, b.clip)) return false;
    switch (a.kind) {
    case DrawCommand::Kind::Sliced:
        return a.sliceLeft == b.sliceLeft && a.sliceBottom == b.sliceBottom && a.sliceRight == b.sliceRight &&
               a.sliceTop == b.sliceTop;
    case DrawCommand::Kind::Filled:
        return a.fillMethod == b.fillMethod && a.fillAmount == b.fillAmount && a.fillClockwise == b.fillClockwise;
    case DrawCommand::Kind::Line:
        return a.from == b.from && a.to == b.to && a.fromWidth == b.fromWidth && a.toWidth == b.toWidth &&
               a.fromColor == b.fromColor && a.toColor == b.toColor;
    case DrawCommand::Kind::Text:
        return a.fontPixels == b.fontPixels && a.bold == b.bold && a.singleLine == b.singleLine && a.align == b.align;
    case DrawCommand::Kind::Clear:
    case DrawCommand::Kind::Sprite: break;
    }
    return true;
}

uint32_t VersionOf(const DrawCommand& c) { return c.sprite ? c.sprite->version : 0; }

// What a command's equality looks at first; equal commands hash alike.
uint64_t HashOf(const DrawCommand& c, const std::string& text, uint32_t version) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixFloat = [&mix](float f) {
        const float v = f == 0 ? 0.0f : f;   // -0 equals 0, so it hashes alike
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    };
    mix(static_cast<uint64_t>(c.kind));
    mix(reinterpret_cast<uintptr_t>(c.sprite));
    mix(version);
    for (const Vector2& p : c.corners) {
        mixFloat(p.x);
        mixFloat(p.y);
    }
    mixFloat(c.color.r);
    mixFloat(c.color.g);
    mixFloat(c.color.b);
    mixFloat(c.color.a);
    mixFloat(c.fillAmount);
    mixFloat(c.from.x);
    mixFloat(c.to.x);
    mix(std::hash<std::string>{}(text));
    return h;
}

const std::string& TextOf(const DrawCommand& c) {
    static const std::string none;
    return c.text ? *c.text : none;
}

// Every pixel a command may touch, give or take rounding to pixels and filtering.
constexpr float Margin = 2;

ShownFrame::Box BoundsOf(const DrawCommand& c) {
    const DrawCommand::Extent e = c.Reach(Margin);
    ShownFrame::Box b{e.x0, e.y0, e.x1, e.y1};
    if (c.clipped) {
        b.x0 = std::max(b.x0, std::floor(c.clip.x));
        b.y0 = std::max(b.y0, std::floor(c.clip.y));
        b.x1 = std::min(b.x1, std::ceil(c.clip.x + c.clip.width));
        b.y1 = std::min(b.y1, std::ceil(c.clip.y + c.clip.height));
    }
    if (!(b.x1 > b.x0 && b.y1 > b.y0)) return {};
    return b;
}

bool Overlap(const ShownFrame::Box& a, const ShownFrame::Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

ShownFrame::Box Union(const ShownFrame::Box& a, const ShownFrame::Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Beyond these, one whole frame costs less than its pieces.
constexpr std::size_t MostBoxes = 8;
constexpr float MostShare = 0.5f;

// Adds a box, merging it with every box it overlaps, so the boxes never overlap one another
// and no pixel is drawn twice.
void AddBox(std::vector<ShownFrame::Box>& boxes, ShownFrame::Box box) {
    if (box.Area() <= 0) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!Overlap(boxes[i], box)) continue;
            box = Union(boxes[i], box);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    boxes.push_back(box);
}

}  // namespace

bool ShownFrame::Matches(const std::vector<DrawCommand>& commands) const {
    if (!valid || commands.size() != kept.size()) return false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (!SameCommand(c, kept[i]) || VersionOf(c) != versions[i]) return false;
        const std::string& shown = texts[i];
        if (c.text ? *c.text != shown : !shown.empty()) return false;
    }
    return true;
}

void ShownFrame::Keep(const std::vector<DrawCommand>& commands) {
    kept = commands;
    texts.resize(commands.size());
    versions.resize(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        kept[i].text = nullptr;   // the component's string may go; the copy below stays
        if (commands[i].text) texts[i].assign(*commands[i].text);
        else texts[i].clear();
        versions[i] = VersionOf(commands[i]);
    }
    hashed = false;   // made when Changed first needs them
    valid = true;
}

// Each new command takes the first kept one equal to it that is not taken yet. One found at
// or after the last one taken keeps the painter's order; one found before it, or none, means
// what lies under and over it may look different: its box is drawn again, as is the box of
// every kept command nothing took.
bool ShownFrame::Changed(const std::vector<DrawCommand>& commands, int width, int height, std::vector<Box>& out) const {
    out.clear();
    if (!valid || width <= 0 || height <= 0) return false;
    if (!hashed) {
        byHash.resize(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            byHash[i] = {HashOf(kept[i], texts[i], versions[i]), static_cast<uint32_t>(i)};
        std::sort(byHash.begin(), byHash.end());
        hashed = true;
    }
    taken.assign(kept.size(), 0);
    std::ptrdiff_t order = -1;
    for (const DrawCommand& c : commands) {
        const std::string& text = TextOf(c);
        const uint32_t version = VersionOf(c);
        const uint64_t h = HashOf(c, text, version);
        std::ptrdiff_t found = -1;
        auto it = std::lower_bound(byHash.begin(), byHash.end(), std::pair<uint64_t, uint32_t>{h, 0});
        for (; it != byHash.end() && it->first == h; ++it) {
            const uint32_t j = it->second;
            if (!taken[j] && SameCommand(c, kept[j]) && versions[j] == version && texts[j] == text) {
                found = j;
                break;
            }
        }
        if (found >= 0) taken[static_cast<std::size_t>(found)] = 1;
        if (found >= 0 && found >= order) {
            order = found;
            continue;
        }
        if (c.kind == DrawCommand::Kind::Clear) return false;
        AddBox(out, BoundsOf(c));
    }
    for (std::size_t j = 0; j < kept.size(); ++j) {
        if (taken[j]) continue;
        if (kept[j].kind == DrawCommand::Kind::Clear) return false;
        AddBox(out, BoundsOf(kept[j]));
    }
    // Only what lies on the screen, in whole pixels.
    float area = 0;
    for (Box& b : out) {
        b = {std::max(0.0f, std::floor(b.x0)), std::max(0.0f, std::floor(b.y0)),
             std::min(static_cast<float>(width), std::ceil(b.x1)), std::min(static_cast<float>(height), std::ceil(b.y1))};
        if (b.x1 <= b.x0 || b.y1 <= b.y0) b = {};
        area += b.Area();
    }
    std::erase_if(out, [](const Box& b) { return b.Area() <= 0; });
    return out.size() <= MostBoxes && area <= MostShare * static_cast<float>(width) * static_cast<float>(height);
}
