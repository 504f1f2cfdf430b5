#pragma once
// The in-game feedback form: the player's message plus text sections that components add when
// the form is sent. Sending writes the report to a text file in the data folder.
//
// A section provider derives from FeedbackSectionProvider and says what its section holds; the
// form, the section's title and its sort order are set where the provider is placed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine
{

struct FeedbackSection
{
    std::string title;
    int sortOrder = 0;
    std::string text;
};

class FeedbackReport
{
public:
    std::string message;
    FeedbackSection* FindSection(const std::string& title);
    FeedbackSection& AddSection(const std::string& title, int sortOrder);
    const std::vector<FeedbackSection>& sections() const { return m_sections; }
    // The message, then the sections by sort order (ties keep the order they were added in).
    std::string ToText() const;

private:
    std::vector<FeedbackSection> m_sections;
};

class FeedbackForm : public Behaviour
{
public:
    // Raised while a report is being sent, so that section providers can fill it.
    Event<FeedbackReport&> OnSubmit;
    // Writes <data>/feedback-<date>-<time>.txt; nothing (after logging) when it cannot.
    std::optional<std::filesystem::path> Submit(const std::string& message);
};

// A section provider: on every submit of its form it adds its section unless the report has
// it, then sets the section's text. Title and sort order are scene settings.
class FeedbackSectionProvider : public Behaviour
{
public:
    Ref<FeedbackForm> form;
    std::string sectionTitle;
    int sortOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    void AddTo(FeedbackReport& report) const;

protected:
    virtual std::string SectionText() const = 0;

private:
    Subscription m_subscription;
};
} // namespace engine
