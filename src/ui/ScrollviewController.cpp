/*
 * Turns the pages of a horizontal scroll view for two menus: the level select, which loops without
 * end, and the shop, which stops at both ends. ScrollLeft and ScrollRight prepare a change, Update
 * eases it along and Arrive settles it. The level select scrolls to an edge, then moves one panel
 * to the other end of the content and returns to the middle, so it rests at 0.5 while
 * m_PanelOffset follows the panel shown. Frame countdowns delay sizing and placement until after
 * the menu is enabled.
 */
#include "ui/ScrollviewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "progress/SaveLoad.h"
#include "ui/LevelLists.h"
#include "ui/ShopMenu.h"

namespace
{
constexpr int kDifficulties = 6;
constexpr float kShortestPage = 0.05f;
constexpr float kLongestPage = 0.4f;

void PlaySwoosh()
{
    if (AudioController* audio = AudioController::instance())
        audio->PlaySFXByNameOneShot("swoosh");
}

// "57 / 100 cleared" in the player's language; the bare figures while no table is loaded.
void SetProgressText(engine::Text* text, int cleared, int total)
{
    if (!text)
        return;
    const std::string done = std::to_string(cleared), all = std::to_string(total);
    text->SetText(LocalisedText("progress_cleared", {done, all}, done + " / " + all));
}

std::string Decimal(float value)
{
    std::string text = std::to_string(value);
    return text;
}
} // namespace

void ScrollviewController::Awake()
{
    if (m_GameMenu != GameMenu::LevelSelect)
        return;
    std::size_t perContainer = Globals::LEVELS_IN_STAGE;
    // The first container alone sets the row length: further children of a larger container are
    // never filled, and a smaller one simply uses fewer entries.
    if (!m_LevelButtonContainers.empty() && m_LevelButtonContainers.front() &&
        !m_LevelButtonContainers.front()->children().empty())
        perContainer = m_LevelButtonContainers.front()->children().size();
    // At least three rows, because m_PanelOffset runs from 0 to 2 even when fewer containers are
    // set.
    m_LevelButtons.assign(std::max<std::size_t>(m_LevelButtonContainers.size(), 3),
                          std::vector<LevelButtonState>(perContainer));
}

void ScrollviewController::Start()
{
    // Update tests a countdown before lowering it, so 1 sizes the panels on the second Update, and
    // the 2 from OnEnable places the view on the third. On the first show the position is thus set
    // after the width.
    m_SizeInFrames = 1;
    m_MoveLeft = m_MoveRight = m_DebounceDrag = false;
    m_VerticalContentChildCount =
        m_VerticalContentContainer ? static_cast<int>(m_VerticalContentContainer->children().size()) : 0;
}

void ScrollviewController::OnEnable()
{
    if (m_GameMenu == GameMenu::LevelSelect)
        Initialise();
    m_PlaceInFrames = 2;
}

void ScrollviewController::OnDisable()
{
    // Hidden, by the end of its exit or with the menu: the next show picks its own entry, and a
    // sequencer left on would otherwise play again as soon as the select is shown.
    for (engine::GameObject* sequencer : {m_TweenIntro, m_TweenOutro, m_TweenInstant})
        if (sequencer)
            sequencer->SetActive(false);
    // The outro leaves the group without interaction; this lifts it even when the next show plays
    // no entry.
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>())
        group->interactable = true;
}

void ScrollviewController::Initialise()
{
    // Later visits keep the difficulty and stage last shown; StartFromTitlePage makes the next one
    // read the preferences again.
    if (m_FirstVisit)
    {
        const int diff = engine::PlayerPrefs::GetInt(SaveLoad::kLastDiff, 0);
        // The preference counts stages from 0, so a stored 4 means stage 5. The sum is made in a
        // wider type because adding 1 to the largest int would overflow before the range test.
        const long long stage =
            static_cast<long long>(engine::PlayerPrefs::GetInt(SaveLoad::kLastStage, 0)) + 1;
        if (diff >= 0 && diff < kDifficulties && stage >= 1 && stage <= Globals::STAGE_COUNT)
        {
            m_Difficulty = static_cast<Difficult>(diff);
            m_StageNumber = static_cast<int>(stage);
        }
        else
        {
            engine::Log::Warning("[ScrollviewController] The last stage played (difficulty " +
                                 std::to_string(diff) + ", stage " + std::to_string(stage) +
                                 ") does not exist; showing Easy stage 1.");
            m_Difficulty = Difficult::Easy;
            m_StageNumber = 1;
        }
        m_FirstVisit = false;
    }
    UpdateStageHeading();
    InitialiseLevelButtons(ShownContainer());
}

