#pragma once
// Binds the plain services every store build needs: the per-store settings provider.

#include "engine/di/Container.h"

class ServicesInstaller : public engine::di::Installer
{
public:
    void InstallBindings(engine::di::Container& container) override;
};
