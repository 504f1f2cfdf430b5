#pragma once
// Facts about the running program and the machine it runs on.

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Application
{
public:
    static std::string platform(); // "Linux"
    // The user's language from the first entry of LANGUAGE (unless the locale is "C" or
    // "POSIX"), else from LC_ALL, LC_MESSAGES, then LANG, as a language name:
    // "English", "Russian", "German", "French", "Spanish", "Portuguese", "ChineseSimplified",
    // "ChineseTraditional", "Chinese" (no script or region given), ... "Unknown" when unrecognised.
    static std::string systemLanguage();
    // The mapping behind systemLanguage(), for one locale text such as "pt_BR.UTF-8".
    static std::string LanguageFromLocale(std::string_view locale);

    static std::string version();     // the build's version, e.g. "1.0.0"
    static std::string productName(); // "Gridlock"

    // The folder for the player's data: the folder given with --data-dir, else
    // $XDG_DATA_HOME/gridlock, else ~/.local/share/gridlock. Created when first asked for.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static int targetFrameRate; // frames per second asked for; -1 leaves it to the platform

    // Opens an http, https or mailto address in the desktop's handler (xdg-open, started
    // directly, never through a shell). Anything else is refused and logged. Headless runs
    // log the address instead of opening it.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(std::string_view url);
    // Tests replace the launcher; an empty function restores xdg-open.
    static void SetURLLauncher(std::function<bool(const std::string&)> launcher);
    // Waits for the handlers OpenURL started to finish (they are reaped without waiting too,
    // at each OpenURL); returns how many there were.
    static int WaitForOpenedHandlers();

    // Start-up and orderly quit of what lives in the data folder: the log file
    // (<data>/gridlock.log) and the preference store (<data>/preferences.db).
    static void OpenDataFolderServices();
    static void CloseDataFolderServices();
    static std::string logFileName() { return "gridlock.log"; }
    static std::string preferencesFileName() { return "preferences.db"; }

    static bool headless();
    static void SetHeadless(bool headless);
};
} // namespace engine
