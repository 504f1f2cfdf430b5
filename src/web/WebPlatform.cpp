#include "WebPlatform.h"

#include <emscripten.h>

#include <string>

#include "engine/app/SystemHandler.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine::SystemHandler
{
bool Open(const std::string& url)
{
    // Application::OpenURL has already refused anything but http, https and mailto; noopener
    // keeps the opened page from reaching back into the game's (and makes window.open answer
    // null, so there is no failure to read from it).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    Log::Info("[Application] Opened " + url + " in a new tab");
    return true;
}

int WaitForAll()
{
    return 0; // a tab is nothing to wait for
}
} // namespace engine::SystemHandler

namespace engine::web
{

void SyncDataFolder()
{
    EM_ASM({
        if (Module.gridlockSyncDataFolder)
            Module.gridlockSyncDataFolder();
    });
}

void InstallPlatformHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    PlayerPrefs::SetSavedHook(SyncDataFolder);
}
} // namespace engine::web
