#include "game/game_setup.h"

#include "platform/statics.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& /*registry*/) {}

void RegisterGameStatics() {}

void SetupGame(engine::World& world, const engine::RunOptions& /*options*/) {
    RegisterGameComponents(world.Registry());
    RegisterGameStatics();
}

}  // namespace game
