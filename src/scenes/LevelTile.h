#pragma once
// The level tile both level selects show: the number on its face, the star strip of the best
// solve on its shelf, the clear picture in the difficulty's colour and the lock. The lists make
// a fresh tile per level; the paged select keeps its tiles and dresses them again per page.

#include <string>

namespace engine
{
class GameObject;
} // namespace engine
class LevelButtonScript;

namespace LevelTile
{
// A tile named `name` under `parent`, at its natural size (a grid layout sizes it), dressed for
// `difficulty`.
LevelButtonScript& Build(engine::GameObject& parent, const std::string& name, int difficulty);
// Gives the tile's clear picture the colour of `difficulty` (0-5; others are taken as the
// nearest one).
void Dress(LevelButtonScript& tile, int difficulty);
} // namespace LevelTile
