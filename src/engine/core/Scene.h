#pragma once
// Scenes (a list of root objects) and loading them by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine
{
class Scene
{
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // A new active root object.
    GameObject& CreateObject(std::string name);
    const std::vector<GameObject*>& roots() const { return m_roots; }

    // "A/B/C" starts at a root named A; a plain name is searched through the whole hierarchy.
    GameObject* Find(std::string_view pathOrName, bool includeInactive = false) const;

    // In hierarchy order; subclasses match.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        return detail::FirstComponent<T>(*this, includeInactive);
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        return detail::AllComponents<T>(*this, includeInactive);
    }
    bool VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const;

private:
    friend struct CoreAccess;
    std::string m_name;
    std::vector<GameObject*> m_roots;
    std::vector<std::unique_ptr<GameObject>> m_owned;
};

// Scenes are built by code: scenes/ registers one builder per name. Loading replaces the active
// scene: its objects are destroyed (OnDisable, OnDestroy), a new scene is made active and its
// builder runs (components get Awake/OnEnable as they are added), then sceneLoaded is raised.
// Objects passed to DontDestroyOnLoad live in a separate scene and survive. While a frame is
// running the load happens at its end; between frames it happens at once. When several loads
// are requested in one frame, the last one wins.
class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Tests whose builders capture locals take them out again.
    static void Unregister(std::string_view name);
    // An unknown name is logged as an error and the current scene stays.
    static void LoadScene(std::string name);
    static Scene& ActiveScene();
    // Holds the objects kept across loads.
    static Scene& PersistentScene();
    static inline Event<Scene&> sceneLoaded;
};
} // namespace engine
