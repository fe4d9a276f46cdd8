/*
 * Lists the legal placements for the group in hand, plays them out on a copy of the grid and ranks
 * the results. Choose takes its candidates from LegalPlacements; the greedy policy sends each
 * through Resolve, which gives the points and the board left over, and Measure, which describes
 * that board. ChooseExtraDie repeats the search for each die on offer. No state is kept between
 * calls, and the caller's generator is drawn from only under the random policy.
 */
#include "Bot.h"

#include <algorithm>
#include <tuple>

namespace sim {
namespace {

constexpr int kSize = 5;
constexpr int kBomb = 10;
constexpr int kDiamond = 7;
constexpr int kRow = 8;
constexpr int kColumn = 9;

struct Cell {
    int x, y;
};

bool OnBoard(int x, int y) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize;
}

// Die 1's cell for die 0 on (x, y) after `turns` clockwise quarter turns.
Cell Partner(int x, int y, int turns) {
    static constexpr int dx[] = {1, 0, -1, 0};
    static constexpr int dy[] = {0, -1, 0, 1};
    return {x + dx[turns & 3], y + dy[turns & 3]};
}

// The board's neighbour order: above, below, left, right.
constexpr Cell kNeighbours[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// The caller marks the start cell in seen. Cells are marked before the recursion, so each joins
// the group once and the recursion ends.
void Flood(const Grid& g, Cell c, std::array<std::array<bool, 5>, 5>& seen,
           std::vector<Cell>& group) {
    for (Cell d : kNeighbours) {
        int x = c.x + d.x, y = c.y + d.y;
        if (!OnBoard(x, y) || seen[x][y] || g[x][y] != g[c.x][c.y]) continue;
        seen[x][y] = true;
        group.push_back({x, y});
        Flood(g, {x, y}, seen, group);
    }
}

// Gives 1 for n = 0, so a rocket fired without a merge keeps its points.
int Factorial(int n) {
    int f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

struct Shape {
    int free = 0;
    int isolated = 0;
    int pairs = 0;
};

Shape Measure(const Grid& g) {
    Shape s;
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            if (g[x][y] == 0) {
                ++s.free;
                bool alone = true;
                for (Cell d : kNeighbours)
                    if (OnBoard(x + d.x, y + d.y) && g[x + d.x][y + d.y] == 0) alone = false;
                s.isolated += alone;
                continue;
            }
            // Looking only right and up counts each touching pair once; three equal dice in a row
            // make 2 pairs.
            if (x + 1 < kSize && g[x + 1][y] == g[x][y]) ++s.pairs;
            if (y + 1 < kSize && g[x][y + 1] == g[x][y]) ++s.pairs;
        }
    return s;
}

}  // namespace

std::vector<Placement> LegalPlacements(const Grid& grid, const std::vector<int>& group) {
    std::vector<Placement> out;
    const bool bomb = group.size() == 1 && group[0] == kBomb;
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            // A bomb needs an occupied cell, unlike the other groups, so an empty board offers it
            // no placement.
            if (bomb) {
                if (grid[x][y] != 0) out.push_back({x, y, 0});
                continue;
            }
            if (grid[x][y] != 0) continue;
            if (group.size() == 1) {
                out.push_back({x, y, 0});
                continue;
            }
            // Turns 0 from (0, 0) and turns 2 from (1, 0) cover the same two cells with the dice
            // swapped, so both are listed.
            for (int turns = 0; turns < 4; ++turns) {
                Cell p = Partner(x, y, turns);
                if (OnBoard(p.x, p.y) && grid[p.x][p.y] == 0) out.push_back({x, y, turns});
            }
        }
    return out;
}

