/*
 * Holds the wish as one atomic int, so threads can set and read it without a lock; relaxed order
 * suffices because it guards no other data.
 */
#include "os/SystemMotion.h"

#include <atomic>

namespace {
// -1 unknown, 0 full motion, 1 reduced.
std::atomic<int> wish{-1};
}

std::optional<bool> SystemMotion::WantsReduced() {
    const int w = wish.load(std::memory_order_relaxed);
    if (w < 0) return std::nullopt;
    return w == 1;
}

void SystemMotion::SetWantsReduced(std::optional<bool> reduced) {
    wish.store(reduced ? (*reduced ? 1 : 0) : -1, std::memory_order_relaxed);
}
