/*
 * Decides whether a group roll is replaced by a helping group, and which numbers that group holds.
 * The period counter in the settings gates first, then a random value is held against the ratio
 * for the current number of free cells, and then the free cells are tried in shuffled order until
 * one yields a group. Past the period gate each way out sets the counter again: 0 when a group is
 * dealt, 1 when the attempt gave nothing.
 */
#include "dice/supply/RescueDice.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

bool holdsDie(const RescueBoard::Cell& cell) {
    return cell.Status == RescueBoard::kDice || cell.Status == RescueBoard::kMark;
}

bool isFree(const RescueBoard::Cell& cell) {
    return cell.Status == RescueBoard::kNone || cell.Status == RescueBoard::kSelect;
}

DiceNumGroup deal(RescueSettingSO& setting, DiceNumGroup group) {
    std::string numbers;
    for (int n : group) numbers += (numbers.empty() ? "" : ",") + std::to_string(n);
    engine::Log::Info("Rescue dicegroup (" + numbers + ")");
    setting.ResetRescueCnt(0);
    return group;
}

}  // namespace

DiceNumGroup RescueDice::GetRescueDice(RescueSettingSO& setting, const RescueBoard& board,
                                       engine::Random& random) {
    if (!setting.IsRescueStep()) return {};
    const auto& free = board.NoDiceCheckPointLst;
    int count = static_cast<int>(free.size());
    float ratio = setting.GetCountRatio(count);
    float rate = random.Value();
    std::ostringstream line;
    line << "Rescue rescurRate: " << ratio << " and ranRate: " << rate << " (" << count << ")";
    engine::Log::Info(line.str());
    // A count without an entry has ratio -1, which is below any draw from 0 up, so such a count
    // ends the attempt here.
    if (ratio < rate) {
        setting.ResetRescueCnt(1);
        return {};
    }

    std::vector<int> order = randomIndexLst(count, random);
    // One draw each for the whole attempt: high numbers are rescued only now and then.
    bool sixes = random.Value() < 0.4f;
    bool sevens = random.Value() < 0.1f;
    auto allowed = [&](int n) { return (n != 6 || sixes) && (n != 7 || sevens); };

    for (int index : order) {
        int cell = free[index];
        int b = getRescueDiceNum(board, cell);
        engine::Log::Debug("Rescue point (" + std::to_string(board.cells[cell].X) + "," +
                           std::to_string(board.cells[cell].Y) + ") get num: " + std::to_string(b));
        if (b < 1 || b > 7 || !allowed(b)) continue;
        std::optional<int> second = getRangeNoDicePoint(board, cell, random);
        if (!second) return deal(setting, {b});
        int c = getRescueDiceNum(board, *second);
        if ((c == 6 || c == 7) && !allowed(c)) return deal(setting, {b});
        // A second cell without a matching pair gives c = -1, which is at least 2 away from any
        // valid b, so the search moves on to the next free cell. With b = 3, c = 4 deals {3, 4}, c
        // = 3 deals only {3}, and c = 5 is skipped.
        if (std::abs(c - b) >= 2) continue;
        if (c != b && c >= 1 && c <= 7) return deal(setting, {std::min(b, c), std::max(b, c)});
        return deal(setting, {b});
    }
    engine::Log::Info("no dice point can't Rescue");
    setting.ResetRescueCnt(1);
    return {};
}

int RescueDice::getRescueDiceNum(const RescueBoard& board, int cell) {
    for (int n : board.cells[cell].RangeLst) {
        const auto& neighbour = board.cells[n];
        if (!holdsDie(neighbour)) continue;
        // The free cell itself is among these neighbours but holds no die, so it cannot count as
        // its own match. The first neighbour in board order with an equal die beside it decides
        // the number.
        for (int m : neighbour.RangeLst) {
            const auto& next = board.cells[m];
            if (holdsDie(next) && next.DiceNum == neighbour.DiceNum) return neighbour.DiceNum;
        }
    }
    return -1;
}

std::optional<int> RescueDice::getRangeNoDicePoint(const RescueBoard& board, int cell,
                                                   engine::Random& random) {
    const auto& range = board.cells[cell].RangeLst;
    for (int index : randomIndexLst(static_cast<int>(range.size()), random))
        if (isFree(board.cells[range[index]])) return range[index];
    return std::nullopt;
}

std::vector<int> RescueDice::randomIndexLst(int count, engine::Random& random) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        int at = random.Range(0, static_cast<int>(order.size()));
        order.insert(order.begin() + at, i);
    }
    return order;
}
