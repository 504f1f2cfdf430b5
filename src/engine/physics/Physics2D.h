#pragma once
// 2D box colliders and queries. Colliders take their object's layer and world transform
// (position, rotation, scale, parent chain).
//
// Point queries return the collider under a world point; when several overlap, the topmost:
// highest sort order (the object's SpriteRenderer order unless set on the collider), then
// nearest the camera (smaller z), then the most recently enabled.
//
// Triggers: a collider with isTrigger reports contacts with every other collider (trigger or
// not) to the components of both objects that implement TriggerHandler. Contacts are checked
// after every fixed step and after tweens moved things each frame. Each check also sweeps the
// motion since the previous check, so a box that crossed a trigger completely between two
// checks still reports an enter followed by an exit. Disabling a collider drops its contacts
// without exit callbacks.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine
{

class Collider2D;

class TriggerHandler
{
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

class Collider2D : public Behaviour
{
public:
    bool isTrigger = false;
    glm::vec2 offset{0.0f};               // centre in the object's local space
    std::optional<int> sortOrderOverride; // instead of the SpriteRenderer's order

    int layer() const;
    int sortOrder() const;
    // The collider's outline in world space: corners bottom-left, top-left, top-right, bottom-right.
    virtual void WorldCorners(glm::vec2 out[4]) const = 0;
    virtual bool OverlapPoint(glm::vec2 world) const = 0;
    // Distance along a ray (unit direction) to where it enters the collider, 0 when it starts
    // inside; nothing when it misses within maxDistance.
    virtual std::optional<float> IntersectRay(glm::vec2 origin, glm::vec2 direction,
                                              float maxDistance) const = 0;
    // Axis-aligned world bounds: min and max.
    void WorldBounds(glm::vec2& min, glm::vec2& max) const;
    bool Overlaps(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;
    uint64_t enableSequence() const { return m_Sequence; }

private:
    uint64_t m_Sequence = 0;
};

class BoxCollider2D : public Collider2D
{
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(glm::vec2 s) : size(s) {}
    glm::vec2 size{1.0f, 1.0f}; // local units

    void WorldCorners(glm::vec2 out[4]) const override;
    bool OverlapPoint(glm::vec2 world) const override;
    std::optional<float> IntersectRay(glm::vec2 origin, glm::vec2 direction,
                                      float maxDistance) const override;
};

struct RaycastHit2D
{
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D
{
public:
    static constexpr int kAllLayers = ~0;
    static int LayerMask(int layer) { return 1 << layer; }

    static Collider2D* OverlapPoint(glm::vec2 point, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(glm::vec2 point,
                                                    int layerMask = kAllLayers); // topmost first
    // First collider along the ray; a distance of 0 asks what lies at the origin itself.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = 0.0f,
                                int layerMask = kAllLayers);

    // Runs a contact check now (the physics system does this each fixed step and frame).
    static void UpdateContacts();
    static const std::vector<Collider2D*>& colliders();
};

} // namespace engine
