// Board strings by the thousand, generated and damaged, against a plain reading of the format
// and of the layout rules done here in 64-bit arithmetic: the parser and the validator never
// crash, refuse exactly what the plain reading refuses, and name an entry and field that exist.

#include "solver/BoardString.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

// The format as a reader would check it by hand: entries of five fields, each an optional minus
// and digits, within 32 bits.
std::optional<std::vector<std::array<long long, 5>>> PlainParse(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::vector<std::array<long long, 5>> entries;
    for (const std::string& entry : Split(text, ' '))
    {
        const std::vector<std::string> fields = Split(entry, ',');
        if (entry.empty() || fields.size() != 5)
            return std::nullopt;
        std::array<long long, 5> values{};
        for (size_t f = 0; f < 5; ++f)
        {
            const std::string& t = fields[f];
            const size_t digits = t.size() - (t.rfind('-', 0) == 0 ? 1 : 0);
            if (digits == 0 || digits > 12 ||
                t.find_first_not_of("0123456789", t.size() - digits) != std::string::npos)
                return std::nullopt;
            values[f] = std::stoll(t);
            if (values[f] < INT32_MIN || values[f] > INT32_MAX)
                return std::nullopt;
        }
        entries.push_back(values);
    }
    return entries;
}

// The layout rules, cell by cell, in 64 bits. `direction` and `player` are set by the exact
// text "1" only, which for a parsed integer field means the value 1 written without a sign
// or leading zeros; the generator below writes them that way.
bool PlainValid(const std::vector<std::array<long long, 5>>& entries, const std::vector<std::string>& texts)
{
    if (entries.empty())
        return false;
    int grid[6][6] = {};
    int players = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        const std::vector<std::string> fields = Split(texts[i], ',');
        const bool horizontal = fields[2] == "1";
        const bool player = fields[3] == "1";
        const long long length = e[4];
        if (length < 2 || length > 3)
            return false;
        for (long long k = 0; k < length; ++k)
        {
            const long long column = e[0] + (horizontal ? k : 0);
            const long long row = e[1] + (horizontal ? 0 : k);
            if (column < 0 || column > 5 || row < 0 || row > 5 || grid[row][column] != 0)
                return false;
            grid[row][column] = static_cast<int>(i) + 1;
        }
        if (player && (i != 0 || !horizontal || e[1] != BOARD_EXIT_ROW))
            return false;
        players += player ? 1 : 0;
    }
    return players == 1;
}

// A random layout that keeps every rule: the car first, on the exit row, then vehicles placed
// where they fit.
std::string RandomLayout(std::mt19937& rng)
{
    std::vector<VehicleEntry> vehicles;
    int grid[6][6] = {};
    auto place = [&](VehicleEntry v)
    {
        for (int k = 0; k < v.length; ++k)
        {
            const int r = v.row + (v.horizontal ? 0 : k);
            const int c = v.column + (v.horizontal ? k : 0);
            if (r > 5 || c > 5 || grid[r][c] != 0)
                return false;
        }
        for (int k = 0; k < v.length; ++k)
            grid[v.row + (v.horizontal ? 0 : k)][v.column + (v.horizontal ? k : 0)] = 1;
        vehicles.push_back(v);
        return true;
    };
    place({static_cast<int>(rng() % 4), BOARD_EXIT_ROW, true, true, 2});
    for (int tries = 0, wanted = static_cast<int>(rng() % 14);
         tries < 60 && static_cast<int>(vehicles.size()) <= wanted; ++tries)
        place({static_cast<int>(rng() % 6), static_cast<int>(rng() % 6), rng() % 2 == 0, false,
               2 + static_cast<int>(rng() % 2)});
    return FormatBoardString(vehicles);
}

