#pragma once
// A text placed in the world at its object's transform. Sizes are world units: `style.size` is
// the em size, `boxSize` the rectangle the text is aligned and wrapped in, centred on the object
// (width 0: no wrapping, aligned about the object's x). Draws with the text's colour times
// `color` (alpha is the opacity).
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Renderable.h"
#include "engine/text/TextMesh.h"

namespace engine
{

class TextRenderer : public Behaviour, public Renderable
{
public:
    TextRenderer() = default;

    void SetText(std::string text) { m_Mesh.SetText(std::move(text)); }
    const std::string& text() const { return m_Mesh.text(); }
    TextStyle& style() { return m_Mesh.editStyle(); }
    void SetBoxSize(glm::vec2 size);
    glm::vec2 boxSize() const { return m_BoxSize; }

    Color color = Color::White();
    int sortingOrder = 0;
    void SetAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }

    // The glyph quads, for effects that move them before drawing (see TextMesh).
    TextMesh& mesh() { return m_Mesh; }

    void OnEnable() override { RegisterRenderable(); }
    void OnDisable() override { UnregisterRenderable(); }
    int renderOrder() const override { return sortingOrder; }
    float depth() const override;
    void Render(RenderContext& context) override;

private:
    TextMesh m_Mesh;
    glm::vec2 m_BoxSize{0.0f};
};

} // namespace engine
