#pragma once
// Optimal search in the unit the game counts: one slide of one vehicle, over any number of
// cells, is one move. The goal is the player's car standing at the right-hand edge of its row,
// so the car's own last slide out is counted too.
//
// The search works on a packed form of a layout: every vehicle keeps its orientation, its line
// (row if horizontal, column if vertical) and its length for good, so a state is just the
// position of each vehicle along its line, three bits apiece, in one 64-bit key. A 6 x 6 grid
// holds at most 18 vehicles, so every layout fits.

#include "common/Globals.h"
#include "solver/BoardString.h"
#include "solver/StepMoves.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct OptimalMove
{
    int vehicle = 0; // 1-based id, the entry's position in the board string
    Directions direction = Directions::RIGHT;
    int distance = 0; // cells slid

    bool operator==(const OptimalMove&) const = default;
};

struct OptimalResult
{
    bool solvable = false;
    int moves = 0; // fewest slides to the car at the edge, its own final slide included
    int steps = 0; // fewest one-cell steps to the same goal (found on its own, not along `solution`)
    std::vector<OptimalMove> solution;      // one shortest list of slides
    std::vector<VehicleEntry> solvedLayout; // the layout after `solution`, in the input's order
};

// Shortest solution of a layout in slides. A layout that breaks the grid rules (overlap, off
// the grid, no player's car, a vertical player's car) is reported as not solvable.
OptimalResult FindOptimalSolution(std::span<const VehicleEntry> vehicles);

// ---------------------------------------------------------------------------------------------
// The packed model shared with the cluster analysis.

inline constexpr int PACKED_MAX_VEHICLES = 18;
inline constexpr int PACKED_BITS = 3;

class PackedBoard
{
public:
    // Fails (nullopt) for a layout that breaks the grid rules; `startKey` receives its key.
    static std::optional<PackedBoard> Make(std::span<const VehicleEntry> vehicles, uint64_t& startKey);

    int Count() const { return m_count; }
    int PlayerIndex() const { return m_player; }
    int GoalPosition() const { return m_goal; } // the player's car's position at the edge
    bool Horizontal(int i) const { return m_horizontal[i]; }
    int Line(int i) const { return m_line[i]; }
    int Length(int i) const { return m_length[i]; }

    static int Position(uint64_t key, int i) { return static_cast<int>((key >> (PACKED_BITS * i)) & 7u); }
    static uint64_t WithPosition(uint64_t key, int i, int p)
    {
        const int shift = PACKED_BITS * i;
        return (key & ~(uint64_t{7} << shift)) | (uint64_t(p) << shift);
    }

    // Bit (row * 6 + column) set for every covered cell.
    uint64_t Occupancy(uint64_t key) const
    {
        uint64_t occ = 0;
        for (int i = 0; i < m_count; ++i)
            occ |= m_masks[i][Position(key, i)];
        return occ;
    }
    bool IsSolved(uint64_t key) const { return Position(key, m_player) == m_goal; }
    // The covered cells of vehicle `i`'s line, bit q for position q along it. A column's cells
    // lie six bits apart; one multiplication gathers them.
    unsigned LineBits(uint64_t occ, int i) const
    {
        const uint64_t line = occ >> m_lineShift[i];
        const uint64_t row = line & 63u;
        const uint64_t column = (((line & 0x41041041ull) * 0x42108420ull) >> 30) & 63u;
        return static_cast<unsigned>(m_horizontal[i] ? row : column);
    }
    // The occupancy after vehicle `i` went from where it stands in `key` to `p`.
    uint64_t Moved(uint64_t occ, uint64_t key, int i, int p) const
    {
        return (occ & ~m_masks[i][Position(key, i)]) | m_masks[i][p];
    }

    // What a slide of vehicle `i` from position p to q sweeps: the cells it covers or crosses,
    // and in `near` the vehicles whose line holds one of those it leaves behind (covered at p or
    // crossed, but not covered at q), `i` among them. Any other vehicle has the same slides
    // before and after that slide as far as they are open after it, and none of them gets in
    // its way.
    struct Swept
    {
        uint64_t cells;
        uint32_t near;
    };
    Swept Sweep(int i, int p, int q) const
    {
        const int len = m_length[i];
        // Left behind: from p up to q when sliding up the line, else from past q's end to p's.
        const uint32_t near = q > p ? m_nearSpan[i][p][q - 1] : m_nearSpan[i][q + len][p + len - 1];
        const unsigned along = (2u << (std::max(p, q) + len - 1)) - (1u << std::min(p, q));
        return {m_horizontal[i] ? uint64_t{along} << m_lineShift[i] : ColumnCells(along) << m_lineShift[i],
                near};
    }
    // Six line bits spread down column 0.
    static uint64_t ColumnCells(unsigned along) { return COLUMN_CELLS[along]; }
    uint64_t Cells(int i, int p) const { return m_masks[i][p]; }

