// The engine services every run installs (input, physics, drawing, audio, ...), headless or
// not. Throws engine::Error when a service cannot start (a bad input script, say).
#pragma once

#include "platform/app.h"

namespace engine {

void InstallServices(World& world, const RunOptions& options);

// Called after the last frame: the screenshot, device shutdown. False when the screenshot
// asked for could not be written (logged).
bool FinishServices(World& world, const RunOptions& options);

}  // namespace engine
