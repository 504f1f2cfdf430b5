#pragma once
// Multicast events with RAII subscriptions.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{
namespace detail
{
struct EventStateBase
{
    virtual ~EventStateBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
} // namespace detail

// Token of one subscription: unsubscribes when destroyed or Reset. Outliving the event is fine.
class [[nodiscard]] Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id)
        : m_state(std::move(state)), m_id(id)
    {
    }
    Subscription(Subscription&& other) noexcept
        : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_state = std::move(other.m_state);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (auto state = m_state.lock())
            state->Remove(m_id);
        m_state.reset();
        m_id = 0;
    }
    // Still attached to a live event.
    bool active() const { return m_id != 0 && !m_state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    std::uint64_t m_id = 0;
};

// Callbacks run in subscription order. During Raise a subscriber may unsubscribe itself or any
// other: a subscriber removed before its turn is not called. Subscribers added during a Raise
// are first called by the next Raise. The event itself may be destroyed by a callback.
template <class... Args> class Event
{
public:
    using Callback = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Callback fn)
    {
        auto slot = std::make_shared<Slot>();
        slot->id = m_state->nextId++;
        slot->fn = std::move(fn);
        m_state->slots.push_back(slot);
        return Subscription(std::weak_ptr<detail::EventStateBase>(m_state), slot->id);
    }

    void Raise(Args... args) const
    {
        if (m_state->slots.empty())
            return;
        // Both copies keep the callbacks valid whatever the callbacks do to the list or the event.
        std::shared_ptr<State> state = m_state;
        std::vector<std::shared_ptr<Slot>> snapshot = state->slots;
        for (const auto& slot : snapshot)
            if (slot->live)
                slot->fn(args...);
    }

    std::size_t count() const { return m_state->slots.size(); }

    // Drops every subscriber (their tokens become inactive).
    void Clear()
    {
        for (auto& slot : m_state->slots)
            slot->live = false;
        m_state->slots.clear();
    }

private:
    struct Slot
    {
        std::uint64_t id = 0;
        Callback fn;
        bool live = true;
    };
    struct State : detail::EventStateBase
    {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 1;
        void Remove(std::uint64_t id) override
        {
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if ((*it)->id == id)
                {
                    (*it)->live = false;
                    slots.erase(it);
                    return;
                }
        }
    };
    std::shared_ptr<State> m_state;
};
} // namespace engine
