#include "solver/Solver.h"

#include "solver/StepMoves.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{
// Vehicles on the grid are at least two cells long and never share a cell: at most 18 of them,
// 3 bits of position each, fit one 64-bit key.
constexpr int kMaxSlots = StepMoves::kMaxVehicles;
constexpr int kBitsPerSlot = StepMoves::kBits;
constexpr std::uint32_t kNoNode = UINT32_MAX;

constexpr std::uint64_t CellBit(int row, int column)
{
    return std::uint64_t{1} << (row * GRID_SIZE + column);
}

// Open-addressing set of packed states; ~0 marks a free slot (a real key never has bit 63 set).
// Keys only, 8 bytes a slot, at most a quarter full so most lookups end at their first slot;
// the slots in use are listed so that emptying the set costs what filling it did. Every search
// starts in a small table that stays in the cache and moves to the large one (kept, grown, from
// one search to the next) only when it outgrows it, so a small search after a large one does not
// scatter its few states over megabytes.
class StateSet
{
public:
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    StateSet() : m_Small(std::size_t{1} << kSmallBits, kFree) { Activate(m_Small); }

    bool Contains(std::uint64_t key) const
    {
        for (std::size_t i = Home(key);; i = (i + 1) & m_Mask)
        {
            if (m_Keys[i] == key)
                return true;
            if (m_Keys[i] == kFree)
                return false;
        }
    }

    // Adds the key unless present; returns whether it was added.
    [[gnu::always_inline]] bool Insert(std::uint64_t key)
    {
        std::size_t i = Home(key);
        for (;; i = (i + 1) & m_Mask)
        {
            if (m_Keys[i] == key)
                return false;
            if (m_Keys[i] == kFree)
                break;
        }
        m_Keys[i] = key;
        m_Used.push_back(static_cast<std::uint32_t>(i));
        if (m_Used.size() * 4 > m_Mask + 1)
            Grow();
        return true;
    }

    void Clear()
    {
        for (std::uint32_t i : m_Used)
            m_Keys[i] = kFree;
        m_Used.clear();
        Activate(m_Small);
    }

private:
    static constexpr int kSmallBits = 13;

    std::size_t Home(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_Shift);
    }

    void Activate(std::vector<std::uint64_t>& table)
    {
        m_Keys = table.data();
        m_Mask = table.size() - 1;
        m_Shift = 64 - std::countr_zero(table.size());
    }

    // Moves the keys to a table twice the size: the large one, grown if it is not that big.
    [[gnu::noinline]] void Grow()
    {
        const std::size_t size = (m_Mask + 1) * 2;
        std::vector<std::uint64_t> keys;
        keys.reserve(m_Used.size());
        for (std::uint32_t i : m_Used)
        {
            keys.push_back(m_Keys[i]);
            m_Keys[i] = kFree;
        }
        m_Used.clear();
        if (m_Large.size() < size)
            m_Large.assign(size, kFree);
        Activate(m_Large);
        for (std::uint64_t key : keys)
        {
            std::size_t j = Home(key);
            while (m_Keys[j] != kFree)
                j = (j + 1) & m_Mask;
            m_Keys[j] = key;
            m_Used.push_back(static_cast<std::uint32_t>(j));
        }
    }

    std::vector<std::uint64_t> m_Small;
    std::vector<std::uint64_t> m_Large;
    std::vector<std::uint32_t> m_Used;
    std::uint64_t* m_Keys = nullptr; // the table in use
    std::size_t m_Mask = 0;
    int m_Shift = 64;
};

constexpr std::uint64_t kWall = StepMoves::kWall;

// The start state taken apart into what moves (the slots) and what never does.
struct SearchLayout
{
    std::array<int, kMaxSlots> listIndex{}; // slot -> position in `blocks`
    StepMoves moves;                        // the slots' one-cell moves
    std::uint64_t fixedCells = kWall;       // non-zero cells that belong to no slot, and the wall
    BoardGrid fixedGrid{};                  // the same cells with their values

    // Completion: the cells right of the player's car must be empty. targetSlot -1: the car
    // does not move (completion[0] holds its mask); noTarget: no state is ever solved.
    bool noTarget = true;
    int targetSlot = -1;
    std::array<std::uint64_t, GRID_SIZE> completion{};

    static int Position(const SolverBlock& b) { return b.isHorizontal ? b.column : b.topRow(); }

