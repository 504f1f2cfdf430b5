/*
 * Copies a GameObject tree in two passes. CopyTree creates the objects and, through a table of
 * Cloners keyed by component type, adds the components and copies their settings, noting each
 * original with its copy in a CloneMap. Instantiate then runs the remap steps, which put
 * references through the finished map. The root copy stays inactive until both passes are over.
 * The table fills itself with the built-in types on first use, and RegisterCloner adds to it or
 * replaces entries.
 */
#include "engine/ui/Clone.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine
{
namespace
{
// Declared ahead because Simple writes into the table, while the function that fills the table
// calls Simple.
std::map<std::type_index, Cloner>& Cloners();

// Carries each copied toggle's original group from the copy pass to the remap pass, which removes
// the entry again.
std::map<Toggle*, ToggleGroup*>& PendingGroups()
{
    static std::map<Toggle*, ToggleGroup*> pending;
    return pending;
}

// Builds the Cloner for T and stores it under T's type, replacing an earlier entry. `copy` runs
// while the tree is still being built and should transfer plain settings; `remap` is for
// references to other objects or components and may be left out.
template <class T>
void Simple(std::function<void(const T&, T&)> copy, std::function<void(T&, const CloneMap&)> remap = {})
{
    Cloner c;
    c.copy = [copy](const Component& original, GameObject& target) -> Component&
    {
        T& made = target.AddComponent<T>();
        // The unchecked cast holds because CopyTree looks cloners up by the exact dynamic type, so
        // `original` really is a T.
        const T& from = static_cast<const T&>(original);
        if constexpr (std::is_base_of_v<Behaviour, T>)
            made.SetEnabled(from.enabled());
        copy(from, made);
        return made;
    };
    // Without a remap function the member stays empty, which Instantiate tests before calling.
    if (remap)
        c.remap = [remap](Component& made, const CloneMap& map) { remap(static_cast<T&>(made), map); };
    Cloners()[std::type_index(typeid(T))] = std::move(c);
}

void CopyGraphic(const Graphic& a, Graphic& b)
{
    b.color = a.color;
    b.raycastTarget = a.raycastTarget;
    // The tint is carried over through a fade of zero length, apart from the base colour.
    b.CrossFadeColor(a.tint(), 0.0f);
}

void CopySelectable(const Selectable& a, Selectable& b)
{
    b.transition = a.transition;
    b.colors = a.colors;
    // Still the original's graphic at this point: its copy may not exist yet, so RemapSelectable
    // swaps it later.
    b.targetGraphic = a.targetGraphic.get();
    b.SetInteractable(a.interactable());
}

void RemapSelectable(Selectable& s, const CloneMap& m)
{
    s.targetGraphic = m.Map(s.targetGraphic.get());
}

void CopyLayoutGroup(const LayoutGroup& a, LayoutGroup& b)
{
    b.padding = a.padding;
    b.childAlignment = a.childAlignment;
}

// The two layout groups share these settings, but each needs its own entry because the table
// matches exact types.
template <class T> void HorizontalOrVertical()
{
    Simple<T>(
        [](const T& a, T& b)
        {
            CopyLayoutGroup(a, b);
            b.spacing = a.spacing;
            b.childControlWidth = a.childControlWidth;
            b.childControlHeight = a.childControlHeight;
            b.childForceExpandWidth = a.childForceExpandWidth;
            b.childForceExpandHeight = a.childForceExpandHeight;
        });
}

std::map<std::type_index, Cloner>& Cloners()
{
    static std::map<std::type_index, Cloner> cloners;
    static bool filled = false;
    if (!filled)
    {
        // Must be set before the first Simple call: Simple calls Cloners() itself, and with the
        // flag still false the filling would recurse without end.
        filled = true;
        Simple<RectTransform>(
            [](const RectTransform& a, RectTransform& b)
            {
                b.SetAnchors(a.anchorMin(), a.anchorMax());
                b.SetPivot(a.pivot());
                b.SetSizeDelta(a.sizeDelta());
                b.SetAnchoredPosition(a.anchoredPosition());
            });
        Simple<Image>(
            [](const Image& a, Image& b)
            {
                CopyGraphic(a, b);
                b.sprite = a.sprite;
                b.type = a.type;
                b.preserveAspect = a.preserveAspect;
                b.fillMethod = a.fillMethod;
                b.fillOrigin = a.fillOrigin;
                b.fillAmount = a.fillAmount;
                b.fillClockwise = a.fillClockwise;
                b.pixelsPerUnitMultiplier = a.pixelsPerUnitMultiplier;
            });
        Simple<RawImage>(
            [](const RawImage& a, RawImage& b)
            {
                CopyGraphic(a, b);
                b.texture = a.texture;
                b.image = a.image;
                b.uvRect = a.uvRect;
            });
        Simple<Text>(
            [](const Text& a, Text& b)
            {
                CopyGraphic(a, b);
                b.SetText(a.text());
                b.style() = a.style();
            });
        Simple<CanvasGroup>(
            [](const CanvasGroup& a, CanvasGroup& b)
            {
                b.alpha = a.alpha;
                b.interactable = a.interactable;
                b.blocksRaycasts = a.blocksRaycasts;
                b.ignoreParentGroups = a.ignoreParentGroups;
            });
        Simple<Mask>([](const Mask& a, Mask& b) { b.showMaskGraphic = a.showMaskGraphic; });
        // The scale factor is not copied. A copy nested under another enabled canvas does not need
        // it, as it reports its root's.
        Simple<Canvas>(
            [](const Canvas& a, Canvas& b)
            {
                b.sortingOrder = a.sortingOrder;
                b.overrideSorting = a.overrideSorting;
            });
        Simple<LayoutElement>(
            [](const LayoutElement& a, LayoutElement& b)
            {
                b.ignoreLayout = a.ignoreLayout;
                b.minWidth = a.minWidth;
                b.minHeight = a.minHeight;
                b.preferredWidth = a.preferredWidth;
                b.preferredHeight = a.preferredHeight;
                b.flexibleWidth = a.flexibleWidth;
                b.flexibleHeight = a.flexibleHeight;
            });
        HorizontalOrVertical<HorizontalLayoutGroup>();
        HorizontalOrVertical<VerticalLayoutGroup>();
        Simple<GridLayoutGroup>(
            [](const GridLayoutGroup& a, GridLayoutGroup& b)
            {
                CopyLayoutGroup(a, b);
                b.cellSize = a.cellSize;
                b.spacing = a.spacing;
                b.startCorner = a.startCorner;
                b.startAxis = a.startAxis;
                b.constraint = a.constraint;
                b.constraintCount = a.constraintCount;
            });
        Simple<ContentSizeFitter>(
            [](const ContentSizeFitter& a, ContentSizeFitter& b)
            {
                b.horizontalFit = a.horizontalFit;
                b.verticalFit = a.verticalFit;
            });
        Simple<Button>([](const Button& a, Button& b) { CopySelectable(a, b); }, RemapSelectable);
        Simple<Toggle>(
            [](const Toggle& a, Toggle& b)
            {
                CopySelectable(a, b);
                b.graphic = a.graphic.get();
                b.SetIsOnWithoutNotify(a.isOn());
                // Joined after copying: the group may be part of the copy too.
                PendingGroups()[&b] = a.group();
            },
            [](Toggle& t, const CloneMap& m)
            {
                RemapSelectable(t, m);
                t.graphic = m.Map(t.graphic.get());
                auto& pending = PendingGroups();
                // The entry is erased once used, so the static map does not keep pointers to
                // toggles that may later be destroyed.
                if (auto it = pending.find(&t); it != pending.end())
                {
                    t.SetGroup(m.Map(it->second));
                    pending.erase(it);
                }
            });
        Simple<ToggleGroup>([](const ToggleGroup& a, ToggleGroup& b)
                            { b.allowSwitchOff = a.allowSwitchOff; });
        Simple<ScrollRect>(
            [](const ScrollRect& a, ScrollRect& b)
            {
                b.content = a.content.get();
                b.viewport = a.viewport.get();
                b.horizontal = a.horizontal;
                b.vertical = a.vertical;
                b.movementType = a.movementType;
                b.elasticity = a.elasticity;
                b.inertia = a.inertia;
                b.decelerationRate = a.decelerationRate;
                b.scrollSensitivity = a.scrollSensitivity;
            },
            [](ScrollRect& s, const CloneMap& m)
            {
                // Content and viewport may lie below the scroll rect, where their copies are made
                // after its own, so they can only be mapped in the second pass.
                s.content = m.Map(s.content.get());
                s.viewport = m.Map(s.viewport.get());
            });
    }
    return cloners;
}

// Fills `copy` from `original`, parents before children. `made` lists the new components in the
// order they were added, which is also the order the remaps run in.
void CopyTree(const GameObject& original, GameObject& copy, CloneMap& map, std::vector<Component*>& made)
{
    map.Add(&original, &copy);
    copy.SetLayer(original.layer());
    Transform& t = copy.transform();
    // Local values are taken over, so the copy sits under its new parent as the original sits
    // under its own.
    t.localPosition = original.transform().localPosition;
    t.localRotation = original.transform().localRotation;
    t.localScale = original.transform().localScale;
    // Shared by all copies, so a type without a cloner is reported once and not for each object.
    static std::set<std::type_index> warned;
    for (std::size_t i = 0; i < original.componentCount(); ++i)
    {
        const Component& c = original.componentAt(i);
        auto& cloners = Cloners();
        // typeid on the reference gives the dynamic type. A class derived from Image is therefore
        // not copied as an Image; it needs a cloner of its own.
        auto it = cloners.find(std::type_index(typeid(c)));
        if (it == cloners.end())
        {
            if (warned.insert(std::type_index(typeid(c))).second)
                Log::Warning(std::string("ui: no cloner for ") + typeid(c).name() + "; left out of copies");
            // A skipped component enters neither the map nor `made`, but the object's other
            // components and its children are still copied.
            continue;
        }
        Component& m = it->second.copy(c, copy);
        map.Add(&c, &m);
        made.push_back(&m);
    }
    for (GameObject* child : original.children())
    {
        GameObject& c = copy.CreateChild(child->name());
        // Takes the child's own flag, not its state in the hierarchy, so a child switched off in
        // the original stays off when the copy is activated.
        c.SetActive(child->activeSelf());
        CopyTree(*child, c, map, made);
    }
}
} // namespace

void RegisterCloner(std::type_index type, Cloner cloner)
{
    // Going through Cloners() fills in the built-in types first, so they cannot overwrite a custom
    // cloner later.
    Cloners()[type] = std::move(cloner);
}

// `parent` must not be `original` or lie inside it, since the new child would then become part of
// the tree being walked.
GameObject& Instantiate(const GameObject& original, GameObject& parent, CloneMap* mapOut)
{
    GameObject& copy = parent.CreateChild(original.name());
    // Built inactive, so no component wakes before its settings and references are in place.
    copy.SetActive(false);
    CloneMap map;
    std::vector<Component*> made;
    CopyTree(original, copy, map, made);
    auto& cloners = Cloners();
    // Runs only after the whole tree is copied, because a reference can point to any part of it. A
    // toggle copied first may belong to a group on a later sibling, which is in the map by now.
    for (Component* m : made)
    {
        auto it = cloners.find(std::type_index(typeid(*m)));
        if (it != cloners.end() && it->second.remap)
            it->second.remap(*m, map);
    }
    copy.SetActive(original.activeSelf());
    // Moved out last, when the remaps no longer need it; callers can use it to find the copy of a
    // particular original.
    if (mapOut)
        *mapOut = std::move(map);
    return copy;
}
} // namespace engine
