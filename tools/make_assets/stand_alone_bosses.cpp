// The two stand-alone bosses of part 1: the PenekKing with his roots, rocks and bramble, and
// Beatrix with her heart and projectiles.
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// Draws two boss sprite sheets in code and saves them. KingCell, RootCell, WitchCell and ShotCell
// turn a pose or shape number into a finished Cell, painting from back to front so that later
// shapes cover earlier ones. AddPenekKing and AddBeatrix name those cells, draw a few one-off
// cells in place and add them to a Sheet. Coordinates are pixels with y growing downward, so a
// smaller y is higher up.
const Rgba kBark{120, 78, 40}, kBarkDark{80, 50, 26}, kMoss{90, 170, 70}, kCrown{250, 205, 60};

// The king: a big stump with a mossy crown. Poses: 0, 1 idle, 2 wind-up, 3 and 4 dash, 5 stunned,
// 6 hit, 7 dead.
Cell KingCell(int pose) {
    Cell c(64, 64);
    // The dead king is a separate picture and returns early, so the code below deals with poses 0
    // to 6.
    if (pose == 7) {
        c.Polygon({{6, 60}, {14, 40}, {28, 46}, {24, 60}}, Grey(kBark));
        c.Polygon({{32, 60}, {40, 36}, {58, 44}, {58, 60}}, Grey(kBark));
        c.Polygon({{20, 34}, {26, 26}, {32, 32}, {38, 24}, {44, 34}}, Grey(kCrown));
        c.Outline();
        return c;
    }
    Rgba bark = pose == 6 ? Pale(kBark) : pose == 5 ? Shade(kBark, 0.8) : kBark;
    // lean shifts the trunk, crown and face sideways, and bob lowers them. The roots use neither,
    // so the feet stay planted.
    double lean = pose == 3 ? -3 : pose == 4 ? 3 : 0;
    double bob = pose == 1 ? 1 : pose == 2 ? 3 : 0;
    // Roots spreading at the foot.
    c.Polygon({{8, 62}, {18, 52}, {22, 58}}, kBarkDark);
    c.Polygon({{56, 62}, {46, 52}, {42, 58}}, kBarkDark);
    // The bottom edge stays at y = 60 whatever bob is, so the wind-up squashes the trunk from 42
    // pixels tall to 39 instead of moving it.
    c.RoundRect(14 + lean, 18 + bob, 50 + lean, 60, 6, bark);
    // Rings on the cut top.
    c.Fill([=](double x,
               double y) { return std::hypot((x - 32 - lean) / 18, (y - 19 - bob) / 5) <= 1; },
           Rgba{210, 170, 110});
    c.Ring(32 + lean, 19 + bob, 6, 7.5, kBarkDark);
    // Moss and the crown.
    c.Circle(20 + lean, 22 + bob, 5, kMoss);
    c.Circle(45 + lean, 24 + bob, 4, kMoss);
    c.Polygon({{22 + lean, 16 + bob},
               {24 + lean, 4 + bob},
               {29 + lean, 12 + bob},
               {32 + lean, 2 + bob},
               {35 + lean, 12 + bob},
               {40 + lean, 4 + bob},
               {42 + lean, 16 + bob}},
              kCrown);
    c.Circle(32 + lean, 9 + bob, 2, Rgba{220, 40, 60});
    // Face: angry brows, eyes, mouth.
    Rgba eye = pose == 5 ? Rgba{200, 200, 200} : Rgba{255, 230, 90};
    c.Circle(25 + lean, 34 + bob, 3.5, eye);
    c.Circle(39 + lean, 34 + bob, 3.5, eye);
    c.Line(20 + lean, 28 + bob, 29 + lean, 31 + bob, 2, kInk);
    c.Line(44 + lean, 28 + bob, 35 + lean, 31 + bob, 2, kInk);
    if (pose == 5) {
        // The crosses are centred on the eyes drawn above, at (25, 34) and (39, 34) before the
        // offsets, so moving an eye means moving its cross.
        c.Line(22 + lean, 31 + bob, 28 + lean, 37 + bob, 1.5, kInk);
        c.Line(28 + lean, 31 + bob, 22 + lean, 37 + bob, 1.5, kInk);
        c.Line(36 + lean, 31 + bob, 42 + lean, 37 + bob, 1.5, kInk);
        c.Line(42 + lean, 31 + bob, 36 + lean, 37 + bob, 1.5, kInk);
    }
    bool open = pose == 2 || pose == 3 || pose == 4 || pose == 6;
    if (open) {
        c.RoundRect(25 + lean, 42 + bob, 39 + lean, 50 + bob, 3, Rgba{60, 20, 20});
    } else {
        c.Line(26 + lean, 45 + bob, 38 + lean, 45 + bob, 2, kInk);
    }
    if (pose == 3 || pose == 4) {  // speed lines behind the dash
        // Pose 3 leans left, so its lines sit on the right at x = 58 to 63; pose 4 mirrors them to
        // x = 6 to 1.
        double s = pose == 3 ? 1 : -1;
        for (int i = 0; i < 3; ++i)
            c.Line(32 + s * 26, 28 + i * 10, 32 + s * 31, 28 + i * 10, 2, Rgba{230, 230, 230, 200});
    }
    c.Outline();
    return c;
}

