#pragma once
// A small dependency-injection container.
//
// Services are plain classes bound once for the whole program, each as one shared instance
// reachable through the interfaces it was bound as (and through its own type when bound "and
// self"). The instance is made on first need: default-constructed, or constructed from the
// Container when it has such a constructor.
//
// Injection methods are registered per receiving type, e.g.
//     container.RegisterInjection(&UIController::Construct);   // void Construct(NotificationController&)
// Arguments may be references or pointers to bound types. The container calls the method on
// every service of that exact type it creates, and on scene components handed to Inject /
// InjectScene (subclasses of the receiver match there, since components share a base).
//
// Initialize() creates every bound service not made yet, in binding order, then runs
// IInitializable::Initialize once on each that implements it, in binding order.
//
// Misuse (a type bound twice, a missing binding, a dependency cycle) is a programming error and
// throws std::logic_error naming the types.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace engine::di
{
class IInitializable
{
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class Container;

// A set of bindings made together; installers may install other installers.
class Installer
{
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

class Container
{
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    // One shared TImpl, reachable as each of Interfaces (TImpl itself only if listed).
    template <class TImpl, class... Interfaces> void BindInterfacesTo()
    {
        static_assert(sizeof...(Interfaces) > 0, "name at least one interface");
        static_assert((std::is_base_of_v<Interfaces, TImpl> && ...),
                      "TImpl must implement every interface it is bound as");
        Service& service = AddService<TImpl>();
        (AddBinding<TImpl, Interfaces>(service), ...);
    }

    // One shared TImpl, reachable as TImpl and as each of Interfaces.
    template <class TImpl, class... Interfaces> void BindInterfacesAndSelfTo()
    {
        static_assert((std::is_base_of_v<Interfaces, TImpl> && ...),
                      "TImpl must implement every interface it is bound as");
        Service& service = AddService<TImpl>();
        AddBinding<TImpl, TImpl>(service);
        (AddBinding<TImpl, Interfaces>(service), ...);
    }

    // One shared TImpl reachable as TInterface only (TInterface = TImpl binds the class to itself).
    template <class TInterface, class TImpl = TInterface> void Bind()
    {
        BindInterfacesTo<TImpl, TInterface>();
    }

    template <class T> bool HasBinding() const { return m_bindings.count(std::type_index(typeid(T))) > 0; }

    // The shared instance bound as T, made (and injected) now if it was not yet.
    template <class T> T& Resolve()
    {
        auto it = m_bindings.find(std::type_index(typeid(T)));
        if (it == m_bindings.end())
            throw std::logic_error(std::string("di: nothing is bound as ") + typeid(T).name());
        Service& service = *it->second.service;
        Instantiate(service);
        return *static_cast<T*>(it->second.cast(service.instance.get()));
    }

    template <class T> T* TryResolve() { return HasBinding<T>() ? &Resolve<T>() : nullptr; }

    // Registers an injection method of T; arguments are resolved from the bindings when it runs.
    template <class T, class... Args> void RegisterInjection(void (T::*method)(Args...))
    {
        Injector injector;
        injector.exact = std::type_index(typeid(T));
        injector.onService = [this, method](void* object)
        { (static_cast<T*>(object)->*method)(Argument<Args>()...); };
        if constexpr (std::is_base_of_v<Component, T>)
            injector.onComponent = [this, method](Component& c)
            {
                if (auto* target = dynamic_cast<T*>(&c))
                {
                    (target->*method)(Argument<Args>()...);
                    return true;
                }
                return false;
            };
        m_injectors.push_back(std::move(injector));
    }

    // Runs every registered injection method that applies to the component; the number run.
    int Inject(Component& component);
    // Every component of the object and its descendants, inactive ones included.
    int InjectGameObject(GameObject& object);
    // Every component of the scene, inactive ones included.
    int InjectScene(Scene& scene);

    void Initialize();

private:
    struct Service
    {
        const std::type_info* type = nullptr;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(Container&)> create;
        IInitializable* initializable = nullptr;
        bool creating = false;
        bool initialized = false;
    };
    struct Binding
    {
        Service* service = nullptr;
        void* (*cast)(void*) = nullptr; // TImpl* (as void*) to the bound interface (as void*)
    };
    struct Injector
    {
        std::type_index exact = std::type_index(typeid(void));
        std::function<void(void*)> onService;
        std::function<bool(Component&)> onComponent;
    };

    template <class Arg> decltype(auto) Argument()
    {
        using Bare = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<Arg>>>;
        if constexpr (std::is_pointer_v<Arg>)
            return &Resolve<Bare>();
        else
        {
            static_assert(std::is_lvalue_reference_v<Arg>,
                          "injection arguments are references or pointers to bound types");
            return static_cast<Arg>(Resolve<Bare>());
        }
    }

    template <class TImpl> Service& AddService()
    {
        static_assert(std::is_default_constructible_v<TImpl> || std::is_constructible_v<TImpl, Container&>,
                      "a bound class needs a default constructor or one taking the Container");
        auto service = std::make_unique<Service>();
        service->type = &typeid(TImpl);
        Service* raw = service.get();
        service->create = [raw](Container& container) -> std::shared_ptr<void>
        {
            std::shared_ptr<TImpl> object;
            if constexpr (std::is_constructible_v<TImpl, Container&>)
                object = std::make_shared<TImpl>(container);
            else
                object = std::make_shared<TImpl>();
            if constexpr (std::is_base_of_v<IInitializable, TImpl>)
                raw->initializable = object.get();
            else
                (void)raw; // only classes that initialise need it
            return object;
        };
        m_services.push_back(std::move(service));
        return *raw;
    }

    template <class TImpl, class TAs> void AddBinding(Service& service)
    {
        auto key = std::type_index(typeid(TAs));
        if (m_bindings.count(key) > 0)
            throw std::logic_error(std::string("di: ") + typeid(TAs).name() + " is bound twice");
        m_bindings[key] =
            Binding{&service, [](void* p) -> void* { return static_cast<TAs*>(static_cast<TImpl*>(p)); }};
    }

    void Instantiate(Service& service);

    std::vector<std::unique_ptr<Service>> m_services; // in binding order
    std::unordered_map<std::type_index, Binding> m_bindings;
    std::vector<Injector> m_injectors;
};
} // namespace engine::di
