// The batcher may only regroup draws that do not touch: any two draws that share a pixel keep
// their painter's order, and nothing crosses a clear.
#include "platform/sdl/DrawBatcher.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Box = DrawBatcher::Box;

struct Draw {
    int texture;   // 0: a clear of the whole target
    Box box;
};

const int textures[4] = {0, 1, 2, 3};   // addresses stand in for textures

std::vector<std::size_t> Batch(DrawBatcher& b, const std::vector<Draw>& draws) {
    b.Begin();
    for (const Draw& d : draws) {
        if (d.texture == 0) b.AddBarrier();
        else b.Add({&textures[d.texture], 0}, d.box);
    }
    return b.Order();
}

// Each draw's position in the order; fails the test unless the order is a permutation.
std::vector<std::size_t> Positions(const std::vector<std::size_t>& order, std::size_t n) {
    std::vector<std::size_t> pos(n, n);
    EXPECT_EQ(order.size(), n);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_LT(order[i], n);
        if (order[i] >= n) continue;
        EXPECT_EQ(pos[order[i]], n) << "draw " << order[i] << " issued twice";
        pos[order[i]] = i;
    }
    return pos;
}

bool Touch(const Draw& a, const Draw& b) { return a.texture == 0 || b.texture == 0 || a.box.Overlaps(b.box); }

}  // namespace

TEST(DrawBatcher, RegroupsOnlyDrawsThatDoNotTouch) {
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        std::vector<std::size_t> order;
    };
    const Box left{0, 0, 10, 10}, right{20, 0, 30, 10}, below{0, 20, 10, 30}, leftOverlap{5, 5, 15, 15};
    const std::vector<Case> cases = {
        {"icons and labels side by side", {{1, left}, {2, right}, {1, below}, {2, {20, 20, 30, 30}}}, {0, 2, 1, 3}},
        {"a label over its icon stays above it", {{1, left}, {2, leftOverlap}, {1, leftOverlap}}, {0, 1, 2}},
        {"a later icon passes the label it misses", {{1, left}, {2, leftOverlap}, {1, right}}, {0, 2, 1}},
        {"edges that only meet do not touch", {{1, left}, {2, {10, 0, 20, 10}}, {1, {20, 0, 30, 10}}}, {0, 2, 1}},
        {"nothing crosses a clear", {{1, left}, {0, {}}, {1, right}}, {0, 1, 2}},
        {"a draw joins the latest run of its texture", {{1, left}, {2, right}, {1, below}, {2, left}, {1, right}},
         {0, 2, 1, 3, 4}},
    };
    DrawBatcher b;
    for (const Case& c : cases) EXPECT_EQ(Batch(b, c.draws), c.order) << c.name;
}

// Random scenes on a small screen, so draws overlap often: every touching pair keeps its order,
// and the runs are never more than the texture changes of the original order.
TEST(DrawBatcher, KeepsPaintersOrderForEveryPairThatTouches) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 90), size(1, 30), texture(1, 3), clear(0, 40);
    DrawBatcher b;
    for (int scene = 0; scene < 300; ++scene) {
        std::vector<Draw> draws;
        const int n = 1 + scene % 60;
        for (int i = 0; i < n; ++i) {
            if (clear(rng) == 0) {
                draws.push_back({0, {}});
                continue;
            }
            const float x = static_cast<float>(coord(rng)), y = static_cast<float>(coord(rng));
            draws.push_back({texture(rng), {x, y, x + size(rng), y + size(rng)}});
        }
        const std::vector<std::size_t> pos = Positions(Batch(b, draws), draws.size());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            for (std::size_t j = i + 1; j < draws.size(); ++j) {
                if (!Touch(draws[i], draws[j])) continue;
                ASSERT_LT(pos[i], pos[j]) << "scene " << scene << ": " << i << " and " << j;
            }
        }

        std::size_t changes = 0;
        for (std::size_t i = 0; i < draws.size(); ++i)
            changes += i == 0 || draws[i].texture == 0 || draws[i].texture != draws[i - 1].texture;
        EXPECT_LE(b.RunCount(), changes) << "scene " << scene;
    }
}
