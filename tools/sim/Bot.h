#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"

// The autoplay bot's view of the game: a 5 x 5 grid of numbers and the group in hand. It only
// ranks moves; the game itself decides what a drop does.
namespace sim {

// Die numbers by [x][y], x the column from the left, y the row from the bottom; 0 is empty.
using Grid = std::array<std::array<int, 5>, 5>;

// Where a group goes: die 0 on cell (x, y); a double's die 1 on the neighbour its quarter turns
// point to (0 right, 1 below, 2 left, 3 above).
struct Placement {
    int x = 0;
    int y = 0;
    int turns = 0;
    bool operator==(const Placement&) const = default;
};

// Every placement the holder accepts for `group` (one or two numbers) on `grid`: a single on any
// free cell, a double with both cells free and on the board. Singles have turns 0.
std::vector<Placement> LegalPlacements(const Grid& grid, const std::vector<int>& group);

// What a drop would do by the merge rules: three or more orthogonally connected equal numbers
// merge into the next number on the lead cell, merges chain, rockets (8 row, 9 column) clear
// their line and three diamonds explode over the square around them.
struct DropOutcome {
    int points = 0;  // checkNum x mergeCnt!
    int merges = 0;
    int diamonds = 0;    // merges of sixes
    int explosions = 0;  // merges of diamonds
    Grid after{};
};
DropOutcome Resolve(const Grid& grid, const std::vector<int>& group, const Placement& where);

enum class Policy { Random, Greedy };
std::optional<Policy> ParsePolicy(const std::string& name);
const char* PolicyName(Policy policy);

// The bot's move; none when no placement is legal. `random` picks uniformly among the legal
// placements; `greedy` takes the most points now, then the most free cells, then the fewest
// free cells without a free neighbour, then the most touching equal pairs.
std::optional<Placement> Choose(Policy policy, const Grid& grid, const std::vector<int>& group,
                                engine::Random& random);

// The extra die the bot takes from the full piggy bank: 7 (a diamond), 8 (a row rocket) or 9 (a
// column rocket). `random` picks one uniformly; `greedy` the one whose best drop ranks first.
int ChooseExtraDie(Policy policy, const Grid& grid, engine::Random& random);

}  // namespace sim
