/*
 * Wraps simdjson's DOM parser and its error codes in plain results. A Document parses text into a
 * tree, and the getters read one field of an object each; a missing key, a wrong type or an
 * element that is not an object gives an empty optional.
 */
#include "engine/resources/Json.h"

namespace engine::json
{
bool Document::Parse(std::string_view text, std::string& error)
{
    // simdjson reads past the end of its input, so the text is copied with padding; the tree keeps
    // its own strings and does not need this copy later.
    simdjson::padded_string padded(text);
    auto result = m_parser.parse(padded);
    if (result.error() != simdjson::SUCCESS)
    {
        error = simdjson::error_message(result.error());
        m_root = {};
        return false;
    }
    m_root = result.value_unsafe();
    return true;
}

std::optional<std::int64_t> GetInt(simdjson::dom::element object, std::string_view key)
{
    std::int64_t value = 0;
    // Numbers written with a fraction are not integers here: 1.0 gives nothing.
    if (object[key].get_int64().get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<double> GetNumber(simdjson::dom::element object, std::string_view key)
{
    double value = 0;
    simdjson::dom::element field;
    if (object[key].get(field) != simdjson::SUCCESS)
        return std::nullopt;
    if (field.get_double().get(value) == simdjson::SUCCESS)
        return value;
    std::int64_t i = 0;
    if (field.get_int64().get(i) == simdjson::SUCCESS)
        return static_cast<double>(i);
    return std::nullopt;
}

std::optional<bool> GetBool(simdjson::dom::element object, std::string_view key)
{
    bool value = false;
    if (object[key].get_bool().get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<std::string> GetString(simdjson::dom::element object, std::string_view key)
{
    std::string_view value;
    if (object[key].get_string().get(value) != simdjson::SUCCESS)
        return std::nullopt;
    // Copied out, so the result outlives the document, unlike the array from GetArray.
    return std::string(value);
}

std::optional<simdjson::dom::array> GetArray(simdjson::dom::element object, std::string_view key)
{
    simdjson::dom::array value;
    if (object[key].get_array().get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}
} // namespace engine::json