    std::vector<VehicleEntry> Layout(uint64_t key) const;
    void LayoutInto(uint64_t key, std::vector<VehicleEntry>& out) const;

    // Every slide of every vehicle but `skip` (-1: none): fn(newKey, vehicle, newPosition).
    // A breadth-first search skips the vehicle that brought it to a state: every slide of that
    // vehicle from there was already one slide from the state before.
    template <class Fn> void ForEachSlide(uint64_t key, uint64_t occ, Fn&& fn, int skip = -1) const
    {
        for (int i = 0; i < m_count; ++i)
        {
            if (i == skip)
                continue;
            const int p = Position(key, i);
            const int len = m_length[i];
            for (int q = p - 1; q >= 0 && !(occ & m_cell[i][q]); --q)
                fn(WithPosition(key, i, q), i, q);
            for (int q = p + 1; q + len <= 6 && !(occ & m_cell[i][q + len - 1]); ++q)
                fn(WithPosition(key, i, q), i, q);
        }
    }

    // Every one-cell step: fn(newKey).
    template <class Fn> void ForEachStep(uint64_t key, uint64_t occ, Fn&& fn) const
    {
        for (int i = 0; i < m_count; ++i)
        {
            const int p = Position(key, i);
            const int len = m_length[i];
            if (p > 0 && !(occ & m_cell[i][p - 1]))
                fn(WithPosition(key, i, p - 1));
            if (p + len < 6 && !(occ & m_cell[i][p + len]))
                fn(WithPosition(key, i, p + 1));
        }
    }

private:
    static constexpr std::array<uint64_t, 64> COLUMN_CELLS = []
    {
        std::array<uint64_t, 64> cells{};
        for (unsigned m = 0; m < 64; ++m)
            for (int k = 0; k < 6; ++k)
                if (m >> k & 1)
                    cells[m] |= uint64_t{1} << (6 * k);
        return cells;
    }();

    int m_count = 0;
    int m_player = 0;
    int m_goal = 0;
    std::array<bool, PACKED_MAX_VEHICLES> m_horizontal{};
    std::array<uint8_t, PACKED_MAX_VEHICLES> m_line{};
    std::array<uint8_t, PACKED_MAX_VEHICLES> m_length{};
    std::array<std::array<uint64_t, 6>, PACKED_MAX_VEHICLES> m_cell{};  // single cell at line position
    std::array<std::array<uint64_t, 5>, PACKED_MAX_VEHICLES> m_masks{}; // whole vehicle at position
    std::array<uint8_t, PACKED_MAX_VEHICLES> m_lineShift{}; // brings the line's first cell to bit 0
    // The vehicles (bit per vehicle) whose line holds one of the cells at positions first..last
    // of a vehicle's line.
    std::array<std::array<std::array<uint32_t, 6>, 6>, PACKED_MAX_VEHICLES> m_nearSpan{};
};

// The slots of an open-addressing table of state keys. A slot is one word: the key (54 bits at
// most) with the generation that wrote it above, so clearing is O(1) and one table serves
// millions of small searches.
class GenerationSlots
{
public:
    void Clear()
    {
        m_size = 0;
        if (++m_generation == GENERATIONS)
        {
            std::fill(m_slots.begin(), m_slots.end(), 0);
            m_generation = 1;
        }
    }
    size_t Size() const { return m_size; }

protected:
    static constexpr int KEY_BITS = PACKED_BITS * PACKED_MAX_VEHICLES;
    static constexpr uint64_t GENERATIONS = uint64_t{1} << (64 - KEY_BITS);
    static constexpr uint64_t KEY_MASK = (uint64_t{1} << KEY_BITS) - 1;
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    uint64_t Tagged(uint64_t key) const { return key | m_generation << KEY_BITS; }
    bool Taken(uint64_t slot) const { return (slot >> KEY_BITS) == m_generation; }
    // Linear probe for the key: its slot, and whether it was already there. A new key is not
    // written; the caller does that (and counts it) if it wants to keep it.
    std::pair<size_t, bool> Probe(uint64_t tagged, uint64_t key) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Home(key);; i = (i + 1) & mask)
        {
            const uint64_t slot = m_slots[i];
            if (slot == tagged)
                return {i, true};
            if (!Taken(slot))
                return {i, false};
        }
    }
    // Writes a new key into its slot and counts it: the slot, or NOT_ADDED if the key was there.
    static constexpr size_t NOT_ADDED = SIZE_MAX;
    size_t Claim(uint64_t key)
    {
        const uint64_t tagged = Tagged(key);
        const auto [i, found] = Probe(tagged, key);
        if (found)
            return NOT_ADDED;
        m_slots[i] = tagged;
        ++m_size;
        return i;
    }
    // Starts over at `capacity` slots (a power of two); returns the old slots and generation.
    std::pair<std::vector<uint64_t>, uint64_t> Reset(size_t capacity)
    {
        std::vector<uint64_t> old(capacity, 0);
        old.swap(m_slots);
        m_shift = 64 - std::countr_zero(capacity);
        const uint64_t generation = m_generation;
        m_generation = 1;
        m_size = 0;
        return {std::move(old), generation};
    }

    std::vector<uint64_t> m_slots;
    size_t m_size = 0;
    int m_shift = 64;
    uint64_t m_generation = 1;
};

