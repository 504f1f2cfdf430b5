#pragma once
// A drop-down list: shows the chosen option; a click opens a list of every option, built from a
// template, above everything else; choosing an entry sets the value and closes the list, as
// does a click anywhere outside it.
//
// The template is an inactive object (usually a child of the drop-down) that holds a viewport
// and content with one entry, the item: an object with a Toggle, whose itemText / itemImage
// show an option. When the list opens, the template is copied ("Dropdown List"), its item copy
// stays in the content as an inactive first child, and one copy of the item per option follows
// it, stacked downwards, the chosen one switched on.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine
{
class Graphic;
class Image;
class RectTransform;
class Sprite;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler
{
public:
    struct OptionData
    {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    // Shown instead of the caption while nothing is chosen (value -1).
    Ref<Graphic> placeholder;
    std::vector<OptionData> options;
    UiEvent<int> onValueChanged;
    // Sorting order of the opened list (its blocker lies one below).
    int listSortingOrder = 30000;

    int value() const { return m_value; }
    // Clamped to the options (-1 = nothing chosen); reports a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    // Shows the chosen option on the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }
    GameObject* list() const { return m_list.get(); }
    // The entries of the open list, in option order.
    std::vector<Toggle*> entries() const;

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void OnSelectItem(int index);

    int m_value = 0;
    Ref<GameObject> m_list;
    Ref<GameObject> m_blocker;
    std::vector<Ref<Toggle>> m_entries;
};
} // namespace engine
