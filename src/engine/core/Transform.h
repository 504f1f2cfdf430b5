#pragma once
// Position, rotation (degrees about z) and scale of a GameObject relative to its parent.

#include <glm/glm.hpp>

namespace engine
{
class GameObject;

// Part of every GameObject, not a separate component. World values follow the parent chain:
// world = parent.LocalToWorld() * translate(localPosition) * rotateZ(localRotation) * scale(localScale).
class Transform
{
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    float localRotation = 0; // degrees about z, counter-clockwise
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    // World rotation: the sum of the rotations up the parent chain.
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the parent chain (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    // World point into this transform's local space; the origin when the transform is degenerate.
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    GameObject& gameObject() const { return *m_owner; }
    Transform* parent() const;

private:
    GameObject* m_owner;
};
} // namespace engine
