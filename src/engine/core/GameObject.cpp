/*
 * Keeps the object tree consistent while parents, sibling order and active state change. An object
 * stands in two lists of its parent or scene: one owns it, the other gives the hierarchy order, so
 * reordering never touches ownership. SetParent and SetActive change the structure or the flag
 * first, then call CoreAccess::RefreshActive, which works out the effective state and delivers the
 * callbacks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Internal.h"
#include "engine/core/Log.h"

namespace engine
{
GameObject::GameObject(std::string name, Scene& scene)
    : m_name(std::move(name)), m_transform(*this), m_scene(&scene)
{
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Error("GameObject \"" + m_name + "\": layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    m_layer = layer;
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    CoreAccess::RefreshActive(*this);
}

GameObject& GameObject::root()
{
    GameObject* g = this;
    while (g->m_parent)
        g = g->m_parent;
    return *g;
}

GameObject& GameObject::CreateChild(std::string name)
{
    auto child = std::make_unique<GameObject>(std::move(name), *m_scene);
    GameObject& ref = *child;
    // A new object has m_activeSelf true, so its effective state is simply the parent's; having no
    // components yet, it needs no refresh.
    child->m_activeInHierarchy = m_activeInHierarchy;
    child->m_parent = this;
    m_children.push_back(child.get());
    m_ownedChildren.push_back(std::move(child));
    return ref;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays)
{
    if (newParent == m_parent)
        return;
    // Meeting this object on the way up from the new parent means the move would close a cycle.
    for (GameObject* p = newParent; p; p = p->m_parent)
        if (p == this)
        {
            Log::Error("GameObject \"" + m_name + "\": cannot become a child of itself or its descendant \"" +
                       newParent->m_name + "\"");
            return;
        }

    // Read before Detach clears m_parent, while the world values still include the old parent.
    const glm::vec3 worldPos = m_transform.position();
    const float worldRot = m_transform.rotation();
    const glm::vec3 worldScale = m_transform.lossyScale();

    std::unique_ptr<GameObject> self = CoreAccess::Detach(*this);
    if (newParent)
        CoreAccess::AdoptAsChild(*newParent, std::move(self));
    else
        CoreAccess::AdoptAsRoot(*m_scene, std::move(self));

    if (worldPositionStays)
    {
        m_transform.SetPosition(worldPos);
        m_transform.SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->m_transform.lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis cannot be
        // divided by, so the world value is taken as it is.
        for (int i = 0; i < 3; ++i)
            m_transform.localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    CoreAccess::RefreshActive(*this);
}

int GameObject::siblingIndex() const
{
    const auto& siblings = CoreAccess::Siblings(const_cast<GameObject&>(*this));
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int index)
{
    auto& siblings = CoreAccess::Siblings(*this);
    const auto from = std::find(siblings.begin(), siblings.end(), this);
    const auto to = siblings.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(siblings) - 1);
    // In [A, B, C, D], moving B to 3 gives [A, C, D, B] and moving D to 1 gives [A, D, B, C].
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

void GameObject::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>(CoreAccess::Siblings(*this).size()) - 1);
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    // Owner and list entry come before OnAttached, which may run Awake at once, where gameObject()
    // and GetComponent must already work.
    CoreAccess::SetOwner(c, *this);
    m_components.push_back(std::move(component));
    CoreAccess::OnAttached(c);
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    const GameObject* at = this;
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" finds the same object as "A/B".
        if (part.empty())
            continue;
        const GameObject* next = nullptr;
        // The first child with the name wins; a later namesake is not tried if the rest of the
        // path fails.
        for (const GameObject* child : at->m_children)
            if (child->m_name == part)
            {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

bool GameObject::VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const
{
    if (!includeInactive && !m_activeInHierarchy)
        return true;
    for (const auto& c : m_components)
        if (!visit(*c))
            return false;
    for (const GameObject* child : m_children)
        if (!child->VisitComponents(includeInactive, visit))
            return false;
    return true;
}
} // namespace engine
