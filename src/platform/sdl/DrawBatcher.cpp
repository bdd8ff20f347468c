/*
 * Groups draws into runs of equal state while keeping overlapping draws in their original order.
 * Add and AddBarrier store each draw and link it into a batch through indices; Order then walks
 * the batches and their chains. Begin must come before a new frame's draws, or they would follow
 * the old ones.
 */
#include "platform/sdl/DrawBatcher.h"
#include <algorithm>

void DrawBatcher::Begin() {
    draws.clear();
    batches.clear();
    order.clear();
}

bool DrawBatcher::Touches(const Batch& b, const Box& box) const {
    if (b.barrier) return true;
    // The union box rules out most runs cheaply; it may also cover gaps, so an overlap is settled
    // draw by draw.
    if (!b.bounds.Overlaps(box)) return false;
    for (std::size_t i = b.first; i != NoDraw; i = draws[i].next)
        if (draws[i].bounds.Overlaps(box)) return true;
    return false;
}

void DrawBatcher::Append(Batch& b, std::size_t index) {
    const Box& box = draws[index].bounds;
    if (b.first == NoDraw) {
        b.first = index;
        b.bounds = box;
    } else {
        draws[b.last].next = index;
        b.bounds = {std::min(b.bounds.x0, box.x0), std::min(b.bounds.y0, box.y0), std::max(b.bounds.x1, box.x1),
                    std::max(b.bounds.y1, box.y1)};
    }
    b.last = index;
}

// Joins the latest run of the same state if no run after it touches the draw; else starts a run.
void DrawBatcher::Add(Key key, Box bounds) {
    const std::size_t index = draws.size();
    draws.push_back({bounds, NoDraw});
    // With 20 batches this gives 8, so the search covers batches 19 down to 8.
    const std::size_t stop = batches.size() > LookBack ? batches.size() - LookBack : 0;
    for (std::size_t b = batches.size(); b-- > stop;) {
        Batch& batch = batches[b];
        if (!batch.barrier && batch.key == key) {
            Append(batch, index);
            return;
        }
        // Joining an older run would issue this draw before the current one, which is allowed only
        // if they share no pixels.
        if (Touches(batch, bounds)) break;
    }
    batches.push_back(Batch{key, false, {}, NoDraw, NoDraw});
    Append(batches.back(), index);
}

void DrawBatcher::AddBarrier() {
    const std::size_t index = draws.size();
    // The barrier takes an entry of its own so that indices keep matching the caller's count of
    // draws.
    draws.push_back({{}, NoDraw});
    batches.push_back(Batch{{}, true, {}, NoDraw, NoDraw});
    batches.back().first = batches.back().last = index;
}

const std::vector<std::size_t>& DrawBatcher::Order() {
    order.clear();
    for (const Batch& b : batches)
        for (std::size_t i = b.first; i != NoDraw; i = draws[i].next) order.push_back(i);
    return order;
}