// A root breaking out of the ground: 0 a crack, 1 half out, 2 up, 3 sinking back.
Cell RootCell(int pose) {
    Cell c(32, 32);
    c.Fill([](double x, double y) { return std::hypot((x - 16) / 12, (y - 27) / 4) <= 1; },
           Rgba{60, 40, 25, 220});
    // h is how far the middle spike rises above y = 27. Fully up, h = 20 puts its tip at y = 7,
    // and the side spikes, at 0.6 and 0.7 of that, reach 15 and 13.
    double h = pose == 0 ? 2 : pose == 1 ? 10 : pose == 2 ? 20 : 8;
    if (pose > 0) {
        c.Polygon({{11, 27}, {16, 27 - h}, {21, 27}}, kBark);
        c.Polygon({{5, 28}, {8, 27 - h * 0.6}, {12, 28}}, kBarkDark);
        c.Polygon({{20, 28}, {25, 27 - h * 0.7}, {28, 28}}, kBarkDark);
        c.Circle(16, 27 - h, 1.5, Rgba{220, 60, 60});
    } else {
        c.Line(9, 26, 23, 28, 1.5, kInk);
    }
    c.Outline();
    return c;
}

// The order of names must match the pose numbers in KingCell, since one i picks both; a new pose
// needs an entry here and a higher loop bound.
void AddPenekKing(Sheet& sh) {
    const char* names[] = {"king_0",      "king_1",       "king_windup", "king_dash_0",
                           "king_dash_1", "king_stunned", "king_hit",    "king_dead"};
    for (int i = 0; i < 8; ++i)
        sh.Add(names[i], KingCell(i));
    for (int i = 0; i < 4; ++i)
        sh.Add("root_" + std::to_string(i), RootCell(i), 0.5, 0.8);
    {  // the heart: a green acorn heart, readable on the moss
        Cell c(32, 32);
        c.Fill(
            [](double x, double y) {
                // Maps pixels to units of 12 with the origin at (16, 15). A point is inside when
                // the cubic is at or below zero, as at the origin, where it is -0.216, or when it
                // lies in the disc of radius 0.55.
                double u = (x - 16) / 12, v = (y - 15) / 12;
                return std::pow(u * u + v * v - 0.6, 3) - u * u * v * v * v * 0.9 <= 0 ||
                       std::hypot(u, v + 0.2) < 0.55;
            },
            Rgba{235, 60, 70});
        c.Rect(14, 2, 18, 7, kBarkDark);
        c.Circle(12, 12, 2.5, Rgba{255, 190, 190});
        c.Outline();
        sh.Add("heart", c);
    }
    {  // a rock that stuns the king when he dashes into it
        Cell c(32, 32);
        c.Polygon({{4, 28}, {6, 12}, {14, 5}, {24, 7}, {29, 16}, {28, 28}}, Rgba{130, 130, 140});
        c.Polygon({{8, 26}, {10, 14}, {16, 9}, {18, 18}, {14, 26}}, Rgba{165, 165, 175});
        c.Line(18, 10, 22, 20, 1.5, Rgba{80, 80, 90});
        c.Outline();
        sh.Add("rock", c);
    }
    {  // a bramble tile that blocks the north way until the fight ends
        Cell c(32, 32);
        // Fills the cell edge to edge, so bramble tiles laid side by side leave no gap.
        c.Rect(0, 0, 32, 32, Rgba{40, 70, 30});
        for (int i = 0; i < 5; ++i) {
            c.Line(0, 4 + i * 7, 32, 10 + i * 5, 2, Rgba{90, 130, 50});
            c.Polygon({{6.0 * i + 2, 3.0 + i * 6},
                       {6.0 * i + 5, 0.0 + i * 6},
                       {6.0 * i + 6, 5.0 + i * 6}},
                      Rgba{220, 220, 170});
        }
        sh.Add("bramble", c);
    }
}

