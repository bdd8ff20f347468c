#include "engine/render/ShownFrame.h"
#include "engine/render/Sprite.h"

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
    valid = true;
}
