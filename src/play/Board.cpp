/*
 * Turns a catalogue record into vehicles on a grid and keeps three things in step: each block's
 * row and column, the cell values and, for scene vehicles, the object's position. Both layout
 * paths start in StartLayout, which clears the old state and reads the entries, then add blocks in
 * entry order, so blocks[k] has id k + 1. A later move clears the vehicle's cells, changes its
 * field and writes the cells again. Grid questions go to GridRules and position arithmetic to
 * BoardGeometry.
 */
#include "play/Board.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "play/BlockFXController.h"
#include "progress/PuzzlesLoader.h"
#include "solver/BoardString.h"

Board::Board(ObjectTemplate block2_, ObjectTemplate block3_, float pitch)
    : block2(std::move(block2_)), block3(std::move(block3_)), _step(pitch)
{
    // The pitch is shared by all boards because the static position functions read it; the board
    // created last decides its value.
    step = _step;
}

// False does not mean that out is empty: after a parse error the entries before the bad one remain
// if they pass the layout rules. StartLayout ignores the result and lays out whatever is left.
bool Board::ReadLayout(int id, const CatalogueRecord& record, bool solved,
                       std::vector<VehicleEntry>& out) const
{
    ParsedBoard parsed = ParseBoardString(solved ? record.solvedBoard : record.board);
    out = std::move(parsed.vehicles);
    if (!parsed)
        // The vehicles before the bad entry are still laid out, as far as the layout got.
        engine::Log::Error("Board: puzzle " + std::to_string(id) +
                           " cannot be laid out: " + parsed.error->ToString());
    // Whatever is laid out keeps the layout rules first: a board that breaks one is refused
    // whole, as the tools refuse it.
    if (!out.empty())
        if (std::optional<std::string> broken = ValidateLayout(out))
        {
            engine::Log::Error("Board: puzzle " + std::to_string(id) + " breaks a layout rule: " + *broken);
            out.clear();
            return false;
        }
    return bool(parsed);
}

const CatalogueRecord* Board::FindRecord(int id)
{
    std::string message;
    const PuzzlesLoader::Puzzle* record = PuzzlesLoader::TryGetPuzzle(id, &message);
    if (!record)
        engine::Log::Error("Board: " + message);
    return record;
}

std::vector<VehicleEntry> Board::StartLayout(int id, const CatalogueRecord* record, bool solved)
{
    // Records of a model-only layout have no objects; scene vehicles go with their objects.
    if (m_ModelBlocks.empty())
        for (Block* block : blocks)
            if (block && block->IsAlive())
            {
                // Off at once: within a frame the object lives on until the frame ends, and a
                // car left standing in the exit would otherwise win the new level at once.
                block->gameObject().SetActive(false);
                engine::Destroy(block->gameObject());
            }
    // The raw pointers go before the records they may point to, so blocks does not hold dangling
    // entries.
    blocks.clear();
    m_ModelBlocks.clear();
    cells = BoardGrid{};
    std::vector<VehicleEntry> entries;
    if (record)
        ReadLayout(id, *record, solved, entries);
    return entries;
}

void Board::SetVehicleSkin(ObjectTemplate playerTemplate, const VehicleSprites& small,
                           const VehicleSprites& large)
{
    m_PlayerTemplate = std::move(playerTemplate);
    // Copies keep the sprites shared. Entries 0 to 2 go to the vertical list and 3 to 5 to the
    // horizontal one.
    verticalView.assign(small.begin(), small.begin() + 3);
    horizontalView.assign(small.begin() + 3, small.end());
    bigVerticalView.assign(large.begin(), large.begin() + 3);
    bigHorizontalView.assign(large.begin() + 3, large.end());
}

void Board::PopulateBoard(int id, bool solved)
{
    PopulateBoard(id, FindRecord(id), solved);
}

void Board::PopulateBoard(int id, const CatalogueRecord* record, bool solved)
{
    const std::vector<VehicleEntry> entries = StartLayout(id, record, solved);
    for (std::size_t k = 0; k < entries.size(); ++k)
    {
        const VehicleEntry& e = entries[k];
        const int row = e.AnchorRow();
        const ObjectTemplate& recipe = e.player ? m_PlayerTemplate : (e.length == 3 ? block3 : block2);
        std::shared_ptr<engine::Sprite> view;
        if (!e.player)
        {
            const auto& list = e.length == 3 ? (e.horizontal ? bigHorizontalView : bigVerticalView)
                                             : (e.horizontal ? horizontalView : verticalView);
            // An empty list leaves view null, and Block::Initialize then keeps the picture the
            // template came with.
            if (!list.empty())
                view = list[std::size_t(engine::Random::Range(0, int(list.size())))];
        }
        if (!recipe)
        {
            // Ids must keep matching list positions, so the layout stops here.
            engine::Log::Error("Board: no vehicle template for entry " + std::to_string(k + 1));
            break;
        }
        engine::GameObject& instance = recipe(gameObject());
        Block& block = instance.AddComponent<Block>();
        block.Initialize(int(k) + 1, row, e.column, e.length, e.horizontal, e.player, view);
        block.m_BlockFXController = instance.GetComponent<BlockFXController>();
        if (block.m_BlockFXController)
            block.m_BlockFXController->InitialiseShadow(e.horizontal);
        // The position and rotation are computed from the block's fields, so Initialize has to run
        // first.
        instance.transform().localPosition = GetWorldPosition(block);
        instance.transform().localRotation = GetRotation(block).z;
        blocks.push_back(&block);
        // With -1 the block's own id is written into its cells; 0 empties them.
        Insert(block, -1);
    }
}

