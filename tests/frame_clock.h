// A test component that notes the frame of every call of its "Tick" operation.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace testing_support {

struct FrameClock : engine::Component {
    ENGINE_COMPONENT(FrameClock)
    std::vector<long long> frames;
    void Tick() { frames.push_back(GetWorld().Time().frameCount); }
    static void Register(engine::ComponentRegistry& registry) {
        registry.Add<FrameClock>().Op("Tick", &FrameClock::Tick);
    }
};

}  // namespace testing_support
