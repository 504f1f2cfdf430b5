#pragma once
// The project-wide bindings, made once when the program's context is built and kept for the
// whole run. Scenes hand their components to the context's container for injection; the
// injection methods it runs are registered here too.

#include "engine/di/Container.h"

class ProjectInstaller : public engine::di::Installer
{
public:
    void InstallBindings(engine::di::Container& container) override;

    // The program's container: built on first use (bindings installed, then Initialize).
    static engine::di::Container& Context();
};
