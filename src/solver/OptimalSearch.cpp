#include "solver/OptimalSearch.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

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
        b.m_lineShift[i] = static_cast<uint8_t>(v.horizontal ? 6 * line : line);
        const uint64_t mine = b.m_masks[i][pos];
        if (occupied & mine)
            return std::nullopt;
        occupied |= mine;
        key |= uint64_t(pos) << (PACKED_BITS * i);
    }
    if (b.m_player < 0)
        return std::nullopt;
    std::array<uint32_t, 36> onLine{};
    for (int i = 0; i < n; ++i)
        for (int q = 0; q < 6; ++q)
            onLine[std::countr_zero(b.m_cell[i][q])] |= 1u << i;
    for (int i = 0; i < n; ++i)
        for (int first = 0; first < 6; ++first)
        {
            uint32_t near = 0;
            for (int last = first; last < 6; ++last)
            {
                near |= onLine[std::countr_zero(b.m_cell[i][last])];
                b.m_nearSpan[i][first][last] = near;
            }
        }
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
    std::vector<uint32_t> oldValues(m_slots.empty() ? 1024 : m_slots.size() * 2, 0);
    const auto [oldSlots, generation] = Reset(oldValues.size());
    oldValues.swap(m_values);
    for (size_t i = 0; i < oldSlots.size(); ++i)
        if ((oldSlots[i] >> KEY_BITS) == generation)
            Insert(oldSlots[i] & KEY_MASK, oldValues[i]);
}

void StateKeySet::Grow()
{
    const auto [old, generation] = Reset(m_slots.empty() ? 4096 : m_slots.size() * 2);
    for (const uint64_t slot : old)
        if ((slot >> KEY_BITS) == generation)
            Insert(slot & KEY_MASK);
}

// ---------------------------------------------------------------------------------------------

namespace
{
// What a vehicle can reach along its line, as a bit per position, from where it stands and the
// covered cells of that line (its own included), for both lengths.
struct ReachTable
{
    std::array<std::array<std::array<uint8_t, 64>, 6>, 2> reach{};
    constexpr ReachTable()
    {
        for (int len = 2; len <= 3; ++len)
            for (int p = 0; p + len <= 6; ++p)
                for (int cells = 0; cells < 64; ++cells)
                {
                    int m = 0;
                    for (int q = p - 1; q >= 0 && !(cells >> q & 1); --q)
                        m |= 1 << q;
                    for (int q = p + 1; q + len <= 6 && !(cells >> (q + len - 1) & 1); ++q)
                        m |= 1 << q;
                    reach[len - 2][p][cells] = static_cast<uint8_t>(m);
                }
    }
};

// The positions of a reach mask in the order the searches have always tried them: towards 0
// nearest first, then away from 0 nearest first. Padded, so all four can be written blindly.
struct TargetOrder
{
    struct Targets
    {
        uint8_t count = 0;
        std::array<uint8_t, 4> position{};
    };
    std::array<std::array<Targets, 64>, 6> order{};
    constexpr TargetOrder()
    {
        for (int p = 0; p < 6; ++p)
            for (int m = 0; m < 64; ++m)
            {
                Targets& t = order[p][m];
                for (int q = p - 1; q >= 0; --q)
                    if (m >> q & 1 && t.count < 4)
                        t.position[t.count++] = static_cast<uint8_t>(q);
                for (int q = p + 1; q < 6; ++q)
                    if (m >> q & 1 && t.count < 4)
                        t.position[t.count++] = static_cast<uint8_t>(q);
            }
    }
};

// The positions at which a vehicle covers none of a line's marked cells, for both lengths.
struct FitTable
{
    std::array<std::array<uint8_t, 64>, 2> fits{};
    constexpr FitTable()
    {
        for (int len = 2; len <= 3; ++len)
            for (int cells = 0; cells < 64; ++cells)
                for (int q = 0; q + len <= 6; ++q)
                    if ((cells >> q & ((1 << len) - 1)) == 0)
                        fits[len - 2][cells] |= static_cast<uint8_t>(1 << q);
    }
};

constexpr ReachTable REACH;
constexpr FitTable FITS;
constexpr TargetOrder ORDER;

constexpr int MAX_TARGETS = 4 * PACKED_MAX_VEHICLES;
using TargetKeys = std::array<uint64_t, MAX_TARGETS + 4>;

// Slides a listing leaves out: every slide of the vehicles in `whole`, and those of the
// vehicles in `partly` that neither cross the cells in `left` nor end on one in `swept`.
struct Omitted
{
    uint32_t whole = 0;
    uint32_t partly = 0;
    uint64_t left = 0;
    uint64_t swept = 0;
};

// Every state one slide away but those `omitted`. Table lookups and blind writes instead of a
// branch per cell: whether a cell is free is close to a coin toss, and mispredictions were most
// of the cost. Most vehicles listed have nothing left to try; they write nothing.
[[gnu::always_inline]] inline int ListSlides(const PackedBoard& board, uint64_t key, uint64_t occ,
                                             const Omitted& omitted, TargetKeys& out)
{
    int count = 0;
    for (uint32_t m = ~omitted.whole & ((1u << board.Count()) - 1); m != 0; m &= m - 1)
    {
        const int i = std::countr_zero(m);
        const int p = PackedBoard::Position(key, i);
        const int len = board.Length(i) - 2;
        unsigned reach = REACH.reach[len][p][board.LineBits(occ, i)];
        if (omitted.partly >> i & 1)
            reach &= ~(REACH.reach[len][p][board.LineBits(omitted.left, i)] &
                       FITS.fits[len][board.LineBits(omitted.swept, i)]);
        if (reach == 0)
            continue;
        const TargetOrder::Targets& t = ORDER.order[p][reach];
        const int shift = PACKED_BITS * i;
        const uint64_t base = key & ~(uint64_t{7} << shift);
        for (int k = 0; k < 4; ++k)
            out[count + k] = base | uint64_t{t.position[k]} << shift;
        count += t.count;
    }
    return count;
}

// The one vehicle whose position differs between two keys one move apart.
int MovedVehicle(uint64_t a, uint64_t b)
{
    return std::countr_zero(a ^ b) / PACKED_BITS;
}
} // namespace

