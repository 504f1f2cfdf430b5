/*
 * Tests the solve command in two ways: through its parts, which turn a board string into a report
 * and the report into text or JSON, and as a whole with streams held in memory. RunCommand serves
 * the tests that look at exit status and complete output. Two stream buffers written for the
 * purpose record how much output had been flushed when each input line was asked for. The last
 * test damages board strings at random and holds both output formats to what they promise for any
 * bytes.
 */
#include "catalogue/SolveCommand.h"

#include "solver/BoardModel.h"
#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"
#include "solver/Solver.h"

#include "common/TextEscape.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <random>
#include <sstream>

namespace
{
struct CommandRun
{
    int status = 0;
    std::string out;
    std::string err;
};

// The arguments are taken by value because the command is given writable pointers into them.
// "solve" goes in front as argv[0], so the given options and boards start at index 1.
CommandRun RunCommand(std::vector<std::string> args, const std::string& input = "")
{
    args.insert(args.begin(), "solve");
    // Filled only after the insert above, which may move the strings and would leave earlier
    // pointers dangling.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.status = RunSolveCommand(static_cast<int>(argv.size()), argv.data(), in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The truck of column 3 must go down three cells; the car then drives out.
const char* kSlide = "1,2,1,1,2 3,0,0,0,3";

TEST(SolveCommandTest, ReportsOptimalAndHintMoves)
{
    OptimalSearcher searcher;
    const SolveReport report = SolveBoardString(kSlide, searcher);
    ASSERT_FALSE(report.error);
    ASSERT_TRUE(report.solvable);
    // A move is a slide of any length, a step is one cell: down 3 and right 3 make 2 moves and 6
    // steps. The car covers columns 1 and 2, so three cells bring it to 4 and 5, at the edge.
    EXPECT_EQ(report.moves, 2);
    EXPECT_EQ(report.steps, 6);
    EXPECT_EQ(report.solution, (std::vector<SolveMove>{{2, Directions::DOWN, 3}, {1, Directions::RIGHT, 3}}));
    // The hint solver never merges its first one-cell move, and leaves the drive out to the player.
    EXPECT_EQ(report.hint, (std::vector<SolveMove>{{2, Directions::DOWN, 1}, {2, Directions::DOWN, 2}}));
    // 1 + 2 = 3 cells, the same way down as in the optimal solution, here split into two moves.
    // The car's own three cells are not counted.
    EXPECT_EQ(report.hintSteps, 3);
    EXPECT_EQ(FormatSolveText(report), "board 1,2,1,1,2 3,0,0,0,3\n"
                                       "  optimal: 2 moves, 6 steps\n"
                                       "    move 1: vehicle 2 down 3\n"
                                       "    move 2: vehicle 1 right 3\n"
                                       "  hint solver: 2 moves, 3 steps until the car's way is clear\n"
                                       "    move 1: vehicle 2 down 1\n"
                                       "    move 2: vehicle 2 down 2\n");
    EXPECT_EQ(FormatSolveJson(report),
              "{\"board\":\"1,2,1,1,2 3,0,0,0,3\",\"solvable\":true,\"moves\":2,\"steps\":6,\"solution\":["
              "{\"vehicle\":2,\"direction\":\"down\",\"distance\":3},{\"vehicle\":1,\"direction\":\"right\","
              "\"distance\":3}],"
              "\"hint\":{\"moves\":2,\"steps\":3,\"solution\":[{\"vehicle\":2,\"direction\":\"down\","
              "\"distance\":1},"
              "{\"vehicle\":2,\"direction\":\"down\",\"distance\":2}]}}");
}

TEST(SolveCommandTest, HintMovesAreLegalAndClearTheWay)
{
    // Boards of rising difficulty: each hint move must be a legal slide, the last one must
    // leave the car's way clear, and the car's drive out makes the total no shorter than optimal.
    const char* boards[] = {
        "0,2,1,1,2 3,0,0,0,2",
        "0,2,1,1,2 4,1,0,0,2 3,5,1,0,2",
        "1,2,1,1,2 0,3,0,0,2 4,1,0,0,3 5,0,0,0,2 0,1,0,0,2 0,5,1,0,2 2,3,1,0,2 4,4,1,0,2 2,4,0,0,2 1,3,0,0,2 "
        "2,0,1,0,3 1,0,0,0,2",
        "0,2,1,1,2 3,2,0,0,2 3,0,0,0,2 5,4,0,0,2 0,3,1,0,2 4,1,0,0,2 1,5,1,0,3 1,4,1,0,3 4,0,1,0,2 0,4,0,0,2 "
        "1,1,1,0,2 4,3,1,0,2 2,2,0,0,2",
    };
    OptimalSearcher searcher;
    for (const char* text : boards)
    {
        SCOPED_TRACE(text);
        const SolveReport report = SolveBoardString(text, searcher);
        ASSERT_TRUE(report.solvable);
        // Replays the hint on a board of its own, built from the string and not from the report,
        // so a wrong hint cannot vouch for itself.
        SolverBoard board(LayoutBoard(ParseBoardString(text).vehicles));
        for (const SolveMove& m : report.hint)
        {
            for (int k = 0; k < m.distance; ++k)
            {
                // Checked before each single cell, so a vehicle standing in the middle of a longer
                // slide is noticed too. Moves number the vehicles from 1, the blocks start at 0.
                ASSERT_TRUE(board.canMove(board.blocks[m.vehicle - 1], m.direction));
                board.MoveBlock(m.vehicle - 1, m.direction);
            }
        }
        EXPECT_TRUE(board.isCompleted());
        // Column plus length is the cell just past the car, and 6 means that it stands at the
        // edge. If it does not, its drive out counts as one more move, as the optimal total
        // includes it. On the first board the row is clear already, so even an empty hint plus the
        // drive reaches the optimal 1.
        const bool carMustDrive = board.blocks[0].column + board.blocks[0].length < 6;
        EXPECT_GE(static_cast<int>(report.hint.size()) + (carMustDrive ? 1 : 0), report.moves);
    }
}

TEST(SolveCommandTest, ExitStatusFollowsTheWorstBoard)
{
    // `out` and `err` need only occur somewhere in the output. An empty string is found in any
    // text, so it checks nothing.
    struct Case
    {
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    };
    // 0 means that all is well, 1 that a board has no solution, and 2 that a board or an option
    // was refused. The highest wins: the third row mixes 1, 2 and 0 and ends with 2, yet the good
    // board after the bad one is still answered.
    const Case cases[] = {
        {{kSlide}, 0, "optimal: 2 moves, 6 steps", ""},
        {{kSlide, "0,2,1,1,2 3,2,1,0,3"}, 1, "  no solution\n", ""},
        {{"0,2,1,1,2 3,2,1,0,3", "1,2,1,1", kSlide},
         2,
         "optimal: 2 moves",
         "gridlock solve: '1,2,1,1': entry 1: '1,2,1,1' has 4 fields, expected 5"},
        {{"0,3,1,1,2"},
         2,
         "invalid board: vehicle 1 (0,3,1,1,2): the player's car must lie on the exit row 2",
         "the player's car must lie on the exit row"},
        {{"--fast", kSlide}, 2, "", "gridlock solve: unknown option '--fast'"},
        {{"--help"}, 0, "usage: gridlock solve", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.front());
        const CommandRun run = RunCommand(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST(SolveCommandTest, ReadsOneBoardPerLineOfInput)
{
    // Four lines go in: a good board ending in \r\n, a blank line, a board without a solution and
    // a broken one with a quote in it. The broken one makes the status 2.
    const CommandRun run =
        RunCommand({"--json"}, std::string(kSlide) + "\r\n\n0,2,1,1,2 3,2,1,0,3\n1,2,\"1\n");
    EXPECT_EQ(run.status, 2);
    std::istringstream lines(run.out);
    std::vector<std::string> objects;
    // With --json each answer takes one line, so splitting at newlines gives one object per board.
    for (std::string line; std::getline(lines, line);)
        objects.push_back(line);
    ASSERT_EQ(objects.size(), 3u); // the blank line is skipped, the \r dropped
    EXPECT_EQ(objects[0].rfind("{\"board\":\"1,2,1,1,2 3,0,0,0,3\",\"solvable\":true,\"moves\":2,", 0), 0u);
    // Having no solution is an answer, with null counts and an empty list. A refused board has an
    // "error" in their place, as the next object shows.
    EXPECT_EQ(objects[1], "{\"board\":\"0,2,1,1,2 "
                          "3,2,1,0,3\",\"solvable\":false,\"moves\":null,\"steps\":null,\"solution\":[]}");
    // The quote must come back escaped both in the board and inside the error message, or the line
    // would not be JSON.
    EXPECT_EQ(objects[2],
              "{\"board\":\"1,2,\\\"1\",\"solvable\":false,\"error\":\"entry 1: '1,2,\\\"1' has 3 fields, "
              "expected 5 (column,row,direction,player,length)\"}");

    // Input of blank lines alone counts as no board at all, which is an error and not an empty
    // success.
    const CommandRun empty = RunCommand({}, "\n\n");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("no board given"), std::string::npos);
}

// An output that shows only what was flushed, and an input that notes what had been flushed
// before each of its lines was asked for.
class FlushedOnly : public std::streambuf
{
public:
    // Characters wait in this 64 KiB area until sync() or overflow() moves them to `flushed`. A
    // test that wants to see real flushes must write less than that, because a full area is
    // emptied without one.
    FlushedOnly() { setp(m_buffer, m_buffer + sizeof m_buffer); }
    std::string flushed;

protected:
    // Runs when the stream is flushed. Setting the area up again marks the copied characters as
    // gone, so that the next flush does not add them twice.
    int sync() override
    {
        flushed.append(pbase(), pptr());
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return 0;
    }
    // Gets the character that no longer fits. The waiting ones go out first to keep the order,
    // then this one is added directly. The 0 returned differs from eof and so means success.
    int overflow(int c) override
    {
        sync();
        if (c != traits_type::eof())
            flushed += static_cast<char>(c);
        return 0;
    }

private:
    char m_buffer[1 << 16];
};

class NotingLines : public std::streambuf
{
public:
    NotingLines(std::vector<std::string> lines, const FlushedOnly& out)
        : m_lines(std::move(lines)), m_out(out)
    {
    }
    std::vector<std::string> seenBefore; // flushed output when line k was handed out

protected:
    // The stream calls this when it has used up the characters it was given. Only one line is
    // handed out at a time, so the next call comes when the reader asks for more, and the snapshot
    // shows what was out at that moment.
    int underflow() override
    {
        if (m_next == m_lines.size())
            return traits_type::eof();
        // Taken after the check for the end, so there is one snapshot per line and none for the
        // end of the input.
        seenBefore.push_back(m_out.flushed);
        // Kept in a member because the pointers given to setg() refer to it until the next call.
        // The added newline means that it is never empty, so reading its first character below is
        // valid.
        m_current = m_lines[m_next++] + "\n";
        setg(m_current.data(), m_current.data(), m_current.data() + m_current.size());
        // The conversion keeps a byte such as 0xFF from being taken for eof.
        return traits_type::to_int_type(m_current[0]);
    }

private:
    std::vector<std::string> m_lines;
    // A reference, so each snapshot sees the output as it is then. The FlushedOnly object must
    // outlive this one.
    const FlushedOnly& m_out;
    size_t m_next = 0;
    std::string m_current;
};

TEST(SolveCommandTest, EachAnswerIsOutBeforeTheNextLineIsRead)
{
    // A caller feeding boards one at a time sees each answer before it sends the next board, and
    // an answer already given is not lost with a later board.
    FlushedOnly outBuffer;
    std::ostream out(&outBuffer);
    // A solvable board, one with a row at the int limit and one without a solution. The middle one
    // makes the status 2, but must not stop the third from being answered.
    NotingLines inBuffer({kSlide, "0,2,1,1,2 0,2147483647,0,0,2", "0,2,1,1,2 3,2,1,0,3"}, outBuffer);
    std::istream in(&inBuffer);
    std::ostringstream err;
    std::string name = "solve", json = "--json";
    char* argv[] = {name.data(), json.data()};
    EXPECT_EQ(RunSolveCommand(2, argv, in, out, err), 2);
    ASSERT_EQ(inBuffer.seenBefore.size(), 3u);
    // Nothing may be out before the first line is asked for; each later snapshot must hold the
    // answer to the line before it.
    EXPECT_EQ(inBuffer.seenBefore[0], "");
    EXPECT_NE(inBuffer.seenBefore[1].find("\"moves\":2"), std::string::npos) << inBuffer.seenBefore[1];
    EXPECT_NE(inBuffer.seenBefore[2].find("lies outside the 6 x 6 grid"), std::string::npos)
        << inBuffer.seenBefore[2];
    // No line is read after the last board, so its answer is in no snapshot and is looked for in
    // the final output.
    EXPECT_NE(outBuffer.flushed.find("\"solvable\":false,\"moves\":null"), std::string::npos);
}

// Thousands of damaged board strings: whatever bytes a line holds, the JSON answer parses and
// gives the board back (when it was UTF-8), the text answer holds no control code and no
// malformed UTF-8, and a refused board is refused for the parser's or the layout rules' reason.
TEST(SolveCommandTest, AnyInputGivesValidJsonAndTextWithoutControlCodes)
{
    std::mt19937 rng(7213);
    const char* seeds[] = {kSlide, "0,2,1,1,2 4,1,0,0,2 3,5,1,0,2", "0,2,1,1,3 3,0,0,0,2 5,3,0,0,3"};
    // \xC2\x9B is a control code written in UTF-8 and \xC3\xA9 a proper letter, while \xff and
    // \xC3 alone are malformed. The zero byte needs a length of its own, since a plain literal
    // would end at it and give an empty string.
    const std::string pieces[] = {
        "\x1b[2J",     "\xC2\x9B",           "\xff", "\xC3", "\xC3\xA9", "\"", "\\", "\n", "\r",
        "\t",          std::string(1, '\0'), "\x7f", " ",    ",",        "-",  "1",  "0",  "2147483647",
        "-2147483648", "99999999999",
    };
    OptimalSearcher searcher;
    simdjson::dom::parser parser;
    for (int round = 0; round < 3000; ++round)
    {
        std::string board = seeds[rng() % std::size(seeds)];
        for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k)
        {
            const size_t at = rng() % (board.size() + 1);
            switch (rng() % 3)
            {
            case 0:
                board.insert(at, pieces[rng() % std::size(pieces)]);
                break;
            case 1:
                // The position may be one past the last character, which is fine for inserting or
                // erasing, but leaves nothing to overwrite.
                if (at < board.size())
                    board[at] = static_cast<char>(rng() % 256);
                break;
            default:
                board.erase(at, 1 + rng() % 4);
                break;
            }
        }
        SCOPED_TRACE(TerminalSafe(board));
        const SolveReport report = SolveBoardString(board, searcher);
        // Compares two optionals: both must accept the board, or both refuse it in the same words.
        EXPECT_EQ(report.error, CheckBoardString(board));

        simdjson::dom::element answer;
        // `answer` and the strings read from it live in the parser's memory, which the next parse
        // reuses, so all of them are used within this round.
        ASSERT_EQ(parser.parse(simdjson::padded_string(FormatSolveJson(report))).get(answer),
                  simdjson::SUCCESS);
        std::string_view echoed;
        ASSERT_EQ(answer["board"].get_string().get(echoed), simdjson::SUCCESS);
        // JSON has to be UTF-8, so malformed bytes cannot come back as they were; the echo is
        // compared only where it can be equal.
        if (simdjson::validate_utf8(board.data(), board.size()))
        {
            EXPECT_EQ(echoed, board);
        }
        EXPECT_EQ(answer["solvable"].get_bool().value_unsafe(), report.solvable);

        const std::string text = FormatSolveText(report);
        EXPECT_TRUE(simdjson::validate_utf8(text.data(), text.size()));
        for (size_t i = 0; i < text.size(); ++i)
        {
            // Unsigned, because a byte from 0x80 up could be negative as a plain char and would
            // then fail the comparison with 0x20.
            const auto c = static_cast<unsigned char>(text[i]);
            ASSERT_TRUE(c >= 0x20 || c == '\n') << "byte " << i;
            ASSERT_NE(c, 0x7f) << "byte " << i;
            // UTF-8 writes the control codes U+0080 to U+009F as 0xC2 followed by that same byte.
            // 0xC2 before a higher byte, as in C2 A0, is an ordinary character and is let through.
            ASSERT_FALSE(c == 0xC2 && i + 1 < text.size() &&
                         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(text[i + 1]) <= 0x9F)
                << "C1 control at byte " << i;
        }
    }
}
} // namespace
