/*
 * Turns a grid of cell values into text, as one compact string or a framed picture, reading row by
 * row from the top.
 */
#include "solver/GridRules.h"

#include <cstdio>

namespace GridRules
{
std::string Hash(const BoardGrid& cells)
{
    // Ids are one or two digits; the buffer also takes the odd larger value.
    char buffer[GRID_SIZE * GRID_SIZE * 12];
    // Twelve characters per cell fit the longest 32-bit int, 11 with its sign, plus the terminator
    // snprintf writes; the next value overwrites that terminator.
    char* out = buffer;
    for (const auto& row : cells)
        for (int value : row)
        {
            if (value >= 0 && value < 10)
                *out++ = static_cast<char>('0' + value);
            else if (value >= 10 && value < 100)
            {
                *out++ = static_cast<char>('0' + value / 10);
                *out++ = static_cast<char>('0' + value % 10);
            }
            else
                out += std::snprintf(out, 12, "%d", value);
        }
    return std::string(buffer, out);
}

// No line break is added after `top`, so the caller includes one to start the first row on its own
// line.
std::string Picture(const BoardGrid& cells, std::string_view top, std::string_view bottom)
{
    std::string out(top);
    for (const auto& row : cells)
    {
        out += "=";
        for (int value : row)
        {
            out += std::to_string(value);
            out += ' ';
        }
        out += "=\n";
    }
    out += bottom;
    return out;
}
} // namespace GridRules
