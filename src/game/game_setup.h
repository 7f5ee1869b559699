// The game's side of start-up: its component types and the start values of its statics.
#pragma once

#include "platform/app.h"

namespace game {

// Every game component type, explicitly.
void RegisterGameComponents(engine::ComponentRegistry& registry);
// One reset per class that owns static fields.
void RegisterGameStatics();
// Both, for a world about to load its first scene.
void SetupGame(engine::World& world, const engine::RunOptions& options);

}  // namespace game
