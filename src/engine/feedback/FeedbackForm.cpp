/*
 * Builds a feedback report and saves it as a text file. Submit raises OnSubmit with a fresh
 * report, the enabled section providers fill in their parts, and only then is the text put
 * together and written.
 */
#include "engine/feedback/FeedbackForm.h"

#include <algorithm>
#include <ctime>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace engine
{

FeedbackSection* FeedbackReport::FindSection(const std::string& title)
{
    for (FeedbackSection& section : m_sections)
        if (section.title == title)
            return &section;
    return nullptr;
}

FeedbackSection& FeedbackReport::AddSection(const std::string& title, int sortOrder)
{
    m_sections.push_back({title, sortOrder, ""});
    return m_sections.back();
}

std::string FeedbackReport::ToText() const
{
    std::vector<const FeedbackSection*> ordered;
    for (const FeedbackSection& section : m_sections)
        ordered.push_back(&section);
    // Sorts pointers, leaving the report itself unchanged; sections with equal sortOrder stay in
    // the order they were added.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const FeedbackSection* a, const FeedbackSection* b)
                     { return a->sortOrder < b->sortOrder; });
    std::string text = message + "\r\n";
    for (const FeedbackSection* section : ordered)
        text += "\r\n[" + section->title + "]\r\n" + section->text;
    return text;
}

std::optional<std::filesystem::path> FeedbackForm::Submit(const std::string& message)
{
    FeedbackReport report;
    report.message = message;
    OnSubmit.Raise(report);

    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::filesystem::path folder = Application::persistentDataPath();
    std::filesystem::path file = folder / (std::string("feedback-") + stamp + ".txt");
    // The stamp is in UTC and only counts whole seconds, so a second report within the same second
    // gets the suffix -2, the next -3.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string("feedback-") + stamp + "-" + std::to_string(n) + ".txt");

    // Binary mode keeps the \r\n line ends exactly as ToText wrote them.
    std::ofstream out(file, std::ios::binary);
    out << report.ToText();
    // Closed before the check because buffered data may fail to reach the disk only now; a failed
    // open shows up here too.
    out.close();
    if (!out)
    {
        Log::Error("[FeedbackForm] Could not write the feedback report to " + file.string());
        return std::nullopt;
    }
    Log::Info("[FeedbackForm] Feedback report written to " + file.string());
    return file;
}

void FeedbackSectionProvider::OnEnable()
{
    // The callback captures this, so the subscription must end in OnDisable. A form assigned later
    // takes effect at the next OnEnable.
    if (FeedbackForm* target = form.get())
        m_subscription = target->OnSubmit.Subscribe([this](FeedbackReport& report) { AddTo(report); });
}

void FeedbackSectionProvider::OnDisable()
{
    m_subscription.Reset();
}

// Providers with the same title share one section: the last text replaces earlier ones, while the
// first sortOrder stays.
void FeedbackSectionProvider::AddTo(FeedbackReport& report) const
{
    FeedbackSection* section = report.FindSection(sectionTitle);
    if (section == nullptr)
        section = &report.AddSection(sectionTitle, sortOrder);
    section->text = SectionText();
}
} // namespace engine
