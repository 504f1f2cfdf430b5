/*
 * Fills a key-to-text map from one language's table, writes those texts into the scene and answers
 * lookups by tag from the same map. Awake copies the scene lists into dictionaries and then calls
 * LoadCurrentLocalization, which takes the language from PlayerPrefs, translates the scene and
 * raises the event. UpdateCurrentLocalization stores another language and runs the same load
 * again. Lookups and font choices rest on _currentRegion and the map, so they mean something only
 * after a load.
 */
#include "localisation/LocalizationController.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/TextMesh.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Text.h"

#include <cctype>

using engine::Log;
using engine::PlayerPrefs;

namespace
{
constexpr const char* kTag = "[LocalizationController] ";

// The glyphs of a text component, whichever kind it is.
engine::TextMesh* MeshOf(engine::Component* component)
{
    // A dynamic_cast of a null pointer gives null, so a null component falls through to the last
    // return and callers need to test only the mesh.
    if (auto* ui = dynamic_cast<engine::Text*>(component))
        return &ui->mesh();
    if (auto* world = dynamic_cast<engine::TextRenderer*>(component))
        return &world->mesh();
    return nullptr;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty: an empty string is found at every position and the
    // loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string KeyOf(const std::string& objectName)
{
    // Occurrences inside the name go as well as the prefix: "loc_play_loc_button" gives
    // "play_button".
    return ReplaceAll(objectName, "loc_", "");
}
} // namespace

const std::vector<std::string>& LocalizationController::Languages()
{
    static const std::vector<std::string> names{
        "English", "French", "German", "Spanish", "Portuguese", "Chinese_Traditional", "Chinese_Simplified"};
    return names;
}

std::string LocalizationController::LanguageForSystem(std::string_view systemLanguage)
{
    // The system's names for the two Chinese scripts have no underscore while the table keys do,
    // so they are mapped one by one; the four names in the loop are spelt alike on both sides.
    if (systemLanguage == "ChineseTraditional")
        return "Chinese_Traditional";
    if (systemLanguage == "ChineseSimplified")
        return "Chinese_Simplified";
    for (const char* name : {"French", "German", "Spanish", "Portuguese"})
        if (systemLanguage == name)
            return name;
    // Every other language, the plain "Chinese" with neither script nor region included.
    return kEnglish;
}

std::string LocalizationController::FormatComposite(std::string_view text,
                                                    const std::vector<std::string>& args,
                                                    std::string* problem)
{
    // One pass over the text: plain characters are copied and braces resolved as they are met.
    // Inserted arguments are not scanned again, so braces inside an argument come out unchanged.
    // With the single argument "5", "Level {0} of {1}" becomes "Level 5 of {1}" and the problem
    // reads "left as written: {1}".
    std::string out;
    out.reserve(text.size() + 16);
    std::string left; // what was left as written, for the message
    const auto leave = [&](std::string_view what)
    {
        out.append(what);
        if (!left.empty())
            left += ", ";
        left.append(what);
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '}')
        {
            if (i + 1 < text.size() && text[i + 1] == '}')
            {
                out += '}';
                ++i;
            }
            else
                leave("}");
            continue;
        }
        if (c != '{')
        {
            out += c;
            continue;
        }
        // Tested before the placeholder, so "{{0}}" gives the literal text "{0}" and not the first
        // argument.
        if (i + 1 < text.size() && text[i + 1] == '{')
        {
            out += '{';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t number = 0;
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // UTF-8 text can be where char is signed. The limit keeps the number from overflowing:
        // "{12345}" stops at 1234 with a digit next instead of "}", so its braces count as stray
        // and the digits are copied.
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && number < 1000)
            number = number * 10 + std::size_t(text[j++] - '0');
        // At least one digit is required, so "{}" and "{name}" are not placeholders.
        const bool closed = j > i + 1 && j < text.size() && text[j] == '}';
        if (closed && number < args.size())
        {
            out += args[number];
            // Moves to the closing brace, which the loop's own step then passes; otherwise it
            // would be met again as a stray one.
            i = j;
        }
        else if (closed)
        {
            leave(text.substr(i, j - i + 1));
            i = j;
        }
        else
            leave("{");
    }
    if (problem)
        *problem = left.empty() ? std::string() : "left as written: " + left;
    return out;
}

void LocalizationController::Awake()
{
    // The first controller to wake keeps the place; a later one still loads and translates, but
    // instance() does not return it.
    if (!s_instance)
        s_instance = this;
    if (!offerLocalization && localizationButton)
        localizationButton->SetActive(false);
    // emplace does not overwrite, so when a key repeats in one of these three lists its first
    // entry counts.
    for (const LocalizationRegion& region : regions)
        _regionsDictionary.emplace(region.key, region.value);
    for (const LocalizationFont& font : fonts)
        _fontsDictionary.emplace(font.key, font.value);
    for (LocalizationField& field : fields)
    {
        // The authored font has to be noted before the first load can replace it, and before the
        // emplace below copies the value. ApplyRegionalFont uses it both to restore the font and
        // to tell which base font the text was made with.
        if (engine::TextMesh* mesh = MeshOf(field.value.textMesh.get()))
            field.value.defaultFont = mesh->style().font;
        _fieldsDictionary.emplace(field.key, field.value);
    }
    LoadCurrentLocalization();
}

