/*
 * Turns board text into vehicle entries and back, and holds the entries to the layout rules.
 * ReadCheckedLayout parses first and validates only what parsed completely; CheckBoardString keeps
 * just its problem text. Problems are returned as values, and the first one found ends the work.
 */
#include "solver/BoardString.h"

#include "common/Globals.h"

#include <array>
#include <charconv>
#include <limits>

namespace
{
constexpr std::array<const char*, 5> kFieldNames = {"column", "row", "direction", "player", "length"};

BoardParseError MakeError(int entry, std::string field, std::string message)
{
    BoardParseError e;
    e.entry = entry;
    e.field = std::move(field);
    e.message = std::move(message);
    return e;
}

// A decimal integer: an optional minus sign and at least one digit, nothing else, within int.
std::optional<int> ParseDecimal(std::string_view text)
{
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, 10);
    // An error code covers text with no digits and values too large for int; the pointer test
    // refuses trailing characters, so "3x" fails although 3 was read.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

std::string Quote(std::string_view text)
{
    std::string out = "'";
    out.append(text);
    out += "'";
    return out;
}

// Lists the fields in board-string order, so the text in brackets can be matched with the entry,
// as in "vehicle 2 (0,0,0,0,3)".
std::string Describe(const VehicleEntry& v, int id)
{
    std::string out = "vehicle " + std::to_string(id) + " (" + std::to_string(v.column) + "," +
                      std::to_string(v.row) + "," + (v.horizontal ? "1" : "0") + "," +
                      (v.player ? "1" : "0") + "," + std::to_string(v.length) + ")";
    return out;
}
} // namespace

std::string BoardParseError::ToString() const
{
    if (entry == 0)
        return "board string: " + message;
    std::string out = "entry " + std::to_string(entry);
    if (!field.empty())
        out += ", field " + field;
    out += ": " + message;
    return out;
}

// Splits on spaces, then on commas, and converts the five fields of one entry before going on to
// the next. Ranges are not checked here: a negative column or a length of 9 parses and is left to
// ValidateLayout.
ParsedBoard ParseBoardString(std::string_view text)
{
    ParsedBoard result;
    if (text.empty())
    {
        result.error = MakeError(0, "", "empty");
        return result;
    }

    int entryNumber = 0;
    size_t pos = 0;
    while (true)
    {
        ++entryNumber;
        const size_t space = text.find(' ', pos);
        const std::string_view entry =
            text.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        // A leading, doubled or trailing space shows up as an empty entry. After a trailing space
        // pos equals the text's size, which substr accepts, so "2,2,1,1,2 " fails at entry 2.
        if (entry.empty())
        {
            result.error = MakeError(
                entryNumber, "", "is empty (entries are separated by exactly one space, none at either end)");
            return result;
        }

        std::array<std::string_view, 5> fields;
        size_t fieldCount = 0;
        size_t fieldStart = 0;
        while (true)
        {
            const size_t comma = entry.find(',', fieldStart);
            const std::string_view field = entry.substr(
                fieldStart, comma == std::string_view::npos ? std::string_view::npos : comma - fieldStart);
            // Surplus fields are counted but not stored, which keeps the write inside the array
            // and lets the message give the real number.
            if (fieldCount < fields.size())
                fields[fieldCount] = field;
            ++fieldCount;
            if (comma == std::string_view::npos)
                break;
            fieldStart = comma + 1;
        }
        // A trailing comma still counts as a field: "2,2,1,1," has five, the last one empty, and
        // is refused below as a bad length.
        if (fieldCount != fields.size())
        {
            result.error = MakeError(entryNumber, "",
                                     Quote(entry) + " has " + std::to_string(fieldCount) +
                                         " fields, expected 5 (column,row,direction,player,length)");
            return result;
        }

        std::array<int, 5> values{};
        for (size_t f = 0; f < fields.size(); ++f)
        {
            // Direction and player must be integers too, though their numeric values are not used
            // afterwards. "01" passes here and then reads as vertical, since it is not the exact
            // text "1".
            const std::optional<int> value = ParseDecimal(fields[f]);
            if (!value)
            {
                result.error =
                    MakeError(entryNumber, kFieldNames[f], Quote(fields[f]) + " is not a decimal integer");
                return result;
            }
            values[f] = *value;
        }

        VehicleEntry vehicle;
        vehicle.column = values[0];
        vehicle.row = values[1];
        // The game reads only the exact text "1" as set; any other number means vertical / not
        // the player's car.
        vehicle.horizontal = fields[2] == "1";
        vehicle.player = fields[3] == "1";
        vehicle.length = values[4];
        result.vehicles.push_back(vehicle);

        if (space == std::string_view::npos)
            break;
        pos = space + 1;
    }
    return result;
}

