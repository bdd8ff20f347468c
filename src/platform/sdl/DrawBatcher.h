// Orders a frame's draws so that draws sharing a state (texture, clip) run back to back, and a
// renderer can merge them into one draw call. A draw moves earlier only past draws it does not
// touch, so every pixel still sees its draws in painter's order: the picture is the same.
#pragma once
#include <cstddef>
#include <vector>

class DrawBatcher {
public:
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // pixels a draw may touch, x1/y1 excluded
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    struct Key {
        const void* state = nullptr;   // the texture, or nullptr for untextured draws
        int clip = 0;                  // which clip rectangle; 0 = none
        bool operator==(const Key&) const = default;
    };

    // Starts a frame; keeps the storage.
    void Begin();
    // The next draw in painter's order.
    void Add(Key key, Box bounds);
    // A draw nothing may move past (a clear of the whole target).
    void AddBarrier();
    // Indices of the draws, in the order of Add, as they should be issued.
    const std::vector<std::size_t>& Order();
    // How many runs of one state the order has.
    std::size_t RunCount() const { return batches.size(); }

private:
    static constexpr std::size_t NoDraw = static_cast<std::size_t>(-1);
    // How far back a draw looks for a run of its state: enough for a scene's interleaved
    // icons and texts, bounded so a frame's cost stays linear.
    static constexpr std::size_t LookBack = 12;

    struct Batch {
        Key key;
        bool barrier = false;
        Box bounds;                  // union of its draws
        std::size_t first = NoDraw, last = NoDraw;
    };
    struct Draw {
        Box bounds;
        std::size_t next = NoDraw;   // the next draw of the same batch
    };

    bool Touches(const Batch& b, const Box& box) const;
    void Append(Batch& b, std::size_t index);

    std::vector<Draw> draws;
    std::vector<Batch> batches;
    std::vector<std::size_t> order;
};
