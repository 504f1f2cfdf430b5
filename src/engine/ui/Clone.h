#pragma once
// Copies of a part of the interface: a drop-down builds its list from a template this way, and
// screens fill lists from a template entry.
//
// Instantiate copies an object with its children (names, layers, active states, transforms)
// and every component whose type has a cloner. The engine's interface components all have one;
// other types register theirs with RegisterCloner. References between copied components (a
// toggle's check mark, a scroll view's content) are pointed at the copies. Components without
// a cloner are left out, with one logged warning per type.

#include <functional>
#include <map>
#include <typeindex>

#include "engine/core/GameObject.h"

namespace engine
{
// From originals to their copies.
class CloneMap
{
public:
    template <class T> T* Map(T* original) const
    {
        if (!original)
            return nullptr;
        auto it = m_map.find(static_cast<const Object*>(original));
        return it == m_map.end() ? original : static_cast<T*>(it->second);
    }
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }
    bool Has(const Object* original) const { return m_map.count(original) != 0; }

private:
    std::map<const Object*, Object*> m_map;
};

struct Cloner
{
    // Adds a copy of `original` to `target` and returns it.
    std::function<Component&(const Component& original, GameObject& target)> copy;
    // Points the copy's references at copies (runs after the whole tree is copied).
    std::function<void(Component& copy, const CloneMap& map)> remap;
};

void RegisterCloner(std::type_index type, Cloner cloner);

// A copy of `original` as the last child of `parent`, active as the original is. `map`
// (optional) receives originals → copies for objects and components.
GameObject& Instantiate(const GameObject& original, GameObject& parent, CloneMap* map = nullptr);
} // namespace engine
