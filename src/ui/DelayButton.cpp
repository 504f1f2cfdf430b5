/*
 * Keeps one cancellable real-time wait between press and release, held in m_Wait.
 */
#include "ui/DelayButton.h"

void DelayButton::OnPointDown()
{
    m_Wait.Cancel();
    m_Wait = InvokeRealtime(
        [this]
        {
            m_Wait = {};
            Event.Invoke();
        },
        delay);
}

void DelayButton::OnPointUp()
{
    m_Wait.Cancel();
    m_Wait = {};
}
