#pragma once
// Small builders the scenes share for interface elements: an image and a one-line label.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace uiparts
{
// An image of `sprite` tinted `color`; nine-sliced along the sprite's border when `sliced`.
inline engine::Image& AddImage(engine::GameObject& go, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                               bool sliced = false)
{
    engine::Image& image = go.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    return image;
}

// A label on one line, centred vertically, that lets the pointer through to what lies below.
inline engine::Text& AddText(engine::GameObject& go, const std::string& text, float size, engine::Color color,
                             std::shared_ptr<engine::Font> font, engine::TextAlign align = engine::TextAlign::Center)
{
    engine::Text& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    if (font)
        t.SetFont(std::move(font));
    t.color = color;
    t.SetAlignment(align, engine::VerticalAlign::Middle);
    t.style().wrap = false;
    t.raycastTarget = false;
    return t;
}
} // namespace uiparts
