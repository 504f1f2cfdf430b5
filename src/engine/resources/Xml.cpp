/*
 * Parses text into the caller's pugixml document, turning a failure into a message with its
 * offset, and writes a document back out as UTF-8.
 */
#include "engine/resources/Xml.h"

#include <sstream>

namespace engine::xml
{
bool Parse(std::string_view text, pugi::xml_document& document, std::string& error)
{
    // load_buffer copies the text, so the caller may free it afterwards.
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result)
    {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return false;
    }
    return true;
}

std::string ToString(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}
} // namespace engine::xml
