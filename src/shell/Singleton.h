#pragma once
// Base of the scene controllers that others reach through T::instance().

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shell/InstanceController.h"

// T is the deriving class itself: class GameController : public Singleton<GameController>.
template <class T> class Singleton : public engine::Behaviour
{
public:
    // The scene's T, or nothing. The answer is cached until its object is destroyed; after a
    // scene reload the next call finds the new scene's object.
    static T* instance()
    {
        if (T* live = _instance.get())
            return live;
        engine::Component* found = InstanceController::GetInstance<T>();
        _instance = dynamic_cast<T*>(found);
        return _instance.get();
    }

protected:
    static inline engine::Ref<T> _instance;
};
