/*
 * Passes destroy requests on to CoreAccess, and moves whole hierarchies into the persistent scene
 * by detaching the root and adopting it there.
 */
#include "engine/core/Object.h"

#include "engine/core/Internal.h"
#include "engine/core/Log.h"

namespace engine
{
// Nobody reads the char; only the token's lifetime matters.
Object::Object() : m_alive(std::make_shared<char>(0)) {}

Object::~Object() = default;

void Destroy(Object& object)
{
    CoreAccess::RequestDestroy(object);
}

void DontDestroyOnLoad(GameObject& object)
{
    GameObject& root = object.root();
    if (&root != &object)
        Log::Warning("DontDestroyOnLoad: \"" + object.name() + "\" is not a root; keeping its root \"" +
                     root.name() + "\"");
    Scene& keep = SceneManager::PersistentScene();
    // A root that is already kept stays put.
    if (&root.scene() == &keep)
        return;
    CoreAccess::AdoptAsRoot(keep, CoreAccess::Detach(root));
}
} // namespace engine
