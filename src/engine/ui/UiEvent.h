#pragma once
// The actions a control runs (a button's clicks, a toggle's changes): a list of callbacks that
// can be added and removed while the scene runs. AddListener returns an id for RemoveListener.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{
template <class... Args> class UiEvent
{
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Callback fn)
    {
        m_listeners.push_back({++m_next, std::move(fn)});
        return m_next;
    }
    // False when there is no listener with that id.
    bool RemoveListener(ListenerId id)
    {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->id == id)
            {
                it = m_listeners.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    // Runs every listener in the order added; listeners may add or remove listeners meanwhile
    // (changes take effect at the next Invoke).
    void Invoke(Args... args) const
    {
        const auto snapshot = m_listeners;
        for (const auto& l : snapshot)
            l.fn(args...);
    }

private:
    struct Listener
    {
        ListenerId id;
        Callback fn;
    };
    std::vector<Listener> m_listeners;
    ListenerId m_next = 0;
};
} // namespace engine
