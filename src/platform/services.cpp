#include "platform/services.h"

namespace engine {

void InstallServices(World& /*world*/, const RunOptions& /*options*/) {}

void FinishServices(World& /*world*/, const RunOptions& /*options*/) {}

}  // namespace engine
