// The draw list last put on screen, kept so a backend can tell whether a new frame would show
// anything new: a board at rest then costs no drawing and no present at all.
#pragma once
#include "engine/render/DrawCommand.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ShownFrame {
public:
    // True when `commands` would draw exactly what was kept: the same commands in the same
    // order, the same texts, the same sprite pictures (a replaced picture counts as a change).
    bool Matches(const std::vector<DrawCommand>& commands) const;
    // Remembers `commands` as shown. Reuses its storage, so a frame of the usual size costs
    // no allocation.
    void Keep(const std::vector<DrawCommand>& commands);
    // Where `commands` differ from what was kept, as screen rectangles that hold every pixel
    // the change touches: a command new, gone, changed or drawn in another order than before.
    // False when the whole frame is to be drawn: nothing kept, a clear that changed, or changes
    // that cover much of a `width` × `height` screen or are spread over many places.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // x1 and y1 excluded
        float Area() const { return (x1 - x0) * (y1 - y0); }
    };
    bool Changed(const std::vector<DrawCommand>& commands, int width, int height, std::vector<Box>& out) const;
    // The next frame is drawn whatever it holds (the window was exposed, resized, reset).
    void Forget() { valid = false; }
    bool Valid() const { return valid; }

private:
    std::vector<DrawCommand> kept;       // `text` is not used: see `texts`
    std::vector<std::string> texts;      // per command; empty when it has none
    std::vector<uint32_t> versions;      // per command: its sprite's version
    mutable std::vector<std::pair<uint64_t, uint32_t>> byHash;   // (hash, index) of the kept commands, sorted
    mutable bool hashed = false;
    mutable std::vector<uint8_t> taken;   // Changed's scratch: which kept commands a new one took
    bool valid = false;
};