    explicit SearchLayout(const SolverBoard& start)
    {
        fixedGrid = start.cells;
        for (int i = 0; i < static_cast<int>(start.blocks.size()); ++i)
        {
            if (!start.isPlaced(i))
                continue;
            assert(moves.Count() < kMaxSlots);
            const SolverBlock& b = start.blocks[i];
            listIndex[moves.Count()] = i;
            moves.Add(b.isHorizontal, b.length, b.isHorizontal ? b.row : b.column, Position(b));
            for (int k = 0; k < b.length; ++k)
            {
                const int r = b.isHorizontal ? b.row : b.row - k;
                const int c = b.isHorizontal ? b.column + k : b.column;
                fixedGrid[r][c] = 0;
            }
        }
        moves.Finish();
        for (int r = 0; r < GRID_SIZE; ++r)
            for (int c = 0; c < GRID_SIZE; ++c)
                if (fixedGrid[r][c] != 0)
                    fixedCells |= CellBit(r, c);

        // The same rule as SolverBoard::isCompleted, evaluated for every position the car can take.
        for (int i = 0; i < static_cast<int>(start.blocks.size()); ++i)
        {
            if (!start.blocks[i].player)
                continue;
            const SolverBlock& t = start.blocks[i];
            for (int s = 0; s < moves.Count(); ++s)
                if (listIndex[s] == i)
                    targetSlot = s;
            auto rightOf = [&](int row, int column) -> std::optional<std::uint64_t>
            {
                if (row < 0 || row >= GRID_SIZE)
                    return std::nullopt;
                std::uint64_t mask = 0;
                for (int c = std::max(column + t.length, 0); c < GRID_SIZE; ++c)
                    mask |= CellBit(row, c);
                return mask;
            };
            if (targetSlot < 0)
            {
                const std::optional<std::uint64_t> mask = rightOf(t.row, t.column);
                noTarget = !mask;
                completion[0] = mask.value_or(0);
            }
            else
            {
                noTarget = false;
                for (int p = 0; p <= moves.MaxPos(targetSlot); ++p)
                {
                    // A car on the grid has its row inside it, so the mask always exists.
                    const int row = t.isHorizontal ? t.row : p + t.length - 1;
                    const int column = t.isHorizontal ? p : t.column;
                    completion[p] = rightOf(row, column).value_or(0);
                }
            }
            break;
        }
    }

    static int Pos(std::uint64_t key, int s) { return StepMoves::Pos(key, s); }

    std::uint64_t Occupancy(std::uint64_t key) const { return fixedCells | moves.Occupancy(key); }

    bool Completed(std::uint64_t key, std::uint64_t occ) const
    {
        if (noTarget)
            return false;
        const std::uint64_t mask = targetSlot < 0 ? completion[0] : completion[Pos(key, targetSlot)];
        return (occ & mask) == 0;
    }

    // The grid of a packed state.
    BoardGrid GridOf(const SolverBoard& start, std::uint64_t key) const
    {
        BoardGrid cells = fixedGrid;
        for (int s = 0; s < moves.Count(); ++s)
        {
            const SolverBlock& b = start.blocks[listIndex[s]];
            const int p = Pos(key, s);
            for (int k = 0; k < b.length; ++k)
                cells[b.isHorizontal ? b.row : p + k][b.isHorizontal ? p + k : b.column] = b.id;
        }
        return cells;
    }

    // Vehicle s's id written over the cells it covers at position `to` and not at `from`, and 0
    // over those it left.
    void MoveInGrid(BoardGrid& cells, int s, int from, int to, int id) const
    {
        const std::uint64_t before = moves.CellsAt(s, from);
        const std::uint64_t after = moves.CellsAt(s, to);
        for (std::uint64_t left = before & ~after; left != 0; left &= left - 1)
        {
            const int cell = std::countr_zero(left);
            cells[cell / GRID_SIZE][cell % GRID_SIZE] = 0;
        }
        for (std::uint64_t entered = after & ~before; entered != 0; entered &= entered - 1)
        {
            const int cell = std::countr_zero(entered);
            cells[cell / GRID_SIZE][cell % GRID_SIZE] = id;
        }
    }

    // The full state for a packed key whose grid is already known; identifier = its hash,
    // referrer left empty for the caller.
    void Fill(SolverBoard& board, const SolverBoard& start, std::uint64_t key, const BoardGrid& cells) const
    {
        board.cells = cells;
        board.blocks = start.blocks;
        board.boardID = start.boardID;
        for (int s = 0; s < moves.Count(); ++s)
        {
            SolverBlock& b = board.blocks[listIndex[s]];
            const int p = Pos(key, s);
            if (b.isHorizontal)
                b.column = p;
            else
                b.row = p + b.length - 1;
        }
        board.identifier = GridRules::Hash(cells);
        board.referrer.clear();
    }

