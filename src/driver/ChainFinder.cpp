/*
 * Splits the grid into regions of connected equal numbers and runs a backtracking depth-first
 * search in each. A flood fill gives the region's size, which no path inside it can exceed, so
 * regions smaller than the best path are skipped and a search stops once it reaches that size. The
 * budget caps the work, because the number of paths can grow exponentially with the region.
 */
#include "driver/ChainFinder.h"
#include <array>

namespace {
constexpr int N = 5;

// Paths live in fixed arrays: the search runs once a move and allocates nothing.
struct Path {
    std::array<BlockCoor, N * N> cells;
    std::size_t size = 0;
};

struct Search {
    Search(const ValueGrid& g, int steps, int size) : grid(g), budget(steps), regionSize(size) {}
    const ValueGrid& grid;
    int budget;
    int regionSize;
    std::array<std::array<bool, N>, N> used{};
    Path path, best;

    // Extends the path by one cell, recurses into its unused equal neighbours, then takes the cell
    // back. A call made with the budget spent returns before it marks anything, so marks and path
    // length stay in step.
    void Walk(int r, int c) {
        if (--budget < 0) return;
        used[r][c] = true;
        path.cells[path.size++] = BlockCoor(r, c);
        if (path.size > best.size) best = path;
        static constexpr int dr[] = {0, 1, 0, -1}, dc[] = {1, 0, -1, 0};
        // A path through the whole region cannot be beaten, so the search ends there. A plus of
        // five equal cells never gets that far: its longest path is 3, and the search runs on
        // until its starts or the budget run out.
        for (int k = 0; k < 4 && static_cast<int>(best.size) < regionSize; ++k) {
            const int nr = r + dr[k], nc = c + dc[k];
            if (nr < 0 || nr >= N || nc < 0 || nc >= N || used[nr][nc]) continue;
            if (grid[nr][nc] != grid[r][c]) continue;
            Walk(nr, nc);
        }
        --path.size;
        used[r][c] = false;
    }
};

// Marks each cell before recursing, so it is counted once. The caller passes an empty grid and
// reads the region's cells from it afterwards.
int RegionSize(const ValueGrid& g, int r, int c, std::array<std::array<bool, N>, N>& seen) {
    if (r < 0 || r >= N || c < 0 || c >= N || seen[r][c]) return 0;
    seen[r][c] = true;
    int size = 1;
    static constexpr int dr[] = {0, 1, 0, -1}, dc[] = {1, 0, -1, 0};
    for (int k = 0; k < 4; ++k) {
        const int nr = r + dr[k], nc = c + dc[k];
        if (nr >= 0 && nr < N && nc >= 0 && nc < N && g[nr][nc] == g[r][c]) size += RegionSize(g, nr, nc, seen);
    }
    return size;
}
}

namespace ChainFinder {
std::vector<BlockCoor> Longest(const ValueGrid& grid, int budget) {
    std::vector<BlockCoor> out;
    Longest(grid, out, budget);
    return out;
}

void Longest(const ValueGrid& grid, std::vector<BlockCoor>& out, int budget) {
    Path best;
    int bestNumber = 0;
    std::array<std::array<bool, N>, N> seen{};
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            if (seen[r][c] || grid[r][c] <= 0) continue;
            std::array<std::array<bool, N>, N> region{};
            const int size = RegionSize(grid, r, c, region);
            for (int i = 0; i < N; ++i)
                for (int j = 0; j < N; ++j) seen[i][j] = seen[i][j] || region[i][j];
            // A region as large as the best path is still searched, since a larger number wins a
            // tie. Lone cells are no chain, so a grid without equal neighbours gives an empty
            // result.
            if (size < 2 || size < static_cast<int>(best.size)) continue;
            // Every cell of the region may start the longest path; share one budget per region.
            Search s(grid, budget, size);
            for (int sr = 0; sr < N && static_cast<int>(s.best.size) < size && s.budget > 0; ++sr)
                for (int sc = 0; sc < N && static_cast<int>(s.best.size) < size && s.budget > 0; ++sc)
                    if (region[sr][sc]) s.Walk(sr, sc);
            const bool longer = s.best.size > best.size;
            const bool tieBigger = s.best.size == best.size && grid[r][c] > bestNumber;
            if (longer || tieBigger) {
                best = s.best;
                bestNumber = grid[r][c];
            }
        }
    }
    out.assign(best.cells.begin(), best.cells.begin() + static_cast<std::ptrdiff_t>(best.size));
}
}
