/*
 * Answers cell queries on a character grid whose rows are stored top first while y counts up from
 * the bottom. CellAt and SetCell do the flip, and Solid builds on CellAt.
 */
#include "platform/tilemap.h"

#include <algorithm>

namespace engine {

// The longest row sets the width; no rows gives 0.
int Tilemap::Width() const {
    size_t w = 0;
    for (auto& r : rows)
        w = std::max(w, r.size());
    return static_cast<int>(w);
}

char Tilemap::CellAt(int x, int y) const {
    int h = Height();
    if (x < 0 || y < 0 || y >= h) return ' ';
    // With 3 rows, y = 0 reads rows[2]. Cells past the end of a short row read as spaces.
    const std::string& row = rows[static_cast<size_t>(h - 1 - y)];
    return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : ' ';
}

void Tilemap::SetCell(int x, int y, char c) {
    int h = Height();
    CheckIndex(y, static_cast<size_t>(h), "tile map rows");
    // A size of 0 makes any negative x out of range. There is no upper limit, since the row grows.
    if (x < 0) CheckIndex(x, 0, "tile map columns");
    std::string& row = rows[static_cast<size_t>(h - 1 - y)];
    // Writing x = 4 into "##" pads it to five characters, which can also widen the map.
    if (static_cast<size_t>(x) >= row.size()) row.resize(static_cast<size_t>(x) + 1, ' ');
    row[static_cast<size_t>(x)] = c;
}

bool Tilemap::Solid(int x, int y) const {
    char c = CellAt(x, y);
    // A space is never solid, even if listed in solid, so cells outside the map are not either.
    return c != ' ' && solid.find(c) != std::string::npos;
}

Vec2 Tilemap::Origin() const {
    return origin;
}

void RegisterTilemapComponents(ComponentRegistry& registry) {
    registry.Add<Tilemap>()
        .Field("rows", &Tilemap::rows)
        .Field("legend", &Tilemap::legend)
        .Field("solid", &Tilemap::solid)
        .Field("cellSize", &Tilemap::cellSize)
        .Field("origin", &Tilemap::origin)
        .Field("color", &Tilemap::color)
        .Field("sortingOrder", &Tilemap::sortingOrder);
}

}  // namespace engine
