#include "platform/services.h"

#include "platform/physics.h"

namespace engine {

void InstallServices(World& world, const RunOptions& /*options*/) {
    world.AddService(std::make_unique<Physics>(world));
    RegisterPhysicsComponents(world.Registry());
}

void FinishServices(World& /*world*/, const RunOptions& /*options*/) {}

}  // namespace engine
