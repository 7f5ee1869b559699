// Pointer events (touch, and the mouse acting as touch) in logical screen pixels, origin at the
// top left. Each finger keeps its id from Down to Up; the mouse is id 0.
#pragma once

#include "platform/math.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Drag, Up };
    Kind kind = Kind::Down;
    int id = 0;
    Vec2 screen;
};

}  // namespace engine
