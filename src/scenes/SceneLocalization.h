#pragma once
// The localisation controller of a scene, with the packaged tables of all seven languages and
// the fonts each language uses.

#include "localisation/LocalizationController.h"

#include <vector>

namespace engine
{
class Scene;
}

namespace SceneLocalization
{
// The family both Chinese languages are drawn in (the base fonts have no Chinese glyphs).
inline constexpr const char* kChineseFamily = "WenQuanYi Micro Hei";

// Adds the controller as the scene's last object: it translates the texts already built, so it
// is added once every text of the scene exists. `fields` are the texts whose font follows the
// language and whose "\n" become line breaks.
LocalizationController& AddLocalization(engine::Scene& scene, std::vector<LocalizationField> fields = {});
} // namespace SceneLocalization
