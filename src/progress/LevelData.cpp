/*
 * Turns a LevelData record into XML text and back, with engine::xml printing and parsing the text
 * and two small helpers handling one list each. Writing and reading share the same three list
 * names, so a name changed on one side has to change on the other. Reading fills a temporary
 * record first, and the first failure ends it with a reason.
 */
#include "progress/LevelData.h"

#include <pugixml.hpp>

#include "engine/resources/Xml.h"
#include "progress/Stage.h"

namespace
{
void WriteList(pugi::xml_node root, const char* name, const std::vector<int>& values)
{
    pugi::xml_node list = root.append_child(name);
    for (int v : values)
        list.append_child("int").text().set(v);
}

// An absent list is no error: the first child of a null node is null as well, so the loop does not
// run and values stays empty. The tag names of the items are not checked.
bool ReadList(pugi::xml_node root, const char* name, std::vector<int>& values, std::string& error)
{
    values.clear();
    pugi::xml_node list = root.child(name);
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling())
    {
        // Nodes that are not elements, such as comments or loose text, hold no list value.
        if (item.type() != pugi::node_element)
            continue;
        int value = 0;
        if (!ParseStoredInt(item.text().get(), value))
        {
            error = std::string("<") + name + "> holds \"" + item.text().get() +
                    "\", which is not a whole number";
            return false;
        }
        values.push_back(value);
    }
    return true;
}
} // namespace

std::string LevelData::ToXml() const
{
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("LevelData");
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    WriteList(root, "levels", levels);
    WriteList(root, "moves", moves);
    WriteList(root, "category", category);
    return engine::xml::ToString(doc);
}

bool LevelData::FromXml(std::string_view text, LevelData& out, std::string& error)
{
    pugi::xml_document doc;
    if (!engine::xml::Parse(text, doc, error))
        return false;
    pugi::xml_node root = doc.child("LevelData");
    if (!root)
    {
        error = "no <LevelData> element";
        return false;
    }
    LevelData read;
    if (!ReadList(root, "levels", read.levels, error) || !ReadList(root, "moves", read.moves, error) ||
        !ReadList(root, "category", read.category, error))
        return false;
    out = std::move(read);
    return true;
}
