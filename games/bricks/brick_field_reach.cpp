#include "games/bricks/brick_field_reach.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace pel::bricks {

namespace {

enum class Cell : uint8_t { Open, Breakable, Fixed };

// The field as a grid of cells between the side walls: line 0 is the channel under the top wall,
// lines 1 to `rows` the brick rows, and the last line the open space below the field.
class FieldGrid {
public:
    FieldGrid(const BrickFieldPlan& plan, BrickGrid grid) {
        int lowColumn = 0;
        int endColumn = std::max(grid.maxWidth, plan.endColumn);
        for (const PlannedBrick& b : plan.bricks) {
            lowColumn = std::min(lowColumn, b.column);
            endColumn = std::max(endColumn, b.column + 1);
        }
        firstColumn_ = lowColumn;
        width_ = endColumn - lowColumn;
        rows_ = plan.rows;
        for (const PlannedBrick& b : plan.bricks) rows_ = std::max(rows_, b.row + 1);
        cells_.assign(static_cast<size_t>(Size()), Cell::Open);
        brickAt_.assign(static_cast<size_t>(Size()), -1);
        for (size_t i = 0; i < plan.bricks.size(); ++i) {
            const PlannedBrick& b = plan.bricks[i];
            const int node = Node(b.column, b.row);
            cells_[static_cast<size_t>(node)] = b.fixed ? Cell::Fixed : Cell::Breakable;
            brickAt_[static_cast<size_t>(node)] = static_cast<int>(i);
        }
    }

    int Size() const { return width_ * (rows_ + 2); }
    int Below() const { return Node(firstColumn_, rows_); }
    Cell At(int node) const { return cells_[static_cast<size_t>(node)]; }
    int BrickAt(int node) const { return brickAt_[static_cast<size_t>(node)]; }
    void Open(int node) { cells_[static_cast<size_t>(node)] = Cell::Breakable; }
    // What a fixed brick costs a path through it: it has to be made breakable.
    int Cost(int node) const { return At(node) == Cell::Fixed ? 1 : 0; }

    // The cells next to `node` across and up and down, in a fixed order.
    template <class F>
    void ForNeighbours(int node, F&& f) const {
        const int column = node % width_;
        const int line = node / width_;
        if (line > 0) f(node - width_);
        if (column > 0) f(node - 1);
        if (column + 1 < width_) f(node + 1);
        if (line + 1 < rows_ + 2) f(node + width_);
    }

    // Which cells a ball gets to from below, breaking every breakable brick on its way.
    std::vector<bool> Flood() const {
        std::vector<bool> reached(static_cast<size_t>(Size()), false);
        std::vector<int> queue{Below()};
        reached[static_cast<size_t>(Below())] = true;
        for (size_t head = 0; head < queue.size(); ++head)
            ForNeighbours(queue[head], [&](int next) {
                if (reached[static_cast<size_t>(next)] || At(next) == Cell::Fixed) return;
                reached[static_cast<size_t>(next)] = true;
                queue.push_back(next);
            });
        return reached;
    }

    // One cell of every part of the grid cut off from below by fixed bricks that holds a
    // breakable brick (its lowest-numbered cell), in cell order.
    std::vector<int> Pockets(const std::vector<bool>& reached) const {
        std::vector<bool> seen = reached;
        std::vector<int> pockets;
        for (int start = 0; start < Size(); ++start) {
            if (seen[static_cast<size_t>(start)] || At(start) == Cell::Fixed) continue;
            bool holdsBrick = false;
            std::vector<int> queue{start};
            seen[static_cast<size_t>(start)] = true;
            for (size_t head = 0; head < queue.size(); ++head) {
                holdsBrick = holdsBrick || At(queue[head]) == Cell::Breakable;
                ForNeighbours(queue[head], [&](int next) {
                    if (seen[static_cast<size_t>(next)] || At(next) == Cell::Fixed) return;
                    seen[static_cast<size_t>(next)] = true;
                    queue.push_back(next);
                });
            }
            if (holdsBrick) pockets.push_back(start);
        }
        return pockets;
    }

private:
    int Node(int column, int row) const { return (row + 1) * width_ + (column - firstColumn_); }

