// The hero sheet with its projectiles and spell icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// Hero: cloak colour per facing, a face that shows the facing, legs that swap per frame.
Cell Hero(int facing, int frame) {  // facing 0 down, 1 up, 2 left, 3 right
    Cell c(32, 32);
    Rgba cloak{70, 90, 200}, skin{240, 200, 160}, hair{120, 60, 30}, boots{60, 40, 30};
    // Walk frames: the legs swap (front view) or stride apart (side view).
    int step = frame == 0 ? 1 : -1;
    // Down and up share the front legs. From the side, frame 0 is one block with the legs together
    // and frame 1 spreads two slanted ones.
    if (facing < 2) {
        c.Rect(11, 24, 15, 30 + step, boots);
        c.Rect(17, 24, 21, 30 - step, boots);
    } else if (frame == 0) {
        c.Rect(13, 24, 19, 30, boots);
    } else {
        c.Line(14, 25, 10, 30, 4, boots);
        c.Line(18, 25, 22, 30, 4, boots);
    }
    // Drawn after the legs: the cloak reaches y = 27 and hides their tops, which start at 24 or
    // 25.
    c.RoundRect(8, 14, 24, 27, 4, cloak);
    c.Rect(8, 20, 24, 22, Rgba{230, 190, 60});  // belt
    c.Circle(16, 10, 7, skin);
    if (facing == 1) {
        // Same circle as the skin, so hair replaces the whole face.
        c.Circle(16, 10, 7, hair);                  // back of the head
        c.Rect(10, 15, 22, 20, Rgba{50, 65, 160});  // hood fold
    } else {
        // Hair takes only the part of the head circle above y = 8, leaving the face free for the
        // eyes.
        c.Fill([](double x, double y) { return y < 8 && std::hypot(x - 16, y - 10) <= 7; }, hair);
        if (facing == 0) {
            c.Rect(12, 10, 14, 13, kInk);
            c.Rect(18, 10, 20, 13, kInk);
        } else {
            // In profile a single eye shows. Left and right mirror about x = 16: the eye at 11 to
            // 13 becomes 19 to 21.
            int ex = facing == 2 ? 11 : 19;
            c.Rect(ex, 10, ex + 2, 13, kInk);
            // The nose is one column just outside the head circle, 8 on the left or 23 on the
            // right, so the silhouette itself shows the facing. It has to be there before Outline
            // to get its edge.
            int nx = facing == 2 ? 8 : 23;
            c.Rect(nx, 11, nx + 1, 13, skin);
        }
    }
    c.Outline();
    return c;
}

Cell HeroDeath() {
    Cell c(32, 32);
    c.RoundRect(4, 16, 24, 26, 4, Rgba{110, 110, 140});
    c.Circle(25, 20, 6, Rgba{200, 190, 180});
    // Two small crosses side by side stand for the closed eyes.
    c.Line(22, 17, 25, 20, 1.5, kInk);
    c.Line(25, 17, 22, 20, 1.5, kInk);
    c.Line(26, 17, 29, 20, 1.5, kInk);
    c.Line(29, 17, 26, 20, 1.5, kInk);
    c.Outline();
    return c;
}

Cell Projectile(int kind) {
    Cell c(16, 16);
    switch (kind) {
        case 1:  // fire orb
            c.Circle(8, 8, 6.5, Rgba{240, 110, 30});
            c.Circle(8, 8, 3.5, Rgba{255, 230, 90});
            break;
        case 2:  // ice shard
            c.Polygon({{8, 1}, {14, 8}, {8, 15}, {2, 8}}, Rgba{120, 220, 250});
            // A smaller diamond on the same centre leaves an even blue rim.
            c.Polygon({{8, 4}, {11, 8}, {8, 12}, {5, 8}}, kWhite);
            break;
        case 3:  // bolt
            c.Polygon({{10, 1}, {3, 9}, {8, 9}, {5, 15}, {13, 6}, {8, 6}}, Rgba{255, 240, 60});
            break;
        // Kind 4 lands here, as does any number without a case of its own.
        default:  // arcane star
            c.Polygon(
                {{8, 0.5}, {10, 6}, {15.5, 8}, {10, 10}, {8, 15.5}, {6, 10}, {0.5, 8}, {6, 6}},
                Rgba{190, 90, 240});
            c.Circle(8, 8, 2, kWhite);
            break;
    }
    c.Outline();
    return c;
}