// Breadth-first in slides from `start`; every state of one depth is expanded before the next,
// so the first solved state met is a nearest one. Returns its depth (and index), or -1.
// States leave the frontier in the order they entered it, so the depth is tracked by the index
// where each depth begins. With about one look-up per state left (below), fetching slots ahead
// of time costs more than the misses it hides, so none is.
//
// Most slides of a state lead to states made already, and many of those are known without a
// look-up. Say state s was made from g by a slide a of vehicle A, and a slide b of another
// vehicle B from s neither crosses the cells A covered at g nor ends on a cell a covered or
// crossed: then b was a slide from g too, and a and b can be made in either order, so
// s + b = (g + b) + a. That state is made already when s is expanded if g + b was ahead of s in
// the queue and a was tried from there (or left out by these same rules): so when B comes
// before A (g tried b before a), or when none of B's slides from g made a new state (g + b was
// there before g, or left out). The vehicle that made g is one of those last: its every slide
// from g was one slide from the state before. A left-out state was in the set already, so the
// search makes the same states in the same order with the same parents as one that looks
// everything up.
int OptimalSearcher::SolveKeys(const PackedBoard& board, uint64_t start, int limit, uint32_t& goalIndex,
                               bool handOver)
{
    m_seen.Clear();
    m_nodes.clear();
    m_nodes.push_back({start, board.Occupancy(start), 0, 0, -1});
    m_seen.Insert(start);
    if (board.IsSolved(start))
    {
        goalIndex = 0;
        return 0;
    }
    if (limit < 1)
        return -1;
    TargetKeys targets;
    size_t levelEnd = 1;
    int depth = 1;
    for (size_t s = 0; s < m_nodes.size(); ++s)
    {
        if (s == levelEnd)
        {
            if (++depth > limit)
                return -1;
            levelEnd = m_nodes.size();
            if (handOver && levelEnd >= BESIDE_FROM_STATES)
            {
                HandOverSteps(board, start);
                handOver = false;
            }
        }
        // The state's parent is expanded already, so what the listing reads of it is complete.
        const SlideNode node = m_nodes[s]; // a copy: the vector grows below
        const uint64_t key = node.key;
        const uint64_t occ = node.occ;
        Omitted omitted;
        if (s != 0)
        {
            const int a = node.moved;
            const SlideNode& parent = m_nodes[node.parent];
            const int from = PackedBoard::Position(parent.key, a);
            const PackedBoard::Swept swept = board.Sweep(a, from, PackedBoard::Position(key, a));
            const uint32_t ahead = ((1u << a) - 1) | parent.known;
            omitted.whole = (1u << a) | (ahead & ~swept.near);
            omitted.partly = ahead & swept.near & ~(1u << a);
            omitted.left = board.Cells(a, from);
            omitted.swept = swept.cells;
        }
        const int count = ListSlides(board, key, occ, omitted, targets);
        uint32_t made = 0;
        for (int k = 0; k < count; ++k)
        {
            const uint64_t n = targets[k];
            if (!m_seen.Insert(n))
                continue;
            const int v = MovedVehicle(n, key);
            made |= 1u << v;
            m_nodes.push_back({n, board.Moved(occ, key, v, PackedBoard::Position(n, v)),
                               static_cast<uint32_t>(s), 0, static_cast<int8_t>(v)});
            if (board.IsSolved(n))
            {
                goalIndex = static_cast<uint32_t>(m_nodes.size() - 1);
                return depth;
            }
        }
        m_nodes[s].known = ~made;
    }
    return -1;
}

