/*
 * Lists the states reachable from a layout, then measures how far each lies from a solved one.
 * Explore packs a state into a 64-bit key and walks breadth first; m_states, m_walk, m_moves and
 * m_steps share one index, and m_index maps a key back to it. MeasureMoves has to run before
 * MeasureSteps, which takes the solved states from its labels. IndexOf answers only after an
 * Explore that succeeded.
 */
#include "solver/ClusterAnalysis.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>

// Puts the player first, then horizontals before verticals, by line and by position along the
// line. Vehicles sharing a line cannot pass each other, so the order stays the same throughout a
// cluster and a vehicle keeps its place in the key whichever layout the search starts from.
std::vector<VehicleEntry> CanonicalVehicleOrder(std::span<const VehicleEntry> vehicles)
{
    std::vector<VehicleEntry> out(vehicles.begin(), vehicles.end());
    auto player = std::find_if(out.begin(), out.end(), [](const VehicleEntry& v) { return v.player; });
    // Moves the player to the front and shifts those before it back by one, keeping their order.
    if (player != out.end())
        std::rotate(out.begin(), player, player + 1);
    const auto rest = player != out.end() ? out.begin() + 1 : out.begin();
    std::stable_sort(rest, out.end(),
                     [](const VehicleEntry& a, const VehicleEntry& b)
                     {
                         const int lineA = a.horizontal ? a.row : a.column;
                         const int lineB = b.horizontal ? b.row : b.column;
                         const int posA = a.horizontal ? a.column : a.row;
                         const int posB = b.horizontal ? b.column : b.row;
                         if (a.horizontal != b.horizontal)
                             return a.horizontal;
                         if (lineA != lineB)
                             return lineA < lineB;
                         return posA < posB;
                     });
    return out;
}

// Three 64-bit words of 16 digits, zero-padded, give 48 characters; FromHex relies on that fixed
// width to split them.
std::string ClusterId::ToHex() const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx%016llx",
                  static_cast<unsigned long long>(signatureHigh),
                  static_cast<unsigned long long>(signatureLow), static_cast<unsigned long long>(minKey));
    return buffer;
}

std::optional<ClusterId> ClusterId::FromHex(std::string_view text)
{
    if (text.size() != 48)
        return std::nullopt;
    uint64_t parts[3];
    for (int k = 0; k < 3; ++k)
    {
        const char* first = text.data() + 16 * k;
        auto [ptr, ec] = std::from_chars(first, first + 16, parts[k], 16);
        // A part must use all 16 characters; a stray character would otherwise end the number
        // early and go unnoticed.
        if (ec != std::errc() || ptr != first + 16)
            return std::nullopt;
    }
    ClusterId id;
    id.signatureHigh = parts[0];
    id.signatureLow = parts[1];
    id.minKey = parts[2];
    return id;
}