const Rgba kRobe{90, 50, 140}, kRobeDark{60, 30, 100}, kSkin{240, 200, 170}, kHair{230, 230, 240};

// Beatrix, the marsh witch: poses 0, 1 idle, 2 casting (cross), 3 casting (line, star), 4 hit,
// 5 and 6 the end (kneeling).
Cell WitchCell(int pose) {
    Cell c(64, 64);
    double bob = pose == 1 ? 1 : 0;
    bool end = pose >= 5;
    Rgba robe = pose == 4 ? Pale(kRobe) : kRobe;
    // The head, hat and robe hang from top. At the end it goes from 18 to 26 while the hem stays
    // at 60, which shortens the robe from 42 to 34 pixels and reads as kneeling.
    double top = end ? 26 : 18;
    c.Polygon({{32, top + bob}, {14, 60}, {50, 60}}, robe);
    c.Polygon({{32, top + 8 + bob}, {24, 60}, {40, 60}}, kRobeDark);
    c.Circle(32, top + 2 + bob, 8, kSkin);
    c.Fill(
        [=](double x, double y) {
            // The second test keeps just the lower part of the ellipse, so the hair, painted over
            // the head, leaves the upper face uncovered.
            return std::hypot((x - 32) / 9, (y - top - 4 - bob) / 7) <= 1 && y > top + 3 + bob;
        },
        kHair);
    // The hat.
    c.Polygon({{16, top - 4 + bob},
               {48, top - 4 + bob},
               {38, top - 8 + bob},
               {30, top - 26 + bob},
               {26, top - 8 + bob}},
              kRobeDark);
    c.Rect(22, top - 8 + bob, 42, top - 6 + bob, Rgba{240, 200, 60});
    // Eyes.
    if (pose == 4) {
        c.Line(27, top + 1 + bob, 30, top + 4 + bob, 1.5, kInk);
        c.Line(30, top + 1 + bob, 27, top + 4 + bob, 1.5, kInk);
        c.Line(34, top + 1 + bob, 37, top + 4 + bob, 1.5, kInk);
        c.Line(37, top + 1 + bob, 34, top + 4 + bob, 1.5, kInk);
    } else {
        c.Circle(28.5, top + 2 + bob, 1.5, kInk);
        c.Circle(35.5, top + 2 + bob, 1.5, kInk);
    }
    // The staff, raised while casting.
    double sx = pose == 2 || pose == 3 ? 52 : 48;
    double sy = pose == 2 || pose == 3 ? 8 : 20;
    if (!end) {
        c.Line(sx - 6, 60, sx, sy, 2.5, Rgba{120, 80, 40});
        // The tip tells the two casts apart: green and small in pose 2, yellow and larger in pose
        // 3.
        c.Circle(sx, sy, pose == 3 ? 5 : 3.5, pose == 2 ? Rgba{120, 240, 140} : Rgba{250, 220, 90});
    } else {
        c.Line(10, 60, 20, 50, 2.5, Rgba{120, 80, 40});
    }
    c.Outline();
    return c;
}

// Positions are counted from the middle m, so one function serves cells of different sizes. a is
// the body colour and b the detail painted on top.
Cell ShotCell(int size, Rgba a, Rgba b, int shape) {
    Cell c(size, size);
    double m = size / 2.0;
    switch (shape) {
        case 0:  // orb
            c.Circle(m, m, m - 2, a);
            c.Circle(m - 2, m - 2, m / 3, b);
            break;
        case 1:  // bolt
            c.Polygon({{m, 1}, {size - 3.0, m}, {m + 1, m}, {m, size - 1.0}, {3, m}, {m - 1, m}},
                      a);
            break;
        case 2: {  // star
            std::vector<std::pair<double, double>> pts;
            for (int i = 0; i < 10; ++i) {
                // Even points lie on the outer radius, odd ones on the inner: 9 and 4 for size 20.
                // Starting at a quarter turn and subtracting the sine, as y grows downward, puts
                // the first tip straight up at (10, 1).
                double r = i % 2 == 0 ? m - 1 : m / 2.5, t = kPi / 2 + i * kPi / 5;
                pts.push_back({m + r * std::cos(t), m - r * std::sin(t)});
            }
            c.Polygon(pts, a);
            c.Circle(m, m, m / 5, b);
            break;
        }
        case 3:  // puddle or fog: a flat blob
            c.Fill([=](double x,
                       double y) { return std::hypot((x - m) / (m - 1), (y - m) / (m / 2)) <= 1; },
                   a);
            c.Circle(m - 3, m - 1, m / 5, b);
            break;
        case 4:  // frog
            c.Fill(
                [=](double x, double y) {
                    return std::hypot((x - m) / (m - 2), (y - m - 2) / (m - 5)) <= 1;
                },
                a);
            c.Circle(m - 4, m - 5, 3, b);
            c.Circle(m + 4, m - 5, 3, b);
            c.Circle(m - 4, m - 5, 1.2, kInk);
            c.Circle(m + 4, m - 5, 1.2, kInk);
            break;
        default:  // cauldron
            c.Fill(
                [=](double x, double y) {
                    // At size 32 the pot is centred on y = 18 with a half-height of 10. The rim
                    // covers y = 11 to 14, and the bubbles centred at 9 and 7 rise above it.
                    return std::hypot((x - m) / (m - 2), (y - m - 2) / (m - 6)) <= 1;
                },
                a);
            c.Rect(4, m - 5, size - 4.0, m - 2, Rgba{70, 70, 80});
            c.Circle(m - 3, m - 7, 2.5, b);
            c.Circle(m + 4, m - 9, 2, b);
            break;
    }
    c.Outline();
    return c;
}

