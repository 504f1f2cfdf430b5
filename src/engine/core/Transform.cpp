/*
 * Derives world values from the local ones by walking up the parent chain on every call. Nothing
 * is cached, so a change to a parent shows at once and the cost grows with depth. The setters go
 * the other way and store the local value that fits the current parent.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine
{
Transform* Transform::parent() const
{
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m = glm::rotate(m, glm::radians(localRotation), glm::vec3(0, 0, 1));
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const
{
    const Transform* p = parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocal() const
{
    const glm::mat4 m = LocalToWorld();
    // A zero scale here or in a parent leaves no inverse. Very small ones count too: a uniform
    // scale of 0.00005 has a determinant of about 1.25e-13.
    if (std::abs(glm::determinant(m)) < 1e-12f)
        return glm::mat4(0.0f);
    return glm::inverse(m);
}

glm::vec3 Transform::position() const
{
    return glm::vec3(LocalToWorld() * glm::vec4(0, 0, 0, 1));
}

void Transform::SetPosition(glm::vec3 world)
{
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const
{
    float r = localRotation;
    for (const Transform* p = parent(); p; p = p->parent())
        r += p->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees)
{
    const Transform* p = parent();
    // Under a parent at 90 degrees, asking for 30 stores -60; angles are not wrapped.
    localRotation = p ? worldDegrees - p->rotation() : worldDegrees;
}

glm::vec3 Transform::lossyScale() const
{
    glm::vec3 s = localScale;
    for (const Transform* p = parent(); p; p = p->parent())
        s *= p->localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}
} // namespace engine