bool ClusterAnalysis::Explore(std::span<const VehicleEntry> vehicles, bool withSteps, size_t maxStates)
{
    // Cleared first, so an early return leaves the analysis marked invalid and IndexOf answers -1
    // instead of using a partial list.
    m_valid = false;
    m_hardest = -1;
    m_hardestIndex = 0;
    m_states.clear();
    m_moves.clear();
    m_steps.clear();
    m_index.Clear();

    const std::vector<VehicleEntry> ordered = CanonicalVehicleOrder(vehicles);
    uint64_t start = 0;
    std::optional<PackedBoard> board = PackedBoard::Make(ordered, start);
    if (!board)
        return false;
    m_board = *board;

    // Every state is reachable in one-cell steps exactly when it is reachable in slides, and
    // steps give fewer neighbours to look at. The steps StepMoves knows to lead to a state
    // already listed are not looked up; the states are listed in the same order all the same.
    StepMoves moves;
    for (int i = 0; i < m_board.Count(); ++i)
        moves.Add(m_board.Horizontal(i), m_board.Length(i), m_board.Line(i), PackedBoard::Position(start, i));
    moves.Finish();
    m_walk.clear();
    m_states.push_back(start);
    m_index.Insert(start, 0);
    const uint64_t startOcc = moves.Occupancy(start) | StepMoves::kWall;
    m_walk.push_back({startOcc, moves.Legal(start, startOcc), 0, 0, 0});
    uint64_t minKey = start;
    // The list is also the queue: states found here are appended and reached later by the same
    // loop.
    for (size_t s = 0; s < m_states.size(); ++s)
    {
        const uint64_t key = m_states[s];
        // Copied, not referenced, because the push_back below can move m_walk's storage.
        const Walk here = m_walk[s];
        uint64_t m = here.legal;
        if (s != 0)
        {
            const Walk& parent = m_walk[here.parent];
            m = StepMoves::Unexplored(here.legal, here.madeBy, true, parent.legal, parent.known);
        }
        // Begins with the legal moves skipped as leading to listed states; those that turn out to
        // be duplicates are added in the loop.
        uint64_t known = here.legal & ~m;
        for (; m != 0; m &= m - 1)
        {
            const int i = std::countr_zero(m);
            const uint64_t next = moves.After(key, i);
            // The index handed over is the place the state is about to take in m_states, so the
            // append must follow directly for the two to agree.
            if (!m_index.Insert(next, static_cast<uint32_t>(m_states.size())))
            {
                known |= uint64_t{1} << i;
                continue;
            }
            m_states.push_back(next);
            minKey = std::min(minKey, next);
            const uint64_t occ = moves.OccupancyAfter(here.occ, key, next, i);
            m_walk.push_back({occ, moves.LegalAfter(here.legal, i, next, occ), 0, static_cast<uint32_t>(s),
                              static_cast<uint8_t>(i)});
        }
        // Stored before any child is expanded, as children read it through their parent index and
        // come later in the list.
        m_walk[s].known = known;
        // Tested after a state's neighbours are all added, so the list may pass the limit by a few
        // before giving up. Zero means no limit.
        if (maxStates != 0 && m_states.size() > maxStates)
            return false;
    }

    m_id = ClusterId{};
    for (int i = 0; i < m_board.Count(); ++i)
    {
        // Five bits per vehicle: 16 for horizontal, the line times 2, and 1 for length 3. A
        // horizontal of length 2 on row 2 gives 16 + 4 + 0 = 20; a vertical of length 3 in column
        // 5 gives 10 + 1 = 11.
        const uint64_t code = (m_board.Horizontal(i) ? 16u : 0u) | uint64_t(m_board.Line(i)) << 1 |
                              uint64_t(m_board.Length(i) - 2);
        // Twelve codes fill 60 bits of the low word; the thirteenth starts at bit 0 of the high
        // word.
        if (i < 12)
            m_id.signatureLow |= code << (5 * i);
        else
            m_id.signatureHigh |= code << (5 * (i - 12));
    }
    // The smallest key is the same from whichever state the walk began, so all layouts of a
    // cluster share one id. The count is needed because a vertical of length 2 in column 0 has
    // code 0 and would look like no vehicle.
    m_id.minKey = minKey | uint64_t(m_board.Count()) << 58;

    MeasureMoves();
    if (withSteps)
        MeasureSteps();

    if (m_hardest >= 0)
    {
        size_t best = SIZE_MAX;
        for (size_t i = 0; i < m_states.size(); ++i)
        {
            if (m_moves[i] != m_hardest)
                continue;
            if (best == SIZE_MAX)
            {
                best = i;
                continue;
            }
            const int stepsI = StepDistance(i);
            const int stepsBest = StepDistance(best);
            // Among states needing the most moves, the larger step distance wins, then the smaller
            // key. Keys are distinct, so the choice does not depend on the order of listing.
            if (stepsI > stepsBest || (stepsI == stepsBest && m_states[i] < m_states[best]))
                best = i;
        }
        m_hardestIndex = best;
    }
    m_valid = true;
    return true;
}