void ScrollviewController::PlaceNow()
{
    m_PlaceInFrames = -1;
    m_MoveLeft = m_MoveRight = false;
    // The level select rests on its middle panel. The shop opens on its right page when reached
    // through CurrencyClick, otherwise on its left.
    if (m_GameMenu == GameMenu::LevelSelect)
        SetPosition(0.5f);
    else
        SetPosition(ShopMenu::s_Origin == "CurrencyClick" ? 1.0f : 0.0f);
    // The shop's next change tests the page it starts from.
    m_CurrentHPos = Position();
}

float ScrollviewController::Position() const
{
    return m_Position;
}

void ScrollviewController::SetPosition(float p)
{
    // Kept here as well as in the scroll rect, so a change runs and arrives even when no rect is
    // set.
    m_Position = p;
    if (m_HorizontalScrollRect)
    {
        m_HorizontalScrollRect->StopMovement();
        m_HorizontalScrollRect->SetHorizontalNormalizedPosition(p);
    }
}

float ScrollviewController::PageSeconds() const
{
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // infinity needs its own test.
    if (!(m_SpeedMultiplier > 0.0f) || !std::isfinite(m_SpeedMultiplier))
        return kPageSeconds;
    return std::clamp(kPageSeconds / m_SpeedMultiplier, kShortestPage, kLongestPage);
}

void ScrollviewController::BeginChange(float target)
{
    if (!(m_SpeedMultiplier > 0.0f) || !std::isfinite(m_SpeedMultiplier))
    {
        engine::Log::Error("[ScrollviewController] Speed multiplier " + Decimal(m_SpeedMultiplier) +
                           " would never arrive; using 1.");
        m_SpeedMultiplier = 1.0f;
    }
    m_From = Position();
    // A shop step of 1 from position 0 to the left asks for -1 and is held at 0; start and target
    // are then equal, and the next Update arrives.
    m_Target = std::clamp(target, 0.0f, 1.0f);
    m_Elapsed = 0.0f;
}

void ScrollviewController::ScrollLeft(int step, bool /*updateTabs*/)
{
    if (m_GameMenu == GameMenu::LevelSelect && Moving())
        Arrive(); // a change still running ends where it was going before the next begins
    const bool levelSelect = m_GameMenu == GameMenu::LevelSelect;
    m_Step = step;
    // The shop plays its sound only when there is room to move, but the change is started either
    // way, so Arrive still selects the tab.
    if (levelSelect || m_CurrentHPos > 0.0f)
    {
        PlaySwoosh();
        if (levelSelect)
        {
            EnableButtons(false);
            m_PanelOffset = m_PanelOffset == 0 ? 2 : m_PanelOffset - 1;
            m_StageNumber -= step;
            // Going back from stage 1 gives 0, which becomes the last stage.
            while (m_StageNumber <= 0)
                m_StageNumber += Globals::STAGE_COUNT;
            // The incoming panel is filled before the movement starts, since it comes into view
            // during it.
            InitialiseLevelButtons(ShownContainer());
        }
    }
    m_CurrentHPos = Position();
    engine::Log::Info("Scrollview shop Left " + Decimal(m_CurrentHPos));
    m_MoveLeft = true;
    m_MoveRight = false;
    // The level select goes to the edge whatever the step: several stages at once still turn a
    // single page.
    BeginChange(levelSelect ? 0.0f : m_CurrentHPos - static_cast<float>(step));
}

void ScrollviewController::ScrollRight(int step, bool /*updateTabs*/)
{
    // Without this, the interrupted change would never move its panel, and the panel order would
    // no longer match m_PanelOffset.
    if (m_GameMenu == GameMenu::LevelSelect && Moving())
        Arrive();
    const bool levelSelect = m_GameMenu == GameMenu::LevelSelect;
    m_Step = step;
    if (levelSelect || m_CurrentHPos < 1.0f - kArrivalTolerance)
    {
        PlaySwoosh();
        if (levelSelect)
        {
            EnableButtons(false);
            m_PanelOffset = m_PanelOffset == 2 ? 0 : m_PanelOffset + 1;
            m_StageNumber += step;
            // One past the last stage becomes 1; the loop also covers steps longer than a whole
            // difficulty.
            while (m_StageNumber > Globals::STAGE_COUNT)
                m_StageNumber -= Globals::STAGE_COUNT;
            InitialiseLevelButtons(ShownContainer());
        }
    }
    m_CurrentHPos = Position();
    engine::Log::Info("Scrollview shop Right " + Decimal(m_CurrentHPos));
    m_MoveRight = true;
    m_MoveLeft = false;
    BeginChange(levelSelect ? 1.0f : m_CurrentHPos + static_cast<float>(step));
}

