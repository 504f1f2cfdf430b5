#pragma once
// Short forms for the steps every scene builder repeats when it puts interface together in code:
// an image with its sprite and colour, a button over it, a one-line label that the pointer passes through,
// and a sprite with its nine-slice border.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine
{
class Button;
class Font;
class GameObject;
class Text;

// An image of `sprite` (a plain rectangle when null), tinted `color`; sliced draws nine-slice.
Image& AddImage(GameObject& go, std::shared_ptr<Sprite> sprite, Color color, bool sliced = false);
// A single line of text, centred vertically, not a raycast target.
Text& AddLabel(GameObject& go, const std::string& text, float size, Color color,
               std::shared_ptr<Font> font = nullptr, TextAlign align = TextAlign::Center);
// A button on `go`, its image (if any) made the raycast target and the button's graphic.
Button& MakeButton(GameObject& go);
// A sprite by resource path with the same nine-slice border on all four sides (0: none).
std::shared_ptr<Sprite> LoadSprite(std::string_view resourcePath, float border = 0.0f);
} // namespace engine
