#pragma once
// Small helpers over simdjson's DOM reader: parse a text, read fields by name with defaults.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json
{
// Owns the parser and the parsed tree; elements stay valid while the document lives.
class Document
{
public:
    // False, with a readable reason in `error`, when the text is not valid JSON.
    bool Parse(std::string_view text, std::string& error);
    simdjson::dom::element root() const { return m_root; }

private:
    simdjson::dom::parser m_parser;
    simdjson::dom::element m_root;
};

std::optional<std::int64_t> GetInt(simdjson::dom::element object, std::string_view key);
std::optional<double> GetNumber(simdjson::dom::element object, std::string_view key);
std::optional<bool> GetBool(simdjson::dom::element object, std::string_view key);
std::optional<std::string> GetString(simdjson::dom::element object, std::string_view key);
std::optional<simdjson::dom::array> GetArray(simdjson::dom::element object, std::string_view key);
} // namespace engine::json