void Board::PopulateBoard2(int id, bool solved)
{
    const std::vector<VehicleEntry> entries = StartLayout(id, FindRecord(id), solved);
    for (std::size_t k = 0; k < entries.size(); ++k)
    {
        const VehicleEntry& e = entries[k];
        // The list gets a raw pointer while m_ModelBlocks takes ownership. Moving the unique_ptr
        // does not move the Block, so the pointer stays valid.
        auto block =
            std::make_unique<Block>(int(k) + 1, e.AnchorRow(), e.column, e.length, e.horizontal, e.player);
        blocks.push_back(block.get());
        Insert(*block, -1);
        m_ModelBlocks.push_back(std::move(block));
    }
}

glm::vec3 Board::GetWorldPosition(const Block& block)
{
    // With a pitch of 0.83, a horizontal vehicle of length 2 at row 2, column 0 rests at x = 0.83
    // * -2 = -1.66 and y = 0.41.
    return BoardGeometry::RestingPosition(block, step);
}

glm::vec3 Board::GetRotation(const Block& block)
{
    return block.isHorizontal ? glm::vec3(0.0f, 0.0f, -90.0f) : glm::vec3(0.0f);
}

void Board::Insert(const Block& block, int idToInsert)
{
    GridRules::Insert(cells, block, idToInsert);
}

std::array<float, 2> Board::GetMoveRange(const Block& block) const
{
    // The free cells are counted from the recorded row and column, but the distances start at the
    // object's present position. Take the range while the vehicle rests on its cell; in mid-drag
    // both limits would be shifted by the distance already dragged.
    return BoardGeometry::MoveRange(cells, block, block.transform().localPosition, step);
}

int Board::ConvertWorldPosition(const Block& block)
{
    // A horizontal vehicle of length 2 released at x = -0.7 gives -0.7 / 0.83 + 2 = 1.16, so
    // column 1. The result is not clamped to the board; the drag has to stay within GetMoveRange.
    return BoardGeometry::NearestCell(block, block.transform().localPosition, step);
}

bool Board::MoveBlock(Block& block)
{
    // The old cells must be emptied while row and column still name them; after the change they
    // would keep a stale id.
    Insert(block, 0);
    int& field = block.isHorizontal ? block.column : block.row;
    const int old = field;
    field = ConvertWorldPosition(block);
    Insert(block, -1);
    // False when the vehicle was dropped back on the cell it came from. The object itself is not
    // snapped here.
    return field != old;
}

void Board::MoveBlock(int index, Directions direction)
{
    // The index is 0-based, one less than the block's id, and at() throws std::out_of_range for a
    // bad one. This path does not reposition the object.
    Block& block = *blocks.at(std::size_t(index));
    Insert(block, 0);
    block.move(direction);
    Insert(block, -1);
}

bool Board::canMove(const Block& block, Directions direction) const
{
    return GridRules::CanMove(cells, block, direction);
}

bool Board::isMovable(int row, int column) const
{
    return GridRules::IsMovable(cells, row, column);
}

bool Board::isEmpty(int row, int column) const
{
    return GridRules::IsEmpty(cells, row, column);
}

bool Board::isOnBoard(int row, int column)
{
    return GridRules::IsOnBoard(row, column);
}

Block* Board::getTargetBlock() const
{
    // The layout's first entry is the car to free; its player flag is not consulted.
    return blocks.empty() ? nullptr : blocks.front();
}

bool Board::isCompleted() const
{
    const Block* target = getTargetBlock();
    // The puzzle counts as solved as soon as the way out is clear, before the car has driven off.
    // An empty board is not completed.
    return target && GridRules::PathClear(cells, *target);
}

std::string Board::getHash() const
{
    return GridRules::Hash(cells);
}

void Board::PrintBoard() const
{
    engine::Log::Info(GridRules::Picture(cells, "\n=========\n", "=========\n"));
}

BoardModel Board::Model() const
{
    BoardModel model;
    model.cells = cells;
    model.identifier = identifier;
    model.referrer = referrer;
    model.boardID = boardID;
    model.blocks.reserve(blocks.size());
    // The vehicles are built anew from their six grid fields, so the model does not depend on the
    // scene objects or on later moves here.
    for (const Block* b : blocks)
        model.blocks.emplace_back(b->id, b->row, b->column, b->length, b->isHorizontal, b->player);
    return model;
}
