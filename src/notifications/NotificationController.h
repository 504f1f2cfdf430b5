#pragma once
// The reminder the player finds a day after leaving the game: one local notification, its
// message drawn from the reminder texts, never the same one twice in a row. Scheduling each
// departure cancels the reminder of the one before, so at most one is ever pending.

#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"

class INotificationManager;

class NotificationController : public engine::di::IInitializable
{
public:
    static constexpr const char* LAST_NOTIFICATION_TEXT_ID = "LAST_NOTIFICATION_TEXT_ID";

    // The shared controller, recorded when the container initialises it.
    static inline NotificationController* instance = nullptr;

    ~NotificationController() override;

    // Injection method: the platform's delivery.
    void Construct(INotificationManager& notificationManager);
    // Records this object as the shared controller.
    void Initialize() override;

    // Loads the reminder texts into the shared controller (replacing earlier ones) and prepares
    // the platform. Called when the main scene starts.
    static void init();
    // Schedules the next reminder: 24 hours from now, 5 seconds when `debug`. Does nothing until
    // init has loaded the texts, or when fewer than two messages can be drawn.
    void CreateNotification(bool debug);

    // The index of the last scheduled message; -1 when none was stored.
    static int LastMessageID();
    static void SetLastMessageID(int id);

    const std::optional<std::vector<std::string>>& messages() const { return notificationsMessageList; }

private:
    std::optional<std::vector<std::string>> notificationsMessageList;
    INotificationManager* _notificationManager = nullptr;
};
