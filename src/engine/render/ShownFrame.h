// The draw list last put on screen, kept so a backend can tell whether a new frame would show
// anything new: a board at rest then costs no drawing and no present at all.
#pragma once
#include "engine/render/DrawCommand.h"
#include <cstdint>
#include <string>
#include <vector>

class ShownFrame {
public:
    // True when `commands` would draw exactly what was kept: the same commands in the same
    // order, the same texts, the same sprite pictures (a replaced picture counts as a change).
    bool Matches(const std::vector<DrawCommand>& commands) const;
    // Remembers `commands` as shown. Reuses its storage, so a frame of the usual size costs
    // no allocation.
    void Keep(const std::vector<DrawCommand>& commands);
    // The next frame is drawn whatever it holds (the window was exposed, resized, reset).
    void Forget() { valid = false; }
    bool Valid() const { return valid; }

private:
    std::vector<DrawCommand> kept;       // `text` is not used: see `texts`
    std::vector<std::string> texts;      // per command; empty when it has none
    std::vector<uint32_t> versions;      // per command: its sprite's version
    bool valid = false;
};
