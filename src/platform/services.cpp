#include "platform/services.h"

#include "platform/animation.h"
#include "platform/input.h"

namespace engine {

void InstallServices(World& world, const RunOptions& options) {
    world.AddService(std::make_unique<Input>(
        world, InputOptions{.headless = options.headless, .scriptFile = options.inputFile}));
    world.AddService(std::make_unique<Animations>(world));
    RegisterAnimationComponents(world.Registry());
}

void FinishServices(World& /*world*/, const RunOptions& /*options*/) {}

}  // namespace engine
