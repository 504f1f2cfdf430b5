#pragma once
// Base of everything that lives in a scene, and the weak handle that notices when it dies.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine
{
class GameObject;
struct CoreAccess;

// An Object carries an "alive token": a shared cell that is released when the object is
// destroyed. Weak references (Ref<T>, caches, scheduled calls) hold a weak_ptr to it, so they
// can tell a destroyed object from a live one without ever touching freed memory.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (after the end-of-frame destroy pass).
    bool IsAlive() const { return m_alive != nullptr; }
    // Expires when the object is destroyed.
    std::weak_ptr<void> AliveToken() const { return m_alive; }
    // Destroy() was called and the end-of-frame pass has not carried it out yet.
    bool destroyPending() const { return m_destroyPending; }

private:
    friend struct CoreAccess;
    std::shared_ptr<void> m_alive;
    bool m_destroyPending = false;
};

// Non-owning reference that reads as null once its target is destroyed.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target)
    {
        if (target)
            m_token = static_cast<const Object*>(target)->AliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get()))
    {
    }

    T* get() const { return m_ptr && !m_token.expired() ? m_ptr : nullptr; }
    T* operator->() const
    {
        T* p = get();
        assert(p && "Ref: target is null or destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // True when the reference was never set (as opposed to set to an object since destroyed).
    bool empty() const { return m_ptr == nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<void> m_token;
};

// Destroys a GameObject (with its children and components) or a single Component. While a
// frame is running this is deferred to the end of the frame; between frames it happens at once.
// Destroying an object twice is harmless.
void Destroy(Object& object);
inline void Destroy(Object* object)
{
    if (object)
        Destroy(*object);
}

// Moves a root object (and its hierarchy) out of the active scene so that it survives scene
// loads. Called on a child, it keeps the child's root and logs a warning.
void DontDestroyOnLoad(GameObject& root);
} // namespace engine
