#pragma once
// The drawing surface as the game sees it: its size in pixels and the part of it that is safe
// from notches and rounded corners. Screen points are pixels with the origin at the BOTTOM-LEFT
// corner and y growing upwards; input, the camera and the user interface all use them.
// The renderer keeps these up to date (window resizes); tests may set them directly.
#include <glm/vec4.hpp>

namespace engine
{

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0; // x, y: the bottom-left corner
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(float px, float py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool operator==(const Rect&) const = default;
};

class Screen
{
public:
    static int width() { return s_Width; }
    static int height() { return s_Height; }
    // Pixels per inch of the drawing surface (96 scaled by the window's pixel density).
    static float dpi() { return s_Dpi; }
    // The whole surface on the desktop; a phone build would inset it.
    static Rect safeArea() { return s_SafeArea; }

    static void SetSize(int width, int height, float dpi = 96.0f)
    {
        s_Width = width;
        s_Height = height;
        s_Dpi = dpi;
        s_SafeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    static void SetSafeArea(Rect r) { s_SafeArea = r; }

private:
    static inline int s_Width = 540;
    static inline int s_Height = 960;
    static inline float s_Dpi = 96.0f;
    static inline Rect s_SafeArea{0, 0, 540, 960};
};

} // namespace engine
