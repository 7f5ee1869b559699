// A scene of the real game, loaded headless as the game starts one (services, level data, the
// game's components, statics reset, a fixed seed): what the benches that time game frames share.
#pragma once

#include "game/game_setup.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/world.h"

namespace bench {

struct GameLevel {
    engine::World world;
    engine::LevelData levels{world};
    bool ok = false;  // the scene loaded

    explicit GameLevel(int scene) : world(engine::WorldOptions{}) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(1);
        engine::RunOptions ro;
        ro.headless = true;
        engine::InstallServices(world, ro);
        levels.Install();
        game::SetupGame(world, ro);
        engine::StaticResets::ResetAll();
        ok = world.LoadSceneNow(scene);
    }
};

}  // namespace bench