void ScrollviewController::IncreaseDifficulty()
{
    const int next = static_cast<int>(m_Difficulty) + 1;
    // Set before scrolling, because ScrollRight fills the incoming panel from m_Difficulty. Step 0
    // then turns a page while the stage number stays the same.
    m_Difficulty = next >= kDifficulties ? Difficult::Easy : static_cast<Difficult>(next);
    ScrollRight(0, false);
}

void ScrollviewController::DecreaseDifficulty()
{
    const int previous = static_cast<int>(m_Difficulty) - 1;
    // Easy is 0, so one below it wraps to God, the counterpart of the wrap in IncreaseDifficulty.
    m_Difficulty = previous < 0 ? Difficult::God : static_cast<Difficult>(previous);
    ScrollLeft(0, false);
}

void ScrollviewController::Update()
{
    if (m_SizeInFrames >= 0 && m_SizeInFrames-- == 0)
        SizePanels();
    if (m_PlaceInFrames >= 0 && m_PlaceInFrames-- == 0)
        PlaceNow();
    if (!Moving())
        return;
    // Real time: the menus move while the game's clock is stopped.
    m_Elapsed += engine::Time::unscaledDeltaTime;
    const float u = std::min(1.0f, m_Elapsed / PageSeconds());
    // Fast at first and slowing towards the end: at half the time, u = 0.5 gives 1 - 0.125 =
    // 0.875, so a change from 0.5 to 1 already stands at 0.9375.
    const float eased = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
    SetPosition(m_From + (m_Target - m_From) * eased);
    // The slow tail is cut off once the remaining distance is too small to matter; Arrive then
    // sets the exact position.
    if (u >= 1.0f || std::fabs(Position() - m_Target) < kArrivalTolerance)
        Arrive();
}

void ScrollviewController::Arrive()
{
    // Read before the flags are cleared, as the direction decides below which panel moves.
    const bool left = m_MoveLeft;
    m_MoveLeft = m_MoveRight = false;
    m_DebounceDrag = false;
    if (m_GameMenu == GameMenu::LevelSelect)
    {
        SetPosition(0.5f);
        if (m_VerticalContentContainer && !m_VerticalContentContainer->children().empty())
        {
            const auto& panels = m_VerticalContentContainer->children();
            // With panels A B C, scrolling left ends on A. Moving C to the front gives C A B,
            // which puts A in the middle, where the position was just set. Scrolling right mirrors
            // this by sending the first panel to the back.
            engine::GameObject* moved = left ? panels.back() : panels.front();
            if (left)
                moved->SetAsFirstSibling();
            else
                moved->SetAsLastSibling();
            // The panel moved away may have been scrolled down, so it is returned to its top for
            // its next use.
            if (auto* scroll = moved->GetComponentInChildren<engine::ScrollRect>(true))
                scroll->SetVerticalNormalizedPosition(1.0f);
        }
        UpdateStageHeading();
        EnableButtons(true);
        return;
    }
    // The shop settles on one of its two ends, chosen by the target: 0.3 goes to the left page,
    // 0.5 and above to the right.
    SetPosition(m_Target < 0.5f ? 0.0f : 1.0f);
    m_CurrentHPos = Position();
    engine::Log::Info(std::string(left ? "Update shop Left " : "Update shop Right ") +
                      Decimal(m_CurrentHPos));
    if (m_ShopMenu)
        m_ShopMenu->SelectTabScrollview(m_CurrentHPos < 0.5f ? 1 : 2);
}

