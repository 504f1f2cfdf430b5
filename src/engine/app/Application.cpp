/*
 * Answers questions about the system the program runs on, such as its language and data folder,
 * and opens web and mail addresses. The functions share one State object that holds the data path,
 * the headless flag and an optional launcher. The data folder is worked out and created on demand
 * by persistentDataPath, and OpenDataFolderServices places the log and the preferences in it, so a
 * different folder has to be set before that call. An address passes IsOpenableURL first and then
 * goes to the launcher, to the log in a headless run, or to the system handler.
 */
#include "engine/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/app/SystemHandler.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#ifndef GRIDLOCK_VERSION
// Used when the build defines no version, so that version() still compiles.
#define GRIDLOCK_VERSION "0.0.0"
#endif

namespace engine
{
namespace
{
struct State
{
    std::string dataPath; // as set by SetPersistentDataPath, or empty
    // True only once the folder has been created; after a failure the next call of
    // persistentDataPath tries again.
    bool dataPathReady = false;
    bool headless = false;
    std::function<bool(const std::string&)> launcher;
};

State& S()
{
    // Built on first use, so it also works when called while other static objects are being
    // initialised. Access to its fields is not locked.
    static State state;
    return state;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The cast is needed because tolower is undefined for negative values, which bytes above 0x7f
    // have where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct LanguageCode
{
    const char* code;
    const char* name;
};

// Codes must be lower case, since they are compared with lowered text. Several codes may share a
// name, as "he" and the older "iw" do. Chinese is absent because its name also depends on script
// or territory, which LanguageFromLocale handles itself.
constexpr std::array<LanguageCode, 49> kLanguages = {{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},         {"ga", "Irish"},
    {"ms", "Malay"},
}};

// Tries XDG_DATA_HOME, HOME, the user's password entry and the temporary folder, in that order.
// XDG_DATA_HOME=/data gives /data/gridlock, while HOME=/home/u gives
// /home/u/.local/share/gridlock.
std::string DefaultDataPath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base-directory convention says.
    if (xdg != nullptr && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "gridlock").string();
    const char* home = std::getenv("HOME");
    std::string base = home != nullptr && home[0] != '\0' ? home : "";
    if (base.empty())
    {
        // The result points to storage that later calls may overwrite, so the path is copied at
        // once.
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            base = pw->pw_dir;
    }
    if (base.empty())
        base = std::filesystem::temp_directory_path().string();
    return (std::filesystem::path(base) / ".local" / "share" / "gridlock").string();
}
} // namespace

// Zero or less leaves the choice to AppLoop::TargetFrameRate, which then tries
// Time::targetFrameRate and finally 60.
int Application::targetFrameRate = -1;

std::string Application::platform()
{
    return "Linux";
}

std::string Application::LanguageFromLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant-TW" is accepted too.
    std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (text.empty())
        return "Unknown";
    if (text == "c" || text == "posix")
        return "English";
    std::vector<std::string> parts;
    size_t start = 0;
    // Running up to and including the size yields at least one part, so parts[0] exists. "pt_br"
    // splits into "pt" and "br"; a trailing separator adds an empty part.
    while (start <= text.size())
    {
        size_t end = text.find_first_of("_-", start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string& language = parts[0];
    if (language == "zh")
    {
        // The first part that is recognised decides, so a script written before the territory
        // wins: "zh-Hans-HK" gives ChineseSimplified although "hk" alone means traditional.
        for (size_t i = 1; i < parts.size(); ++i)
        {
            const std::string& p = parts[i];
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo")
                return "ChineseTraditional";
            if (p == "hans" || p == "cn" || p == "sg" || p == "my")
                return "ChineseSimplified";
        }
        return "Chinese";
    }
    for (const auto& entry : kLanguages)
        if (language == entry.code)
            return entry.name;
    return "Unknown";
}

std::string Application::systemLanguage()
{
    std::string locale;
    // The first variable that is not empty wins, in the order of precedence used for message
    // locales.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
        {
            locale = value;
            break;
        }
    }
    // LANGUAGE is the desktop's list of preferred languages ("de:en"); as for gettext, it wins
    // over the locale unless the locale is the plain C one (or none is set), where programs are
    // not translated.
    const std::string plain = Lower(locale.substr(0, locale.find_first_of(".@")));
    // With LANGUAGE=de:en, LANG=en_US.UTF-8 gives German, but LANG=C.UTF-8 is cut to "c" and gives
    // English.
    const bool cLocale = plain.empty() || plain == "c" || plain == "posix";
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr && !cLocale)
    {
        const std::string_view all(list);
        // Only the first entry is used; if it is not recognised the result is "Unknown" and later
        // entries are not tried.
        const std::string_view first = all.substr(0, all.find(':'));
        if (!first.empty())
            return LanguageFromLocale(first);
    }
    return locale.empty() ? "English" : LanguageFromLocale(locale);
}

