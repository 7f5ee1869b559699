// The level wing's puzzle pieces, interactables and hazards.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// Puzzle pieces, interactables and hazards of the level wing.
void AddLevelObjects(Sheet& sh) {
    const Rgba stone{150, 150, 165}, darkStone{95, 95, 110}, wood{150, 100, 55};
    const Rgba gold{240, 200, 60}, fire{255, 140, 40}, leaf{70, 170, 80};
    // The flag loops in this function draw the shared parts once in code and branch only on what
    // differs, so both states of an object keep the same size and position when one sprite
    // replaces the other.
    for (int lit = 0; lit < 2; ++lit) {  // totem: a carved pillar with a flame when lit
        Cell c(32, 32);
        c.RoundRect(9, 10, 23, 31, 3, stone);
        c.Rect(12, 16, 15, 19, kInk);
        c.Rect(17, 16, 20, 19, kInk);
        c.Rect(12, 23, 20, 25, darkStone);
        if (lit) {
            // The flame's lower point at y 11 dips into the pillar, which starts at 10, so no gap
            // shows between them. The unlit cap ends exactly at 10 for the same reason.
            c.Polygon({{16, 0}, {22, 9}, {16, 11}, {10, 9}}, fire);
            c.Circle(16, 8, 2.5, Rgba{255, 240, 120});
        } else {
            c.Rect(12, 7, 20, 10, darkStone);
        }
        c.Outline();
        sh.Add(lit ? "totem_on" : "totem_off", c);
    }
    for (int open = 0; open < 2; ++open) {  // the stone door
        Cell c(64, 32);
        c.Rect(0, 4, 8, 32, darkStone);
        c.Rect(56, 4, 64, 32, darkStone);
        if (!open) {
            c.Rect(8, 6, 56, 32, stone);
            // The grooves start at x 14, 26, 38 and 50. The last ends at 52, still inside the
            // slab's right edge at 56.
            for (int x = 14; x < 56; x += 12)
                c.Rect(x, 8, x + 2, 30, darkStone);
            c.Circle(32, 18, 4, gold);
        } else {
            // An open door keeps the posts and this lintel; the space between the posts below y 8
            // is left undrawn.
            c.Rect(8, 4, 56, 8, stone);
        }
        c.Outline();
        sh.Add(open ? "door_open" : "door_shut", c);
    }
    {
        Cell c(32, 32);  // rose stepping stone
        c.Circle(16, 16, 13, Rgba{175, 160, 150});
        c.Ring(16, 16, 8, 10, Rgba{140, 120, 115});
        c.Outline();
        sh.Add("rose_stone", c);
    }
    {
        Cell c(32, 32);  // the rose symbol shown on a correct step
        for (int k = 0; k < 5; ++k) {
            // The petals sit 72 degrees apart on a circle of radius 6, the first at (22, 16).
            // Neighbouring centres are about 7 pixels apart, less than the petal width of 10, so
            // the petals overlap into a closed ring.
            double a = k * 2 * kPi / 5;
            c.Circle(16 + 6 * std::cos(a), 16 + 6 * std::sin(a), 5, Rgba{220, 40, 70});
        }
        // Each petal ends one pixel short of the centre, so this disc also fills the hole they
        // leave.
        c.Circle(16, 16, 4, Rgba{255, 150, 170});
        c.Outline();
        sh.Add("rose_symbol", c);
    }
    {
        Cell c(32, 32);  // dark stains that fade when the roses bloom
        // The stains get no outline, which would give them the hard edge of a solid object.
        c.Circle(10, 12, 6, Rgba{60, 30, 50, 200});
        c.Circle(21, 19, 7, Rgba{60, 30, 50, 200});
        c.Circle(14, 24, 4, Rgba{60, 30, 50, 200});
        sh.Add("stains", c);
    }
    for (int on = 0; on < 2; ++on) {  // lever
        Cell c(32, 32);
        c.RoundRect(6, 22, 26, 30, 2, darkStone);
        // The handle leans 8 pixels to either side of its foot at x 16. The knob uses the same tx,
        // so it stays on the handle's end in both states.
        double tx = on ? 24 : 8;
        c.Line(16, 24, tx, 6, 3, wood);
        c.Circle(tx, 6, 4, on ? Rgba{80, 220, 90} : Rgba{220, 70, 60});
        c.Outline();
        sh.Add(on ? "lever_on" : "lever_off", c);
    }
    for (int on = 0; on < 2; ++on) {  // spell switch: a crystal on a plinth
        Cell c(32, 32);
        c.Rect(8, 24, 24, 30, darkStone);
        Rgba crystal = on ? Rgba{120, 240, 255} : Rgba{70, 80, 120};
        // The crystal's lower tip is at y 24, the top of the plinth, so moving one means moving
        // the other.
        c.Polygon({{16, 2}, {24, 13}, {16, 24}, {8, 13}}, crystal);
        if (on) c.Polygon({{16, 6}, {20, 13}, {16, 19}, {12, 13}}, kWhite);
        c.Outline();
        sh.Add(on ? "switch_on" : "switch_off", c);
    }
    for (int open = 0; open < 2; ++open) {  // chest
        Cell c(32, 32);
        c.RoundRect(4, 14, 28, 29, 2, wood);
        c.Rect(4, 19, 28, 21, Rgba{90, 60, 30});
        // The open lid stops at y 12, two pixels above the body, to show the gap. The shut lid
        // runs down to 16 and overlaps the body, and its lock is drawn last because it lies across
        // the seam.
        if (open) {
            c.Rect(4, 5, 28, 12, Rgba{110, 75, 40});
            c.Circle(16, 15, 4, gold);
        } else {
            c.RoundRect(4, 9, 28, 16, 3, Rgba{170, 115, 60});
            c.Rect(14, 14, 18, 20, gold);
        }
        c.Outline();
        sh.Add(open ? "chest_open" : "chest_shut", c);
    }
    for (int used = 0; used < 2; ++used) {  // heart shrine: an altar with a heart
        Cell c(32, 32);
        c.Rect(6, 22, 26, 31, stone);
        c.Rect(9, 18, 23, 22, darkStone);
        Rgba h = used ? Rgba{110, 90, 100} : Rgba{240, 40, 80};
        // Two circles and a triangle make the heart. The circles together span x 7 to 25, the same
        // as the triangle's upper edge, and the shared colour hides the joins.
        c.Circle(12, 10, 5, h);
        c.Circle(20, 10, 5, h);
        c.Polygon({{7, 12}, {25, 12}, {16, 20}}, h);
        c.Outline();
        sh.Add(used ? "shrine_used" : "shrine_full", c);
    }
    for (int high = 0; high < 2; ++high) {  // life display: a row of gems
        Cell c(64, 16);
        // Both versions draw six gems; the high one lights all of them and the low one the first
        // four, since k < lit holds for 0 to 3.
        int lit = high ? 6 : 4;
        // The step of 10.4 spreads the centres from x 6 to 58, which leaves a margin of 2 pixels
        // at each end of the 64-pixel cell.
        for (int k = 0; k < 6; ++k)
            c.Circle(6 + k * 10.4, 8, 4, k < lit ? Rgba{240, 50, 90} : Rgba{80, 60, 70});
        c.Outline();
        sh.Add(high ? "life_high" : "life_low", c);
    }
    for (int up = 0; up < 2; ++up) {  // spike trap
        Cell c(32, 32);
        c.Rect(2, 2, 30, 30, Rgba{80, 75, 85});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // The centres fall at x 7, 16, 25 and y 8, 17, 26. Raised spikes and empty holes
                // share them, so the spikes appear to come out of the holes.
                double cx = 7 + x * 9, cy = 8 + y * 9;
                if (up)
                    c.Polygon({{cx, cy - 5}, {cx + 3.5, cy + 3}, {cx - 3.5, cy + 3}},
                              Rgba{225, 225, 235});
                else
                    c.Circle(cx, cy, 2, kInk);
            }
        c.Outline();
        sh.Add(up ? "spikes_up" : "spikes_down", c);
    }
    {
        Cell c(32, 32);  // a hot floor block that burns on contact
        // The plate goes first because the glowing cracks are drawn over it.
        c.Rect(1, 1, 31, 31, Rgba{150, 50, 30});
        c.Line(4, 8, 28, 12, 2, fire);
        c.Line(6, 20, 26, 24, 2, fire);
        c.Line(12, 4, 18, 28, 2, Rgba{255, 200, 80});
        c.Outline();
        sh.Add("hot_floor", c);
    }
    {
        Cell c(32, 32);  // heal: a green cross in a bubble
        c.Circle(16, 16, 11, Rgba{200, 255, 210, 180});
        // Both bars are 16 by 6 around (16, 16). Their corners lie about 8.5 from the centre,
        // inside the bubble's radius of 11.
        c.Rect(13, 8, 19, 24, leaf);
        c.Rect(8, 13, 24, 19, leaf);
        c.Outline();
        sh.Add("heal", c);
    }
    for (int broken = 0; broken < 2; ++broken) {  // vase
        Cell c(32, 32);
        Rgba clay{200, 120, 70};
        if (!broken) {
            c.Circle(16, 20, 9, clay);
            // The neck reaches down to y 13 while the round belly begins at 11, so the two join.
            // The rim follows because it covers the top of the neck.
            c.Rect(12, 5, 20, 13, clay);
            c.Rect(10, 4, 22, 7, Rgba{170, 95, 55});
            c.Line(9, 20, 23, 20, 2, Rgba{240, 200, 120});
        } else {
            c.Polygon({{5, 29}, {10, 21}, {14, 29}}, clay);
            c.Polygon({{16, 30}, {21, 23}, {27, 30}}, clay);
            c.Polygon({{11, 24}, {16, 18}, {18, 26}}, Rgba{170, 95, 55});
        }
        c.Outline();
        sh.Add(broken ? "vase_broken" : "vase", c);
    }
    {
        Cell c(32, 32);  // treasure: a coin pile
        c.Circle(12, 22, 6, gold);
        c.Circle(20, 22, 6, gold);
        // The upper coin overlaps both lower ones and is lighter, so it must come last to look as
        // if it lies on top.
        c.Circle(16, 15, 6, Rgba{255, 220, 90});
        c.Outline();
        sh.Add("treasure", c);
    }
    {
        Cell c(32, 32);  // glow under a treasure
        // The wide faint disc comes first and the smaller, denser one over it, so the glow is
        // strongest in the middle. An outline would turn it into a solid disc.
        c.Circle(16, 16, 14, Rgba{255, 240, 150, 90});
        c.Circle(16, 16, 9, Rgba{255, 245, 180, 130});
        sh.Add("glow", c);
    }
    {
        Cell c(32, 32);  // alert rune on the floor
        c.Ring(16, 16, 10, 13, Rgba{230, 80, 60, 200});
        // The stroke ends at y 18 and the dot begins at 21; that gap is what makes them read as an
        // exclamation mark.
        c.Line(16, 8, 16, 18, 3, Rgba{230, 80, 60, 220});
        c.Circle(16, 23, 2, Rgba{230, 80, 60, 220});
        sh.Add("alert_rune", c);
    }
    {
        Cell c(32, 32);  // iron bars of the ambush
        c.Rect(0, 2, 32, 5, Rgba{90, 90, 100});
        c.Rect(0, 27, 32, 30, Rgba{90, 90, 100});
        for (int x = 3; x < 32; x += 7)
            c.Rect(x, 2, x + 3, 30, Rgba{130, 130, 145});
        c.Outline();
        sh.Add("bars", c);
    }
    {
        Cell c(32, 32);  // rubble that the levers clear
        // The three stones overlap one another, so they form a single heap.
        c.Circle(10, 20, 8, darkStone);
        c.Circle(21, 22, 7, stone);
        c.Circle(16, 12, 6, Rgba{120, 120, 130});
        c.Outline();
        sh.Add("rubble", c);
    }
}

}  // namespace

// The name has to be LevelObject plus Sheets, because the family list in main.cpp builds both the
// declaration and the call from it. It must also stay outside the unnamed namespace, or the
// program would not link.
bool LevelObjectSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet levelObjects{"level_objects", 256};
    AddLevelObjects(levelObjects);
    ok &= levelObjects.Save(dir);
    return ok;
}

}  // namespace make_assets