// Names pair with WitchCell's poses by position. The name heart is used on both bosses' sheets, so
// it identifies a cell only together with its sheet.
void AddBeatrix(Sheet& sh) {
    const char* names[] = {"witch_0",   "witch_1",     "witch_cross", "witch_cast",
                           "witch_hit", "witch_end_0", "witch_end_1"};
    for (int i = 0; i < 7; ++i)
        sh.Add(names[i], WitchCell(i));
    {  // her heart: a violet heart with a star, distinct from the king's
        Cell c(32, 32);
        c.Fill(
            [](double x, double y) {
                // Repeats the formula of the king's heart; a change of shape has to be made in
                // both places to keep them alike.
                double u = (x - 16) / 12, v = (y - 15) / 12;
                return std::pow(u * u + v * v - 0.6, 3) - u * u * v * v * v * 0.9 <= 0 ||
                       std::hypot(u, v + 0.2) < 0.55;
            },
            Rgba{200, 80, 230});
        c.Circle(16, 14, 3, Rgba{255, 240, 140});
        c.Outline();
        sh.Add("heart", c);
    }
    sh.Add("orb", ShotCell(16, Rgba{120, 240, 140}, kWhite, 0));
    sh.Add("bolt", ShotCell(16, Rgba{250, 230, 90}, kWhite, 1));
    sh.Add("spark", ShotCell(12, Rgba{255, 150, 230}, kWhite, 0));
    sh.Add("star", ShotCell(20, Rgba{255, 220, 80}, kWhite, 2));
    sh.Add("frog", ShotCell(24, Rgba{80, 180, 70}, kWhite, 4));
    sh.Add("puddle", ShotCell(28, Rgba{110, 200, 120, 210}, Rgba{200, 255, 200}, 3));
    sh.Add("fog", ShotCell(32, Rgba{200, 200, 220, 170}, kWhite, 3));
    sh.Add("cauldron", ShotCell(32, Rgba{50, 50, 60}, Rgba{140, 255, 120}, 5));
    {  // a lily pad on the marsh water, gone when the fight begins
        Cell c(32, 32);
        c.Fill(
            [](double x, double y) {
                // Cuts a right-angled notch opening to the right from (16, 17): (22, 18) is
                // dropped because 1 < 6, while (18, 22) stays because 5 is not below 2.
                return std::hypot((x - 16) / 12, (y - 17) / 9) <= 1 &&
                       !(x > 16 && std::abs(y - 17) < x - 16);
            },
            Rgba{70, 160, 80});
        c.Circle(11, 14, 3, Rgba{250, 200, 230});
        c.Outline();
        sh.Add("lily", c);
    }
    {  // the bog tile the star attack fades in
        Cell c(32, 32);
        c.Rect(0, 0, 32, 32, Rgba{50, 90, 80});
        // Both patches stay clear of the edges, so neither is cut off where tiles meet.
        c.Circle(9, 10, 4, Rgba{80, 130, 110});
        c.Circle(23, 22, 5, Rgba{80, 130, 110});
        sh.Add("bog", c);
    }
}

}  // namespace

// Beatrix's sheet is still built and saved when saving the king's fails, and the result is true
// only if both saves succeed.
bool StandAloneBossSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet king{"penek_king", 512};
    AddPenekKing(king);
    ok &= king.Save(dir);
    Sheet witch{"beatrix", 512};
    AddBeatrix(witch);
    ok &= witch.Save(dir);
    return ok;
}

}  // namespace make_assets
