#pragma once
// Scene objects: a named node of the hierarchy carrying a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine
{
class Scene;

class GameObject : public Object
{
public:
    // Made by Scene::CreateObject or GameObject::CreateChild; owned by its scene or parent.
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    // 0..31; anything else is logged and ignored.
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    GameObject* parent() const { return m_parent; }
    // nullptr makes the object a root of its scene. A parent in another scene moves the
    // object there. Parenting to itself or a descendant is logged and ignored.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // In hierarchy order (creation order unless re-parented or reordered).
    const std::vector<GameObject*>& children() const { return m_children; }
    // Place among the siblings (the parent's children, or the scene's roots). Later siblings
    // draw over earlier ones (so they are hit first) and come later in layout groups.
    int siblingIndex() const;
    // Moves the object to `index` among its siblings, clamped to the list; the others keep their
    // order.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    GameObject& CreateChild(std::string name);
    // Root of the hierarchy this object is in.
    GameObject& root();

    template <class T, class... A> T& AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // First T (dynamic_cast, so subclasses match), whatever its enabled state.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Self first, then depth-first in hierarchy order; inactive objects are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        return detail::FirstComponent<T>(*this, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        return detail::AllComponents<T>(*this, includeInactive);
    }
    // Self first, then up the parent chain; inactive objects are skipped unless asked.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (includeInactive || g->m_activeInHierarchy)
                if (T* t = g->GetComponent<T>())
                    return t;
        return nullptr;
    }
    std::size_t componentCount() const { return m_components.size(); }
    Component& componentAt(std::size_t i) const { return *m_components[i]; }

    // "A/B/C" below this object, by names; includes inactive objects.
    GameObject* FindChild(std::string_view path) const;

    Scene& scene() const { return *m_scene; }

    // Visits components of this object and its descendants in hierarchy order until visit
    // returns false. Returns false when stopped early.
    bool VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const;

private:
    friend struct CoreAccess;
    void Attach(std::unique_ptr<Component> component);

    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    Transform m_transform;
    Scene* m_scene;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<GameObject>> m_ownedChildren;
    std::vector<std::unique_ptr<Component>> m_components;
};
} // namespace engine
