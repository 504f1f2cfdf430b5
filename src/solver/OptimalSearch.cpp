#include "solver/OptimalSearch.h"

#include <algorithm>
#include <bit>

std::optional<PackedBoard> PackedBoard::Make(std::span<const VehicleEntry> vehicles, uint64_t& startKey)
{
    const int n = static_cast<int>(vehicles.size());
    if (n == 0 || n > PACKED_MAX_VEHICLES)
        return std::nullopt;
    PackedBoard b;
    b.m_count = n;
    b.m_player = -1;
    uint64_t occupied = 0;
    uint64_t key = 0;
    for (int i = 0; i < n; ++i)
    {
        const VehicleEntry& v = vehicles[i];
        if (v.length != 2 && v.length != 3)
            return std::nullopt;
        const int line = v.horizontal ? v.row : v.column;
        const int pos = v.horizontal ? v.column : v.row;
        if (line < 0 || line > 5 || pos < 0 || pos + v.length > 6)
            return std::nullopt;
        if (v.player && b.m_player < 0)
        {
            if (!v.horizontal)
                return std::nullopt;
            b.m_player = i;
        }
        b.m_horizontal[i] = v.horizontal;
        b.m_line[i] = static_cast<uint8_t>(line);
        b.m_length[i] = static_cast<uint8_t>(v.length);
        for (int q = 0; q < 6; ++q)
        {
            const int cell = v.horizontal ? line * 6 + q : q * 6 + line;
            b.m_cell[i][q] = uint64_t{1} << cell;
        }
        for (int p = 0; p + v.length <= 6; ++p)
        {
            uint64_t m = 0;
            for (int k = 0; k < v.length; ++k)
                m |= b.m_cell[i][p + k];
            b.m_masks[i][p] = m;
        }
        const uint64_t mine = b.m_masks[i][pos];
        if (occupied & mine)
            return std::nullopt;
        occupied |= mine;
        key |= uint64_t(pos) << (PACKED_BITS * i);
    }
    if (b.m_player < 0)
        return std::nullopt;
    b.m_goal = 6 - b.m_length[b.m_player];
    startKey = key;
    return b;
}

void PackedBoard::LayoutInto(uint64_t key, std::vector<VehicleEntry>& out) const
{
    out.resize(m_count);
    for (int i = 0; i < m_count; ++i)
    {
        VehicleEntry& v = out[i];
        v.horizontal = m_horizontal[i];
        v.player = i == m_player;
        v.length = m_length[i];
        const int p = Position(key, i);
        v.column = v.horizontal ? p : m_line[i];
        v.row = v.horizontal ? m_line[i] : p;
    }
}

std::vector<VehicleEntry> PackedBoard::Layout(uint64_t key) const
{
    std::vector<VehicleEntry> out;
    LayoutInto(key, out);
    return out;
}

// ---------------------------------------------------------------------------------------------

void StateIndexMap::Grow()
{
    const size_t capacity = m_slots.empty() ? 1024 : m_slots.size() * 2;
    std::vector<uint64_t> oldSlots(capacity, 0);
    std::vector<uint32_t> oldValues(capacity, 0);
    oldSlots.swap(m_slots);
    oldValues.swap(m_values);
    m_shift = 64 - std::countr_zero(capacity);
    const uint64_t gen = m_generation;
    m_generation = 1;
    m_size = 0;
    const uint64_t keyMask = (uint64_t{1} << KEY_BITS) - 1;
    for (size_t i = 0; i < oldSlots.size(); ++i)
        if ((oldSlots[i] >> KEY_BITS) == gen)
            Insert(oldSlots[i] & keyMask, oldValues[i]);
}

// ---------------------------------------------------------------------------------------------