// Writes parsed values, not the original spelling: a column given as "02" comes back as "2". An
// empty list gives an empty string, which ParseBoardString refuses.
std::string FormatBoardString(std::span<const VehicleEntry> vehicles)
{
    std::string out;
    for (const VehicleEntry& v : vehicles)
    {
        if (!out.empty())
            out += ' ';
        out += std::to_string(v.column);
        out += ',';
        out += std::to_string(v.row);
        out += v.horizontal ? ",1," : ",0,";
        out += v.player ? "1," : "0,";
        out += std::to_string(v.length);
    }
    return out;
}

// Checks vehicles in list order, and for each one length, grid, overlap and then the player rules,
// so a layout with several problems reports the earliest in that order. The grid test must stay
// ahead of the overlap test, which indexes the grid without checking.
std::optional<std::string> ValidateLayout(std::span<const VehicleEntry> vehicles)
{
    constexpr int N = Globals::BOARD_SIZE;
    if (vehicles.empty())
        return std::string("no vehicles");
    // Every vehicle covers two cells at least: more than this cannot lie on the grid, and is
    // refused before any of them is looked at.
    constexpr size_t kMostVehicles = N * N / 2;
    if (vehicles.size() > kMostVehicles)
        return std::to_string(vehicles.size()) + " vehicles, more than the " + std::to_string(kMostVehicles) +
               " that fit on the 6 x 6 grid";

    // Holds 0 for a free cell, otherwise the id of the vehicle on it, so that an overlap message
    // can name the other vehicle.
    std::array<std::array<int, N>, N> owner{};
    int players = 0;
    for (size_t i = 0; i < vehicles.size(); ++i)
    {
        const VehicleEntry& v = vehicles[i];
        const int id = static_cast<int>(i) + 1;
        if (v.length < 2 || v.length > 3)
            return Describe(v, id) + ": length must be 2 or 3";
        // The anchor is range-checked before any arithmetic on it, so no field can overflow.
        const bool anchorOnGrid = v.column >= 0 && v.row >= 0 && v.column < N && v.row < N;
        // The far end is computed only along the vehicle's own direction. A horizontal vehicle at
        // column 4 with length 2 ends at column 5 and fits; with length 3 it would end at 6 and is
        // refused.
        const int lastColumn = anchorOnGrid && v.horizontal ? v.column + v.length - 1 : v.column;
        const int lastRow = anchorOnGrid && !v.horizontal ? v.row + v.length - 1 : v.row;
        if (!anchorOnGrid || lastColumn >= N || lastRow >= N)
            return Describe(v, id) + ": lies outside the 6 x 6 grid";
        for (int k = 0; k < v.length; ++k)
        {
            const int r = v.horizontal ? v.row : v.row + k;
            const int c = v.horizontal ? v.column + k : v.column;
            if (owner[r][c] != 0)
                return Describe(v, id) + ": shares cell (row " + std::to_string(r) + ", column " +
                       std::to_string(c) + ") with vehicle " + std::to_string(owner[r][c]);
            owner[r][c] = id;
        }
        if (v.player)
        {
            ++players;
            // A player's car anywhere but first is refused at once, so the count after the loop
            // can only be 0 or 1.
            if (i != 0)
                return Describe(v, id) + ": the player's car must be the first entry and the only one";
            if (!v.horizontal)
                return Describe(v, id) + ": the player's car must be horizontal";
            if (v.row != BOARD_EXIT_ROW)
                return Describe(v, id) + ": the player's car must lie on the exit row " +
                       std::to_string(BOARD_EXIT_ROW);
        }
    }
    if (players == 0)
        return Describe(vehicles[0], 1) + ": the first entry must be the player's car";
    return std::nullopt;
}

// Fills either vehicles or problem. Entries read before a parse error are dropped here, so a
// caller cannot lay out part of a board.
CheckedLayout ReadCheckedLayout(std::string_view text)
{
    CheckedLayout result;
    ParsedBoard parsed = ParseBoardString(text);
    if (!parsed)
        result.problem = parsed.error->ToString();
    else if (std::optional<std::string> broken = ValidateLayout(parsed.vehicles))
        result.problem = std::move(broken);
    else
        result.vehicles = std::move(parsed.vehicles);
    return result;
}

std::optional<std::string> CheckBoardString(std::string_view text)
{
    return ReadCheckedLayout(text).problem;
}
