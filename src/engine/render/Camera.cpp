/*
 * Tracks enabled cameras and maps the world to the screen. When the front camera is disabled, the
 * next in the list becomes main; projections are rebuilt on each call, so nothing goes stale.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine
{
namespace
{
std::vector<Camera*>& Cameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera* Camera::main()
{
    return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::OnEnable()
{
    Cameras().push_back(this);
}

void Camera::OnDisable()
{
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

OrthographicProjection Camera::projection() const
{
    OrthographicProjection p;
    p.size = orthographicSize;
    const glm::vec3 pos = transform().position();
    p.center = {pos.x, pos.y};
    p.screen = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return p;
}

glm::mat4 Camera::worldToScreenMatrix() const
{
    const OrthographicProjection p = projection();
    const float k = p.pixelsPerUnit();
    glm::mat4 m(1.0f);
    // Each call multiplies on the right, so the last one written acts first on a point. With size
    // 5 on a 540x960 screen, k is 96: one unit right of the centre lands at (366, 480).
    m = glm::translate(m, glm::vec3(p.screen.x * 0.5f, p.screen.y * 0.5f, 0.0f));
    m = glm::scale(m, glm::vec3(k, k, 1.0f));
    m = glm::translate(m, glm::vec3(-p.center.x, -p.center.y, 0.0f));
    return m;
}

} // namespace engine
