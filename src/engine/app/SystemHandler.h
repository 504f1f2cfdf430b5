#pragma once
// The platform's handler for addresses, behind Application::OpenURL (which checks the address
// first): xdg-open on the desktop (SystemHandler.cpp), a new tab in the browser build.

#include <string>

namespace engine::SystemHandler
{
// Starts the handler for `url` without waiting for it; false (after logging) when it could not
// be started.
bool Open(const std::string& url);
// Waits for the handlers started so far to finish; returns how many there were.
int WaitForAll();
} // namespace engine::SystemHandler
