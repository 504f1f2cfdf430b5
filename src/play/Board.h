#pragma once
// The on-screen board: a 6 x 6 grid owning the vehicles of the current puzzle as child objects.
// It lays catalogue puzzles out, places and turns each vehicle, tells a dragged vehicle how far
// it may slide and snaps a released one to the nearest cell. The grid rules themselves are the
// shared ones of solver/GridRules.h (the solver and the catalogue tools use the very same
// code); BoardGeometry.h adds the world-space positions. Every layout goes through the layout
// validator before a vehicle is placed.

#include "common/Catalogue.h"
#include "common/Globals.h"
#include "engine/core/Component.h"
#include "play/Block.h"
#include "play/BoardGeometry.h"
#include "play/VehicleTemplate.h"
#include "solver/BoardModel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine
{
class Sprite;
}

struct VehicleEntry;

// One skin's pictures of the vehicles of one length: entries 0 to 2 vertical, 3 to 5 horizontal.
using VehicleSprites = std::array<std::shared_ptr<engine::Sprite>, 6>;

class Board : public engine::Behaviour
{
public:
    BoardGrid cells{};
    std::string identifier;
    std::string referrer;
    std::vector<Block*> blocks;
    int boardID = -1;
    ObjectTemplate m_PlayerTemplate;
    std::vector<std::shared_ptr<engine::Sprite>> verticalView;
    std::vector<std::shared_ptr<engine::Sprite>> horizontalView;
    std::vector<std::shared_ptr<engine::Sprite>> bigVerticalView;
    std::vector<std::shared_ptr<engine::Sprite>> bigHorizontalView;

    // The cell pitch every position computation uses; copied from the scene's value when a
    // board is created.
    static inline float step = BoardGeometry::DEFAULT_STEP;

    // The scene's settings: the templates of the other vehicles and the pitch.
    explicit Board(ObjectTemplate block2 = {}, ObjectTemplate block3 = {},
                   float pitch = BoardGeometry::DEFAULT_STEP);

    // Dresses the vehicles of the next layouts in a skin: the player's car template and the
    // pictures the other vehicles draw from (three per length and direction).
    void SetVehicleSkin(ObjectTemplate playerTemplate, const VehicleSprites& small,
                        const VehicleSprites& large);

    // Destroys the current vehicles and lays out catalogue record boardID.
    void PopulateBoard(int boardID, bool solved);
    // The same with the record the caller has already found for that number (the game
    // controller resolves a level once); nullptr leaves an empty board.
    void PopulateBoard(int boardID, const CatalogueRecord* record, bool solved);
    // The same layout as a model only: plain Block records, no scene objects made or destroyed.
    void PopulateBoard2(int boardID, bool solved);

    static glm::vec3 GetWorldPosition(const Block& block);
    void Insert(const Block& block, int idToInsert);
    std::array<float, 2> GetMoveRange(const Block& block) const;
    static int ConvertWorldPosition(const Block& block);
    bool MoveBlock(Block& block);
    void MoveBlock(int index, Directions direction);
    bool canMove(const Block& block, Directions direction) const;
    bool isCompleted() const;
    std::string getHash() const;
    void PrintBoard() const;

    // The plain model the solver is built from: cells, vehicles, identifier, referrer, boardID.
    BoardModel Model() const;

    // The catalogue record boardID, or nullptr (logged) when the catalogue lacks it.
    static const CatalogueRecord* FindRecord(int boardID);

private:
    static glm::vec3 GetRotation(const Block& block);
    bool isMovable(int row, int column) const;
    bool isEmpty(int row, int column) const;
    static bool isOnBoard(int row, int column);
    Block* getTargetBlock() const;
    // Clears the vehicles, the grid and the list, and reads the record's entries.
    std::vector<VehicleEntry> StartLayout(int boardID, const CatalogueRecord* record, bool solved);
    // Parses the record into entries; false (logged) when it cannot be laid out.
    bool ReadLayout(int boardID, const CatalogueRecord& record, bool solved,
                    std::vector<VehicleEntry>& out) const;

    ObjectTemplate block2;
    ObjectTemplate block3;
    float _step;
    // Records made by PopulateBoard2; scene vehicles are owned by their objects instead.
    std::vector<std::unique_ptr<Block>> m_ModelBlocks;
};
