// The interface art as the game reads it: every SVG under assets/Ui loads through the sprite
// loader with the size its width and height promise, and rasterises to a picture with something
// in it (the rasteriser drops what it does not understand silently, so an empty picture is how
// an unsupported construct shows). Whether the files match their generator is checked by the
// generator itself (tools/ui-art/generate.py --check, registered with CTest).
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace
{
std::filesystem::path ArtRoot()
{
    return std::filesystem::path(GRIDLOCK_TEST_SOURCE_DIR) / "assets" / "Ui";
}

// The number in attribute `name` of the file's <svg> element, or -1.
float SvgAttribute(const std::string& text, const std::string& name)
{
    const std::size_t svg = text.find("<svg");
    if (svg == std::string::npos)
        return -1;
    const std::size_t end = text.find('>', svg);
    const std::string head = text.substr(svg, end - svg);
    const std::size_t at = head.find(" " + name + "=\"");
    if (at == std::string::npos)
        return -1;
    return std::stof(head.substr(at + name.size() + 3));
}

// Share of the picture's pixels that are not fully transparent, drawn at its natural size.
float CoveredShare(Renderer& renderer, Sprite& sprite)
{
    const glm::vec2 size = sprite.size();
    renderer.BeginFrame(Color(0, 0, 0, 0));
    const Texture* texture = sprite.TextureFor(renderer, size);
    if (!texture)
        return 0.0f;
    renderer.DrawQuad(texture, {glm::vec2(0, 0), glm::vec2(0, size.y), size, glm::vec2(size.x, 0)},
                      {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)}, Color::White());
    SDL_Surface* pixels = renderer.ReadPixels();
    long covered = 0;
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Screen points start at the bottom-left; the surface's rows at the top.
    for (int y = pixels->h - h; y < pixels->h; ++y)
        for (int x = 0; x < w && x < pixels->w; ++x)
            covered += y >= 0 && static_cast<const Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3] > 0;
    SDL_FreeSurface(pixels);
    return static_cast<float>(covered) / static_cast<float>(w * h);
}

// The least opacity (0-255) over the middle of the picture, its rounded corners and rim left out.
int LeastOpacityInside(Renderer& renderer, Sprite& sprite)
{
    const glm::vec2 size = sprite.size();
    renderer.BeginFrame(Color(0, 0, 0, 0));
    const Texture* texture = sprite.TextureFor(renderer, size);
    if (!texture)
        return 0;
    renderer.DrawQuad(texture, {glm::vec2(0, 0), glm::vec2(0, size.y), size, glm::vec2(size.x, 0)},
                      {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)}, Color::White());
    SDL_Surface* pixels = renderer.ReadPixels();
    int least = 255;
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    for (int y = pixels->h - h + h / 5; y < pixels->h - h / 5; ++y)
        for (int x = w / 10; x < w - w / 10 && x < pixels->w; ++x)
            if (y >= 0)
                least = std::min<int>(
                    least, static_cast<const Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3]);
    SDL_FreeSurface(pixels);
    return least;
}

TEST(UiArtTest, EveryPieceLoadsWithItsSizeAndDrawsSomething)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ArtRoot()))
        if (entry.path().extension() == ".svg")
            files.push_back(entry.path());
    ASSERT_GT(files.size(), 100u) << "the screens' art is missing from " << ArtRoot();

    auto renderer = Renderer::CreateOffscreen(1536, 2400);
    ASSERT_TRUE(renderer);
    for (const auto& file : files)
    {
        SCOPED_TRACE(std::filesystem::relative(file, ArtRoot()).string());
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const float width = SvgAttribute(text.str(), "width");
        const float height = SvgAttribute(text.str(), "height");
        ASSERT_GT(width, 0.0f);
        ASSERT_GT(height, 0.0f);

        auto sprite = Sprite::FromFile(file);
        ASSERT_TRUE(sprite);
        EXPECT_NEAR(sprite->size().x, width, 1.0f);
        EXPECT_NEAR(sprite->size().y, height, 1.0f);
        // Thin pieces (a ring, a sprinkle of confetti) cover little, but never nothing.
        EXPECT_GT(CoveredShare(*renderer, *sprite), 0.02f);
    }
}

TEST(UiArtTest, PlatesThatLieOverOtherScreensAreSolid)
{
    // The shop opens over the home screen and over a level: nothing of those may show through
    // its panel or its title.
    auto renderer = Renderer::CreateOffscreen(1024, 1024);
    ASSERT_TRUE(renderer);
    for (const char* piece : {"Shop/TitlePlate.svg", "Common/Panel.svg"})
    {
        SCOPED_TRACE(piece);
        auto sprite = Sprite::FromFile(ArtRoot() / piece);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(LeastOpacityInside(*renderer, *sprite), 255);
    }
}
} // namespace
