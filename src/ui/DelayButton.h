#pragma once
// A press-and-hold control: holding the pointer on it for `delay` seconds of real time (a paused
// game clock does not slow it) fires `Event`; letting go earlier fires nothing. A second press
// while a wait is pending stops that wait and starts a fresh one, so no earlier wait can fire
// after the pointer was lifted.

#include "engine/core/Scheduler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

class DelayButton : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler
{
public:
    // Scene settings.
    float delay = 2.0f;
    engine::UiEvent<> Event;

    void OnPointDown();
    void OnPointUp();
    bool pending() const { return m_Wait.active(); }

    void OnPointerDown(engine::PointerEventData&) override { OnPointDown(); }
    void OnPointerUp(engine::PointerEventData&) override { OnPointUp(); }
    void OnDisable() override { OnPointUp(); }

private:
    engine::TimerHandle m_Wait;
};