DropOutcome Resolve(const Grid& grid, const std::vector<int>& group, const Placement& where) {
    DropOutcome r;
    Grid g = grid;
    if (group.size() == 1 && group[0] == kBomb) {
        r.points = g[where.x][where.y];
        g[where.x][where.y] = 0;
        r.after = g;
        return r;
    }
    std::vector<Cell> pending{{where.x, where.y}};
    g[where.x][where.y] = group[0];
    if (group.size() > 1) {
        Cell p = Partner(where.x, where.y, where.turns);
        g[p.x][p.y] = group[1];
        pending.push_back(p);
    }
    int checkNum = 0;
    while (!pending.empty()) {
        // An earlier merge may have swallowed a queued die, such as die 1 of an equal pair; its
        // cell is now empty and must not lead a merge.
        std::erase_if(pending, [&](Cell c) { return g[c.x][c.y] == 0; });
        if (pending.empty()) break;
        // The lowest number goes first. The sort is stable, so when both dice are equal die 0
        // leads and a merge of the two lands on its cell.
        std::stable_sort(pending.begin(), pending.end(),
                         [&](Cell a, Cell b) { return g[a.x][a.y] < g[b.x][b.y]; });
        Cell c = pending.front();
        pending.erase(pending.begin());
        const int n = g[c.x][c.y];
        // Rockets are caught before the flood, since 8 and 9 would also pass the diamond test
        // below. A row rocket whose row holds 3 and 5 adds 12 + 14 = 26, and the chain ends there
        // even with a die still queued.
        if (n == kRow || n == kColumn) {
            for (int i = 0; i < kSize; ++i) {
                int x = n == kRow ? i : c.x, y = n == kRow ? c.y : i;
                if ((x == c.x && y == c.y) || g[x][y] == 0) continue;
                checkNum += g[x][y] + 9;
                g[x][y] = 0;
            }
            g[c.x][c.y] = 0;
            break;
        }
        std::array<std::array<bool, 5>, 5> seen{};
        seen[c.x][c.y] = true;
        std::vector<Cell> merged{c};
        Flood(g, c, seen, merged);
        if (merged.size() < 3) continue;
        ++r.merges;
        checkNum += static_cast<int>(merged.size()) * n;
        for (size_t i = 1; i < merged.size(); ++i) g[merged[i].x][merged[i].y] = 0;
        if (n == kDiamond - 1) ++r.diamonds;
        if (n >= kDiamond) {
            ++r.explosions;
            // The merged diamonds are already empty here, so only the other dice in the square add
            // their numbers.
            for (int x = c.x - 1; x <= c.x + 1; ++x)
                for (int y = c.y - 1; y <= c.y + 1; ++y) {
                    if (!OnBoard(x, y) || (x == c.x && y == c.y) || g[x][y] == 0) continue;
                    checkNum += g[x][y];
                    g[x][y] = 0;
                }
            g[c.x][c.y] = 0;
            break;
        }
        g[c.x][c.y] = n + 1;
        pending.push_back(c);
    }
    // Three 1s making a 2 that joins two more 2s give (3 + 6) x 2! = 18.
    r.points = checkNum * Factorial(r.merges);
    r.after = g;
    return r;
}

std::optional<Policy> ParsePolicy(const std::string& name) {
    if (name == "random") return Policy::Random;
    if (name == "greedy") return Policy::Greedy;
    return std::nullopt;
}

const char* PolicyName(Policy policy) {
    return policy == Policy::Random ? "random" : "greedy";
}

namespace {

// The greedy bot's order of drops: the most points now, then the most free cells, then the fewest
// free cells without a free neighbour, then the most touching equal pairs.
using Rank = std::tuple<int, int, int, int>;
Rank RankOf(const Grid& grid, const std::vector<int>& group, const Placement& p) {
    DropOutcome o = Resolve(grid, group, p);
    Shape s = Measure(o.after);
    // Isolated cells are negated because the larger tuple wins.
    return {o.points, s.free, -s.isolated, s.pairs};
}

}  // namespace

std::optional<Placement> Choose(Policy policy, const Grid& grid, const std::vector<int>& group,
                                engine::Random& random) {
    auto legal = LegalPlacements(grid, group);
    if (legal.empty()) return std::nullopt;
    if (policy == Policy::Random)
        return legal[static_cast<size_t>(random.Range(0, static_cast<int>(legal.size())))];
    std::optional<Placement> best;
    Rank bestKey{};
    for (const Placement& p : legal) {
        Rank key = RankOf(grid, group, p);
        // Only a strictly better key replaces the best, so ties keep the first placement listed:
        // lowest x, then y, then turns.
        if (!best || key > bestKey) {
            best = p;
            bestKey = key;
        }
    }
    return best;
}

int ChooseExtraDie(Policy policy, const Grid& grid, engine::Random& random) {
    constexpr int kDice[] = {7, 8, 9};
    if (policy == Policy::Random) return kDice[random.Range(0, 3)];
    int best = kDice[0];
    std::optional<Rank> bestKey;
    for (int number : kDice) {
        const std::vector<int> group{number};
        auto move = Choose(policy, grid, group, random);
        // On a full board no die has a move, and the 7 set above is returned.
        if (!move) continue;
        Rank key = RankOf(grid, group, *move);
        if (!bestKey || key > *bestKey) {
            best = number;
            bestKey = key;
        }
    }
    return best;
}

}  // namespace sim
