/*
 * Checks which concrete services the project's bindings hand out, and where the event sink writes
 * and the settings provider reads. Bindings are examined both in a container filled by hand and in
 * the shared ProjectInstaller::Context(). The tests that touch files redirect the process-wide
 * data path to a temporary folder, do their work and then put the old path back, so the order of
 * those steps matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/AnalyticsController.h"
#include "analytics/ILocalSettingsProvider.h"
#include "analytics/LocalSettingsProviderAndroid.h"
#include "engine/app/Application.h"
#include "engine/storage/TempStore.h"
#include "shell/ProjectInstaller.h"

TEST(Installer, TheProjectBindsTheAndroidSettingsProviderAsTheSharedSettings)
{
    engine::di::Container container;
    ProjectInstaller().InstallBindings(container);
    container.Initialize();
    auto& settings = container.Resolve<ILocalSettingsProvider>();
    // The pointer form of dynamic_cast yields null for another type, so a wrong binding fails the
    // check instead of throwing.
    EXPECT_NE(dynamic_cast<LocalSettingsProviderAndroid*>(&settings), nullptr);
    // Comparing addresses shows that repeated lookups share one object, which equal contents would
    // not prove.
    EXPECT_EQ(&settings, &container.Resolve<ILocalSettingsProvider>());
    EXPECT_EQ(&ProjectInstaller::Context().Resolve<ILocalSettingsProvider>(),
              &ProjectInstaller::Context().Resolve<ILocalSettingsProvider>());
}

TEST(Installer, AnalyticsEventsGoToTheBoundLocalServiceUnlessASinkIsPutInItsPlace)
{
    auto& bound = ProjectInstaller::Context().Resolve<IAnalyticsEventSink>();
    EXPECT_NE(dynamic_cast<FileAnalyticsEventSink*>(&bound), nullptr);

    testing_support::TempDir dir;
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.path().string());
    // A null sink means no replacement, so the event goes to the bound service.
    AnalyticsController::SetEventSink(nullptr);
    AnalyticsController::sendEvent("used_hint", {{"hint_purchase_type", std::string("remove_use_token")}});
    // Put back before the assertions, since a failing ASSERT_TRUE leaves the test at once.
    engine::Application::SetPersistentDataPath(before);
    std::ifstream in(dir.path() / FileAnalyticsEventSink::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // Only the tail of the line is compared; the leading space shows that something precedes the
    // event name.
    EXPECT_NE(line.find(" used_hint hint_purchase_type=remove_use_token"), std::string::npos) << line;
}

TEST(Installer, StoreSettingsComeFromTheSettingsFileAndTheDataFolderCopyWins)
{
    LocalSettingsProviderAndroid parsed(R"({"AppodealApiKey": "abc123", "KochavaApiKey": "ko-a-b"})");
    EXPECT_EQ(parsed.AppodealApiKey(), "abc123");
    EXPECT_EQ(parsed.KochavaApiKey(), "ko-a-b");
    // Malformed JSON must not throw out of the constructor; the key simply reads as empty.
    LocalSettingsProviderAndroid broken("{not json");
    EXPECT_EQ(broken.AppodealApiKey(), "");

    testing_support::TempDir dir;
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.path().string());
    auto file = dir.path() / "gamedata" / LocalSettingsProviderAndroid::kSettingsName;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the provider looks for it.
    std::ofstream(file) << R"({"AppodealApiKey": "from-data", "KochavaApiKey": "k"})";
    // Built and queried while the data path still points at the temporary folder.
    LocalSettingsProviderAndroid deployed;
    EXPECT_EQ(deployed.AppodealApiKey(), "from-data");
    engine::Application::SetPersistentDataPath(before);
}