// Breadth-first in one-cell steps. Each state keeps its legal steps as a StepMoves mask, and
// the steps that mask's rules know to lead to a state already made are not looked up.
//
// Each state also carries a lower bound on its steps still to go: the car's cells to go plus,
// for every vertical vehicle across the car's way ahead, the fewest steps that take it off the
// car's row. A step moves one vehicle one cell, so it changes the bound by at most one: along
// any path depth + bound never falls, and a goal at depth G has depth + bound <= G on every
// state of its path. A state at depth d with its car's way out clear gives G <= d + its cells
// to go; from then on a state whose depth + bound reaches that is neither kept nor expanded, as
// nothing beyond it can do better. It is still put in the set, and the moves Unexplored leaves
// out for it stay right: a state they stand for is one step deeper and one step of another
// vehicle away, so its depth + bound is at least as large. The search stops once every state
// left is so bounded, or when the bound of a whole depth meets the clear way found.
int StepSearch::Run(const PackedBoard& board, uint64_t start, const std::atomic<bool>* stop, int enough)
{
    const int car = board.PlayerIndex();
    const int goal = board.GoalPosition();
    std::array<uint64_t, 6> way{}; // the cells ahead of the car at each position
    for (int p = goal - 1; p >= 0; --p)
        way[p] = (way[p + 1] | board.Cells(car, p + 1)) & ~board.Cells(car, p);
    const int carRow = 6 * board.Line(car);
    const int toGo = goal - PackedBoard::Position(start, car);
    if ((board.Occupancy(start) & way[goal - toGo]) == 0)
        return toGo;
    m_steps = StepMoves();
    for (int i = 0; i < board.Count(); ++i)
        m_steps.Add(board.Horizontal(i), board.Length(i), board.Line(i), PackedBoard::Position(start, i));
    m_steps.Finish();
    // The fewest steps that take vehicle v at p off the car's row, for vertical vehicles.
    std::array<std::array<uint8_t, GRID_SIZE>, PACKED_MAX_VEHICLES> offRow{};
    const int carLine = board.Line(car);
    for (int v = 0; v < board.Count(); ++v)
    {
        if (board.Horizontal(v))
            continue;
        const int length = board.Length(v);
        for (int p = 0; p + length <= GRID_SIZE; ++p)
        {
            int fewest = 0;
            if (p <= carLine && carLine < p + length)
            {
                fewest = GRID_SIZE;
                for (int q = 0; q + length <= GRID_SIZE; ++q)
                    if (q > carLine || q + length <= carLine)
                        fewest = std::min(fewest, std::abs(q - p));
            }
            offRow[v][p] = static_cast<uint8_t>(fewest);
        }
    }
    const auto ahead = [&](int v, int carAt)
    { return !board.Horizontal(v) && ((way[carAt] >> (carRow + board.Line(v))) & 1) != 0; };
    int startBound = toGo;
    for (int v = 0; v < board.Count(); ++v)
        if (ahead(v, goal - toGo))
            startBound += offRow[v][PackedBoard::Position(start, v)];
    m_seen.Clear();
    m_nodes.clear();
    const uint64_t startOcc = m_steps.Occupancy(start) | StepMoves::kWall;
    m_nodes.push_back(
        {start, startOcc, m_steps.Legal(start, startOcc), 0, 0, static_cast<uint8_t>(startBound)});
    m_seen.Insert(start);
    // The steps worth looking up from a state other than the start. Its parent is expanded
    // before it is listed, so the parent's `known` is complete.
    const auto unexplored = [this](const Node& node)
    {
        const Node& parent = m_nodes[node.parent];
        return StepMoves::Unexplored(node.legal, node.madeBy, true, parent.legal, parent.known);
    };
    size_t levelEnd = 1;
    int depth = 1;
    constexpr int NONE = 1 << 30;
    int fewestToGo = NONE;                   // the least bound of the states kept at `depth`
    int within = enough < 0 ? NONE : enough; // steps known to be enough
    for (size_t s = 0; s < m_nodes.size(); ++s)
    {
        if (s == levelEnd)
        {
            if (within <= depth + fewestToGo)
                return within;
            if (stop && stop->load(std::memory_order_relaxed))
                return -1;
            ++depth;
            fewestToGo = NONE;
            levelEnd = m_nodes.size();
        }
        const Node node = m_nodes[s];
        if (depth - 1 + node.bound >= within)
            continue;
        const int nodeCarAt = PackedBoard::Position(node.key, car);
        uint64_t m = s == 0 ? node.legal & StepMoves::kLegalMask : unexplored(node);
        uint64_t known = (node.legal & StepMoves::kLegalMask) & ~m;
        for (; m != 0; m &= m - 1)
        {
            const int i = std::countr_zero(m);
            const uint64_t n = m_steps.After(node.key, i);
            if (!m_seen.Insert(n)) [[unlikely]]
            {
                known |= uint64_t{1} << i;
                continue;
            }
            if (board.IsSolved(n)) [[unlikely]]
                return depth;
            const uint64_t occ = m_steps.OccupancyAfter(node.occ, node.key, n, i);
            const int v = StepMoves::Vehicle(i);
            int bound = node.bound;
            if (v == car)
                bound += (i & 1) != 0 ? -1 : 1;
            else if (ahead(v, nodeCarAt))
                bound +=
                    offRow[v][PackedBoard::Position(n, v)] - offRow[v][PackedBoard::Position(node.key, v)];
            const int carAt = PackedBoard::Position(n, car);
            if ((occ & way[carAt]) == 0)
                within = std::min(within, depth + goal - carAt);
            if (depth + bound >= within)
                continue;
            fewestToGo = std::min(fewestToGo, bound);
            m_nodes.push_back({n, occ, m_steps.LegalAfter(node.legal & StepMoves::kLegalMask, i, n, occ),
                               static_cast<uint32_t>(s), static_cast<uint8_t>(i),
                               static_cast<uint8_t>(bound)});
        }
        m_nodes[s].known = known;
    }
    return within == NONE ? -1 : within;
}

