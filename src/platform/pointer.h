// Pointer events (touch, and the mouse acting as touch) in logical screen pixels, origin at the
// top left. Each finger keeps its id from Down to Up (a lifted id is reused by the next finger);
// the mouse is id 0. Drags and ups of an id that is not down are dropped; losing the window's
// focus ends every held pointer with an Up where it last was.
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
