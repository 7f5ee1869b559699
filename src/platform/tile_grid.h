// A grid of cells that physics can turn into solid colliders (tile maps implement it).
// Cell (0, 0) is the bottom-left cell; x grows right, y grows up. Origin() is the world position
// of the bottom-left corner of cell (0, 0); CellSize() is one cell in world units.
#pragma once

#include "platform/math.h"

namespace engine {

class TileGrid {
  public:
    virtual ~TileGrid() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Solid(int x, int y) const = 0;
    virtual Vec2 CellSize() const = 0;
    virtual Vec2 Origin() const = 0;
};

}  // namespace engine
