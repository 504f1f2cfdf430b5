#include "shell/ProjectInstaller.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsController.h"
#include "analytics/ILocalSettingsProvider.h"
#include "shell/ServicesInstaller.h"

void ProjectInstaller::InstallBindings(engine::di::Container& container)
{
    ServicesInstaller().InstallBindings(container);
    // The analytics service: events are kept in a local log file.
    container.BindInterfacesTo<FileAnalyticsEventSink, IAnalyticsEventSink>();
    // Scene components that receive services when their scene is handed to the container.
    container.RegisterInjection(&AdsManager::Init);
    // The notification delivery and controller are bound here once they exist.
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
