// The level wing's monsters, the staged enemy and their shots.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// The wing's monsters, the staged enemy and their shots.
void AddLevelMonsters(Sheet& sh) {
    // The lambdas below capture these colours by reference, which holds because they are called
    // only before this function returns.
    const Rgba bush{50, 140, 60}, bushDark{30, 95, 40}, slime{120, 210, 90}, bark{130, 85, 45};
    auto bushCell = [&](int pose) {  // 0 stand, 1 and 2 walk, 3 throw, 4 dead
        Cell c(32, 32);
        if (pose == 4) {
            c.RoundRect(4, 20, 28, 30, 4, Rgba{110, 100, 60});
            c.Line(8, 22, 12, 26, 1.5, kInk);
            c.Line(12, 22, 8, 26, 1.5, kInk);
        } else {
            // The two side lobes move in opposite directions. With y growing downwards, pose 1
            // puts the left lobe at 16 and the right at 18, and pose 2 swaps them. The crown, eyes
            // and feet ignore lift, so they stay still during the walk.
            double lift = pose == 1 ? -1 : pose == 2 ? 1 : 0;
            c.Circle(10, 17 + lift, 8, bush);
            c.Circle(22, 17 - lift, 8, bush);
            c.Circle(16, 11, 9, bush);
            c.Circle(12, 11, 2, Rgba{250, 60, 60});
            c.Circle(21, 20, 2, Rgba{250, 60, 60});
            c.Rect(11, 14, 14, 17, kInk);
            c.Rect(18, 14, 21, 17, kInk);
            // The throwing arm is added to the standing figure, since lift is 0 here too. Its tip
            // already touches y 0, so a longer arm would leave the cell.
            if (pose == 3) {
                c.Line(24, 10, 31, 3, 3, bushDark);
                c.Polygon({{26, 2}, {31, 0}, {30, 6}}, Rgba{240, 230, 120});
            }
            c.Rect(10, 25, 13, 30, bushDark);
            c.Rect(19, 25, 22, 30, bushDark);
        }
        // The outline waits until all the shapes are in the cell; a shape added after it would go
        // without one.
        c.Outline();
        return c;
    };
    sh.Add("bush_0", bushCell(0));
    sh.Add("bush_walk_0", bushCell(1));
    sh.Add("bush_walk_1", bushCell(2));
    sh.Add("bush_throw", bushCell(3));
    sh.Add("bush_dead", bushCell(4));
    auto slimeCell = [&](int pose) {  // 0, 1 idle squash, 2 in the air, 3 dead
        Cell c(32, 32);
        if (pose == 3) {
            // A point lies in an ellipse when its offsets, each divided by the half-axis in that
            // direction, have a length of 1 or less. Half-axes 14 and 4 around (16, 27) give a
            // puddle from y 23 to 31.
            c.Fill([](double x, double y) { return std::hypot((x - 16) / 14, (y - 27) / 4) <= 1; },
                   Rgba{90, 150, 70, 200});
        } else {
            // Width is traded against height so the slime seems to keep its bulk: 11 by 10, 13 by
            // 8 and 9 by 12 have products of 110, 104 and 108.
            double w = pose == 1 ? 13 : pose == 2 ? 9 : 11;
            double h = pose == 1 ? 8 : pose == 2 ? 12 : 10;
            // On the ground, 29 - h pins the ellipse's lowest point to y 29 whatever its height,
            // so the squash comes down from the top. In the air the centre is fixed at 13 instead.
            double cy = pose == 2 ? 13 : 29 - h;
            c.Fill(
                [=](double x, double y) {
                    // The second test cuts the base flat: in pose 0, cy is 19 and h is 10, so
                    // nothing is filled below y 27.
                    return std::hypot((x - 16) / w, (y - cy) / h) <= 1 && y <= cy + h * 0.8;
                },
                slime);
            // The eyes are placed from cy, so they sink and rise with the body.
            c.Circle(12, cy - 1, 2, kInk);
            c.Circle(20, cy - 1, 2, kInk);
            c.Circle(13, cy - 5, 1.5, kWhite);
            // The shadow stays at y 30 while the body ends at 13 + 12 * 0.8 = 22.6; the gap
            // between them shows the jump.
            if (pose == 2)
                c.Fill([](double x,
                          double y) { return std::hypot((x - 16) / 8, (y - 30) / 1.5) <= 1; },
                       Rgba{0, 0, 0, 90});
        }
        c.Outline();
        return c;
    };
    sh.Add("slime_0", slimeCell(0));
    sh.Add("slime_1", slimeCell(1));
    sh.Add("slime_air", slimeCell(2));
    sh.Add("slime_dead", slimeCell(3));
    auto penekCell = [&](int pose) {  // 0, 1 idle, 2, 3 charging, 4 broken
        Cell c(32, 32);
        if (pose == 4) {
            c.Polygon({{4, 30}, {8, 18}, {14, 22}, {12, 30}}, bark);
            c.Polygon({{16, 30}, {20, 16}, {28, 20}, {28, 30}}, bark);
        } else {
            double sway = pose == 1 ? 1 : 0;
            c.RoundRect(7, 10 + sway, 25, 30, 3, bark);
            c.Fill([](double x, double y) { return std::hypot((x - 16) / 9, (y - 11) / 3) <= 1; },
                   Rgba{220, 180, 120});
            c.Ring(16, 11, 3, 4, Rgba{170, 130, 80});
            // Pose 4 was handled above, so in this branch pose >= 2 means charging.
            Rgba eye = pose >= 2 ? Rgba{255, 60, 40} : Rgba{255, 230, 120};
            c.Rect(10, 17, 14, 20, eye);
            c.Rect(18, 17, 22, 20, eye);
            if (pose >= 2) c.Rect(12, 23, 20, 25, kInk);
            c.Line(7, 27, 2, 31, 2, bark);
            c.Line(25, 27, 30, 31, 2, bark);
        }
        c.Outline();
        return c;
    };
    sh.Add("penek_0", penekCell(0));
    sh.Add("penek_1", penekCell(1));
    sh.Add("penek_charge_0", penekCell(2));
    sh.Add("penek_charge_1", penekCell(3));
    sh.Add("penek_broken", penekCell(4));
    auto plantCell = [&](int pose) {  // 0 calm, 1, 2 angry, 3 dead
        Cell c(32, 32);
        // The stem and leaves are common to all poses and come first, because the flower head must
        // cover the top of the stem.
        c.Rect(14, 16, 18, 30, Rgba{60, 120, 50});
        c.Polygon({{16, 26}, {5, 20}, {8, 28}}, Rgba{70, 160, 60});
        c.Polygon({{16, 26}, {27, 20}, {24, 28}}, Rgba{70, 160, 60});
        if (pose == 3) {
            c.Circle(16, 16, 6, Rgba{120, 90, 80});
        } else {
            Rgba petal = pose == 0 ? Rgba{200, 90, 200} : Rgba{240, 50, 60};
            // A radius of 11 around y 11 reaches y 0, so this is the widest the flower can open
            // without being cut by the cell.
            double open = pose == 2 ? 11 : 9;
            c.Circle(16, 11, open, petal);
            c.Circle(16, 11, 5, Rgba{250, 230, 90});
            if (pose > 0) {
                c.Rect(12, 12, 20, 15, kInk);
                // Four teeth, each one pixel wide with a one-pixel gap, run from 12.5 to 19.5 and
                // so stay inside the mouth's 12 to 20.
                for (int k = 0; k < 4; ++k)
                    c.Rect(12.5 + k * 2, 12, 13.5 + k * 2, 13.5, kWhite);
            }
        }
        c.Outline();
        return c;
    };
    sh.Add("plant_0", plantCell(0));
    sh.Add("plant_angry_0", plantCell(1));
    sh.Add("plant_angry_1", plantCell(2));
    sh.Add("plant_dead", plantCell(3));
    for (int f = 0; f < 2; ++f) {  // ghost
        Cell c(32, 32);
        Rgba sheet{215, 225, 255, 220};
        c.Circle(16, 12, 10, sheet);
        c.Rect(6, 12, 26, 26, sheet);
        // The remainder is taken before the doubling, so the hem circles alternate between y 26
        // and 28. Frame 0 gives 26, 28, 26, 28 and frame 1 the reverse, which makes the hem
        // ripple.
        for (int k = 0; k < 4; ++k)
            c.Circle(8.5 + k * 5, 26 + (k + f) % 2 * 2, 2.6, sheet);
        c.Circle(12, 12, 2.5, kInk);
        c.Circle(20, 12, 2.5, kInk);
        c.Fill([](double x, double y) { return std::hypot((x - 16) / 3, (y - 19) / 2) <= 1; },
               kInk);
        c.Outline();
        sh.Add("ghost_" + std::to_string(f), c);
    }
    {
        Cell c(32, 32);  // RLEnemy: a rolling spiked beetle
        c.Fill([](double x, double y) { return std::hypot((x - 16) / 13, (y - 18) / 10) <= 1; },
               Rgba{150, 60, 170});
        c.Line(16, 8, 16, 28, 1.5, kInk);
        c.Circle(26, 16, 4, Rgba{190, 90, 200});
        c.Circle(27, 15, 1.5, Rgba{255, 240, 60});
        // The spikes are 6 wide and 6 apart, so their bases meet at x 13 and 19. The 7.0 makes the
        // sum a double; an int computed from k would be a narrowing conversion inside the braces.
        for (int k = 0; k < 3; ++k)
            c.Polygon({{7.0 + k * 6, 9}, {10.0 + k * 6, 3}, {13.0 + k * 6, 9}},
                      Rgba{230, 230, 240});
        c.Outline();
        sh.Add("rlenemy", c);
    }
    auto wardenCell = [&](int pose) {  // 0 asleep, 1, 2 shooting, 3 open, 4 beaten
        Cell c(48, 48);
        Rgba robe = pose == 4 ? Rgba{90, 80, 100} : Rgba{60, 50, 130};
        c.Polygon({{24, 6}, {42, 44}, {6, 44}}, robe);
        c.Circle(24, 14, 8, Rgba{200, 190, 230});
        // The last colour serves the beaten pose as well as the two shooting ones.
        Rgba eye = pose == 0 ? kInk : pose == 3 ? Rgba{255, 230, 60} : Rgba{255, 70, 90};
        c.Rect(19, 12, 22, 16, eye);
        c.Rect(26, 12, 29, 16, eye);
        if (pose == 1 || pose == 2) {
            // The ring spans radii 14 to 16 in pose 1 and 16 to 18 in pose 2, so the second frame
            // starts where the first ended and the ring seems to spread.
            c.Ring(24, 28, 12 + pose * 2, 14 + pose * 2, Rgba{255, 120, 200, 200});
        }
        if (pose == 3) c.Circle(24, 30, 6, Rgba{255, 60, 110});
        if (pose == 4) c.Line(14, 40, 34, 40, 3, kInk);
        c.Outline();
        return c;
    };
    sh.Add("warden_0", wardenCell(0));
    sh.Add("warden_1", wardenCell(1));
    sh.Add("warden_2", wardenCell(2));
    sh.Add("warden_open", wardenCell(3));
    sh.Add("warden_dead", wardenCell(4));
    // Colour a fills the body and b the core drawn over it. Shape 0 is a disc, 1 an upright
    // diamond, and any other value a horizontal bar.
    auto shot = [&](Rgba a, Rgba b, int shape) {
        Cell c(16, 16);
        if (shape == 0) {
            c.Circle(8, 8, 6, a);
            c.Circle(8, 8, 3, b);
        } else if (shape == 1) {
            c.Polygon({{8, 1}, {13, 8}, {8, 15}, {3, 8}}, a);
            c.Circle(8, 8, 2, b);
        } else {
            c.Rect(2, 6, 14, 10, a);
            c.Rect(5, 7, 11, 9, b);
        }
        c.Outline();
        return c;
    };
    sh.Add("thorn", shot(Rgba{120, 200, 80}, Rgba{240, 250, 150}, 1));
    sh.Add("spore", shot(Rgba{230, 90, 200}, Rgba{255, 220, 250}, 0));
    sh.Add("goo", shot(Rgba{120, 220, 90}, Rgba{220, 255, 200}, 0));
    sh.Add("orb_pink", shot(Rgba{255, 90, 170}, Rgba{255, 220, 240}, 0));
    sh.Add("orb_gold", shot(Rgba{255, 200, 40}, Rgba{255, 250, 200}, 0));
    sh.Add("dart", shot(Rgba{120, 200, 255}, kWhite, 1));
    sh.Add("bar_shot", shot(Rgba{250, 120, 60}, Rgba{255, 230, 160}, 2));
}

}  // namespace

bool LevelMonsterSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet levelMonsters{"level_monsters", 256};
    AddLevelMonsters(levelMonsters);
    // Saving must follow the adding. A false result stays in ok and travels through MakeSprites to
    // main, which then exits with 1.
    ok &= levelMonsters.Save(dir);
    return ok;
}

}  // namespace make_assets
