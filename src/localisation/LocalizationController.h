#pragma once
// The texts of the scene in the player's language.
//
// Holds one table per language, picks the language on the first start from the desktop's
// locale, keeps the choice under "LocalLanguage", writes the translations into the scene's
// texts, swaps fonts for languages that need other glyphs, and fills in parameterised texts for
// the other controllers. Reached through its static instance().
//
// Two kinds of text are translated at every load:
//  - identified texts: any text (UI or world) whose object name starts with "loc_"; its key is
//    the name with every "loc_" taken out. The table's text is written as it is.
//  - registered fields (`fields`): texts listed with their key; the table's text is written with
//    "\r" and "\n" turned into line breaks, and the font follows the language.
// A key missing from the table (or with an empty text) leaves the text as authored.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/text/TextLayout.h"
#include "localisation/LocalizationSO.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{
class Font;
class TextMesh;
} // namespace engine

// A language and its table (null: the language shows the English texts).
struct LocalizationRegion
{
    std::string key;
    std::shared_ptr<const LocalizationSO> value;
};

// The font a language uses instead of the interface's base fonts. Text materials here are not
// tied to a font, so a substitute is optional: without one, a text keeps its own material.
struct LocalizationFontValue
{
    std::shared_ptr<engine::Font> font;
    std::optional<engine::TextMaterial> m_DisplaySubstitute;
    std::optional<engine::TextMaterial> m_CondensedSubstitute;
    std::optional<engine::TextMaterial> m_RoundedSubstitute;
};

// A language's fonts; an empty value means the base fonts.
struct LocalizationFont
{
    std::string key;
    std::optional<LocalizationFontValue> value;
};

struct LocalizationFieldValue
{
    // The text component (engine::Text or engine::TextRenderer).
    engine::Ref<engine::Component> textMesh;
    // Taken from the text when the controller is created.
    std::shared_ptr<engine::Font> defaultFont;
};

struct LocalizationField
{
    std::string key;
    LocalizationFieldValue value;
};

class LocalizationController : public engine::Behaviour
{
public:
    static inline const char* const kLanguageKey = "LocalLanguage";
    static inline const char* const kEnglish = "English";
    // The languages with a table, in the order the language choice lists them.
    static const std::vector<std::string>& Languages();

    // The live controller, or nothing.
    static LocalizationController* instance() { return s_instance.get(); }

    // Scene settings.
    engine::Ref<engine::GameObject> localizationButton;
    // False: the first start always takes English, and the language control is hidden.
    bool offerLocalization = true;
    // False: fonts are never changed.
    bool regionalFonts = true;
    // The interface's three base fonts and their own materials (none: a text keeps its own).
    std::shared_ptr<engine::Font> m_DisplayFont, m_CondensedFont, m_RoundedFont;
    std::optional<engine::TextMaterial> m_Display, m_Condensed, m_Rounded;
    std::vector<LocalizationRegion> regions;
    std::vector<LocalizationFont> fonts;
    std::vector<LocalizationField> fields;

    void Awake() override;
    void OnDestroy() override;

    // What GetLocalizationByTag gives for a tag the current table lacks.
    static inline const char* const kMissingText = "[ERROR]";

    // The text of `tag` with the arguments put in place of {0}, {1}, ...; kMissingText when the
    // current table lacks the tag. No arguments: the stored text as it is.
    std::string GetLocalizationByTag(const std::string& tag, const std::vector<std::string>& args) const;
    // Stores the language, saves the store at once and loads it.
    void UpdateCurrentLocalization(const std::string& locale);
    // Loads the stored language (choosing one on the first start) and translates the scene.
    void LoadCurrentLocalization();
    // The current language's replacement font; null for the base fonts.
    std::shared_ptr<engine::Font> GetCurrentLocalizationFontAsset() const;
    // Replaces the table of the first region named `regionName`; false when there is none.
    bool UpdateRegionLocalization(const std::string& regionName, std::shared_ptr<const LocalizationSO> table);
    // Raised after every load.
    engine::Event<>& UpdatedEvent() { return _updatedEvent; }

    const std::string& currentRegion() const { return _currentRegion; }

    // Every component of type T in the scene, inactive ones included, whose object name starts
    // with `identifier`.
    template <class T> std::vector<T*> GetAllObjectsOfTypeInScene(std::string_view identifier) const
    {
        std::vector<T*> out;
        for (T* c : gameObject().scene().FindObjectsOfType<T>(true))
            if (c->gameObject().name().starts_with(identifier))
                out.push_back(c);
        return out;
    }

    // The language a first start takes for the desktop's language (a name as
    // engine::Application::systemLanguage gives it): one of the seven, English for the rest.
    static std::string LanguageForSystem(std::string_view systemLanguage);

    // Puts args[n] in place of every {n}; "{{" and "}}" stand for single braces. A placeholder
    // without its argument and a stray brace are left as written, and `problem` (optional)
    // says what was left.
    static std::string FormatComposite(std::string_view text, const std::vector<std::string>& args,
                                       std::string* problem = nullptr);

private:
    void ApplyRegionalFont(engine::TextMesh& text, const std::shared_ptr<engine::Font>& defaultFont);
    std::string ChooseFirstLanguage() const;

    static inline engine::Ref<LocalizationController> s_instance;

    std::string _currentRegion;
    std::shared_ptr<const LocalizationSO> _currentLocalization;
    std::unordered_map<std::string, std::shared_ptr<const LocalizationSO>> _regionsDictionary;
    std::unordered_map<std::string, std::optional<LocalizationFontValue>> _fontsDictionary;
    std::map<std::string, LocalizationFieldValue> _fieldsDictionary;
    std::unordered_map<std::string, std::string> _localizationDictionary;
    // The table in use has no entries at all: texts show their keys instead of "[ERROR]".
    bool _noTexts = false;
    engine::Event<> _updatedEvent;
};