// Breadth-first in slides from `start`; every state of one depth is expanded before the next,
// so the first solved state met is a nearest one. Returns its depth (and index), or -1.
int OptimalSearcher::SolveKeys(const PackedBoard& board, uint64_t start, int limit, uint32_t& goalIndex)
{
    m_seen.Clear();
    m_states.clear();
    m_parent.clear();
    m_moved.clear();
    m_states.push_back(start);
    m_parent.push_back(0);
    m_moved.push_back(-1);
    m_seen.Insert(start, 0);
    if (board.IsSolved(start))
    {
        goalIndex = 0;
        return 0;
    }
    size_t levelBegin = 0;
    for (int depth = 1; depth <= limit && levelBegin < m_states.size(); ++depth)
    {
        const size_t levelEnd = m_states.size();
        for (size_t s = levelBegin; s < levelEnd; ++s)
        {
            const uint64_t key = m_states[s];
            std::array<uint64_t, 4 * PACKED_MAX_VEHICLES> next;
            std::array<int8_t, 4 * PACKED_MAX_VEHICLES> vehicle;
            int count = 0;
            board.ForEachSlide(
                key, board.Occupancy(key),
                [&](uint64_t n, int v, int) {
                    m_seen.Prefetch(n);
                    next[count] = n;
                    vehicle[count++] = static_cast<int8_t>(v);
                },
                m_moved[s]);
            for (int k = 0; k < count; ++k)
            {
                if (!m_seen.Insert(next[k], static_cast<uint32_t>(m_states.size())))
                    continue;
                m_states.push_back(next[k]);
                m_parent.push_back(static_cast<uint32_t>(s));
                m_moved.push_back(vehicle[k]);
                if (board.IsSolved(next[k]))
                {
                    goalIndex = static_cast<uint32_t>(m_states.size() - 1);
                    return depth;
                }
            }
        }
        levelBegin = levelEnd;
    }
    return -1;
}

int OptimalSearcher::FewestSteps(const PackedBoard& board, uint64_t start)
{
    m_seen.Clear();
    m_states.clear();
    m_states.push_back(start);
    m_seen.Insert(start, 0);
    if (board.IsSolved(start))
        return 0;
    size_t levelBegin = 0;
    for (int depth = 1; levelBegin < m_states.size(); ++depth)
    {
        const size_t levelEnd = m_states.size();
        for (size_t s = levelBegin; s < levelEnd; ++s)
        {
            const uint64_t key = m_states[s];
            std::array<uint64_t, 2 * PACKED_MAX_VEHICLES> next;
            int count = 0;
            board.ForEachStep(key, board.Occupancy(key), [&](uint64_t n) {
                m_seen.Prefetch(n);
                next[count++] = n;
            });
            bool found = false;
            for (int k = 0; k < count; ++k)
                if (m_seen.Insert(next[k], 0))
                {
                    m_states.push_back(next[k]);
                    found = found || board.IsSolved(next[k]);
                }
            if (found)
                return depth;
        }
        levelBegin = levelEnd;
    }
    return -1;
}

OptimalResult OptimalSearcher::Solve(std::span<const VehicleEntry> vehicles)
{
    OptimalResult result;
    uint64_t start = 0;
    const std::optional<PackedBoard> board = PackedBoard::Make(vehicles, start);
    if (!board)
        return result;
    uint32_t goal = 0;
    const int moves = SolveKeys(*board, start, 1 << 30, goal);
    if (moves < 0)
        return result;

    std::vector<uint64_t> path;
    for (uint32_t s = goal;; s = m_parent[s])
    {
        path.push_back(m_states[s]);
        if (s == 0)
            break;
    }
    std::reverse(path.begin(), path.end());
    for (size_t k = 1; k < path.size(); ++k)
    {
        for (int i = 0; i < board->Count(); ++i)
        {
            const int before = PackedBoard::Position(path[k - 1], i);
            const int after = PackedBoard::Position(path[k], i);
            if (before == after)
                continue;
            OptimalMove move;
            move.vehicle = i + 1;
            move.distance = after > before ? after - before : before - after;
            if (board->Horizontal(i))
                move.direction = after > before ? Directions::RIGHT : Directions::LEFT;
            else
                move.direction = after > before ? Directions::DOWN : Directions::UP;
            result.solution.push_back(move);
            break;
        }
    }
    result.solvable = true;
    result.moves = moves;
    result.solvedLayout = board->Layout(path.back());
    // Keep the caller's ids: the packed layout marks only the first player's car.
    for (size_t i = 0; i < vehicles.size(); ++i)
        result.solvedLayout[i].player = vehicles[i].player;
    result.steps = FewestSteps(*board, start);
    return result;
}

std::optional<int> OptimalSearcher::MovesWithin(std::span<const VehicleEntry> vehicles, int limit)
{
    uint64_t start = 0;
    const std::optional<PackedBoard> board = PackedBoard::Make(vehicles, start);
    if (!board)
        return std::nullopt;
    uint32_t goal = 0;
    const int moves = SolveKeys(*board, start, limit, goal);
    if (moves < 0)
        return std::nullopt;
    return moves;
}

OptimalResult FindOptimalSolution(std::span<const VehicleEntry> vehicles)
{
    OptimalSearcher searcher;
    return searcher.Solve(vehicles);
}
