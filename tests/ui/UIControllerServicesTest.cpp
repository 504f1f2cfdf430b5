// What the screen controller asks of the outside services when it starts and when the player
// leaves: the age and consent decision, then the reminder texts; a pause schedules one reminder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiFixture.h"
#include "notifications/INotificationManager.h"
#include "notifications/NotificationController.h"
#include "shell/InstanceController.h"
#include "ui/UIController.h"

using engine::PlayerPrefs;

namespace
{
// One shared record of what reached the services, in order.
std::vector<std::string>* g_calls = nullptr;

// Turns calls to the notification service into strings in the list behind g_calls. The fixture's
// log sink appends to the same list, so a single comparison checks the order of consent steps and
// notification calls together. The pointer must be set before any of these methods runs.
class RecordingNotificationManager : public INotificationManager
{
public:
    void ClearAllNotificatins() override { g_calls->push_back("clear notifications"); }
    void CreateNotification(const std::string& title, const std::string& message,
                            std::chrono::seconds time) override
    {
        // A title "Gridlock" with a delay of one day gives "notify Gridlock after 86400". An empty
        // message adds " (empty)", which makes the exact comparison in the pause test fail.
        g_calls->push_back("notify " + title + " after " + std::to_string(time.count()) +
                           (message.empty() ? " (empty)" : ""));
    }
    void Initialize() override { g_calls->push_back("prepare notifications"); }
};

class UIControllerServicesTest : public UiFixture
{
protected:
    // The order matters: the list and the log sink come first so that nothing is missed, then the
    // ad manager, then the container, whose bindings and injections are registered before
    // Initialize.
    void SetUp() override
    {
        UiFixture::SetUp();
        PlayerPrefs::DeleteAll();
        g_calls = &calls;
        // The consent steps are observed through their log lines. A match stores the watched text
        // and not the whole line, so whatever else the line holds does not affect the comparison.
        m_logs = engine::Log::AddSink(
            [this](engine::Log::Level, std::string_view line)
            {
                const std::string text(line);
                for (const char* watched :
                     {"ShowNeutralAgePanel()", "HasKey(\"StoredAge\")",
                      "Handling Consent Data. Consent Granted", "Handling Consent Data. Consent Denied"})
                    if (text.find(watched) != std::string::npos)
                        calls.push_back(watched);
            });
        // One ad manager for the whole test: the scene's registry keeps the first one it found.
        engine::GameObject& registry = engine::SceneManager::ActiveScene().CreateObject("Instances");
        registry.AddComponent<InstanceController>();
        registry.CreateChild("Ads").AddComponent<AdsManager>();
        // Remembered before the container creates its own controller, so that TearDown can put the
        // earlier pointer back.
        m_shared = NotificationController::instance;
        container = std::make_unique<engine::di::Container>();
        container->BindInterfacesTo<RecordingNotificationManager, INotificationManager>();
        container->BindInterfacesAndSelfTo<NotificationController>();
        container->RegisterInjection(&NotificationController::Construct);
        container->RegisterInjection(&UIController::Construct);
        container->Initialize();
    }
    // The log sink goes first, so lines written during the teardown are not recorded. The static
    // instance is restored after the container is gone, when nothing the container owns can change
    // it any more, and g_calls is cleared last because the recorder may be called until then.
    void TearDown() override
    {
        m_logs.Reset();
        engine::Runtime::Get().Pause(false);
        PlayerPrefs::DeleteAll();
        UiFixture::TearDown();
        container.reset();
        NotificationController::instance = m_shared; // the program's own, if another test made it
        g_calls = nullptr;
    }

    // A screen controller with the three consent objects, injected and started.
    void Start()
    {
        // Start can run several times in one test. The frame after the loop lets the previous
        // objects go before new ones are made, so an old controller does not add its calls to the
        // next case. On the first run the list is empty.
        for (engine::GameObject* o : created)
            engine::Destroy(*o);
        Frame();
        engine::Scene& scene = engine::SceneManager::ActiveScene();
        agePanel = &scene.CreateObject("AgePanel");
        consent = &scene.CreateObject("Consent");
        withdraw = &scene.CreateObject("Withdraw");
        // All three begin switched off, so one found active after the start was switched on by the
        // controller.
        for (engine::GameObject* o : {agePanel, consent, withdraw})
            o->SetActive(false);
        engine::GameObject& object = scene.CreateObject("UI");
        ui = &object.AddComponent<UIController>();
        ui->_neutralAgePanel = agePanel;
        ui->_consentCanvas = consent;
        ui->_withdrawConsentButton = withdraw;
        // The services must be injected before the frame below, in which the controller starts and
        // uses them.
        container->InjectGameObject(object);
        created = {agePanel, consent, withdraw, &object};
        Frame();
    }

    std::vector<std::string> calls;
    std::unique_ptr<engine::di::Container> container;
    std::vector<engine::GameObject*> created;
    UIController* ui = nullptr;
    engine::GameObject* agePanel = nullptr;
    engine::GameObject* consent = nullptr;
    engine::GameObject* withdraw = nullptr;

private:
    engine::Subscription m_logs;
    NotificationController* m_shared = nullptr;
};
} // namespace

