#pragma once
// The home screen's play area and the entries of the list-style level select.

#include "common/Globals.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

#include <array>
#include <string>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Text;
} // namespace engine
class ScrollviewController;
class SkinManager;

// The difficulty's name in the player's language ("EASY" until the texts are loaded).
std::string DifficultyCaption(int difficulty);
// The text of a localisation key with its arguments, or `fallback` while the table in use lacks
// it (or no table is loaded).
std::string LocalisedText(const std::string& key, const std::vector<std::string>& args,
                          const std::string& fallback);

// The play area of the home screen: the first-level button while nothing of Easy stage 1 is
// cleared, else the continue button with the next level's difficulty, stage and level.
class StartScreenUI : public engine::Behaviour
{
public:
    engine::GameObject* firstLevelButton = nullptr;
    engine::GameObject* buttons = nullptr;
    SkinManager* skinManager = nullptr;
    engine::Text* nextDiffStageText = nullptr;
    engine::Text* nextLevelText = nullptr;
    engine::Text* m_PlayButtonInfo = nullptr;

    void OnEnable() override;
    void updateButtons();
    void startFirstLevelOnClick();
    void startNextLevelOnClick();
    void RefreshPlayButtonInfoText();

    bool showsContinue() const { return m_Continue; }

private:
    void Launch(Difficult diff, int stage, int level);

    bool m_Continue = false;
    bool m_Filled = false;
    Difficult _currentDiff = Difficult::Easy;
    int _currentStage = 1;
    int _currentLevel = 1;
};

// One entry of the difficulty or the stage list: its caption and its progress ("12/40").
class DifficultButton : public engine::Behaviour
{
public:
    engine::Text* name = nullptr;
    engine::Text* progress = nullptr;
    engine::Button* button = nullptr;
    // Caption sizes for the difficulty list (out of 40) and the stage list.
    float difficultyFontSize = 29.0f;
    float stageFontSize = 24.0f;

    void Initialize(const std::string& caption, int done, int maxProgress);
};

// One level tile: its number, the star strip of its best solve, the clear picture and the lock.
class LevelButtonScript : public engine::Behaviour
{
public:
    engine::GameObject* clearImage = nullptr;
    engine::GameObject* emptyStarsImage = nullptr;
    engine::GameObject* lockImage = nullptr;
    engine::Button* button = nullptr;
    engine::Text* m_StageValue = nullptr;
    engine::Text* m_StageLabel = nullptr;
    engine::Text* m_StarsText = nullptr;
    // Star strips for 0, 1, 2 and 3 stars.
    std::array<engine::GameObject*, 4> m_StarsImages{};
    // Set on the tiles of the paged level select: a click starts the level from there.
    ScrollviewController* m_ScrollviewController = nullptr;
    Difficult difficult = Difficult::Easy;
    int stage = 1;
    int number = 1;

    // `unlock` false shows the lock and takes the click away.
    void Initialize(int number, int stage, bool unlock, bool clear, engine::Color textColor, Difficult diff);
    // The list tile's click: fade to black, then the level in its difficulty's skin. (A paged
    // tile's click goes to its select instead.)
    void OnClick();
    // The stored stars of the tile's level, 0 to 3.
    int stars() const { return m_Stars; }

private:
    int m_Stars = 0;
};

// Shows the children of a list one by one (a reveal), after hiding them all at once.
class EffectListButton : public engine::Behaviour
{
public:
    // Seconds between two revealed entries.
    float m_Interval = 0.25f;

    void HideAllContent();
    void PlayEffect();
    // The index of the next child to show; the reveal stops when it reaches the child count.
    int pending() const { return m_Next; }

private:
    void ShowNext();
    int m_Next = 0;
};
