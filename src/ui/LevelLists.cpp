/*
 * Fills the home screen's play area and the level tiles from the saved progress, and starts levels
 * from both. SetActive and SetText skip null pointers, so a scene may leave pieces out, and
 * LocalisedText gives each caption a built-in fallback. A start from the home screen goes through
 * Launch, one from a list tile through OnClick; both fade through UIController when there is one
 * and end in OpenLevel. EffectListButton stands apart: it reveals its children through a chain of
 * timed calls that keeps its place in m_Next.
 */
#include "ui/LevelLists.h"

#include "analytics/FirebaseController.h"
#include "audio/AudioController.h"
#include "common/LevelAddress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "play/GameController.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "ui/ScrollviewController.h"
#include "ui/UIController.h"
#include "ui/WinRating.h"

#include <string>

namespace
{
void SetActive(engine::GameObject* object, bool active)
{
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void PlayEffect(const char* name)
{
    if (AudioController* audio = AudioController::instance())
        audio->PlaySFXByName(name);
}

// Dressed in the level's skin and loaded, as every way into a level does it.
void OpenLevel(SkinManager* skins, Difficult diff, int stage, int level)
{
    GameController* game = GameController::instance();
    if (!game)
        return;
    game->m_CurrentLevel = {int(diff), stage, level};
    // The caller's skin manager comes first, then the game's own; with neither, the level is
    // loaded without a change of skin.
    if (SkinManager* s = skins ? skins : game->skinManager)
        s->changeSkin(int(diff));
    game->LoadLevel(diff, stage, level, false);
}
} // namespace

std::string LocalisedText(const std::string& key, const std::vector<std::string>& args,
                          const std::string& fallback)
{
    if (const LocalizationController* texts = LocalizationController::instance())
    {
        // A table without the key answers with the marker (or with the key while no table
        // has any texts): neither is meant for the player.
        std::string text = texts->GetLocalizationByTag(key, args);
        if (!text.empty() && text != key && text != LocalizationController::kMissingText)
            return text;
    }
    return fallback;
}

// --- StartScreenUI -------------------------------------------------------------------------

void StartScreenUI::OnEnable()
{
    updateButtons();
}

void StartScreenUI::updateButtons()
{
    // With nothing cleared there is no next level to describe, so the early return leaves the
    // continue texts and the _current fields as they were.
    if (SaveLoad::GetStageProgress(int(Difficult::Easy), 1) == 0)
    {
        m_Continue = false;
        SetActive(firstLevelButton, true);
        SetActive(buttons, false);
        engine::Log::Info("[StartScreen] first level");
        return;
    }
    m_Continue = true;
    SetActive(firstLevelButton, false);
    SetActive(buttons, true);
    // The entries are read by position as difficulty, stage and level: {0, 2, 5} means difficulty
    // 0, stage 2, level 5. The list must hold at least three.
    const std::vector<int> next = SaveLoad::GetLastNextLevel();
    _currentDiff = Difficult(next[0]);
    _currentStage = next[1];
    _currentLevel = next[2];
    m_Filled = true;
    const std::string diff = DifficultyCaption(next[0]);
    SetText(nextDiffStageText, LocalisedText("next_stage_info", {diff, std::to_string(_currentStage)},
                                             diff + ". STAGE " + std::to_string(_currentStage)));
    SetText(nextLevelText, LocalisedText("next_level_info", {std::to_string(_currentLevel)},
                                         "LEVEL " + std::to_string(_currentLevel) + "/100"));
    RefreshPlayButtonInfoText();
    engine::Log::Info(
        "[StartScreen] continue: " + (nextDiffStageText ? nextDiffStageText->text() : std::string()) + " | " +
        (nextLevelText ? nextLevelText->text() : std::string()));
}

void StartScreenUI::RefreshPlayButtonInfoText()
{
    // Until updateButtons has taken its continue branch, the _current fields hold only their
    // defaults and would announce Easy 1 1.
    if (!m_Filled)
        return;
    const std::string diff = DifficultyCaption(int(_currentDiff));
    SetText(m_PlayButtonInfo,
            LocalisedText("play_button_info",
                          {diff, std::to_string(_currentStage), std::to_string(_currentLevel)},
                          diff + " " + std::to_string(_currentStage) + " " + std::to_string(_currentLevel)));
}

void StartScreenUI::Launch(Difficult diff, int stage, int level)
{
    // ChooseLevel sets this static flag for starts from the paged select; it is cleared here so
    // that an earlier one does not carry over.
    ScrollviewController::m_StartFromLevelSelect = false;
    PlayEffect("start_game");
    SkinManager* skins = skinManager;
    // Captures copies and not the screen itself, since the call may come after the fade, when the
    // screen's own fields could have changed.
    auto open = [skins, diff, stage, level] { OpenLevel(skins, diff, stage, level); };
    if (UIController* ui = UIController::instance())
        ui->FadeIn(open);
    else
        open();
}

void StartScreenUI::startFirstLevelOnClick()
{
    Launch(Difficult::Easy, 1, 1);
}

void StartScreenUI::startNextLevelOnClick()
{
    // Asks the save data again instead of using the _current fields, so the start follows the
    // progress at the time of the click, even if the texts were filled earlier.
    const std::vector<int> next = SaveLoad::GetLastNextLevel();
    Launch(Difficult(next[0]), next[1], next[2]);
}

// --- DifficultButton -----------------------------------------------------------------------

void DifficultButton::Initialize(const std::string& caption, int done, int maxProgress)
{
    if (name)
    {
        // The total also tells the two lists apart: 40 takes the difficulty size, any other total
        // the stage size.
        name->SetFontSize(maxProgress == 40 ? difficultyFontSize : stageFontSize);
        name->SetText(caption);
    }
    SetText(progress, LocalisedText("stage_progress", {std::to_string(done), std::to_string(maxProgress)},
                                    std::to_string(done) + "/" + std::to_string(maxProgress)));
}

// --- LevelButtonScript ---------------------------------------------------------------------

void LevelButtonScript::Initialize(int number_, int stage_, bool unlock, bool clear,
                                   engine::Color /*textColor*/, Difficult diff)
{
    difficult = diff;
    stage = stage_;
    number = number_;
    // One is subtracted to reach the zero-based array, so global number 1 reads entry 0. An index
    // outside the array counts as no stars instead of reading past its end.
    const int index = LevelAddress{diff, stage_, number_}.GlobalNumber() - 1;
    const int stored = index >= 0 && index < int(SaveLoad::m_LevelStarsArray.size())
                           ? SaveLoad::m_LevelStarsArray[index]
                           : 0;
    // A stored digit above 3 (a damaged store) must not pick a picture that does not exist.
    m_Stars = WinRating::ClampStars(stored);
    SetText(m_StageValue, std::to_string(number_));
    SetText(m_StarsText, std::to_string(m_Stars));
    if (button)
        button->SetInteractable(unlock);
    if (m_StageValue)
        SetActive(&m_StageValue->gameObject(), unlock);
    if (m_StageLabel)
        SetActive(&m_StageLabel->gameObject(), true);
    for (engine::GameObject* picture : m_StarsImages)
        SetActive(picture, false);
    SetActive(emptyStarsImage, true);
    SetActive(lockImage, !unlock);
    SetActive(clearImage, false);
    if (button)
    {
        // Tiles of the paged select are filled again page after page: one action each time.
        button->onClick.RemoveAllListeners();
        // Both actions capture the tile and read its number at the click, so they follow whatever
        // level the tile was last filled with.
        if (m_ScrollviewController)
            button->onClick.AddListener([this] { m_ScrollviewController->ChooseLevel(number); });
        else
            button->onClick.AddListener([this] { OnClick(); });
    }
    // Everything was set to the uncleared look above, so exactly one strip is shown here: two
    // stars light entry 2, and a level cleared with no stars shows entry 0 instead of the empty
    // picture.
    if (clear)
    {
        SetActive(emptyStarsImage, false);
        SetActive(clearImage, true);
        SetActive(m_StarsImages[std::size_t(m_Stars)], true);
    }
}

void LevelButtonScript::OnClick()
{
    UIController* ui = UIController::instance();
    // A click during a slide or a fade is dropped, so a quick second tap cannot begin another
    // start on top of the first.
    if (ui && (ui->isSliding() || ui->isFaded()))
        return;
    PlayEffect("start_game");
    ScrollviewController::m_StartFromLevelSelect = false;
    // Copied because the fade may run the callback later, when the tile could already stand for
    // another level.
    const Difficult diff = difficult;
    const int s = stage;
    const int l = number;
    auto open = [diff, s, l]
    {
        engine::Log::Info("Starting level " + std::to_string(l) + " with difficulty " +
                          std::string(DifficultName(diff)) + " and stage " + std::to_string(s));
        // The list, unlike the other ways in, once kept the previous difficulty's skin.
        OpenLevel(nullptr, diff, s, l);
    };
    if (diff == Difficult::Easy && s == 1 && l == 1)
        FirebaseController::GALogEvent("LevelOneSelect");
    if (ui)
        ui->FadeIn(open);
    else
        open();
}

// --- EffectListButton ----------------------------------------------------------------------

void EffectListButton::HideAllContent()
{
    // A reveal still scheduled would otherwise fire after the hiding and show the first child
    // again.
    CancelInvokes();
    for (engine::GameObject* child : gameObject().children())
        child->SetActive(false);
    m_Next = 0;
}

void EffectListButton::PlayEffect()
{
    // Stops an earlier chain, as two would both advance m_Next and reveal at double pace. The
    // children are not hidden here, so HideAllContent has to come first for the reveal to be seen.
    // The first child appears at once: with four children and 0.25 seconds between them, the last
    // follows after 0.75 seconds.
    CancelInvokes();
    m_Next = 0;
    ShowNext();
}

void EffectListButton::ShowNext()
{
    // The list may have been emptied or rebuilt since the reveal was scheduled.
    const auto& children = gameObject().children();
    if (m_Next >= int(children.size()))
        return;
    children[std::size_t(m_Next)]->SetActive(true);
    // Advanced before the next call is scheduled, so no call is left waiting once the last child
    // is shown.
    ++m_Next;
    if (m_Next < int(children.size()))
        Invoke([this] { ShowNext(); }, m_Interval);
}
