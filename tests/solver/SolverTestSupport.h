#pragma once
// Small helpers shared by the solver tests: boards from text, and a log sink that records.

#include "solver/BoardModel.h"
#include "solver/BoardString.h"
#include "solver/SolverBoard.h"
#include "solver/SolverLog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failure output: the keys and the grid instead of raw bytes.
inline void PrintTo(const SolverBoard& board, std::ostream* os)
{
    *os << "{identifier '" << board.identifier << "', referrer '" << board.referrer << "', boardID "
        << board.boardID << ", grid " << board.getHash() << ", vehicles";
    for (const SolverBlock& b : board.blocks)
        *os << " [" << b.id << " r" << b.row << " c" << b.column << " l" << b.length
            << (b.isHorizontal ? " h" : " v") << (b.player ? " p" : "") << "]";
    *os << "}";
}

inline BoardModel BoardFrom(const std::string& text)
{
    const ParsedBoard parsed = ParseBoardString(text);
    EXPECT_TRUE(parsed) << text << ": " << (parsed ? "" : parsed.error->ToString());
    return LayoutBoard(parsed.vehicles);
}

inline SolverBoard SolverBoardFrom(const std::string& text)
{
    return SolverBoard(BoardFrom(text));
}

// Captures solver log lines for the lifetime of the object.
class RecordedLog
{
public:
    RecordedLog()
    {
        SetSolverLogSink(
            [this](SolverLogLevel level, std::string_view text) {
                lines.push_back({level, std::string(text)});
            });
    }
    ~RecordedLog() { SetSolverLogSink({}); }
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    struct Line
    {
        SolverLogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};
