#pragma once
// The board string: the text form of one puzzle layout shared by the catalogue, the tools and
// the on-screen board.
//
//   "2,2,1,1,2 0,0,0,0,3"   entries separated by exactly one space, no space at either end
//    | | | | `- length (2 or 3 in a valid layout)
//    | | | `--- player: "1" for the player's car, anything else not
//    | | `----- direction: "1" horizontal, anything else vertical
//    | `------- row: the vehicle's row (horizontal) or its TOP cell's row (vertical)
//    `--------- column: its leftmost column (horizontal) or its column (vertical)
//
// Entry k (1-based) becomes the vehicle with id k. Parsing checks the text only; whether the
// vehicles make a playable puzzle is ValidateLayout's business (ReadCheckedLayout does both).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Row of the exit; the player's car must lie on it.
inline constexpr int BOARD_EXIT_ROW = 2;

struct VehicleEntry
{
    int column = 0;
    // As written in the string: the vehicle's row if horizontal, its TOP cell's row if vertical.
    int row = 0;
    bool horizontal = false;
    bool player = false;
    int length = 2;

    bool operator==(const VehicleEntry&) const = default;

    // Row of the cell the board anchors on: the row itself, or the bottom cell when vertical.
    int AnchorRow() const { return horizontal ? row : row + length - 1; }
};

struct BoardParseError
{
    int entry = 0;     // 1-based entry, 0 = the whole string
    std::string field; // "column", "row", "direction", "player", "length", or "" for the entry
    std::string message;

    // "entry 3, field row: 'x' is not a decimal integer", "entry 2: ...", "board string: ..."
    std::string ToString() const;
};

struct ParsedBoard
{
    std::vector<VehicleEntry> vehicles;
    std::optional<BoardParseError> error;

    explicit operator bool() const { return !error; }
};

// Reads a board string. On failure `error` says which entry, which field and what was wrong,
// and `vehicles` holds the entries read before it.
ParsedBoard ParseBoardString(std::string_view text);

// The canonical text: five decimal fields per entry, direction and player written as 1 or 0.
std::string FormatBoardString(std::span<const VehicleEntry> vehicles);

// The rules every catalogue layout obeys: at least one vehicle; lengths 2 or 3; every vehicle
// inside the 6 x 6 grid; no two vehicles sharing a cell; exactly one player's car, which is the
// first entry, horizontal and on the exit row. Returns the first broken rule as text, or nothing.
std::optional<std::string> ValidateLayout(std::span<const VehicleEntry> vehicles);

// A board string read for laying out: parsed, then held to ValidateLayout. Every board the
// game, the solver's callers and the tools lay out passes this one validator first; the board
// classes agree on a layout only when it holds (the on-screen board takes its first entry as
// the player's car, the solver the first one flagged as the player's).
struct CheckedLayout
{
    std::vector<VehicleEntry> vehicles; // empty unless the board is good
    std::optional<std::string> problem; // the parse error or the first broken rule, as text

    explicit operator bool() const { return !problem; }
};
CheckedLayout ReadCheckedLayout(std::string_view text);

// Parse and validate in one go; the text of the first problem, or nothing for a good board.
std::optional<std::string> CheckBoardString(std::string_view text);