TEST_F(UIControllerServicesTest, TheAgeDecidesOnConsentBeforeTheRemindersAreLoaded)
{
    struct Case
    {
        const char* name;
        int storedAge;    // -1: none stored
        int knownConsent; // -1: none stored
        bool agePanel, consentDialog, withdrawButton;
        std::vector<std::string> calls;
    };
    const std::string checked = "HasKey(\"StoredAge\")";
    // The limit is 13. At twelve a stored consent of 1 is left unused: no "Handling" line, no
    // dialog and no withdraw button. From thirteen on the withdraw button shows, and the dialog
    // opens only if no answer is stored. In each row the reminders are prepared last.
    const std::vector<Case> cases = {
        {"no age yet", -1, -1, true, false, false, {"ShowNeutralAgePanel()", "prepare notifications"}},
        {"twelve", 12, 1, false, false, false, {"ShowNeutralAgePanel()", checked, "prepare notifications"}},
        {"thirteen, not asked yet",
         13,
         -1,
         false,
         true,
         true,
         {"ShowNeutralAgePanel()", checked, "prepare notifications"}},
        {"thirteen, granted before",
         13,
         1,
         false,
         false,
         true,
         {"ShowNeutralAgePanel()", checked, "Handling Consent Data. Consent Granted",
          "prepare notifications"}},
        {"forty, declined before",
         40,
         0,
         false,
         false,
         true,
         {"ShowNeutralAgePanel()", checked, "Handling Consent Data. Consent Denied",
          "prepare notifications"}},
    };
    for (const Case& c : cases)
    {
        // The cases share one fixture, so an age or answer from the row before would otherwise
        // leak into this one.
        PlayerPrefs::DeleteAll();
        calls.clear();
        if (c.storedAge >= 0)
            PlayerPrefs::SetInt("StoredAge", c.storedAge);
        if (c.knownConsent >= 0)
            PlayerPrefs::SetInt("KnownConsent", c.knownConsent);
        Start();
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(agePanel->activeSelf(), c.agePanel) << c.name;
        EXPECT_EQ(consent->activeSelf(), c.consentDialog) << c.name;
        EXPECT_EQ(withdraw->activeSelf(), c.withdrawButton) << c.name;
        // Starting only reads the answer: with none stored the key still gives the default -1
        // afterwards.
        EXPECT_EQ(PlayerPrefs::GetInt("KnownConsent", -1), c.knownConsent) << c.name;
    }
}

TEST_F(UIControllerServicesTest, APauseBeforeTheRemindersAreLoadedSchedulesNothing)
{
    // SetUp alone has already set the instance; what is absent without Start is the message list,
    // which is the state under test.
    NotificationController* shared = NotificationController::instance;
    ASSERT_TRUE(shared);
    ASSERT_FALSE(shared->messages());
    // Without messages the call returns before touching the service: not even the old reminders
    // are cleared, and the last ID stays -1.
    shared->CreateNotification(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(NotificationController::LastMessageID(), -1);
}

TEST_F(UIControllerServicesTest, EachPauseReplacesTheReminderWithADifferentMessageAndResumingDoesNothing)
{
    Start();
    ASSERT_TRUE(NotificationController::instance);
    ASSERT_TRUE(NotificationController::instance->messages());
    calls.clear();
    int previous = -1;
    // Six rounds, as a random pick could differ from its predecessor once by luck. The first round
    // compares with -1, which no valid index equals.
    for (int pause = 0; pause < 6; ++pause)
    {
        engine::Runtime::Get().Pause(true);
        EXPECT_EQ(calls, (std::vector<std::string>{"clear notifications", "notify Gridlock after 86400"}));
        const int id = NotificationController::LastMessageID();
        EXPECT_NE(id, previous) << "pause " << pause;
        EXPECT_GE(id, 0);
        // The empty piece after the closing line feed is never a message.
        EXPECT_LT(id, int(NotificationController::instance->messages()->size()) - 1);
        previous = id;
        // Emptied before resuming, so the check below sees only what the resume itself does.
        calls.clear();
        engine::Runtime::Get().Pause(false);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(UIControllerServicesTest, TheConsentDialogStaysAMomentAfterTheAnswerWhichIsStored)
{
    // Age 30 with no stored answer is the combination that opens the dialog.
    PlayerPrefs::SetInt("StoredAge", 30);
    Start();
    ASSERT_TRUE(consent->activeSelf()) << "no answer known yet";
    for (const bool answer : {false, true})
    {
        // The first pass ends with the dialog hidden, so it is shown again for the second answer.
        consent->SetActive(true);
        AdsManager::instance()->DoConsent(answer);
        EXPECT_EQ(PlayerPrefs::GetInt("KnownConsent", -1), answer ? 1 : 0);
        // Frames last 1/60 s: 84 of them make 1.4 s and 12 more make 1.6 s, which brackets the
        // moment of hiding without depending on the exact frame.
        for (int frame = 0; frame < 84; ++frame) // 1.4 s
            Frame();
        EXPECT_TRUE(consent->activeSelf()) << answer;
        for (int frame = 0; frame < 12; ++frame) // 1.6 s
            Frame();
        EXPECT_FALSE(consent->activeSelf()) << answer;
    }
}
