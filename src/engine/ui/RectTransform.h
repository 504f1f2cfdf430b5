#pragma once
// The rectangle of a user-interface element, placed relative to its parent's rectangle.
//
//  - anchorMin / anchorMax: corners of the anchor box, as fractions of the parent rectangle
//    (0,0 bottom-left, 1,1 top-right). Equal anchors pin the element to one point.
//  - pivot: the point of the element (fractions of its own size) that it is placed and scaled by.
//  - anchoredPosition: where the pivot sits relative to the anchor reference point (the anchor
//    box's point at the pivot's fractions).
//  - sizeDelta: the element's size minus the anchor box's size (the plain size when the anchors
//    are equal).
// rect() is the element in its own local space: origin at the pivot, y up. The object's
// Transform.localPosition follows from the values above and is kept in step by Sync(), which the
// UI system runs each frame and every query runs on the chain above it; a direct write to
// localPosition (a position tween) is taken over into anchoredPosition at the next sync.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"

namespace engine
{
class RectTransform : public Component
{
public:
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom,
    };

    glm::vec2 anchorMin() const { return m_anchorMin; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec2 anchoredPosition() const;
    glm::vec3 anchoredPosition3D() const;
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPosition3D(glm::vec3 v);
    void SetSizeDelta(glm::vec2 v);

    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // Stretch over the whole parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Pin to one anchor point with a size and a position.
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // Across the parent's top edge: `height` tall, its top `fromTop` below the parent's, with
    // `sideInset` left free on both sides (headers, list content, list entries).
    void StretchAcrossTop(float height, float fromTop = 0, float sideInset = 0);

    // Size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, at `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The element in its own local space (origin at the pivot).
    Rect rect() const;
    // The same, given the parent's rectangle (saves walking up when it is known).
    Rect RectIn(const Rect& parentRect) const;
    glm::vec2 size() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The world rectangle's axis-aligned bounds (screen pixels for an overlay canvas).
    Rect WorldRect() const;
    // A world (screen) point in this element's local space, and whether it lies inside rect().
    glm::vec2 WorldToLocal(glm::vec2 world) const;
    bool ContainsWorldPoint(glm::vec2 world) const;

    // The parent's RectTransform, if it has one.
    RectTransform* parentRect() const;
    // Puts localPosition in step with the anchors, for this element only (its parent assumed in step).
    void Sync();
    void SyncIn(const Rect& parentRect);
    // Syncs every element from the top of the chain down to this one.
    void SyncChain() const;

    void Awake() override;

private:
    template <class F> void Edit(F&& change);
    glm::vec2 AnchorReference(const Rect& parent) const;
    Rect ParentRect() const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    glm::vec2 m_lastWritten{0.0f};
    bool m_written = false;
    // The parent's rectangle as last looked up, for the object that was the parent then.
    mutable const GameObject* m_cachedParentObject = nullptr;
    mutable Ref<RectTransform> m_cachedParent;
};

// The RectTransform of an object, added when missing.
RectTransform& RectOf(GameObject& go);
} // namespace engine