std::string Application::version()
{
    return GRIDLOCK_VERSION;
}
std::string Application::productName()
{
    return "Gridlock";
}

std::string Application::persistentDataPath()
{
    State& s = S();
    if (s.dataPath.empty())
        s.dataPath = DefaultDataPath();
    if (!s.dataPathReady)
    {
        std::error_code ec;
        std::filesystem::create_directories(s.dataPath, ec);
        // A failure is logged and the path is returned all the same, so callers can still fail
        // when they use it.
        if (ec)
            Log::Error("[Application] Cannot create the data folder " + s.dataPath + ": " + ec.message());
        else
            s.dataPathReady = true;
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::string path)
{
    S().dataPath = std::move(path);
    // Makes the next persistentDataPath call create the new folder. An empty path brings back the
    // default one.
    S().dataPathReady = false;
}

bool Application::IsOpenableURL(std::string_view url)
{
    std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    bool schemeOk =
        lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
    if (!schemeOk)
        return false;
    size_t schemeLength = lower.rfind("mailto:", 0) == 0 ? 7 : (lower[4] == 's' ? 8 : 7);
    if (url.size() <= schemeLength)
        return false;
    // Control characters and spaces have no place in an address; a handler might split on them.
    return std::none_of(url.begin(), url.end(),
                        [](char c)
                        {
                            // Where char is signed, bytes from 0x80 up would be negative and count
                            // as control characters without this cast.
                            auto u = static_cast<unsigned char>(c);
                            return u <= 0x20 || u == 0x7f;
                        });
}

bool Application::OpenURL(const std::string& url)
{
    // Checked ahead of the launcher, so a replacement launcher receives only accepted addresses.
    if (!IsOpenableURL(url))
    {
        Log::Error("[Application] Refused to open \"" + url +
                   "\": only http, https and mailto addresses are opened.");
        return false;
    }
    if (S().launcher)
        return S().launcher(url);
    if (S().headless)
    {
        Log::Info("[Application] Headless run: not opening " + url);
        // Reports success, so callers behave as they would with the address opened.
        return true;
    }
    return SystemHandler::Open(url);
}

void Application::SetURLLauncher(std::function<bool(const std::string&)> launcher)
{
    S().launcher = std::move(launcher);
}

void Application::OpenDataFolderServices()
{
    // Fetching the path also tries to create the folder, which has to exist before files are
    // opened in it.
    std::filesystem::path folder = persistentDataPath();
    Log::SetFile(folder / logFileName());
    PlayerPrefs::Open((folder / preferencesFileName()).string());
}

void Application::CloseDataFolderServices()
{
    // Closes in the reverse order of opening, so the log file is still there while the preferences
    // close.
    PlayerPrefs::Close();
    Log::CloseFile();
}

int Application::WaitForOpenedHandlers()
{
    return SystemHandler::WaitForAll();
}

bool Application::headless()
{
    return S().headless;
}
void Application::SetHeadless(bool headless)
{
    S().headless = headless;
}
} // namespace engine
