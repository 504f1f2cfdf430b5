#pragma once
// A cluster is the set of layouts reachable from one another by sliding vehicles. The analysis
// enumerates every state of the cluster of a layout and gives each its distance, in slides, to
// the nearest solved state (the player's car at the right-hand edge), by a breadth-first search
// from all solved states at once. The catalogue generator and its check stand on it.
//
// Vehicles are taken in canonical order: the player's car first, then the others by
// orientation, line and position. Vehicles sharing a line can never pass each other, so this
// order is the same from every state of a cluster, and the smallest packed key of the cluster
// identifies it: two layouts belong to one cluster exactly when their ids are equal.

#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct ClusterId
{
    uint64_t signatureLow = 0; // orientation, line and length of each vehicle, 5 bits apiece
    uint64_t signatureHigh = 0;
    uint64_t minKey = 0; // smallest packed state; the vehicle count in the top bits

    bool operator==(const ClusterId&) const = default;
    auto operator<=>(const ClusterId&) const = default;
    std::string ToHex() const;
    static std::optional<ClusterId> FromHex(std::string_view text);
};

struct ClusterIdHash
{
    size_t operator()(const ClusterId& id) const
    {
        uint64_t h = id.minKey * 0x9E3779B97F4A7C15ull;
        h ^= (id.signatureLow + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= (id.signatureHigh + 0x165667B19E3779F9ull) * 0xD6E8FEB86659FD93ull;
        return size_t(h ^ (h >> 31));
    }
};

// Player's car first, then the other vehicles by orientation, line and position.
std::vector<VehicleEntry> CanonicalVehicleOrder(std::span<const VehicleEntry> vehicles);

class ClusterAnalysis
{
public:
    static constexpr int UNREACHABLE = -1;

    // Explores the cluster of `vehicles`. `withSteps` also measures every state's distance in
    // one-cell steps. `maxStates` (0: no limit) stops early on clusters larger than that; the
    // result is then not valid. False for a layout that breaks the grid rules or was cut short.
    bool Explore(std::span<const VehicleEntry> vehicles, bool withSteps = false, size_t maxStates = 0);

    bool Valid() const { return m_valid; }
    size_t Size() const { return m_states.size(); }
    bool Solvable() const { return m_hardest >= 0; }
    // Greatest distance in slides of any state to a solved state (-1 when nothing is solvable).
    int HardestMoves() const { return m_hardest; }
    // The hardest start: greatest move distance, then greatest step distance (when measured),
    // then smallest key, so the choice depends on the cluster alone.
    size_t HardestIndex() const { return m_hardestIndex; }

    uint64_t Key(size_t i) const { return m_states[i]; }
    int MoveDistance(size_t i) const { return m_moves[i] == 255 ? UNREACHABLE : m_moves[i]; }
    int StepDistance(size_t i) const
    {
        return m_steps.empty() || m_steps[i] == 0xFFFF ? UNREACHABLE : m_steps[i];
    }
    // Layout of a state, vehicles in canonical order.
    std::vector<VehicleEntry> Layout(size_t i) const { return m_board.Layout(m_states[i]); }
    const PackedBoard& Board() const { return m_board; }
    // Index of a layout of this cluster (any vehicle order), or -1.
    int64_t IndexOf(std::span<const VehicleEntry> vehicles) const;
    ClusterId Id() const { return m_id; }
    // Bytes held by the analysis, for keeping an eye on large clusters.
    size_t MemoryBytes() const;

private:
    void MeasureMoves();
    void MeasureSteps();

    PackedBoard m_board{};
    std::vector<uint64_t> m_states;
    std::vector<uint8_t> m_moves;
    std::vector<int8_t> m_moved;
    std::vector<uint16_t> m_steps;
    std::vector<uint32_t> m_frontier;
    std::vector<uint32_t> m_next;
    // What the enumeration keeps of each state while it runs (StepMoves' masks).
    struct Walk
    {
        uint64_t occ; // covered cells and the wall
        uint64_t legal;
        uint64_t known;
        uint32_t parent;
        uint8_t madeBy;
    };
    std::vector<Walk> m_walk;
    StateIndexMap m_index;
    ClusterId m_id{};
    int m_hardest = -1;
    size_t m_hardestIndex = 0;
    bool m_valid = false;
};
