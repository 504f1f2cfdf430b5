/*
 * Creates and searches the objects of a scene, and keeps the table of named builders behind scene
 * loading. LoadScene merely records a request in the runtime's shared state; CoreAccess::Flush is
 * called at once when nothing is running, and otherwise the request waits for the running pass to
 * close.
 */
#include "engine/core/Scene.h"

#include "engine/core/Internal.h"
#include "engine/core/Log.h"

namespace engine
{
Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name)
{
    auto object = std::make_unique<GameObject>(std::move(name), *this);
    GameObject& ref = *object;
    // m_roots lists the object and m_owned keeps it alive. The raw pointer is taken first because
    // the move empties `object`.
    m_roots.push_back(object.get());
    m_owned.push_back(std::move(object));
    return ref;
}

namespace
{
const GameObject* FindByName(const GameObject& g, std::string_view name, bool includeInactive)
{
    // An inactive object hides its whole subtree, as nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !g.activeInHierarchy())
        return nullptr;
    if (g.name() == name)
        return &g;
    for (const GameObject* child : g.children())
        if (const GameObject* found = FindByName(*child, name, includeInactive))
            return found;
    return nullptr;
}
} // namespace

// "Title" matches at any depth, parents before their children. "UI/Menu/Title" needs a root named
// UI and passes "Menu/Title" to its FindChild. "/Title" matches roots only.
GameObject* Scene::Find(std::string_view pathOrName, bool includeInactive) const
{
    if (pathOrName.empty())
        return nullptr;
    const std::size_t slash = pathOrName.find('/');
    if (slash == std::string_view::npos)
    {
        for (const GameObject* root : m_roots)
            if (const GameObject* found = FindByName(*root, pathOrName, includeInactive))
                return const_cast<GameObject*>(found);
        return nullptr;
    }
    std::string_view path = pathOrName;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const std::size_t cut = path.find('/');
    const std::string_view rootName = path.substr(0, cut);
    const std::string_view rest = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    for (GameObject* root : m_roots)
    {
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        if (root->name() != rootName)
            continue;
        GameObject* found = rest.empty() ? root : root->FindChild(rest);
        if (found && (includeInactive || found->activeInHierarchy()))
            return found;
    }
    return nullptr;
}

// Returns false as soon as one root's visit does, leaving the later roots unvisited.
bool Scene::VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const
{
    for (const GameObject* root : m_roots)
        if (!root->VisitComponents(includeInactive, visit))
            return false;
    return true;
}

void SceneManager::Register(std::string name, Builder builder)
{
    // Registering a name again replaces its builder.
    CoreAccess::R().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name)
{
    auto& builders = CoreAccess::R().builders;
    return builders.find(name) != builders.end();
}

void SceneManager::Unregister(std::string_view name)
{
    auto& builders = CoreAccess::R().builders;
    if (auto it = builders.find(name); it != builders.end())
        builders.erase(it);
}

void SceneManager::LoadScene(std::string name)
{
    if (!IsRegistered(name))
    {
        Log::Error("SceneManager: no scene named \"" + name + "\"");
        return;
    }
    auto& r = CoreAccess::R();
    // The last request before the flush wins. An unknown name has returned above and leaves an
    // earlier request in place.
    r.pendingScene = std::move(name);
    r.scenePending = true;
    if (r.busy == 0)
        CoreAccess::Flush();
}

Scene& SceneManager::ActiveScene()
{
    return *CoreAccess::R().active;
}

Scene& SceneManager::PersistentScene()
{
    return *CoreAccess::R().persistent;
}
} // namespace engine