void LocalizationController::OnDestroy()
{
    // Only the holder clears the reference, so destroying a second controller leaves the first one
    // reachable.
    if (s_instance.get() == this)
        s_instance.reset();
}

std::string LocalizationController::ChooseFirstLanguage() const
{
    if (!offerLocalization)
        return kEnglish;
    return LanguageForSystem(engine::Application::systemLanguage());
}

void LocalizationController::LoadCurrentLocalization()
{
    // Asked only while nothing is stored; from then on the stored name decides, even if the
    // desktop's language changes.
    if (!PlayerPrefs::HasKey(kLanguageKey))
        PlayerPrefs::SetString(kLanguageKey, ChooseFirstLanguage());
    std::string name = PlayerPrefs::GetString(kLanguageKey);
    if (!_regionsDictionary.contains(name))
    {
        // A name from another build or a hand-edited store would otherwise leave every
        // parameterised text reading "[ERROR]" on every start: English takes its place, and the
        // store is put right so the language choice shows what is in use.
        if (!_regionsDictionary.contains(kEnglish))
        {
            Log::Error(std::string(kTag) + "Error loading Localization: no table for \"" + name +
                       "\" and none for English");
            // Leaves before any state is touched: the region, the map and the scene's texts keep
            // what they had, and the event is not raised.
            return;
        }
        Log::Warning(std::string(kTag) + "Error loading Localization: no table for \"" + name +
                     "\"; using English");
        name = kEnglish;
        PlayerPrefs::SetString(kLanguageKey, name);
    }
    Log::Info(std::string(kTag) + "Loading Local Language: " + name);
    _currentRegion = name;

    std::shared_ptr<const LocalizationSO> table = _regionsDictionary[name];
    // A region may be listed with a null table. Its texts then come from English, while
    // _currentRegion keeps the chosen name, so the fonts still follow that language.
    if (!table)
    {
        auto english = _regionsDictionary.find(kEnglish);
        table = english != _regionsDictionary.end() ? english->second : nullptr;
    }
    _currentLocalization = table;
    _localizationDictionary.clear();
    if (table)
        for (const LocalizationItem& item : table->items)
            if (!_localizationDictionary.emplace(item.key, item.value).second)
                Log::Warning(std::string(kTag) + "key \"" + item.key + "\" repeats in " + table->name +
                             "; the first entry is used");
    _noTexts = _localizationDictionary.empty();
    if (_noTexts)
        Log::Error(std::string(kTag) + "The table for " + name +
                   " has no texts (nor has English): texts show their keys");

    const auto lookup = [this](const std::string& key) -> const std::string*
    {
        auto it = _localizationDictionary.find(key);
        return it == _localizationDictionary.end() ? nullptr : &it->second;
    };

    std::vector<engine::Component*> identified;
    for (engine::Text* t : GetAllObjectsOfTypeInScene<engine::Text>("loc_"))
        identified.push_back(t);
    for (engine::TextRenderer* t : GetAllObjectsOfTypeInScene<engine::TextRenderer>("loc_"))
        identified.push_back(t);
    Log::Info(std::string(kTag) +
              "Total Identified Objects Awaiting Translation: " + std::to_string(identified.size()));
    for (engine::Component* component : identified)
    {
        engine::TextMesh* mesh = MeshOf(component);
        const std::string key = KeyOf(component->gameObject().name());
        const std::string* value = lookup(key);
        if (!mesh || !value || value->empty())
            continue;
        mesh->SetText(*value);
        // An identified text gets a regional font only if its key is also registered as a field,
        // since the authored font is recorded just for fields.
        if (auto field = _fieldsDictionary.find(key); field != _fieldsDictionary.end())
            ApplyRegionalFont(*mesh, field->second.defaultFont);
    }

    // Runs after the identified texts, so a component reached both ways ends up with the field's
    // text, line breaks included.
    for (const auto& [key, field] : _fieldsDictionary)
    {
        engine::Component* component = field.textMesh.get();
        Log::Info(std::string(kTag) + (component ? component->gameObject().name() : std::string("null")) +
                  " | " + key);
        engine::TextMesh* mesh = MeshOf(component);
        if (!mesh)
            continue;
        const std::string* value = lookup(key);
        if (!value)
            continue;
        ApplyRegionalFont(*mesh, field.defaultFont);
        // An entry with an empty text has already switched the font above, but leaves the wording
        // alone.
        if (!value->empty())
            mesh->SetText(ReplaceAll(ReplaceAll(*value, "\\r", "\r"), "\\n", "\n"));
    }

    // Raised last, so a listener that calls GetLocalizationByTag already gets the new language.
    _updatedEvent.Raise();
}

