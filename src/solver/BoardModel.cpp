#include "solver/BoardModel.h"

#include <cstdio>

std::string GridHash(const BoardGrid& cells)
{
    // Ids are one or two digits; the buffer also takes the odd larger value.
    char buffer[GRID_SIZE * GRID_SIZE * 12];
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

std::string GridPicture(const BoardGrid& cells, int boardID)
{
    std::string out = boardID == -1 ? std::string("\n==================\n")
                                    : "\n================== Board ID:" + std::to_string(boardID) + "\n";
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
    out += "==================\n\n";
    return out;
}

std::string BoardModel::getHash() const
{
    return GridHash(cells);
}

BoardModel LayoutBoard(std::span<const VehicleEntry> vehicles)
{
    BoardModel board;
    board.blocks.reserve(vehicles.size());
    for (size_t k = 0; k < vehicles.size(); ++k)
    {
        const VehicleEntry& v = vehicles[k];
        BoardBlock block;
        block.id = static_cast<int>(k) + 1;
        block.row = v.AnchorRow();
        block.column = v.column;
        block.length = v.length;
        block.isHorizontal = v.horizontal;
        block.player = v.player;
        board.blocks.push_back(block);
        for (int i = 0; i < v.length; ++i)
        {
            const int r = v.horizontal ? v.row : v.row + i;
            const int c = v.horizontal ? v.column + i : v.column;
            if (r >= 0 && r < GRID_SIZE && c >= 0 && c < GRID_SIZE)
                board.cells[r][c] = block.id;
        }
    }
    return board;
}

std::vector<VehicleEntry> VehicleEntries(std::span<const BoardBlock> blocks)
{
    std::vector<VehicleEntry> out;
    out.reserve(blocks.size());
    for (const BoardBlock& b : blocks)
    {
        VehicleEntry v;
        v.column = b.column;
        v.row = b.isHorizontal ? b.row : b.row - b.length + 1;
        v.horizontal = b.isHorizontal;
        v.player = b.player;
        v.length = b.length;
        out.push_back(v);
    }
    return out;
}