// A thread that counts the steps of its searcher's boards, asleep in between.
class OptimalSearcher::Worker
{
public:
    Worker() : m_thread([this] { Loop(); }) {}
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Start(const PackedBoard& board, uint64_t start)
    {
        {
            std::lock_guard lock(m_mutex);
            m_board = board;
            m_start = start;
            m_stop.store(false, std::memory_order_relaxed);
            m_pending = true;
            m_finished = false;
        }
        m_wake.notify_one();
    }
    // The step count, once the search is over; rethrows what it threw.
    int Finish()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_finished; });
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        return m_steps;
    }
    // Stops the search early when its answer is not wanted, and waits for it.
    void Abandon()
    {
        m_stop.store(true, std::memory_order_relaxed);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_finished; });
        m_error = nullptr;
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_pending || m_quit; });
            if (m_quit)
                return;
            m_pending = false;
            lock.unlock();
            int steps = -1;
            std::exception_ptr error;
            try
            {
                steps = m_search.Run(m_board, m_start, &m_stop);
            }
            catch (...)
            {
                error = std::current_exception();
            }
            lock.lock();
            m_steps = steps;
            m_error = error;
            m_finished = true;
            m_done.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_pending = false;
    bool m_finished = true;
    bool m_quit = false;
    // Written only while no search runs.
    PackedBoard m_board;
    uint64_t m_start = 0;
    std::atomic<bool> m_stop{false};
    int m_steps = -1;
    std::exception_ptr m_error;
    StepSearch m_search;
    std::thread m_thread; // last: it starts once the rest is built
};