    SolverBoard Expand(const SolverBoard& start, std::uint64_t key) const
    {
        SolverBoard board;
        Fill(board, start, key, GridOf(start, key));
        return board;
    }

    // Solver::WhyBlockMoved for two packed states one move apart: the vehicle and the way it went.
    std::pair<int, Directions> WhyMoved(std::uint64_t oldKey, std::uint64_t newKey) const
    {
        if (oldKey == newKey)
            return {-1, Directions::UP};
        const int s = std::countr_zero(oldKey ^ newKey) / kBitsPerSlot;
        const bool forward = Pos(newKey, s) > Pos(oldKey, s);
        const Directions d = moves.Horizontal(s) ? (forward ? Directions::RIGHT : Directions::LEFT)
                                                 : (forward ? Directions::DOWN : Directions::UP);
        return {listIndex[s] + 1, d};
    }
};

// The merging rule on a chain that runs from the solved state back to the state after the first
// move: the positions that survive. whyMoved(later, earlier) answers as WhyBlockMoved(later,
// earlier) would; when a vehicle moved the same way as in the comparison before, the element in
// between goes, so two one-cell moves read as one.
template <class WhyMoved> std::vector<std::size_t> KeptByMerging(std::size_t count, WhyMoved whyMoved)
{
    std::vector<std::size_t> kept;
    if (count == 0)
        return kept;
    kept.reserve(count);
    kept.push_back(0);
    int previousId = -1;
    Directions previousDirection = Directions::UP;
    for (std::size_t i = 1; i < count; ++i)
    {
        kept.push_back(i);
        // Later state first: the direction comes out reversed, only its equality matters.
        const auto [id, direction] = whyMoved(kept[kept.size() - 2], i);
        if (previousId != -1 && id == previousId && direction == previousDirection)
            kept.erase(kept.end() - 2);
        else
        {
            previousId = id;
            previousDirection = direction;
        }
    }
    return kept;
}

struct SearchResult
{
    // Node 0 is the start state.
    struct Node
    {
        std::uint64_t key;    // the packed state
        std::uint64_t occ;    // its occupied cells, plus the wall (breadth-first only)
        std::uint64_t legal;  // its legal moves, and the move that made it (breadth-first only)
        std::uint32_t parent; // the node it was made from (kNoNode for the start)
        std::uint64_t known;  // moves whose state was in the set before this node was taken out
                              // (breadth-first only)
    };
    std::vector<Node> nodes;
    std::uint32_t solved = kNoNode;
    // The node holding the starting layout a second time, when the search took it out of the
    // frontier before it stopped (kNoNode otherwise).
    std::uint32_t startCopy = kNoNode;
};

// Memory a search reuses from one solve to the next on the same thread (the hint boosts solve
// once per use, the tools many boards in a row); the result stays valid until the next search.
struct SearchScratch
{
    StateSet seen;
    SearchResult result;

    static SearchScratch& ForThisThread()
    {
        thread_local SearchScratch scratch;
        return scratch;
    }

    SearchResult& Reset()
    {
        seen.Clear();
        result.nodes.clear();
        result.solved = kNoNode;
        result.startCopy = kNoNode;
        return result;
    }
};

// A node's `legal` holds its legal-move mask in the low bits and, from kMoveShift up, the bit of
// the move that made it.
constexpr int kMoveShift = 40;
constexpr std::uint64_t kLegalMask = StepMoves::kLegalMask;

