#pragma once
// Notices a change of the drawing surface's size, so that an adapter that measured the screen
// once can measure it again after the window was resized.

#include "engine/render/Screen.h"

class ScreenWatch
{
public:
    // Takes the current size as the one acted on.
    void Take()
    {
        m_Width = engine::Screen::width();
        m_Height = engine::Screen::height();
        m_SafeArea = engine::Screen::safeArea();
    }
    // True (once) when the size or the safe area differs from the one last taken.
    bool Changed()
    {
        if (m_Width == engine::Screen::width() && m_Height == engine::Screen::height() &&
            m_SafeArea == engine::Screen::safeArea())
            return false;
        Take();
        return true;
    }

private:
    int m_Width = -1;
    int m_Height = -1;
    engine::Rect m_SafeArea;
};