void ScrollviewController::UpdateStageHeading()
{
    const int diff = static_cast<int>(m_Difficulty);
    if (m_StageText)
        m_StageText->SetText(std::to_string(m_StageNumber));
    // The tables hold the names in the case the heading shows them.
    if (m_DifficultyHeading)
        m_DifficultyHeading->SetText(DifficultyCaption(int(m_Difficulty)));
    const int stageCleared = SaveLoad::GetStageProgress(diff, m_StageNumber);
    // The cast has to come before the division, as whole numbers would give 0 until the stage is
    // complete.
    if (m_StageProgress)
        m_StageProgress->fillAmount = static_cast<float>(stageCleared) / Globals::LEVELS_IN_STAGE;
    SetProgressText(m_StageProgressText, stageCleared, Globals::LEVELS_IN_STAGE);
    int cleared = 0;
    for (int stage = 1; stage <= Globals::STAGE_COUNT; ++stage)
        cleared += SaveLoad::GetStageProgress(diff, stage);
    if (m_DifficultyProgress)
        m_DifficultyProgress->fillAmount = static_cast<float>(cleared) / Globals::LEVELS_IN_DIFFICULT;
    SetProgressText(m_DifficultyProgressText, cleared, Globals::LEVELS_IN_DIFFICULT);
}

void ScrollviewController::EnableButtons(bool enable)
{
    for (engine::Button* button : m_Buttons)
        if (button)
            button->SetInteractable(enable);
}

void ScrollviewController::InitialiseLevelButtons(int panelNumber)
{
    // Covers the shop too, whose Awake returns before making any rows.
    if (panelNumber < 0 || panelNumber >= static_cast<int>(m_LevelButtons.size()))
        return;
    const Stage& stage = SaveLoad::GetStage(static_cast<int>(m_Difficulty), m_StageNumber);
    std::vector<LevelButtonState>& row = m_LevelButtons[std::size_t(panelNumber)];
    engine::GameObject* container = panelNumber < static_cast<int>(m_LevelButtonContainers.size())
                                        ? m_LevelButtonContainers[std::size_t(panelNumber)]
                                        : nullptr;
    for (std::size_t i = 0; i < row.size(); ++i)
    {
        // The order of the children is the order of the levels: child 0 stands for level 1.
        const int level = static_cast<int>(i) + 1;
        row[i] = {level, m_StageNumber, m_Difficulty, true, stage.CheckCleared(level)};
        if (container && i < container->children().size() && m_ApplyButton)
            m_ApplyButton(*container->children()[i], row[i]);
    }
}

void ScrollviewController::SizePanels()
{
    m_SizeInFrames = -1;
    if (!m_ViewportRectTransform)
        return;
    float width = m_ViewportRectTransform->rect().width;
    // The padding takes up part of the viewport: 1080 wide with 40 of padding in all leaves 1040
    // for each panel.
    if (m_HorizontalLayout)
        width -= static_cast<float>(m_HorizontalLayout->padding.horizontal());
    engine::Log::Info("panelWidth = " + Decimal(width));
    for (engine::RectTransform* panel : m_VerticalContentItems)
        if (panel)
            panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}

void ScrollviewController::ActivateOnly(engine::GameObject* on, engine::GameObject* off1,
                                        engine::GameObject* off2)
{
    if (off1)
        off1->SetActive(false);
    if (off2)
        off2->SetActive(false);
    if (on)
    {
        on->SetActive(false); // a sequencer plays each time it is activated
        on->SetActive(true);
    }
    // Nothing of a select on its way out reacts any more; it comes back with the next entry.
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>())
        group->interactable = !Leaving();
}

void ScrollviewController::ActivateIntro()
{
    ActivateOnly(m_TweenIntro, m_TweenOutro, m_TweenInstant);
}

void ScrollviewController::ActivateOutro()
{
    ActivateOnly(m_TweenOutro, m_TweenIntro, m_TweenInstant);
}

void ScrollviewController::ActivateImmediate()
{
    ActivateOnly(m_TweenInstant, m_TweenIntro, m_TweenOutro);
}

void ScrollviewController::StartFromTitlePage()
{
    m_FirstVisit = true;
    m_StartFromLevelSelect = false;
}

bool ScrollviewController::Leaving() const
{
    return m_TweenOutro && m_TweenOutro->activeSelf();
}

void ScrollviewController::ChooseLevel(int level)
{
    // Ignored while a page is turning or the exit plays, so one visit cannot raise a second choice
    // during its outro.
    if (level < 1 || level > Globals::LEVELS_IN_STAGE || Moving() || Leaving())
        return;
    m_StartFromLevelSelect = true;
    // Started before the event is raised, so that with an outro set, Leaving() already holds when
    // the listeners run.
    ActivateOutro();
    OnLevelChosen.Raise(m_Difficulty, m_StageNumber, level);
}
