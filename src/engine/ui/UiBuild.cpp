/*
 * Adds interface components to a game object and returns references to them, so the caller can
 * adjust them further. AddImage has to run before MakeButton on the same object, because
 * MakeButton only looks up the image that is already there.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine
{
Image& AddImage(GameObject& go, std::shared_ptr<Sprite> sprite, Color color, bool sliced)
{
    Image& image = go.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    return image;
}

Button& MakeButton(GameObject& go)
{
    Image* image = go.GetComponent<Image>();
    if (image)
        image->raycastTarget = true;
    Button& button = go.AddComponent<Button>();
    // Null when the object has no image at this point.
    button.targetGraphic = image;
    return button;
}

Text& AddLabel(GameObject& go, const std::string& text, float size, Color color, std::shared_ptr<Font> font,
               TextAlign align)
{
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    if (font)
        t.SetFont(std::move(font));
    t.color = color;
    t.SetAlignment(align, VerticalAlign::Middle);
    t.style().wrap = false;
    t.raycastTarget = false;
    return t;
}

std::shared_ptr<Sprite> LoadSprite(std::string_view resourcePath, float border)
{
    auto sprite = Sprite::Load(resourcePath);
    // A failed load passes through as null, and a border of zero or less leaves the sprite's own
    // border alone.
    if (sprite && border > 0.0f)
        sprite->border = glm::vec4(border);
    return sprite;
}
} // namespace engine