// Breadth-first: nodes are numbered in the order they enter the frontier, which is the order
// they leave it. A layout already in the frontier is not added again - the first copy leaves it
// first and later copies would only be skipped - and a solved state ends the search as soon as
// it is made, since everything ahead of it in the frontier is taken out (and kept) before it.
// The moves StepMoves::Unexplored leaves out are not looked up; the step back from the start's
// children is looked up all the same, as the start is kept under "" and its layout is found
// again as a state of its own.
const SearchResult& SearchBreadthFirst(const SearchLayout& layout, SearchScratch& scratch)
{
    StateSet& seen = scratch.seen;
    SearchResult& result = scratch.Reset();
    std::vector<SearchResult::Node>& nodes = result.nodes;
    const std::uint64_t startKey = layout.moves.StartKey();
    const std::uint64_t startOcc = layout.Occupancy(startKey);
    nodes.push_back({startKey, startOcc, layout.moves.Legal(startKey, startOcc), kNoNode, 0});
    if (layout.Completed(startKey, startOcc))
    {
        result.solved = 0;
        return result;
    }
    for (std::uint32_t head = 0; head < nodes.size(); ++head)
    {
        const std::uint64_t key = nodes[head].key;
        const std::uint64_t occ = nodes[head].occ;
        const std::uint64_t info = nodes[head].legal;
        std::uint64_t m = info & kLegalMask;
        if (head != 0)
        {
            const SearchResult::Node& parent = nodes[nodes[head].parent];
            m = StepMoves::Unexplored(info, static_cast<int>(info >> kMoveShift), nodes[head].parent != 0,
                                      parent.legal, parent.known);
        }
        std::uint64_t known = (info & kLegalMask) & ~m;
        while (m != 0)
        {
            const int i = std::countr_zero(m);
            m &= m - 1;
            const std::uint64_t child = layout.moves.After(key, i);
            if (!seen.Insert(child)) [[unlikely]]
            {
                known |= std::uint64_t{1} << i;
                continue;
            }
            const std::uint64_t childOcc = layout.moves.OccupancyAfter(occ, key, child, i);
            const std::uint64_t childLegal = layout.moves.LegalAfter(info & kLegalMask, i, child, childOcc);
            const auto node = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back(
                {child, childOcc, childLegal | static_cast<std::uint64_t>(i) << kMoveShift, head, 0});
            if (child == startKey) [[unlikely]]
                result.startCopy = node;
            if (layout.Completed(child, childOcc)) [[unlikely]]
            {
                result.solved = node;
                return result;
            }
        }
        nodes[head].known = known;
    }
    return result;
}

// Depth-first: the frontier is a stack that may hold the same layout several times; a layout is
// skipped when it is taken out after an earlier copy, exactly as the frontier of full states
// would behave. Nodes are numbered as they are taken out and kept.
const SearchResult& SearchDepthFirst(const SearchLayout& layout, SearchScratch& scratch)
{
    SearchResult& result = scratch.Reset();
    StateSet& kept = scratch.seen;
    struct Pending
    {
        std::uint64_t key;
        std::uint32_t parent;
    };
    std::vector<Pending> frontier;
    const std::uint64_t startKey = layout.moves.StartKey();
    frontier.push_back({startKey, kNoNode});
    bool first = true;
    while (!frontier.empty())
    {
        const Pending next = frontier.back();
        frontier.pop_back();
        const auto node = static_cast<std::uint32_t>(result.nodes.size());
        if (first)
            first = false; // kept under "", not under its layout's key
        else if (!kept.Insert(next.key))
            continue;
        result.nodes.push_back({next.key, 0, 0, next.parent, 0});
        if (node != 0 && next.key == startKey)
            result.startCopy = node;

        const std::uint64_t key = next.key;
        const std::uint64_t occ = layout.Occupancy(key);
        if (layout.Completed(key, occ))
        {
            result.solved = node;
            return result;
        }
        const std::uint64_t legal = layout.moves.Legal(key, occ);
        for (int i = 0; i < 2 * layout.moves.Count(); ++i)
        {
            const std::uint64_t child = layout.moves.After(key, i);
            if ((legal >> i & 1) != 0 && !kept.Contains(child))
                frontier.push_back({child, node});
        }
    }
    return result;
}
} // namespace

struct Solver::SolutionTrace
{
    const SearchLayout& layout;
    const SolverBoard& start;
    const SearchResult& result;
};

Solver::Solver(const BoardModel& board) : Solver(SolverBoard(board)) {}

Solver::Solver(const SolverBoard& board)
{
    boards.push_back(board);
    initialIndetifer = board.getHash();
}

void Solver::Solve(Algorithm algorithm)
{
    if (boards.empty())
        return; // already used
    const SolverBoard start = std::move(boards.front());
    boards.clear();

    const SearchLayout layout(start);
    SearchScratch& scratch = SearchScratch::ForThisThread();
    const SearchResult& result =
        algorithm == Algorithm::DFS ? SearchDepthFirst(layout, scratch) : SearchBreadthFirst(layout, scratch);
    m_StatesSeen = result.nodes.size();
    if (result.solved == kNoNode)
        return;
    if (result.solved == 0)
    {
        steps.push_back(start);
        return;
    }

    ConstructSolutionSteps(SolutionTrace{layout, start, result});
}