OptimalSearcher::OptimalSearcher(StepCounting counting) : m_counting(counting) {}
OptimalSearcher::~OptimalSearcher() = default;
OptimalSearcher::OptimalSearcher(OptimalSearcher&&) noexcept = default;
OptimalSearcher& OptimalSearcher::operator=(OptimalSearcher&&) noexcept = default;

void OptimalSearcher::HandOverSteps(const PackedBoard& board, uint64_t start)
{
    if (!m_worker)
    {
        try
        {
            m_worker = std::make_unique<Worker>();
        }
        catch (const std::system_error&)
        {
            // No threads here (a browser build without them): count after the slides.
            m_counting = StepCounting::AfterSlides;
            return;
        }
    }
    m_worker->Start(board, start);
    m_handedTo = m_worker.get();
}

OptimalResult OptimalSearcher::Solve(std::span<const VehicleEntry> vehicles)
{
    OptimalResult result;
    uint64_t start = 0;
    const std::optional<PackedBoard> board = PackedBoard::Make(vehicles, start);
    if (!board)
        return result;
    // A worker given this board's steps is done with them before Solve returns, however it
    // returns.
    struct Handed
    {
        Worker*& worker;
        ~Handed()
        {
            if (worker)
                std::exchange(worker, nullptr)->Abandon();
        }
    } handed{m_handedTo};
    uint32_t goal = 0;
    const int moves = SolveKeys(*board, start, 1 << 30, goal, m_counting == StepCounting::Beside);
    if (moves < 0)
        return result;

    std::vector<uint64_t> path;
    for (uint32_t s = goal;; s = m_nodes[s].parent)
    {
        path.push_back(m_nodes[s].key);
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
    // The slides found take one step a cell: enough steps, which the step search need only beat.
    int slideSteps = 0;
    for (const OptimalMove& move : result.solution)
        slideSteps += move.distance;
    result.steps = m_handedTo ? std::exchange(m_handedTo, nullptr)->Finish()
                              : m_stepSearch.Run(*board, start, nullptr, slideSteps);
    return result;
}

std::optional<int> OptimalSearcher::MovesWithin(std::span<const VehicleEntry> vehicles, int limit)
{
    uint64_t start = 0;
    const std::optional<PackedBoard> board = PackedBoard::Make(vehicles, start);
    if (!board)
        return std::nullopt;
    uint32_t goal = 0;
    const int moves = SolveKeys(*board, start, limit, goal, false);
    if (moves < 0)
        return std::nullopt;
    return moves;
}

OptimalResult FindOptimalSolution(std::span<const VehicleEntry> vehicles)
{
    // Kept per thread: a fresh searcher would grow its tables from nothing on every call.
    thread_local OptimalSearcher searcher;
    return searcher.Solve(vehicles);
}
