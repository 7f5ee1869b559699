// The world's common pieces: hearts, save points, exits, tiles and the service scene's props.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

Cell Heart() {
    Cell c(32, 32);
    c.Fill(
        [](double x, double y) {
            // Moves the origin to (16, 14), scales by 12 and flips y, since the curve has its
            // lobes at positive v. The lower tip (16, 26) gives u 0 and v -1, so a is 0 and the
            // point lies just on the edge.
            double u = (x - 16) / 12, v = (14 - y) / 12;  // classic implicit heart
            double a = u * u + v * v - 1;
            return a * a * a - u * u * v * v * v <= 0;
        },
        Rgba{220, 30, 60});
    c.Circle(11, 11, 2.5, Rgba{255, 160, 170});
    c.Outline();
    return c;
}

Cell SavePoint() {
    Cell c(32, 32);
    c.RoundRect(6, 24, 26, 30, 2, Rgba{120, 120, 130});
    // The crystal's lower tip at y 24 touches the top of the base.
    c.Polygon({{16, 2}, {24, 13}, {16, 24}, {8, 13}}, Rgba{80, 200, 255});
    c.Polygon({{16, 6}, {20, 13}, {16, 13}}, kWhite);
    c.Outline();
    return c;
}

Cell ExitMarker() {
    Cell c(32, 32);
    c.RoundRect(3, 3, 29, 29, 4, Rgba{40, 120, 60});
    c.Polygon({{8, 13}, {17, 13}, {17, 7}, {26, 16}, {17, 25}, {17, 19}, {8, 19}},
              Rgba{200, 255, 200});
    c.Outline();
    return c;
}

Cell Monster() {
    Cell c(32, 32);
    c.Fill(
        [](double x, double y) { return y > 6 && std::hypot((x - 16) / 13, (y - 20) / 11) <= 1; },
        Rgba{150, 60, 170});
    c.Circle(11, 16, 3.5, kWhite);
    c.Circle(21, 16, 3.5, kWhite);
    // The pupils sit one pixel inwards and down from the eyes' centres, giving a squint.
    c.Circle(12, 17, 1.5, kInk);
    c.Circle(20, 17, 1.5, kInk);
    c.Rect(10, 24, 22, 26, kInk);
    // The fangs hang from the mouth's upper edge and reach one pixel below its lower one.
    c.Polygon({{11, 24}, {13, 24}, {12, 27}}, kWhite);
    c.Polygon({{19, 24}, {21, 24}, {20, 27}}, kWhite);
    c.Polygon({{6, 12}, {9, 3}, {12, 10}}, Rgba{110, 40, 130});
    c.Polygon({{20, 10}, {23, 3}, {26, 12}}, Rgba{110, 40, 130});
    c.Outline();
    return c;
}

Cell Wall() {
    Cell c(32, 32);
    c.Rect(0, 0, 32, 32, Rgba{70, 64, 78});
    for (int row = 0; row < 4; ++row) {
        int off = row % 2 ? 8 : 0;
        // Starting at -1 fills the left edge of the shifted rows. There the brick at x 25 to 39
        // crosses the right edge, and its rest matches the brick at -7 to 7 of the next tile, so
        // walls join without a seam.
        for (int col = -1; col < 3; ++col)
            c.Rect(off + col * 16 + 1, row * 8 + 1, off + col * 16 + 15, row * 8 + 7,
                   Rgba{140, 130, 150});
    }
    // Only top and bottom get a dark line; lines at the sides would break up a row of walls.
    c.Rect(0, 0, 32, 1, kInk);
    c.Rect(0, 31, 32, 32, kInk);
    return c;
}

// The kind indexes both colour tables unchecked, so it must be 0, 1 or 2.
Cell Floor(int kind) {
    static const Rgba kBase[3] = {{200, 180, 130}, {90, 150, 70}, {150, 150, 160}};
    static const Rgba kMark[3] = {{170, 150, 100}, {60, 120, 50}, {120, 120, 130}};
    Cell c(32, 32);
    c.Rect(0, 0, 32, 32, kBase[kind]);
    // The seed depends on the kind alone, so each kind has its own fixed scatter.
    Rng r(100 + kind);
    if (kind == 2) {  // stone slabs
        // The joints below are offset from the one above, so the slabs do not line up in a grid.
        c.Rect(0, 15, 32, 16, kMark[kind]);
        c.Rect(15, 0, 16, 15, kMark[kind]);
        c.Rect(7, 16, 8, 32, kMark[kind]);
        c.Rect(24, 16, 25, 32, kMark[kind]);
    } else {
        for (int i = 0; i < 10; ++i) {
            // The bound leaves room for a pebble two pixels wide in the 32-pixel cell. Swapping
            // the two draws would change the pattern.
            int x = r.Int(30), y = r.Int(30);
            if (kind == 1) {  // grass tufts
                c.Line(x, y + 3, x - 1, y, 1, kMark[kind]);
                c.Line(x + 1, y + 3, x + 2, y, 1, kMark[kind]);
            } else {  // sand pebbles
                c.Rect(x, y, x + 2, y + 2, kMark[kind]);
            }
        }
    }
    return c;
}

// Props of the engine's service test scene: a crate, a gem and a standing figure.
Cell Crate() {
    Cell c(32, 32);
    c.Rect(0, 0, 32, 32, {90, 50, 20});
    // The inset of 2 leaves the darker colour showing as a frame.
    c.Rect(2, 2, 30, 30, {200, 140, 60});
    c.Line(2, 2, 30, 30, 2, {90, 50, 20});
    c.Line(30, 2, 2, 30, 2, {90, 50, 20});
    return c;
}

Cell Gem() {
    Cell c(16, 16);
    c.Polygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}}, {240, 60, 200});
    return c;
}

Cell Figure() {
    Cell c(32, 32);
    c.Circle(16, 9, 6, {250, 220, 180});
    c.Rect(10, 15, 22, 30, {40, 160, 220});
    return c;
}

}  // namespace

bool WorldSheets(const std::filesystem::path& dir) {
    // Gathered with &= rather than &&, so a sheet that fails to save does not keep the later ones
    // from being written.
    bool ok = true;
    Sheet objects{"objects", 128};
    objects.Add("heart", Heart());
    objects.Add("save_point", SavePoint());
    objects.Add("exit", ExitMarker());
    objects.Add("monster", Monster());
    ok &= objects.Save(dir);

    Sheet tiles{"tiles", 128};
    tiles.Add("wall", Wall());
    // The number in the tile's name is the kind given to Floor; another floor needs an entry in
    // both of its tables too.
    for (int k = 0; k < 3; ++k)
        tiles.Add("floor_" + std::to_string(k), Floor(k));
    ok &= tiles.Save(dir);

    Sheet props{"props", 96};
    props.Add("crate", Crate());
    props.Add("gem", Gem());
    props.Add("figure", Figure());
    ok &= props.Save(dir);
    return ok;
}

}  // namespace make_assets