void Solver::ConstructSolutionSteps(const SolutionTrace& trace)
{
    const SearchLayout& layout = trace.layout;
    const SearchResult& result = trace.result;

    // Solved state first, back to the state after the first move (whose parent is the start).
    std::vector<std::uint32_t> chain;
    chain.reserve(64);
    for (std::uint32_t node = result.solved; node != 0; node = result.nodes[node].parent)
        chain.push_back(node);
    const std::vector<std::size_t> kept = KeptByMerging(
        chain.size(), [&](std::size_t later, std::size_t earlier)
        { return layout.WhyMoved(result.nodes[chain[later]].key, result.nodes[chain[earlier]].key); });

    // Only the states returned are built. A state's referrer is its parent's identifier, even
    // when the parent itself was merged away; the start's children refer to the start's "".
    // The grids are worked out along the chain, one changed vehicle at a time.
    steps.clear();
    steps.reserve(kept.size() + 1);
    steps.resize(kept.size());
    BoardGrid grid = layout.GridOf(trace.start, result.nodes[chain[0]].key);
    std::size_t next = 0; // the next element of `kept`, and of `steps`
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        const std::uint64_t key = result.nodes[chain[i]].key;
        if (i > 0)
        {
            const std::uint64_t later = result.nodes[chain[i - 1]].key;
            const int s = std::countr_zero(key ^ later) / kBitsPerSlot;
            layout.MoveInGrid(grid, s, layout.Pos(later, s), layout.Pos(key, s),
                              trace.start.blocks[layout.listIndex[s]].id);
        }
        const bool isKept = next < kept.size() && kept[next] == i;
        if (isKept)
            layout.Fill(steps[next], trace.start, key, grid);
        if (next > 0 && kept[next - 1] + 1 == i) // chain[i] is the parent of the last state built
            steps[next - 1].referrer = isKept ? steps[next].identifier : GridRules::Hash(grid);
        next += isKept ? 1 : 0;
    }
    if (!kept.empty() && kept.back() + 1 == chain.size())
        steps.back().referrer = trace.start.identifier;
    // Both searches stop at the solved state, so a second copy of the starting layout that has
    // a node was made - and, breadth-first, taken out and kept - before it.
    if (result.startCopy != kNoNode)
    {
        SolverBoard copy = layout.Expand(trace.start, result.nodes[result.startCopy].key);
        const std::uint32_t parent = result.nodes[result.startCopy].parent;
        copy.referrer = parent == 0 ? trace.start.identifier
                                    : GridRules::Hash(layout.GridOf(trace.start, result.nodes[parent].key));
        steps.push_back(std::move(copy));
    }
}

std::vector<SolverBoard> Solver::MergeMoveRuns(std::vector<SolverBoard> chain)
{
    const std::vector<std::size_t> kept =
        KeptByMerging(chain.size(),
                      [&](std::size_t later, std::size_t earlier)
                      {
                          Directions direction = Directions::UP;
                          const int id = WhyBlockMoved(direction, chain[later], chain[earlier]);
                          return std::pair<int, Directions>(id, direction);
                      });
    std::vector<SolverBoard> merged;
    merged.reserve(kept.size());
    for (std::size_t i : kept)
        merged.push_back(std::move(chain[i]));
    return merged;
}

int Solver::MoveCount() const
{
    if (steps.empty())
        return 0;
    // A single element is the start itself when it was solved already, else the state after
    // the one move.
    if (steps.size() == 1)
        return steps[0].getHash() == initialIndetifer ? 0 : 1;
    const bool endsWithStart = steps.back().identifier == initialIndetifer;
    return static_cast<int>(steps.size()) - (endsWithStart ? 1 : 0);
}

const SolverBoard& Solver::StateAfterMove(int k) const
{
    const int count = MoveCount();
    assert(k >= 0 && k < count);
    return steps[static_cast<std::size_t>(count - 1 - k)];
}

int Solver::WhyBlockMoved(Directions& direction, const SolverBoard& oldBoard, const SolverBoard& newBoard)
{
    const std::size_t count = std::min(oldBoard.blocks.size(), newBoard.blocks.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const SolverBlock& before = oldBoard.blocks[i];
        const SolverBlock& after = newBoard.blocks[i];
        if (before.isHorizontal)
        {
            if (before.column != after.column)
            {
                direction = after.column > before.column ? Directions::RIGHT : Directions::LEFT;
                return after.id;
            }
        }
        else if (before.row != after.row)
        {
            direction = after.row > before.row ? Directions::DOWN : Directions::UP;
            return after.id;
        }
    }
    return -1;
}

int Solver::MoveDistance(int id, const SolverBoard& oldBoard, const SolverBoard& newBoard)
{
    if (id < 1 || id > static_cast<int>(oldBoard.blocks.size()) ||
        id > static_cast<int>(newBoard.blocks.size()))
        return 0;
    return MoveDistance(oldBoard.blocks[id - 1], newBoard.blocks[id - 1]);
}

int Solver::MoveDistance(const SolverBlock& oldBlock, const SolverBlock& newBlock)
{
    return oldBlock.isHorizontal ? std::abs(newBlock.column - oldBlock.column)
                                 : std::abs(newBlock.row - oldBlock.row);
}