// Searches outward from all solved states at once. A slide can be undone by another slide, so the
// distance from the nearest solved state is also the number of moves to reach it. 255 marks a
// state without a label.
void ClusterAnalysis::MeasureMoves()
{
    const size_t n = m_states.size();
    m_moves.assign(n, 255);
    m_frontier.clear();
    for (size_t i = 0; i < n; ++i)
        if (m_board.IsSolved(m_states[i]))
        {
            m_moves[i] = 0;
            m_frontier.push_back(static_cast<uint32_t>(i));
        }
    // With nothing solved, m_hardest stays -1 and the labels stay 255.
    if (m_frontier.empty())
        return;
    // The vehicle whose slide labelled a state: its other slides from there were labelled by
    // the same earlier state already. Solved states came from no slide.
    m_moved.assign(n, -1);
    int depth = 0;
    while (!m_frontier.empty())
    {
        m_next.clear();
        const uint8_t nextDepth = static_cast<uint8_t>(depth + 1);
        for (const uint32_t s : m_frontier)
        {
            const uint64_t key = m_states[s];
            m_board.ForEachSlide(
                key, m_board.Occupancy(key),
                [&](uint64_t next, int vehicle, int)
                {
                    // A slide is a run of one-cell steps, so its end was listed by Explore and the
                    // index is used without a check for a miss.
                    const int64_t j = m_index.Find(next);
                    if (m_moves[j] == 255)
                    {
                        m_moves[j] = nextDepth;
                        m_moved[j] = static_cast<int8_t>(vehicle);
                        m_next.push_back(static_cast<uint32_t>(j));
                    }
                },
                m_moved[s]);
        }
        // Raised only when a round labelled something, so depth ends as the largest label and not
        // one beyond it.
        if (!m_next.empty())
            ++depth;
        m_frontier.swap(m_next);
    }
    m_hardest = depth;
}

// The same outward search counted in one-cell steps, starting from the states MeasureMoves
// labelled 0. A slide over three cells is one move there but three steps here. 0xFFFF marks a
// state without a label.
void ClusterAnalysis::MeasureSteps()
{
    const size_t n = m_states.size();
    m_steps.assign(n, 0xFFFF);
    m_frontier.clear();
    for (size_t i = 0; i < n; ++i)
        if (m_moves[i] == 0)
        {
            m_steps[i] = 0;
            m_frontier.push_back(static_cast<uint32_t>(i));
        }
    uint16_t depth = 0;
    while (!m_frontier.empty())
    {
        m_next.clear();
        ++depth;
        for (const uint32_t s : m_frontier)
        {
            const uint64_t key = m_states[s];
            m_board.ForEachStep(key, m_board.Occupancy(key),
                                [&](uint64_t next)
                                {
                                    const int64_t j = m_index.Find(next);
                                    if (m_steps[j] == 0xFFFF)
                                    {
                                        m_steps[j] = depth;
                                        m_next.push_back(static_cast<uint32_t>(j));
                                    }
                                });
        }
        m_frontier.swap(m_next);
    }
}

// Rebuilds the key as Explore would, after checking that each vehicle agrees with the explored
// board in direction, line and length. A matching set of vehicles in an unreachable arrangement
// passes these checks and is settled by the lookup.
int64_t ClusterAnalysis::IndexOf(std::span<const VehicleEntry> vehicles) const
{
    if (!m_valid)
        return -1;
    const std::vector<VehicleEntry> ordered = CanonicalVehicleOrder(vehicles);
    if (static_cast<int>(ordered.size()) != m_board.Count())
        return -1;
    uint64_t key = 0;
    for (int i = 0; i < m_board.Count(); ++i)
    {
        const VehicleEntry& v = ordered[i];
        const int line = v.horizontal ? v.row : v.column;
        const int pos = v.horizontal ? v.column : v.row;
        // The position is checked before it is packed, since a negative or oversized value would
        // spill into other vehicles' bits.
        if (v.horizontal != m_board.Horizontal(i) || line != m_board.Line(i) ||
            v.length != m_board.Length(i) || pos < 0 || pos + v.length > 6)
            return -1;
        key |= uint64_t(pos) << (PACKED_BITS * i);
    }
    return m_index.Find(key);
}

size_t ClusterAnalysis::MemoryBytes() const
{
    // Counts capacity, not size, because cleared vectors keep their storage for the next run. The
    // move labels and moved vehicles take one byte each and need no factor.
    return m_states.capacity() * sizeof(uint64_t) + m_moves.capacity() + m_moved.capacity() +
           m_steps.capacity() * sizeof(uint16_t) +
           (m_frontier.capacity() + m_next.capacity()) * sizeof(uint32_t) + m_walk.capacity() * sizeof(Walk) +
           m_index.MemoryBytes();
}
