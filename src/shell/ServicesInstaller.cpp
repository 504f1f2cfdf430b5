#include "shell/ServicesInstaller.h"

#include "analytics/ILocalSettingsProvider.h"
#include "analytics/LocalSettingsProviderAndroid.h"

void ServicesInstaller::InstallBindings(engine::di::Container& container)
{
    // This build carries the Android store's settings.
    container.BindInterfacesTo<LocalSettingsProviderAndroid, ILocalSettingsProvider>();
}