    int firstColumn_ = 0;
    int width_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> brickAt_;
};

// The cheapest set of cells that joins all `terminals` (a node-weighted Steiner tree, found
// exactly by dynamic programming over subsets of the terminals). Ties go to the first choice
// met in a fixed order of subsets and cells, so the result depends on the grid alone.
std::vector<int> CheapestJoin(const FieldGrid& grid, const std::vector<int>& terminals) {
    constexpr int kNone = std::numeric_limits<int>::max();
    const int n = grid.Size();
    const uint32_t full = (1u << terminals.size()) - 1u;
    struct Step {
        int from = -1;      // the neighbour this cell was reached from, or -1
        uint32_t part = 0;  // or the subset merged at this cell, or 0
    };
    std::vector<int> cost(static_cast<size_t>(full + 1) * static_cast<size_t>(n), kNone);
    std::vector<Step> how(cost.size());
    auto at = [n](uint32_t set, int node) { return static_cast<size_t>(set) * static_cast<size_t>(n) + static_cast<size_t>(node); };
    for (size_t t = 0; t < terminals.size(); ++t)
        cost[at(1u << t, terminals[t])] = grid.Cost(terminals[t]);

    using Entry = std::pair<int, int>;  // cost, cell
    for (uint32_t set = 1; set <= full; ++set) {
        for (int v = 0; v < n; ++v)
            for (uint32_t part = (set - 1) & set; part > 0; part = (part - 1) & set) {
                const int a = cost[at(part, v)], b = cost[at(set ^ part, v)];
                if (a == kNone || b == kNone) continue;
                const int joined = a + b - grid.Cost(v);
                if (joined < cost[at(set, v)]) {
                    cost[at(set, v)] = joined;
                    how[at(set, v)] = {-1, part};
                }
            }
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        for (int v = 0; v < n; ++v)
            if (cost[at(set, v)] != kNone) open.push({cost[at(set, v)], v});
        while (!open.empty()) {
            // Plain names, not a structured binding: the lambda below uses them, which the
            // browser build's compiler (clang 14) does not allow of bindings.
            const int c = open.top().first, v = open.top().second;
            open.pop();
            if (c != cost[at(set, v)]) continue;
            grid.ForNeighbours(v, [&](int u) {
                const int through = c + grid.Cost(u);
                if (through < cost[at(set, u)]) {
                    cost[at(set, u)] = through;
                    how[at(set, u)] = {v, 0};
                    open.push({through, u});
                }
            });
        }
    }

    std::vector<int> cells;
    std::vector<std::pair<uint32_t, int>> todo{{full, terminals.front()}};
    while (!todo.empty()) {
        const auto [set, v] = todo.back();
        todo.pop_back();
        cells.push_back(v);
        const Step& s = how[at(set, v)];
        if (s.from >= 0) {
            todo.push_back({set, s.from});
        } else if (s.part != 0) {
            todo.push_back({s.part, v});
            todo.push_back({set ^ s.part, v});
        }
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

// Pockets joined to the open space in one exact search; a field with more (none of the stored
// levels that were checked comes near) is opened in several rounds of this many.
constexpr size_t kPocketsPerRound = 10;

}  // namespace

std::vector<bool> ReachableBricks(const BrickFieldPlan& plan, BrickGrid grid) {
    const FieldGrid field(plan, grid);
    const std::vector<bool> reached = field.Flood();
    std::vector<bool> out(plan.bricks.size(), false);
    for (int node = 0; node < field.Size(); ++node) {
        const int brick = field.BrickAt(node);
        if (brick < 0) continue;
        bool touched = reached[static_cast<size_t>(node)];
        if (field.At(node) == Cell::Fixed)
            field.ForNeighbours(node, [&](int next) { touched = touched || reached[static_cast<size_t>(next)]; });
        out[static_cast<size_t>(brick)] = touched;
    }
    return out;
}

bool EveryBreakableBrickReachable(const BrickFieldPlan& plan, BrickGrid grid) {
    const std::vector<bool> reached = ReachableBricks(plan, grid);
    for (size_t i = 0; i < plan.bricks.size(); ++i)
        if (!plan.bricks[i].fixed && !reached[i]) return false;
    return true;
}

int OpenWalledInBricks(BrickFieldPlan& plan, BrickGrid grid) {
    FieldGrid field(plan, grid);
    int opened = 0;
    for (;;) {
        std::vector<int> pockets = field.Pockets(field.Flood());
        if (pockets.empty()) return opened;
        if (pockets.size() > kPocketsPerRound) pockets.resize(kPocketsPerRound);
        std::vector<int> terminals{field.Below()};
        terminals.insert(terminals.end(), pockets.begin(), pockets.end());
        for (int node : CheapestJoin(field, terminals)) {
            if (field.At(node) != Cell::Fixed) continue;
            field.Open(node);
            plan.bricks[static_cast<size_t>(field.BrickAt(node))].fixed = false;
            ++opened;
        }
    }
}

BrickFieldPlan PlanPlayableBrickField(const std::vector<BrickLevelData>& levels, int64_t levelIndex, Random& random,
                                      int prefabCount, int pickupPrefabCount, BrickGrid grid) {
    BrickFieldPlan plan = PlanBrickField(levels, levelIndex, random, prefabCount, pickupPrefabCount, grid);
    OpenWalledInBricks(plan, grid);
    return plan;
}

}  // namespace pel::bricks