// Open-addressing map from state key to a 32-bit index; the indices live in a parallel array
// read only on a hit.
class StateIndexMap : public GenerationSlots
{
public:
    // True if the key was new and now maps to `value`; false (and nothing read or written
    // beyond the key words) if it was there already.
    bool Insert(uint64_t key, uint32_t value)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            Grow();
        const size_t i = Claim(key);
        if (i == NOT_ADDED)
            return false;
        m_values[i] = value;
        return true;
    }
    // index of key, or -1
    int64_t Find(uint64_t key) const
    {
        if (m_slots.empty())
            return -1;
        const auto [i, found] = Probe(Tagged(key), key);
        return found ? int64_t{m_values[i]} : -1;
    }
    size_t MemoryBytes() const { return m_slots.capacity() * (sizeof(uint64_t) + sizeof(uint32_t)); }

private:
    void Grow();

    std::vector<uint32_t> m_values;
};

// Open-addressing set of state keys, at most a quarter full so most lookups end at their first
// slot.
class StateKeySet : public GenerationSlots
{
public:
    // True if the key was new.
    bool Insert(uint64_t key)
    {
        if ((m_size + 1) * 4 > m_slots.size())
            Grow();
        return Claim(key) != NOT_ADDED;
    }

private:
    void Grow();
};

// Breadth-first search in one-cell steps: the fewest steps to the car at the edge, or -1.
class StepSearch
{
public:
    // `stop` (if given) is read between depths: once it is set the search gives up with -1.
    // `enough`, if not -1, is a number of steps known to reach the goal (the search then only
    // looks for fewer).
    int Run(const PackedBoard& board, uint64_t start, const std::atomic<bool>* stop = nullptr,
            int enough = -1);

private:
    struct Node
    {
        uint64_t key;
        uint64_t occ;   // covered cells and the wall
        uint64_t legal; // StepMoves mask
        uint32_t parent;
        uint8_t madeBy; // the step from the parent
        uint8_t bound;  // fewest steps still to go, at least
        uint64_t known = 0;
    };
    StateKeySet m_seen;
    StepMoves m_steps;
    std::vector<Node> m_nodes;
};

// Where Solve counts the steps.
enum class StepCounting
{
    // After the slide search, on the calling thread: for callers that already keep every core
    // busy with boards of their own.
    AfterSlides,
    // Beside the slide search on a second thread the searcher keeps, once the slide search has
    // shown the board is not a small one: for a caller waiting on one board at a time.
    Beside,
};

// The reusable form of FindOptimalSolution: keeps its buffers between searches.
class OptimalSearcher
{
public:
    explicit OptimalSearcher(StepCounting counting = StepCounting::AfterSlides);
    ~OptimalSearcher();
    OptimalSearcher(OptimalSearcher&&) noexcept;
    OptimalSearcher& operator=(OptimalSearcher&&) noexcept;

    OptimalResult Solve(std::span<const VehicleEntry> vehicles);
    // Moves only, stopping early: the fewest slides if at most `limit`, else nullopt.
    std::optional<int> MovesWithin(std::span<const VehicleEntry> vehicles, int limit);

private:
    class Worker;

    // `handOver`: give the step count to the worker once the search has made
    // BESIDE_FROM_STATES states.
    int SolveKeys(const PackedBoard& board, uint64_t start, int limit, uint32_t& goalIndex, bool handOver);
    void HandOverSteps(const PackedBoard& board, uint64_t start);
    static constexpr size_t BESIDE_FROM_STATES = 512;

    StepCounting m_counting;
    Worker* m_handedTo = nullptr; // the worker counting the running search's steps, if any

    struct SlideNode
    {
        uint64_t key;
        uint64_t occ; // covered cells, carried along from the parent
        uint32_t parent;
        uint32_t known; // once expanded: the vehicles none of whose slides from it made a new state
        int8_t moved;   // vehicle whose slide reached the state, -1 for the start
    };
    StateKeySet m_seen;
    std::vector<SlideNode> m_nodes;

    StepSearch m_stepSearch;
    std::unique_ptr<Worker> m_worker;
};
