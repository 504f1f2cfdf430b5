/*
 * Builds bound services on demand, runs the registered injection methods on services and
 * components, and releases the services at the end. Resolving a type goes through Instantiate,
 * whose injection methods resolve their own arguments, so one request can build a whole chain of
 * services recursively.
 */
#include "engine/di/Container.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::di
{
Container::~Container()
{
    // Later bindings may hold references to earlier ones: release in reverse order.
    for (auto it = m_services.rbegin(); it != m_services.rend(); ++it)
        (*it)->instance.reset();
}

void Container::Instantiate(Service& service)
{
    if (service.instance)
        return;
    if (service.creating)
        throw std::logic_error(std::string("di: dependency cycle through ") + service.type->name());
    service.creating = true;
    try
    {
        std::shared_ptr<void> object = service.create(*this);
        // Stored before injection, so two services that inject each other both resolve, the inner
        // one receiving an object whose own injection is still under way. Only a cycle met during
        // construction reaches the throw above.
        service.instance = object;
        for (const Injector& injector : m_injectors)
            if (injector.exact == std::type_index(*service.type))
                injector.onService(object.get());
    }
    catch (...)
    {
        // Undone so that a later request starts again from creation.
        service.instance.reset();
        service.creating = false;
        throw;
    }
    service.creating = false;
}

int Container::Inject(Component& component)
{
    int count = 0;
    for (const Injector& injector : m_injectors)
        if (injector.onComponent && injector.onComponent(component))
            ++count;
    return count;
}

int Container::InjectGameObject(GameObject& object)
{
    int count = 0;
    for (Component* c : object.GetComponentsInChildren<Component>(true))
        count += Inject(*c);
    return count;
}

int Container::InjectScene(Scene& scene)
{
    int count = 0;
    scene.VisitComponents(true,
                          [&](Component& c)
                          {
                              count += Inject(c);
                              return true;
                          });
    return count;
}

void Container::Initialize()
{
    // Index loop: an Initialize step may bind nothing new, but creation may resolve others.
    for (size_t i = 0; i < m_services.size(); ++i)
        Instantiate(*m_services[i]);
    // A second pass, so every service exists before the first Initialize step runs.
    for (size_t i = 0; i < m_services.size(); ++i)
    {
        Service& service = *m_services[i];
        if (service.initializable != nullptr && !service.initialized)
        {
            // Set first, so a step that throws or re-enters is not run twice.
            service.initialized = true;
            service.initializable->Initialize();
        }
    }
}
} // namespace engine::di
