#include "platform/services.h"

#include "platform/animation.h"
#include "platform/input.h"
#include "platform/timeline.h"

namespace engine {

void InstallServices(World& world, const RunOptions& options) {
    world.AddService(std::make_unique<Input>(
        world, InputOptions{.headless = options.headless, .scriptFile = options.inputFile}));
    // Timelines before animators: their parameter keys show in the same frame.
    world.AddService(std::make_unique<Timelines>(world));
    world.AddService(std::make_unique<Animations>(world));
    RegisterTimelineComponents(world.Registry());
    RegisterAnimationComponents(world.Registry());
}

void FinishServices(World& /*world*/, const RunOptions& /*options*/) {}

}  // namespace engine
