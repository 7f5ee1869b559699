// Field and village dressing: the bedroll and campfire of the first field, the Millbrook cat and
// its portal, and a villager who walks up the street.
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

void AddField(Sheet& sh) {
    {
        Cell c(48, 32);  // the blanket the hero sleeps under; later his bedroll on the ground
        c.RoundRect(2, 6, 46, 28, 6, Rgba{70, 90, 160});
        for (int x = 8; x < 44; x += 10)
            c.Rect(x, 6, x + 3, 28, Rgba{110, 130, 200});
        c.RoundRect(2, 6, 14, 28, 5, Rgba{235, 225, 200});  // pillow end
        c.Outline();
        sh.Add("blanket", c);
    }
    {
        Cell c(32, 32);  // the campfire flame, lit when the hero wakes
        c.Polygon({{16, 2}, {25, 18}, {22, 28}, {10, 28}, {7, 18}}, Rgba{255, 120, 30});
        c.Polygon({{16, 10}, {21, 20}, {19, 27}, {13, 27}, {11, 20}}, Rgba{255, 220, 90});
        c.Outline();
        sh.Add("campfire_flame", c);
    }
    {
        Cell c(32, 32);  // the fire pit: a ring of stones round dark logs
        for (int k = 0; k < 7; ++k) {
            double a = k * 2 * kPi / 7;
            c.Circle(16 + 11 * std::cos(a), 22 + 6 * std::sin(a), 3.5, Rgba{140, 140, 150});
        }
        c.Line(9, 24, 23, 20, 3, Rgba{90, 60, 35});
        c.Line(9, 20, 23, 24, 3, Rgba{110, 70, 40});
        c.Outline();
        sh.Add("campfire_pit", c);
    }
}

// The cat, looking left, up, right or down; ears and tail make the side read at a glance.
void AddCat(Sheet& sh) {
    const Rgba fur{235, 150, 60}, dark{170, 95, 35}, eye{60, 200, 90};
    const char* names[] = {"cat_left", "cat_up", "cat_right", "cat_down"};
    for (int side = 0; side < 4; ++side) {
        Cell c(32, 32);
        c.Circle(16, 22, 8, fur);  // body
        double tail = side == 0 ? 28 : side == 2 ? 4 : 26;
        c.Line(tail, 24, tail + (side == 2 ? -1 : 1) * 2, 12, 3, dark);
        double hx = side == 0 ? 11 : side == 2 ? 21 : 16;
        double hy = side == 1 ? 11 : 13;
        c.Circle(hx, hy, 6.5, fur);  // head
        c.Polygon({{hx - 6, hy - 3}, {hx - 5, hy - 10}, {hx - 1, hy - 5}}, fur);
        c.Polygon({{hx + 6, hy - 3}, {hx + 5, hy - 10}, {hx + 1, hy - 5}}, fur);
        if (side == 3) {  // facing us: two eyes
            c.Circle(hx - 2.5, hy, 1.5, eye);
            c.Circle(hx + 2.5, hy, 1.5, eye);
        } else if (side != 1) {  // in profile: one eye on the facing side
            c.Circle(hx + (side == 0 ? -3 : 3), hy, 1.5, eye);
        } else {  // from behind: a dark stripe down the head
            c.Rect(hx - 1, hy - 5, hx + 1, hy + 4, dark);
        }
        c.Outline();
        sh.Add(names[side], c);
    }
    for (int open = 0; open < 2; ++open) {  // the cat's portal: a violet ring, swirling when open
        Cell c(32, 32);
        c.Ring(16, 20, open ? 7 : 9, open ? 12 : 11, Rgba{150, 80, 220, 230});
        if (open) c.Circle(16, 20, 6, Rgba{210, 170, 255, 200});
        c.Outline();
        sh.Add(open ? "portal_open" : "portal_shut", c);
    }
}

// A villager seen from behind, walking up: two strides.
void AddVillager(Sheet& sh) {
    const Rgba coat{120, 80, 50}, hair{70, 45, 30}, skin{235, 195, 160}, trousers{60, 70, 90};
    for (int f = 0; f < 2; ++f) {
        Cell c(32, 32);
        double l = f ? 3 : -3;
        c.Rect(11, 22, 15, 31 + (f ? -2 : 0), trousers);
        c.Rect(17, 22, 21, 31 - (f ? 0 : 2), trousers);
        c.RoundRect(9, 12, 23, 25, 3, coat);
        c.Line(9, 14, 7, 22 + l, 3, coat);
        c.Line(23, 14, 25, 22 - l, 3, coat);
        c.Circle(16, 8, 6, skin);
        c.Circle(16, 7, 6, hair);  // from behind: the back of the head
        c.Outline();
        sh.Add(f ? "villager_up_1" : "villager_up_0", c);
    }
}

}  // namespace

bool VillageSheets(const std::filesystem::path& dir) {
    Sheet village{"village", 256};
    AddField(village);
    AddCat(village);
    AddVillager(village);
    return village.Save(dir);
}

}  // namespace make_assets
