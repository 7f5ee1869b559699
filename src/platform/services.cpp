#include "platform/services.h"

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/storage.h"

namespace engine {

void InstallServices(World& world, const RunOptions& options) {
    world.AddService(std::make_unique<Input>(
        world, InputOptions{.headless = options.headless, .scriptFile = options.inputFile}));
    world.AddService(std::make_unique<Physics>(world));
    RegisterPhysicsComponents(world.Registry());
    world.AddService(std::make_unique<Prefs>());
    world.AddService(std::make_unique<Storage>());
    world.AddService(
        std::make_unique<Application>(world, ApplicationOptions{.headless = options.headless}));
    world.AddService(std::make_unique<Audio>(world, AudioOptions{.nullDevice = options.headless}));
    RegisterAudioComponents(world.Registry());
}

void FinishServices(World& /*world*/, const RunOptions& /*options*/) {}

}  // namespace engine