std::string Mutate(std::string text, std::mt19937& rng)
{
    static const std::vector<std::string> pieces = {
        "0",  "1",          "5",           "6",          "-1",          ",",  " ", "  ", "+1", "01",   "x",
        "\t", "2147483647", "-2147483648", "2147483648", "99999999999", "-0", "3", "",   ",,", "\xff",
    };
    for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k)
    {
        const size_t at = rng() % (text.size() + 1);
        switch (rng() % 4)
        {
        case 0: // a field replaced
        {
            std::vector<std::string> entries = Split(text, ' ');
            std::string& entry = entries[rng() % entries.size()];
            std::vector<std::string> fields = Split(entry, ',');
            fields[rng() % fields.size()] = pieces[rng() % pieces.size()];
            entry.clear();
            for (size_t f = 0; f < fields.size(); ++f)
                entry += (f ? "," : "") + fields[f];
            text.clear();
            for (size_t e = 0; e < entries.size(); ++e)
                text += (e ? " " : "") + entries[e];
            break;
        }
        case 1:
            text.insert(at, pieces[rng() % pieces.size()]);
            break;
        case 2:
            text.erase(at, 1 + rng() % 3);
            break;
        default: // two entries swapped
        {
            std::vector<std::string> entries = Split(text, ' ');
            std::swap(entries[rng() % entries.size()], entries[rng() % entries.size()]);
            text.clear();
            for (size_t e = 0; e < entries.size(); ++e)
                text += (e ? " " : "") + entries[e];
        }
        }
    }
    return text;
}

TEST(BoardStringPropertyTest, ParserAndValidatorAgreeWithAPlainReadingOnDamagedBoards)
{
    std::mt19937 rng(4021);
    static const std::array<std::string, 6> kFields = {"", "column", "row", "direction", "player", "length"};
    int valid = 0;
    int refusedByLayout = 0;
    int refusedByParser = 0;
    for (int round = 0; round < 6000; ++round)
    {
        const std::string good = RandomLayout(rng);
        const std::string text = round % 6 == 0 ? good : Mutate(good, rng);
        SCOPED_TRACE(text);

        const ParsedBoard parsed = ParseBoardString(text);
        const auto plain = PlainParse(text);
        ASSERT_EQ(static_cast<bool>(parsed), plain.has_value());
        if (!parsed)
        {
            ++refusedByParser;
            const int entries = static_cast<int>(Split(text, ' ').size());
            EXPECT_GE(parsed.error->entry, 0);
            EXPECT_LE(parsed.error->entry, entries);
            EXPECT_NE(std::find(kFields.begin(), kFields.end(), parsed.error->field), kFields.end());
            EXPECT_EQ(parsed.vehicles.size(), static_cast<size_t>(std::max(0, parsed.error->entry - 1)));
            continue;
        }
        ASSERT_EQ(parsed.vehicles.size(), plain->size());
        for (size_t i = 0; i < plain->size(); ++i)
        {
            EXPECT_EQ(parsed.vehicles[i].column, (*plain)[i][0]);
            EXPECT_EQ(parsed.vehicles[i].row, (*plain)[i][1]);
            EXPECT_EQ(parsed.vehicles[i].length, (*plain)[i][4]);
        }
        const bool ok = PlainValid(*plain, Split(text, ' '));
        const std::optional<std::string> problem = ValidateLayout(parsed.vehicles);
        EXPECT_EQ(!problem, ok) << problem.value_or("(valid)");
        if (ok)
        {
            ++valid;
            // The canonical text reads back as the same vehicles.
            const ParsedBoard again = ParseBoardString(FormatBoardString(parsed.vehicles));
            ASSERT_TRUE(again);
            EXPECT_EQ(again.vehicles, parsed.vehicles);
        }
        else
        {
            ++refusedByLayout;
            EXPECT_EQ(CheckBoardString(text), problem);
        }
    }
    // Each road was taken often enough to mean something.
    EXPECT_GT(valid, 1000);
    EXPECT_GT(refusedByLayout, 500);
    EXPECT_GT(refusedByParser, 1000);
}
} // namespace
