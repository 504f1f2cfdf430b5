/*
 * Keeps a chosen index into options in step with the caption, image and placeholder, and builds a
 * temporary list for picking another. The setters go through Set, which clamps, stores, redraws
 * and then reports. Show copies the template, makes one toggle per option from its item and lays a
 * click catcher underneath. Picking a toggle runs OnSelectItem, which sets the value and then
 * closes the list through Hide.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine
{
void Dropdown::Start()
{
    if (RectTransform* t = templateRect.get())
        t->gameObject().SetActive(false);
    RefreshShownValue();
}

void Dropdown::SetValue(int value)
{
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    Set(value, false);
}

// With three options, 7 becomes 2 and -5 becomes -1; with none, any value becomes -1. A value that
// clamps to the current one reports nothing.
void Dropdown::Set(int value, bool notify)
{
    const int clamped = options.empty() ? -1 : std::clamp(value, -1, static_cast<int>(options.size()) - 1);
    if (clamped == m_value)
        return;
    m_value = clamped;
    RefreshShownValue();
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const auto& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more)
{
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// The value goes back to 0 without an event, so the next AddOptions shows its first option as
// chosen.
void Dropdown::ClearOptions()
{
    options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    // Both ends are checked, as the value can be 0 while there are no options.
    const bool chosen = m_value >= 0 && m_value < static_cast<int>(options.size());
    if (Text* caption = captionText.get())
        caption->SetText(chosen ? options[static_cast<std::size_t>(m_value)].text : "");
    if (Image* image = captionImage.get())
    {
        image->sprite = chosen ? options[static_cast<std::size_t>(m_value)].image : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
    if (Graphic* p = placeholder.get())
        p->SetEnabled(!chosen);
}

std::vector<Toggle*> Dropdown::entries() const
{
    std::vector<Toggle*> out;
    for (const auto& e : m_entries)
        if (e)
            out.push_back(e.get());
    return out;
}

void Dropdown::OnPointerClick(PointerEventData&)
{
    if (isActiveAndEnabled() && IsInteractable())
        Show();
}

void Dropdown::Show()
{
    RectTransform* tpl = templateRect.get();
    if (IsExpanded() || !tpl || !isActiveAndEnabled() || !IsInteractable())
        return;
    // The item is the nearest object above the item text that carries a toggle.
    GameObject* item = nullptr;
    for (GameObject* o = itemText ? &itemText->gameObject() : nullptr; o; o = o->parent())
        if (o->GetComponent<Toggle>())
        {
            item = o;
            break;
        }
    if (!item || !item->parent())
    {
        Log::Error("ui: drop-down '" + gameObject().name() + "' has no template item with a toggle");
        return;
    }

    CloneMap map;
    GameObject& list = Instantiate(tpl->gameObject(), gameObject(), &map);
    list.SetName("Dropdown List");
    Canvas& listCanvas = list.AddComponent<Canvas>();
    listCanvas.overrideSorting = true;
    listCanvas.sortingOrder = listSortingOrder;
    m_list = &list;

    GameObject* itemCopy = map.Map(item);
    GameObject* content = itemCopy->parent();
    Text* labelCopy = map.Map(itemText.get());
    Image* imageCopy = map.Map(itemImage.get());
    // The copied item serves as the pattern: each pass writes an option into it, then copies it.
    // It is switched off so that only the entries show.
    itemCopy->SetActive(false);
    RectTransform& itemRect = RectOf(*itemCopy);
    const float itemHeight = itemRect.size().y;
    const glm::vec2 itemPosition = itemRect.anchoredPosition();

    m_entries.clear();
    for (std::size_t i = 0; i < options.size(); ++i)
    {
        if (labelCopy)
            labelCopy->SetText(options[i].text);
        if (imageCopy)
        {
            imageCopy->sprite = options[i].image;
            imageCopy->SetEnabled(options[i].image != nullptr);
        }
        CloneMap entryMap;
        GameObject& entry = Instantiate(*itemCopy, *content, &entryMap);
        entry.SetName("Item " + std::to_string(i) + ": " + options[i].text);
        // With a height of 30 and a pattern at y -5, the entries sit at -5, -35 and -65.
        RectOf(entry).SetAnchoredPosition(itemPosition - glm::vec2(0.0f, itemHeight * static_cast<float>(i)));
        entry.SetActive(true);
        Toggle* toggle = entry.GetComponent<Toggle>();
        // Set silently and before the listener is added, so marking the current choice is not
        // taken for a pick, which would close the list while it is being built.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == m_value);
        const int index = static_cast<int>(i);
        toggle->onValueChanged.RemoveAllListeners();
        // The new state is ignored, so switching off the entry that was already on also picks it
        // and closes the list.
        toggle->onValueChanged.AddListener([this, index](bool) { OnSelectItem(index); });
        m_entries.emplace_back(toggle);
    }

    // Content as tall as the entries; a list with fewer entries than fit shrinks to them.
    RectTransform& contentRect = RectOf(*content);
    const float contentHeight = itemHeight * static_cast<float>(options.size());
    contentRect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, contentHeight);
    if (RectTransform* viewportRect = contentRect.parentRect())
    {
        // With four entries of 30 in a viewport of 200, spare is 80 and a list 220 high becomes
        // 140. When the entries need more room than the viewport has, the list keeps its height.
        const float spare = viewportRect->size().y - contentHeight;
        if (spare > 0.0f)
        {
            RectTransform& listRect = RectOf(list);
            listRect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, listRect.size().y - spare);
        }
    }
    list.SetActive(true);

    Canvas* rootCanvas = nullptr;
    // Each canvas found replaces the last, so the walk ends with the outermost one.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && o != &list)
            rootCanvas = c;
    // A list that would hang off the bottom of the screen opens upwards instead.
    if (rootCanvas)
    {
        RectTransform& listRect = RectOf(list);
        const Rect screen = rootCanvas->rectTransform().WorldRect();
        if (listRect.WorldRect().y < screen.y)
        {
            // Mirrors the placement vertically: anchors at y 0, pivot 1 and offset 2 become 1, 0
            // and -2. Minimum and maximum trade places so that a span of 0 to 0.25 becomes 0.75 to
            // 1.
            const glm::vec2 aMin = listRect.anchorMin(), aMax = listRect.anchorMax();
            listRect.SetAnchors({aMin.x, 1.0f - aMax.y}, {aMax.x, 1.0f - aMin.y});
            listRect.SetPivot({listRect.pivot().x, 1.0f - listRect.pivot().y});
            listRect.SetAnchoredPosition({listRect.anchoredPosition().x, -listRect.anchoredPosition().y});
        }
    }

    // A full-screen catcher just below the list closes it on a click elsewhere.
    {
        if (rootCanvas)
        {
            GameObject& blocker = rootCanvas->gameObject().CreateChild("Blocker");
            RectOf(blocker).Stretch();
            Canvas& blockerCanvas = blocker.AddComponent<Canvas>();
            blockerCanvas.overrideSorting = true;
            // The raycast puts the higher order first, so clicks on the list reach it and clicks
            // elsewhere land on this button.
            blockerCanvas.sortingOrder = listSortingOrder - 1;
            Image& catcher = blocker.AddComponent<Image>();
            catcher.color = Color::Clear();
            Button& close = blocker.AddComponent<Button>();
            close.transition = Selectable::Transition::None;
            close.onClick.AddListener([this] { Hide(); });
            m_blocker = &blocker;
        }
    }
}

// Does nothing when no list is open. Dropping the references makes IsExpanded false at once,
// whenever the objects themselves go.
void Dropdown::Hide()
{
    if (GameObject* l = m_list.get())
        Destroy(*l);
    if (GameObject* b = m_blocker.get())
        Destroy(*b);
    m_list.reset();
    m_blocker.reset();
    m_entries.clear();
}

// Listeners of onValueChanged run while the list is still open. Picking the current option reports
// nothing but still closes the list.
void Dropdown::OnSelectItem(int index)
{
    SetValue(index);
    Hide();
}

// The blocker is a child of the root canvas, not of the drop-down, so it would stay behind and
// catch clicks if it were not removed here.
void Dropdown::OnDisable()
{
    Selectable::OnDisable();
    Hide();
}
} // namespace engine
