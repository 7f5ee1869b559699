// A grid of solid and empty cells, read by TilemapCollider2D. The tile map component implements
// it next to Component (class Tilemap : public Component, public TileGrid), so the collider finds
// it with GetComponent<TileGrid>() on its own object.
//
// Cell (x, y), 0 <= x < Width(), 0 <= y < Height(), covers the rectangle from
// Origin() + (x * CellSize().x, y * CellSize().y) to one cell further, in the object's local
// space, y up. Solid() is only asked for cells inside the grid.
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
