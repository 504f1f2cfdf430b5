/*
 * Seeds the number field from yPos once at start and writes back only text that parses completely
 * as an int.
 */
#include "ui/DebugPanel.h"

#include <charconv>

#include "engine/ui/InputField.h"

void DebugPanel::Start()
{
    if (engine::InputField* field = m_NumberField.get())
    {
        field->SetContentType(engine::InputField::ContentType::IntegerNumber);
        field->SetTextWithoutNotify(std::to_string(yPos));
        field->onEndEdit.AddListener([this](const std::string& text) { EditEnd(text); });
    }
}

bool DebugPanel::EditEnd(const std::string& str)
{
    int value = 0;
    const char* first = str.data();
    const char* last = str.data() + str.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // "12a" stops at the a, so end differs from last; a leading space or plus sign fails as well.
    if (error != std::errc() || end != last || first == last)
        return false;
    yPos = value;
    return true;
}

bool DebugPanel::Allowed()
{
#ifndef NDEBUG
    return true;
#else
    return s_CommandLine;
#endif
}
