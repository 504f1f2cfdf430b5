#pragma once
// The platform's delivery of local notifications, behind one interface per platform.

#include <chrono>
#include <string>

class INotificationManager
{
public:
    virtual ~INotificationManager() = default;
    // Cancels every pending notification of the application.
    virtual void ClearAllNotificatins() = 0;
    // Schedules one notification to fire after `time`.
    virtual void CreateNotification(const std::string& title, const std::string& message,
                                    std::chrono::seconds time) = 0;
    // Prepares the platform's notification service.
    virtual void Initialize() = 0;
};

// The desktop build has no notification service: nothing is scheduled or shown.
class OfflineNotificationManager : public INotificationManager
{
public:
    void ClearAllNotificatins() override {}
    void CreateNotification(const std::string&, const std::string&, std::chrono::seconds) override {}
    void Initialize() override {}
};
