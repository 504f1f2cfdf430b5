/*
 * Checks what the application takes from its surroundings: the language from locale variables, the
 * data folder from an explicit path or the environment, and the web and mail addresses it hands to
 * the system. The environment and the application's settings are shared by the whole process.
 * Tests therefore change variables through ScopedEnv and put back the folder and the launcher
 * themselves.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/TempStore.h"

using engine::Application;

namespace
{
// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv
{
public:
    // A null value unsets the variable, which is a different state from setting it to an empty
    // text.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied before the change, as the pointer from getenv may not outlive a
        // later setenv.
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Undone newest first: when one variable was set several times, the value from before the
        // first Set is written last and stays.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // One entry for each Set call, repeats included; nullopt records that the variable did not
    // exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
} // namespace

TEST(Application, LanguageFromLocaleNames)
{
    // The encoding and the @ part do not matter, nor does letter case. For Chinese the region or
    // script decides: CN and SG are simplified, TW, HK and Hant traditional, and a bare zh stays
    // plain Chinese.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"de_DE", "German"},
        {"fr_CA.ISO-8859-1", "French"},
        {"es_ES@euro", "Spanish"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"C", "English"},
        {"POSIX", "English"},
        {"nb_NO", "Norwegian"},
        {"JA_jp", "Japanese"},
        {"xx_YY", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& [locale, name] : cases)
        EXPECT_EQ(Application::LanguageFromLocale(locale), name) << locale;
}

TEST(Application, SystemLanguageTakesLcAllThenLcMessagesThenLang)
{
    ScopedEnv env;
    // LANGUAGE outranks the locale variables, so a value from the developer's own session would
    // hide the order tested here.
    env.Set("LANGUAGE", nullptr);
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "German");
    // LANG is still German here, so French shows that LC_MESSAGES comes before it; LC_ALL then
    // overrides both.
    env.Set("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "French");
    env.Set("LC_ALL", "ru_RU.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "Russian");
    env.Set("LC_ALL", "");
    EXPECT_EQ(Application::systemLanguage(), "French");
}

TEST(Application, SystemLanguagePrefersTheFirstOfLanguageUnlessTheLocaleIsPlainC)
{
    ScopedEnv env;
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "en_US.UTF-8");
    // A list separated by colons in order of preference; the first entry wins over the English
    // LANG.
    env.Set("LANGUAGE", "pt_BR:de:en");
    EXPECT_EQ(Application::systemLanguage(), "Portuguese");
    env.Set("LANGUAGE", "zh_TW");
    EXPECT_EQ(Application::systemLanguage(), "ChineseTraditional");
    env.Set("LANGUAGE", "");
    EXPECT_EQ(Application::systemLanguage(), "English");
    // A C locale switches translations off whatever LANGUAGE says.
    env.Set("LANGUAGE", "de");
    env.Set("LANG", "C.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "English");
    env.Set("LANG", nullptr); // no locale at all is the C locale too
    EXPECT_EQ(Application::systemLanguage(), "English");
}

TEST(Application, DataFolderFollowsOverrideThenXdgThenHomeAndIsCreated)
{
    // Declared before env, so it is destroyed after it: the variables stop pointing into this
    // folder before it goes.
    testing_support::TempDir dir;
    ScopedEnv env;
    // The folder is a process-wide setting, kept here so that the last line can hand it back to
    // the other tests.
    const std::string before = Application::persistentDataPath();

    env.Set("XDG_DATA_HOME", (dir.path() / "xdg").c_str());
    // The folder is worked out again at this call, so the variable has to be set first.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "xdg" / "gridlock").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "xdg" / "gridlock"));

    // A relative XDG_DATA_HOME is passed over, and the path falls back to .local/share under HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    env.Set("HOME", (dir.path() / "home").c_str());
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(),
              (dir.path() / "home" / ".local" / "share" / "gridlock").string());

    // An explicit path is used as it stands, without a gridlock folder added, and is created like
    // the others.
    Application::SetPersistentDataPath((dir.path() / "given").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "given").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "given"));

    Application::SetPersistentDataPath(before);
}

TEST(Application, OpenURLPassesOnlyWebAndMailAddresses)
{
    std::vector<std::string> opened;
    // Replaces the real launch, so no browser starts and the list shows which addresses got
    // through.
    Application::SetURLLauncher(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    // The scheme must be http, https or mailto in any letter case, with something after it. A
    // space or a line break refuses the whole address.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy?a=1&b=2", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"-https://x", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(Application::OpenURL(url), ok) << url;
    // The launcher holds a reference to the local list, so it must be removed before the test
    // returns.
    Application::SetURLLauncher({});
    // Refused addresses never reach the launcher, and accepted ones arrive unchanged, with the
    // capitals in HTTP kept.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy?a=1&b=2", "HTTP://example.org",
                                                "mailto:support@example.org"}));
}

// The address reaches xdg-open as one argument, untouched by any shell.
TEST(Application, OpenURLStartsXdgOpenWithTheAddressAsItsOnlyArgument)
{
    testing_support::TempDir dir;
    const auto bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    const auto script = bin / "xdg-open";
    {
        // The inner block closes the script before it is run: the text is then written out, and
        // Linux refuses to execute a file still open for writing.
        std::ofstream out(script);
        // The fake xdg-open writes its argument count and first argument, one per line, to a file
        // the test reads back.
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir.path() / "args").string() << "\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ScopedEnv env;
    // With only this folder on PATH the fake is the one found; its interpreter is named by full
    // path and does not depend on it.
    env.Set("PATH", bin.c_str());

    // Full of characters a shell would act on. One argument equal to this text means nothing
    // expanded or split it.
    const std::string url = "https://example.org/?q=$(touch%20pwned)&x=`id`;echo";
    Application::SetHeadless(false);
    ASSERT_TRUE(Application::OpenURL(url));
    // The handler is a separate process, so the test waits for it before reading what it wrote.
    EXPECT_EQ(Application::WaitForOpenedHandlers(), 1);
    std::ifstream in(dir.path() / "args");
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    Application::SetHeadless(true); // headless runs open nothing
    // Headless mode still reports success for an acceptable address, but the wait below finds no
    // handler.
    EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(Application::WaitForOpenedHandlers(), 0);
    Application::SetHeadless(false);
}

TEST(Application, Facts)
{
    EXPECT_EQ(Application::productName(), "Gridlock");
    EXPECT_EQ(Application::platform(), "Linux");
    // Only checked for being present, so a new version number does not break the test.
    EXPECT_FALSE(Application::version().empty());
}
