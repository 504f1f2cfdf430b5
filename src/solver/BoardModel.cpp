/*
 * Converts between board-string entries and model blocks, whose vertical rows differ: an entry
 * names the top cell, a block the bottom one. A vertical vehicle of length 3 with top row 1 is
 * anchored at row 3, and VehicleEntries gets back 3 - 3 + 1 = 1.
 */
#include "solver/BoardModel.h"

std::string BoardModel::getHash() const
{
    return GridRules::Hash(cells);
}

BoardModel LayoutBoard(std::span<const VehicleEntry> vehicles)
{
    BoardModel board;
    board.blocks.reserve(vehicles.size());
    for (size_t k = 0; k < vehicles.size(); ++k)
    {
        const VehicleEntry& v = vehicles[k];
        BoardBlock block;
        // Ids start at 1 because 0 marks an empty cell.
        block.id = static_cast<int>(k) + 1;
        block.row = v.AnchorRow();
        block.column = v.column;
        block.length = v.length;
        block.isHorizontal = v.horizontal;
        block.player = v.player;
        board.blocks.push_back(block);
        GridRules::Insert(board.cells, block, -1);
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
