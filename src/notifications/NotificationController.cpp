/*
 * Schedules a single local reminder whose text is drawn at random from a loaded list. Construct
 * supplies the delivery and Initialize records the shared object; init then fills that object's
 * list, so a call before Initialize returns without loading. CreateNotification does nothing until
 * both the delivery and the list are there. The last drawn index is kept in the player
 * preferences, so the no-repeat rule also holds after a restart.
 */
#include "notifications/NotificationController.h"

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "notifications/INotificationManager.h"
#include "progress/Tools.h"

NotificationController::~NotificationController()
{
    // A newer controller may already have taken over the shared pointer; then it stays.
    if (instance == this)
        instance = nullptr;
}

void NotificationController::Construct(INotificationManager& notificationManager)
{
    _notificationManager = &notificationManager;
}

void NotificationController::Initialize()
{
    instance = this;
}

void NotificationController::init()
{
    if (!instance)
        return;
    // One message per line, every piece kept as it is (a closing line feed leaves an empty last
    // piece, which the draw never picks).
    const std::string text = Tools::LoadAsText("Notifications/Notifications");
    std::vector<std::string> pieces;
    std::string::size_type from = 0;
    for (;;)
    {
        const auto at = text.find('\n', from);
        pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    instance->notificationsMessageList = std::move(pieces);
    if (instance->_notificationManager)
        instance->_notificationManager->Initialize();
}

void NotificationController::CreateNotification(bool debug)
{
    if (!notificationsMessageList || !_notificationManager)
        return;
    // The draw leaves out the last piece; it needs two candidates to differ from the last one.
    const int drawable = int(notificationsMessageList->size()) - 1;
    if (drawable < 2)
        return;
    const int last = LastMessageID();
    int index = engine::Random::Range(0, drawable);
    // At least two candidates exist here, so the loop can end. With nothing stored, last is -1, no
    // index matches and the first draw stands.
    while (index == last)
        index = engine::Random::Range(0, drawable);
    SetLastMessageID(index);
    // Clearing comes first; the other way round it would cancel the new reminder too.
    _notificationManager->ClearAllNotificatins();
    _notificationManager->CreateNotification(engine::Application::productName(),
                                             (*notificationsMessageList)[std::size_t(index)],
                                             debug ? std::chrono::seconds(5) : std::chrono::hours(24));
}

int NotificationController::LastMessageID()
{
    return engine::PlayerPrefs::GetInt(LAST_NOTIFICATION_TEXT_ID, -1);
}

void NotificationController::SetLastMessageID(int id)
{
    engine::PlayerPrefs::SetInt(LAST_NOTIFICATION_TEXT_ID, id);
}
