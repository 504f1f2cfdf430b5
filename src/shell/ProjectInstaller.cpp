#include "shell/ProjectInstaller.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsController.h"
#include "analytics/ILocalSettingsProvider.h"
#include "notifications/INotificationManager.h"
#include "notifications/NotificationController.h"
#include "shell/ServicesInstaller.h"
#include "ui/UIController.h"

void ProjectInstaller::InstallBindings(engine::di::Container& container)
{
    ServicesInstaller().InstallBindings(container);
    // The analytics service: events are kept in a local log file.
    container.BindInterfacesTo<FileAnalyticsEventSink, IAnalyticsEventSink>();
    // Local notifications: the desktop has no notification service, so nothing is delivered.
    container.BindInterfacesTo<OfflineNotificationManager, INotificationManager>();
    container.BindInterfacesAndSelfTo<NotificationController>();
    container.RegisterInjection(&NotificationController::Construct);
    // Scene components that receive services when their scene is handed to the container.
    container.RegisterInjection(&AdsManager::Init);
    container.RegisterInjection(&UIController::Construct);
}

engine::di::Container& ProjectInstaller::Context()
{
    static engine::di::Container context;
    static const bool built = []
    {
        ProjectInstaller().InstallBindings(context);
        context.Initialize();
        return true;
    }();
    (void)built;
    return context;
}