void LocalizationController::ApplyRegionalFont(engine::TextMesh& text,
                                               const std::shared_ptr<engine::Font>& defaultFont)
{
    if (!regionalFonts)
        return;
    // Picks a material by the base font the text was authored with, compared by pointer. A text
    // made with m_CondensedFont gets m_CondensedSubstitute where the language has its own fonts,
    // and m_Condensed where it has not. Any other font, or none, gives null.
    const auto pick =
        [&](const std::optional<engine::TextMaterial>& display,
            const std::optional<engine::TextMaterial>& condensed,
            const std::optional<engine::TextMaterial>& rounded) -> const std::optional<engine::TextMaterial>*
    {
        if (defaultFont && defaultFont == m_DisplayFont)
            return &display;
        if (defaultFont && defaultFont == m_CondensedFont)
            return &condensed;
        if (defaultFont && defaultFont == m_RoundedFont)
            return &rounded;
        return nullptr;
    };
    const auto setMaterial = [&](const std::optional<engine::TextMaterial>* material)
    {
        // Two things can be absent: the pointer is null when no base font matched, and the
        // optional is empty when no material was set. Either way the text keeps its material.
        if (material && *material)
            text.editStyle().material = **material;
    };

    auto entry = _fontsDictionary.find(_currentRegion);
    if (entry != _fontsDictionary.end() && entry->second)
    {
        const LocalizationFontValue& value = *entry->second;
        text.editStyle().font = value.font;
        setMaterial(pick(value.m_DisplaySubstitute, value.m_CondensedSubstitute, value.m_RoundedSubstitute));
        return;
    }
    // A language listed with an empty value uses the base fonts on purpose and passes without a
    // message; only an unlisted one is logged. Both go on to the lines below.
    if (entry == _fontsDictionary.end())
        Log::Info(std::string("Caught KEYNOTFOUNDEXCEPTION; using Default font. ") + "The given key '" +
                  _currentRegion + "' was not present in the dictionary.");
    // Restoring the authored font, and the base material where one is set, undoes the substitutes
    // of a language used earlier.
    text.editStyle().font = defaultFont;
    setMaterial(pick(m_Display, m_Condensed, m_Rounded));
}

std::string LocalizationController::GetLocalizationByTag(const std::string& tag,
                                                         const std::vector<std::string>& args) const
{
    auto it = _localizationDictionary.find(tag);
    if (it == _localizationDictionary.end())
        return _noTexts ? tag : kMissingText;
    const std::string& localString = it->second;
    Log::Info(std::string(kTag) + "GetLocalizationByTag -- localString: " + localString +
              ", Args Count: " + std::to_string(args.size()));
    std::string result = localString;
    // Without arguments the formatter is skipped, so a stored "{{" stays doubled; with at least
    // one argument it becomes "{".
    if (!localString.empty() && !args.empty())
    {
        std::string problem;
        result = FormatComposite(localString, args, &problem);
        if (!problem.empty())
            Log::Warning(std::string(kTag) + "\"" + tag + "\" in " + _currentRegion + ": " + problem);
    }
    Log::Info(std::string(kTag) + "GetLocalizationByTag -- result: " + result);
    return result;
}

void LocalizationController::UpdateCurrentLocalization(const std::string& locale)
{
    // The name travels through the store, because LoadCurrentLocalization reads it from there. A
    // locale without a region is therefore stored first and then replaced by English during the
    // load, provided English has a region.
    PlayerPrefs::SetString(kLanguageKey, locale);
    PlayerPrefs::Save();
    LoadCurrentLocalization();
}

std::shared_ptr<engine::Font> LocalizationController::GetCurrentLocalizationFontAsset() const
{
    auto entry = _fontsDictionary.find(_currentRegion);
    if (entry == _fontsDictionary.end())
    {
        Log::Info(std::string("Caught KEYNOTFOUNDEXCEPTION; returning NULL. Use default font. ") +
                  "The given key '" + _currentRegion + "' was not present in the dictionary.");
        return nullptr;
    }
    // Null without a message when the language is listed with an empty value, unlike the unlisted
    // case above.
    return entry->second ? entry->second->font : nullptr;
}

bool LocalizationController::UpdateRegionLocalization(const std::string& regionName,
                                                      std::shared_ptr<const LocalizationSO> table)
{
    // Changes only the list, which Awake copies into _regionsDictionary for the loads to read;
    // call this before Awake for the new table to be used.
    for (LocalizationRegion& region : regions)
        if (region.key == regionName)
        {
            region.value = std::move(table);
            return true;
        }
    return false;
}
