// Tile maps: a grid of characters, each drawn with the sprite its legend gives.
//
//   {"type": "Tilemap", "rows": ["#####", "#...#", "#####"],
//    "legend": {"#": "tiles/wall", ".": "tiles/floor_0"}, "solid": "#",
//    "cellSize": [1, 1], "color": [1, 1, 1, 1], "sortingOrder": -10}
//
// rows[0] is the top row. The map's bottom-left corner is at its object's position (plus
// "origin"); a tile sprite is stretched over its cell. Characters missing from the legend (and
// spaces) are empty cells. As a TileGrid, cell (0, 0) is the bottom-left one and the cells whose
// character is in "solid" are solid.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/tile_grid.h"

namespace engine {

// Character -> sprite name; in data an object {"#": "tiles/wall"} with one-character keys.
struct TileLegend {
    std::map<char, std::string> sprites;
};

template <>
struct FieldIO<TileLegend> {
    static const char* Kind() { return "tile legend"; }
    static void Load(TileLegend& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"c\": \"sheet/sprite\"}, got " + j.dump());
        v.sprites.clear();
        for (auto& [k, s] : j.items()) {
            if (k.size() != 1 || !s.is_string())
                ctx.Fail("legend entries are one character -> sprite name, got \"" + k +
                         "\": " + s.dump());
            v.sprites[k[0]] = s.get<std::string>();
        }
    }
    static void Copy(TileLegend& d, const TileLegend& s, const CopyContext&) { d = s; }
};

class Tilemap : public Component, public TileGrid {
  public:
    ENGINE_COMPONENT(Tilemap)
    std::vector<std::string> rows;  // top row first
    TileLegend legend;
    std::string solid;  // characters of solid cells
    Vec2 cellSize{1, 1};
    Vec2 origin{0, 0};  // offset of the bottom-left corner from the object's position
    Color color;        // tint and alpha of every tile
    int sortingOrder = 0;

    // Character at cell (x, y), y counted from the bottom row; ' ' outside the map.
    char CellAt(int x, int y) const;
    void SetCell(int x, int y, char c);

    int Width() const override;
    int Height() const override { return static_cast<int>(rows.size()); }
    bool Solid(int x, int y) const override;
    Vec2 CellSize() const override { return cellSize; }
    Vec2 Origin() const override;
};

void RegisterTilemapComponents(ComponentRegistry& registry);

}  // namespace engine
