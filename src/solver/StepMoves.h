#pragma once
// One-cell moves of a packed layout - three bits per vehicle, holding its position along its
// line (the column of a horizontal vehicle, the top row of a vertical one) - as bit masks.
//
// Bit 2v is vehicle v stepping towards 0 (LEFT or UP), bit 2v + 1 stepping away from it (RIGHT
// or DOWN), so ascending bits follow the vehicle list and try LEFT / UP first. A breadth-first
// search keeps each state's mask and works out a new state's from its parent's, looking again
// only at the vehicles that the two cells changing hands can concern (LegalAfter); Unexplored
// then leaves out the moves known to lead to a state the search has made already.

#include "solver/BoardModel.h"

#include <array>
#include <bit>
#include <cstdint>

class StepMoves
{
public:
    static constexpr int kMaxVehicles = GRID_SIZE * GRID_SIZE / 2;
    static constexpr int kBits = 3;
    // Set in every occupancy the masks are worked out from: a step off either end of a line
    // "enters" it, so the end test and the free-cell test are one.
    static constexpr std::uint64_t kWall = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kLegalMask = (std::uint64_t{1} << (2 * kMaxVehicles)) - 1;

    // Vehicles in list order: orientation, length (2 or 3), line and where the vehicle stands.
    // The caller keeps to the grid and to kMaxVehicles.
    void Add(bool horizontal, int length, int line, int position)
    {
        const int v = m_Count++;
        m_Horizontal[v] = horizontal;
        m_MaxPos[v] = GRID_SIZE - length;
        auto cell = [&](int along)
        { return std::uint64_t{1} << (horizontal ? line * GRID_SIZE + along : along * GRID_SIZE + line); };
        for (int p = 0; p <= m_MaxPos[v]; ++p)
        {
            std::uint64_t covered = 0;
            for (int k = 0; k < length; ++k)
                covered |= cell(p + k);
            m_CellsAt[v][p] = covered;
            m_EnterBelow[v][p] = p == 0 ? kWall : cell(p - 1);
            m_EnterAbove[v][p] = p == m_MaxPos[v] ? kWall : cell(p + length);
        }
        m_StartKey |= static_cast<std::uint64_t>(position) << (kBits * v);
        const std::uint64_t unit = std::uint64_t{1} << (kBits * v);
        m_Delta[2 * v] = ~unit + 1;
        m_Delta[2 * v + 1] = unit;
    }

    // After the last Add: which vehicles each step can concern.
    void Finish();

    int Count() const { return m_Count; }
    std::uint64_t StartKey() const { return m_StartKey; }
    bool Horizontal(int v) const { return m_Horizontal[v]; }
    int MaxPos(int v) const { return m_MaxPos[v]; }
    std::uint64_t CellsAt(int v, int p) const { return m_CellsAt[v][p]; }
    static int Pos(std::uint64_t key, int v) { return static_cast<int>((key >> (kBits * v)) & 7u); }
    static int Vehicle(int move) { return move >> 1; }

    // The cells the vehicles cover.
    std::uint64_t Occupancy(std::uint64_t key) const
    {
        std::uint64_t occ = 0;
        for (int v = 0; v < m_Count; ++v)
            occ |= m_CellsAt[v][Pos(key, v)];
        return occ;
    }

    // The key after `move`, and the occupancy after it from the one before.
    std::uint64_t After(std::uint64_t key, int move) const { return key + m_Delta[move]; }
    std::uint64_t OccupancyAfter(std::uint64_t occ, std::uint64_t key, std::uint64_t next, int move) const
    {
        const int v = Vehicle(move);
        return (occ & ~m_CellsAt[v][Pos(key, v)]) | m_CellsAt[v][Pos(next, v)];
    }

    // Vehicle v's two bits of the mask; `occ` must hold kWall.
    std::uint64_t LegalOf(std::uint64_t key, std::uint64_t occ, int v) const
    {
        const int p = Pos(key, v);
        return (static_cast<std::uint64_t>((occ & m_EnterBelow[v][p]) == 0) |
                static_cast<std::uint64_t>((occ & m_EnterAbove[v][p]) == 0) << 1)
               << (2 * v);
    }
    std::uint64_t Legal(std::uint64_t key, std::uint64_t occ) const
    {
        std::uint64_t legal = 0;
        for (int v = 0; v < m_Count; ++v)
            legal |= LegalOf(key, occ, v);
        return legal;
    }

    // The mask of the state `move` led to (its key and occupancy given), from the mask of the
    // state it was made from.
    std::uint64_t LegalAfter(std::uint64_t legal, int move, std::uint64_t key, std::uint64_t occ) const
    {
        const int v = Vehicle(move);
        const Concerned& concerned = m_Concerned[v][Pos(key, v) - (move & 1)];
        for (int k = 0; k < concerned.count; ++k)
        {
            const int t = concerned.vehicles[k];
            legal = (legal & ~(std::uint64_t{3} << (2 * t))) | LegalOf(key, occ, t);
        }
        return legal;
    }

    // The moves worth looking up from a state made by move `madeBy` from its parent, out of its
    // legal ones. Known to lead to a state already made, and so left out:
    // - the step back, when the parent is in the search's set (`backKnown`);
    // - a move b of another vehicle that was legal at the parent g too, when g + b was made before
    //   this state: b ranks before `madeBy` (g + b was made from g first, or earlier still), or
    //   g + b was there before g was taken out (`parentKnown`, the moves of g found made). Both
    //   orders of the two moves are possible (neither enters a cell the other changes), and g + b
    //   was taken out before this state; that made g + b + madeBy, the state b leads to from
    //   here, or left it out by these same rules because it was made already.
    // The search records, as this state's own `known`, the moves left out here and those whose
    // state it then finds made.
    static std::uint64_t Unexplored(std::uint64_t legal, int madeBy, bool backKnown,
                                    std::uint64_t parentLegal, std::uint64_t parentKnown)
    {
        std::uint64_t m = legal & kLegalMask;
        if (backKnown)
            m &= ~(std::uint64_t{1} << (madeBy ^ 1));
        const std::uint64_t otherVehicles = ~(std::uint64_t{3} << (madeBy & ~1));
        return m & ~(parentLegal & (((std::uint64_t{1} << madeBy) - 1) | parentKnown) & otherVehicles);
    }

private:
    // The vehicles whose moves can change when vehicle v goes between q and q + 1: v itself, its
    // nearest neighbours along its line (any other vehicle of the line has one of those in
    // between), and the crossing vehicles whose lines hold one of the two cells that change hands.
    struct Concerned
    {
        std::array<std::uint8_t, 12> vehicles{};
        int count = 0;
    };

    int m_Count = 0;
    std::uint64_t m_StartKey = 0;
    std::array<bool, kMaxVehicles> m_Horizontal{};
    std::array<int, kMaxVehicles> m_MaxPos{};
    std::array<std::array<std::uint64_t, GRID_SIZE>, kMaxVehicles> m_CellsAt{};
    std::array<std::array<std::uint64_t, GRID_SIZE>, kMaxVehicles>
        m_EnterBelow{}; // entered stepping to p - 1
    std::array<std::array<std::uint64_t, GRID_SIZE>, kMaxVehicles>
        m_EnterAbove{}; // entered stepping to p + 1
    std::array<std::uint64_t, 2 * kMaxVehicles> m_Delta{};
    std::array<std::array<Concerned, GRID_SIZE>, kMaxVehicles> m_Concerned{};
};
