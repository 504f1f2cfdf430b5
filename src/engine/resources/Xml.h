#pragma once
// Small helpers over pugixml: parse a text with a readable error, write a document to text.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace engine::xml
{
// False, with the reason and byte offset in `error`, when the text is not well-formed XML.
bool Parse(std::string_view text, pugi::xml_document& document, std::string& error);
// The document with an XML declaration, indented by two spaces.
std::string ToString(const pugi::xml_document& document);
} // namespace engine::xml
