#pragma once
// The horizontal, page-by-page scroller of two screens: the paged level select (three panels
// of level buttons in a carousel, one stage each; paging wraps over the 40 stages, and two
// controls change the difficulty) and the shop (its two tabs side by side).
//
// A page change eases the horizontal position to its target over a fixed real time, whatever
// the frame rate, so the controls come back within a fraction of a second.

#include <functional>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine
{
class Button;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine

class ShopMenu;

class ScrollviewController : public engine::Behaviour
{
public:
    enum class GameMenu
    {
        LevelSelect = 0,
        Shop = 1,
    };

    // What a level button of a panel was last given to show.
    struct LevelButtonState
    {
        int level = 0;
        int stage = 0;
        Difficult difficulty = Difficult::Easy;
        bool unlocked = false;
        bool cleared = false;
    };

    // Seconds one page change takes at speed multiplier 1.
    static constexpr float kPageSeconds = 0.3f;
    static constexpr float kArrivalTolerance = 0.001f;

    // True while the current play was started from the paged level select: the next level is
    // then the one after the current level, not the player's next uncleared one. The title
    // screen's entry into play clears it.
    static inline bool m_StartFromLevelSelect = false;

    // Scene settings; missing ones are skipped.
    GameMenu m_GameMenu = GameMenu::LevelSelect;
    engine::GameObject* m_VerticalContentContainer = nullptr;
    engine::HorizontalLayoutGroup* m_HorizontalLayout = nullptr;
    engine::RectTransform* m_ViewportRectTransform = nullptr;
    std::vector<engine::RectTransform*> m_VerticalContentItems;
    std::vector<engine::GameObject*> m_LevelButtonContainers;
    engine::ScrollRect* m_HorizontalScrollRect = nullptr;
    // Above 1 shortens a page change, below lengthens it; 0 or less is refused (taken as 1).
    float m_SpeedMultiplier = 1.0f;
    std::vector<engine::Button*> m_Buttons;
    engine::Text* m_DifficultyHeading = nullptr;
    engine::Text* m_StageText = nullptr;
    engine::Image* m_StageProgress = nullptr;
    engine::Image* m_DifficultyProgress = nullptr;
    // The counts the two fills stand for ("57 / 100 cleared"), in the player's language.
    engine::Text* m_StageProgressText = nullptr;
    engine::Text* m_DifficultyProgressText = nullptr;
    engine::GameObject* m_TweenIntro = nullptr;
    engine::GameObject* m_TweenOutro = nullptr;
    engine::GameObject* m_TweenInstant = nullptr;
    ShopMenu* m_ShopMenu = nullptr;
    // Hands a level button what it shows (the screen binds its button script here).
    std::function<void(engine::GameObject&, const LevelButtonState&)> m_ApplyButton;

    // Run-time state.
    bool m_MoveLeft = false;
    bool m_MoveRight = false;
    int m_VerticalContentChildCount = 0;
    Difficult m_Difficulty = Difficult::Easy;
    int m_StageNumber = 1;
    int m_Step = 0;
    int m_PanelOffset = 0;
    std::vector<std::vector<LevelButtonState>> m_LevelButtons;
    bool m_DebounceDrag = false;
    bool m_FirstVisit = true;
    float m_CurrentHPos = 0.0f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ScrollLeft(int step) { ScrollLeft(step, false); }
    void ScrollRight(int step) { ScrollRight(step, false); }
    void ScrollLeft(int step, bool updateTabs);
    void ScrollRight(int step, bool updateTabs);
    void IncreaseDifficulty();
    void DecreaseDifficulty();
    void ActivateIntro();
    void ActivateOutro();
    void ActivateImmediate();
    void StartFromTitlePage();
    // A level button of the shown panel: play starts from here (next and home come back to
    // this select, on this stage), the exit sequencer plays and the menu is told which level.
    // Refused while a page change runs (the tile may belong to the page being left) and while
    // the select is leaving.
    void ChooseLevel(int level);
    engine::Event<Difficult, int, int> OnLevelChosen; // difficulty, stage, level

    void UpdateStageHeading();
    void EnableButtons(bool enable);
    void InitialiseLevelButtons(int panelNumber);
    void Initialise();

    // The placement on show, which otherwise waits two frames for the layout: the middle panel,
    // or the shop page of the origin.
    void PlaceNow();
    // Horizontal position now (0 leftmost page, 1 rightmost).
    float Position() const;
    bool Moving() const { return m_MoveLeft || m_MoveRight; }
    // The exit sequencer is on: the select is on its way out and takes no more input.
    bool Leaving() const;
    // The container whose panel is shown.
    int ShownContainer() const { return (m_PanelOffset + 1) % 3; }
    // Seconds a page change takes with the multiplier in force.
    float PageSeconds() const;

private:
    void SetPosition(float p);
    void BeginChange(float target);
    void Arrive();
    void SizePanels();
    void ActivateOnly(engine::GameObject* on, engine::GameObject* off1, engine::GameObject* off2);

    float m_From = 0.0f, m_Target = 0.0f, m_Elapsed = 0.0f;
    int m_PlaceInFrames = -1; // frames until the placement; -1 none pending
    int m_SizeInFrames = -1;
    float m_Position = 0.0f; // kept when there is no scroll view
};
