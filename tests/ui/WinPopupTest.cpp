// The win popup's evaluation: the stars of a solve, the coins for stars above the best, and the
// one save that carries both.
#include "play/PlayFixtures.h"

#include <sstream>

#include "common/LevelAddress.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "play/GameController.h"
#include "progress/SaveLoad.h"
#include "ui/WinPopup.h"

using playtest::EngineTest;

namespace
{
struct WinPopupTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        SaveLoad::completedLevels = 0;
        SaveLoad::SetCurrency(0);
        SaveLoad::LoadProgress();
        engine::GameObject& object = scene().CreateObject("Popup");
        // Kept hidden: showing the popup evaluates a win, and the checks call that themselves.
        object.SetActive(false);
        popup = &object.AddComponent<WinPopup>();
        for (int i = 0; i < 3; ++i)
            popup->m_RewardStars[std::size_t(i)] = &object.CreateChild("Star" + std::to_string(i));
        popup->m_RibbonText = &object.CreateChild("Ribbon").AddComponent<engine::Text>();
        popup->m_RewardValueText.push_back(&object.CreateChild("Reward").AddComponent<engine::Text>());
    }
    void TearDown() override
    {
        SaveLoad::SetCurrency(0);
        EngineTest::TearDown();
    }
    // A win of `level` in `moves` moves of a puzzle whose minimum is `minimum`.
    void Win(LevelAddress level, int moves, int minimum)
    {
        GameController::nextLevel = level.GlobalNumber();
        GameController::m_MovesTaken = moves;
        GameController::m_MinimumMoves = minimum;
        GameController::levelTimer = 30.0f;
        popup->Evaluate();
    }
    static int StoredStars(LevelAddress level)
    {
        return engine::PlayerPrefs::GetString(SaveLoad::kLevelStars)
                   .at(std::size_t(level.GlobalNumber() - 1)) -
               '0';
    }

    WinPopup* popup = nullptr;
};
} // namespace

TEST_F(WinPopupTest, NewStarsPayOnceAndAreStoredInTheSameSaveAsTheCoins)
{
    const LevelAddress level{Difficult::Normal, 4, 33};
    const struct
    {
        int moves, minimum;
        int stars, coins, balance, stored;
    } wins[] = {
        {19, 10, 1, 10, 10, 1}, // first win, one star
        {10, 10, 3, 20, 30, 3}, // the replay's two new stars
        {12, 10, 3, 0, 30, 3},  // three again: nothing more
        {25, 10, 1, 0, 30, 3},  // a worse replay never lowers the best
    };
    int completed = 0;
    for (const auto& w : wins)
    {
        Win(level, w.moves, w.minimum);
        ++completed;
        EXPECT_EQ(popup->m_NumberOfStarsAwarded, w.stars) << w.moves;
        EXPECT_EQ(popup->coinsPaid(), w.coins) << w.moves;
        EXPECT_EQ(popup->m_RewardValueText[0]->text(), (std::ostringstream() << "+" << w.coins).str());
        // Written and flushed together: nothing of the win waits for a later save.
        EXPECT_FALSE(engine::PlayerPrefs::HasUnsavedChanges()) << w.moves;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(SaveLoad::kCurrency, -1), w.balance) << w.moves;
        EXPECT_EQ(StoredStars(level), w.stored) << w.moves;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(SaveLoad::kCompletedLevels, -1), completed);
    }
}

TEST_F(WinPopupTest, TheRibbonPraisesTheStarsWon)
{
    for (int round = 0; round < 12; ++round)
        for (const auto& [moves, prefix] :
             {std::pair{30, "one_star"}, std::pair{15, "two_star"}, std::pair{10, "three_star"}})
        {
            Win({Difficult::Easy, 1, 1 + round}, moves, 10);
            EXPECT_EQ(popup->ribbonKey().rfind(prefix, 0), 0u) << popup->ribbonKey() << " for " << moves;
        }
}
