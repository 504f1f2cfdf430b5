/*
 * Ties a component to its object and to the scheduler. Invoke, InvokeRealtime and StartRoutine
 * first ask CanSchedule, then raise m_tasks, then hand the work to the Runtime's scheduler with
 * this component as its owner. StopAllRoutines and CancelInvokes skip the scheduler while m_tasks
 * is zero.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Internal.h"
#include "engine/core/Log.h"

namespace engine
{
Component::~Component() = default;

Transform& Component::transform() const
{
    return gameObject().transform();
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroying;
}

bool Component::CanSchedule(const char* what) const
{
    // m_enabled is left out, so a disabled Behaviour on an active object can still schedule.
    if (m_gameObject && m_gameObject->activeInHierarchy() && !m_destroying)
        return true;
    Log::Warning(std::string(what) + " on inactive object \"" +
                 (m_gameObject ? m_gameObject->name() : std::string()) + "\" ignored");
    return false;
}

TimerHandle Component::Invoke(std::function<void()> fn, float gameSeconds)
{
    if (!CanSchedule("Invoke"))
        return {};
    ++m_tasks;
    return Runtime::Get().scheduler().Schedule(this, std::move(fn), gameSeconds, false);
}

TimerHandle Component::InvokeRealtime(std::function<void()> fn, float realSeconds)
{
    if (!CanSchedule("InvokeRealtime"))
        return {};
    ++m_tasks;
    return Runtime::Get().scheduler().Schedule(this, std::move(fn), realSeconds, true);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!CanSchedule("StartRoutine"))
        return {};
    // Counted before Start, which runs the routine up to its first wait: if that part deactivates
    // the object, RefreshActive stops only components with a nonzero count.
    ++m_tasks;
    return Runtime::Get().scheduler().Start(this, std::move(routine));
}

void Component::StopAllRoutines()
{
    if (m_tasks)
        Runtime::Get().scheduler().StopRoutinesOf(this);
}

void Component::CancelInvokes()
{
    if (!m_tasks)
        return;
    Runtime::Get().scheduler().CancelTimersOf(this);
}

void Behaviour::SetEnabled(bool value)
{
    if (m_enabled == value)
        return;
    m_enabled = value;
    if (m_gameObject)
        CoreAccess::Refresh(*this);
}
} // namespace engine