Cell SpellIcon(int type) {
    static const Rgba kBack[6] = {{200, 60, 40},  {60, 140, 220}, {220, 190, 40},
                                  {140, 70, 200}, {60, 170, 170}, {70, 170, 70}};
    Cell c(32, 32);
    // type must be 1 to 6, because it indexes the table before the switch is reached. The three
    // shapes leave a 2 pixel rim, a 1 pixel dark line and the field.
    c.RoundRect(1, 1, 31, 31, 6, kBack[type - 1]);
    c.RoundRect(3, 3, 29, 29, 5, Rgba{30, 30, 40, 255});
    c.RoundRect(4, 4, 28, 28, 4, kBack[type - 1]);
    switch (type) {
        case 1:  // flame
            c.Polygon({{16, 6}, {23, 18}, {20, 25}, {12, 25}, {9, 18}}, kWhite);
            break;
        case 2:  // snowflake
            // Each line runs through the centre to both sides, so three of them, 60 degrees apart,
            // make six arms.
            for (int i = 0; i < 3; ++i) {
                double a = i * kPi / 3;
                c.Line(16 - 9 * std::cos(a), 16 - 9 * std::sin(a), 16 + 9 * std::cos(a),
                       16 + 9 * std::sin(a), 2.5, kWhite);
            }
            break;
        case 3:  // bolt
            c.Polygon({{19, 5}, {9, 18}, {15, 18}, {12, 27}, {23, 13}, {17, 13}}, kWhite);
            break;
        case 4:  // star
            c.Polygon({{16, 5},
                       {19, 13},
                       {27, 13},
                       {21, 18},
                       {23, 26},
                       {16, 21},
                       {9, 26},
                       {11, 18},
                       {5, 13},
                       {13, 13}},
                      kWhite);
            break;
        case 5:  // clock
            c.Ring(16, 16, 8, 10.5, kWhite);
            c.Line(16, 16, 16, 9, 2, kWhite);
            c.Line(16, 16, 21, 16, 2, kWhite);
            break;
        default:  // shield
            c.Polygon({{8, 8}, {16, 5}, {24, 8}, {23, 18}, {16, 26}, {9, 18}}, kWhite);
            break;
    }
    // Drawn last so that the symbol cannot cover it. At scale 1 it fills columns 24 to 26 and rows
    // 23 to 27, just inside the field that ends at 28.
    c.Digit(type, 24, 23, 1, kInk);
    return c;
}

}  // namespace

bool HeroSheets(const std::filesystem::path& dir) {
    bool ok = true;
    // Five cells of 32 to a row, so the eight walk frames and the death cell take two rows.
    Sheet hero{"hero", 160};
    // The order follows the facing numbers of Hero; swapping names here would mislabel the
    // sprites.
    const char* dirs[4] = {"down", "up", "left", "right"};
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 2; ++i)
            hero.Add(std::string(dirs[f]) + "_" + std::to_string(i), Hero(f, i));
    hero.Add("death", HeroDeath());
    // The compound assignment still runs each Save after an earlier one failed, so one bad sheet
    // doesn't hold back the others, yet the result stays false.
    ok &= hero.Save(dir);

    Sheet bullets{"projectiles", 64};
    for (int k = 1; k <= 4; ++k)
        bullets.Add("bullet_" + std::to_string(k), Projectile(k));
    ok &= bullets.Save(dir);

    // Three icons to a row, two rows.
    Sheet spells{"spells", 96};
    for (int t = 1; t <= 6; ++t)
        spells.Add("spell_" + std::to_string(t), SpellIcon(t));
    ok &= spells.Save(dir);
    return ok;
}

}  // namespace make_assets
