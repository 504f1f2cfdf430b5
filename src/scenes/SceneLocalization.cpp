/*
 * Adds the object that translates a scene's texts and gives it the language tables, the base fonts
 * and a font choice per language. The tables are loaded on first use and kept for later scenes.
 * The controller is filled while its object is off, and switching the object on comes last.
 */
#include "scenes/SceneLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/text/Font.h"

namespace SceneLocalization
{
namespace
{
// Read once per run: the tables are packaged files that do not change while the game runs.
const std::vector<LocalizationRegion>& PackagedRegions()
{
    static const std::vector<LocalizationRegion> regions = []
    {
        std::vector<LocalizationRegion> out;
        for (const std::string& language : LocalizationController::Languages())
        {
            std::optional<LocalizationSO> table = LocalizationSO::Load(language);
            // A language whose table does not load keeps its place in the list with a null table,
            // so users of a region have to test for null.
            out.push_back(
                {language, table ? std::make_shared<const LocalizationSO>(std::move(*table)) : nullptr});
        }
        return out;
    }();
    return regions;
}
} // namespace

LocalizationController& AddLocalization(engine::Scene& scene, std::vector<LocalizationField> fields)
{
    engine::GameObject& object = scene.CreateObject("LocalizationController");
    object.SetActive(false);
    auto& controller = object.AddComponent<LocalizationController>();
    controller.m_DisplayFont = engine::Font::Display();
    controller.m_CondensedFont = engine::Font::Condensed();
    controller.m_RoundedFont = engine::Font::Rounded();
    controller.regions = PackagedRegions();
    const std::shared_ptr<engine::Font> chinese = engine::Font::Get(kChineseFamily);
    for (const std::string& language : LocalizationController::Languages())
    {
        const bool needsChinese = language.starts_with("Chinese");
        // A language without an entry of its own font gets nullopt. That is also the outcome for a
        // Chinese language when the family cannot be found, so each language still has one entry.
        if (needsChinese && chinese)
            controller.fonts.push_back({language, LocalizationFontValue{chinese, {}, {}, {}}});
        else
            controller.fonts.push_back({language, std::nullopt});
    }
    controller.fields = std::move(fields);
    object.SetActive(true);
    return controller;
}
} // namespace SceneLocalization
