// The monster wing: its monsters, their shots and the wing's decoration.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// Enemy: a red horned imp with a wide mouth.
Cell EnemyFrame(int frame) {
    Cell c(32, 32);
    // Frame 3, the hurt one, has no branch of its own in this function, so it can differ from
    // frame 0 only through what FrameColour returns.
    Rgba body = FrameColour(Rgba{210, 60, 40}, frame),
         horn = FrameColour(Rgba{250, 220, 120}, frame);
    double bob = frame == 1 ? 1 : 0;
    // The dead imp shares no shapes with the living one: a flat ellipse with a cross for each eye,
    // finished and returned here.
    if (frame == 4) {
        c.Fill([](double x, double y) { return std::hypot((x - 16) / 14, (y - 25) / 5) <= 1; },
               body);
        c.Line(9, 23, 13, 27, 1.5, kInk);
        c.Line(13, 23, 9, 27, 1.5, kInk);
        c.Line(19, 23, 23, 27, 1.5, kInk);
        c.Line(23, 23, 19, 27, 1.5, kInk);
        c.Outline();
        return c;
    }
    // The horns come before the body so that it covers their bases.
    c.Polygon({{7, 12 + bob}, {4, 2 + bob}, {12, 9 + bob}}, horn);
    c.Polygon({{25, 12 + bob}, {28, 2 + bob}, {20, 9 + bob}}, horn);
    c.Fill(
        [bob](double x, double y) { return std::hypot((x - 16) / 12, (y - 18 - bob) / 11) <= 1; },
        body);
    // The feet's upper edge follows bob but the lower edge stays at y 31, so the imp dips without
    // its feet leaving the ground. Shading body rather than a fixed red carries the frame's colour
    // over to the feet.
    c.Rect(8, 27 + bob, 12, 31, Shade(body, 0.7));
    c.Rect(20, 27 + bob, 24, 31, Shade(body, 0.7));
    c.Circle(11, 15 + bob, 3, Rgba{255, 240, 90});
    c.Circle(21, 15 + bob, 3, Rgba{255, 240, 90});
    c.Rect(10, 14 + bob, 12, 17 + bob, kInk);
    c.Rect(20, 14 + bob, 22, 17 + bob, kInk);
    // The attack opens the mouth from 2 pixels high to 7.
    if (frame == 2)
        c.RoundRect(10, 20 + bob, 22, 27 + bob, 3, kInk);
    else
        c.Rect(10, 22 + bob, 22, 24 + bob, kInk);
    c.Outline();
    return c;
}

// Nautilus: a teal spiral shell with tentacles, pointing left (it turns toward its aim).
Cell NautilusFrame(int frame) {
    Cell c(32, 32);
    Rgba shell = FrameColour(Rgba{40, 170, 170}, frame),
         band = FrameColour(Rgba{240, 240, 210}, frame);
    Rgba arm = FrameColour(Rgba{230, 120, 150}, frame);
    // Reach moves the arm tips to the left: x 2 at rest, 1 in frame 1 and -1 in the attack, one
    // pixel past the cell's edge.
    double reach = frame == 2 ? 3 : frame == 1 ? 1 : 0;
    // The arms start at y 13, 16 and 19 and fan out to 10, 16 and 22. They are drawn first because
    // the shell has to hide their roots.
    for (int i = 0; i < 3; ++i)
        c.Line(9, 13 + i * 3, 2 - reach, 10 + i * 6, 2.5, arm);
    c.Circle(18, 16, 12, shell);
    // Each wider ring is also shifted right by 1.5, so the bands crowd together on the left, at x
    // 14, 12.5 and 11, and spread out on the right. This makes plain circles look like a spiral.
    for (int i = 0; i < 3; ++i)
        c.Ring(18 + i * 1.5, 16, 3 + i * 3, 4 + i * 3, band);
    c.Circle(10, 13, 2.5, kWhite);
    c.Circle(10, 13, 1.2, kInk);
    c.Outline();
    return c;
}

// NebulaSlime: a violet slime with stars inside.
Cell SlimeFrame(int frame) {
    Cell c(32, 32);
    Rgba goo = FrameColour(Rgba{120, 70, 220}, frame),
         star = FrameColour(Rgba{255, 250, 180}, frame);
    // Positive squash flattens and widens the slime, negative stretches it. The top edge lies at 9
    // + squash: y 9 at rest, 10.5 in frame 1, 7.5 in the attack and 15 when dead.
    double squash = frame == 1 ? 1.5 : frame == 2 ? -1.5 : frame == 4 ? 6 : 0;
    c.Fill(
        [squash](double x, double y) {
            return y > 8 + squash &&
                   std::hypot((x - 16) / (14 + squash / 2), (y - 22) / (13 - squash)) <= 1;
        },
        goo);
    // The upper star and the eyes move by half the squash because they sit between the moving top
    // and the base.
    c.Circle(11, 17 + squash / 2, 1.5, star);
    c.Circle(20, 22, 1.2, star);
    c.Circle(15, 26, 1, star);
    if (frame != 4) {
        c.Circle(12, 19 + squash / 2, 2.5, kWhite);
        c.Circle(20, 19 + squash / 2, 2.5, kWhite);
        c.Circle(12, 19.5 + squash / 2, 1.2, kInk);
        c.Circle(20, 19.5 + squash / 2, 1.2, kInk);
    }
    c.Outline();
    return c;
}

// The monsters' heart: brighter and with a white rim, so it reads apart from the hero's hit-box.
Cell MonsterHeart() {
    Cell c(32, 32);
    c.Fill(
        [](double x, double y) {
            // The heart is the curve (u² + v² - 1)³ = u²v³, with points inside giving 0 or less.
            // Since y grows downwards, v is taken as 15 - y; otherwise the heart would stand on
            // its head. At u = 0 it runs from the notch at y 2 to the tip at y 28.
            double u = (x - 16) / 13, v = (15 - y) / 13;
            double a = u * u + v * v - 1;
            return a * a * a - u * u * v * v * v <= 0;
        },
        kWhite);
    // The same curve at scale 11 instead of 13 ends at y 26, so the white shape beneath shows as a
    // rim, two pixels deep at the tip.
    c.Fill(
        [](double x, double y) {
            double u = (x - 16) / 11, v = (15 - y) / 11;
            double a = u * u + v * v - 1;
            return a * a * a - u * u * v * v * v <= 0;
        },
        Rgba{255, 40, 120});
    c.Circle(12, 12, 2.5, Rgba{255, 190, 220});
    c.Outline();
    return c;
}

// The bolt is round and centred in its cell, so it looks the same whatever its heading.
Cell ShotBolt() {
    Cell c(16, 16);
    c.Circle(8, 8, 6, Rgba{255, 120, 40});
    c.Circle(8, 8, 3, Rgba{255, 240, 150});
    c.Outline();
    return c;
}

// Points up; the leaf shot turns its sprite toward its heading.
Cell ShotLeaf() {
    Cell c(16, 16);
    c.Polygon({{8, 1}, {13, 8}, {8, 15}, {3, 8}}, Rgba{90, 210, 60});
    c.Line(8, 3, 8, 14, 1, Rgba{30, 110, 30});
    c.Outline();
    return c;
}

Cell ShotSlime() {
    Cell c(16, 16);
    c.Fill(
        [](double x, double y) {
            // A drop is an ellipse joined with a wedge above it. The wedge starts at y 2 and
            // widens by 0.6 to each side per row: at y 5 it takes points within 1.8 of the middle.
            // By y 9 it is narrower than the ellipse, so the sides meet without a step.
            return std::hypot((x - 8) / 6, (y - 9) / 5.5) <= 1 ||
                   (y < 9 && std::fabs(x - 8) < (y - 2) * 0.6);
        },
        Rgba{150, 255, 120});
    c.Circle(6, 8, 1.5, kWhite);
    c.Outline();
    return c;
}

Cell ShotInk(int frame) {
    Cell c(32, 32);
    Rgba ink = frame == 2 ? Rgba{60, 40, 90, 110} : Rgba{70, 40, 120, 220};
    double r = frame == 1 ? 11 : 10;
    c.Circle(16, 16, r, ink);
    c.Circle(9, 10, 3, ink);
    c.Circle(24, 22, 3.5, ink);
    // Taking the alpha from ink lets the highlight fade along with the blot.
    c.Circle(13, 14, 2, Rgba{160, 120, 220, ink.a});
    // The outline has to fade too, or frame 2 would be a pale blot in a solid ring. The cast is
    // needed because the choice yields an int, which braces will not narrow to a byte.
    c.Outline(Rgba{20, 10, 40, static_cast<std::uint8_t>(frame == 2 ? 110 : 255)});
    return c;
}

Cell HealDrop() {
    Cell c(16, 16);
    c.Circle(8, 8, 7, kWhite);
    c.Rect(6, 3, 10, 13, Rgba{40, 200, 90});
    c.Rect(3, 6, 13, 10, Rgba{40, 200, 90});
    c.Outline();
    return c;
}

// Decoration of the monster wing: lamp posts, torches, pillars and plants.
Cell LampPost(int lit) {
    Cell c(32, 32);
    c.Rect(15, 12, 17, 30, Rgba{60, 60, 70});
    c.Rect(11, 29, 21, 31, Rgba{60, 60, 70});
    c.RoundRect(11, 3, 21, 13, 2, Rgba{90, 90, 100});
    // Value 0 is the dark lamp; 1 and 2 are two shades of the lit one, for a flicker in which only
    // the glass changes.
    Rgba glow = lit == 0 ? Rgba{70, 70, 60} : lit == 1 ? Rgba{255, 230, 120} : Rgba{255, 200, 80};
    c.Rect(13, 5, 19, 11, glow);
    c.Outline();
    return c;
}

Cell Torch(int frame) {
    Cell c(16, 32);
    c.Rect(6, 14, 10, 30, Rgba{120, 80, 40});
    // Both flames keep their base at y 14 and grow by one pixel per frame. The outer tip goes from
    // y 6 to 4, always 4 above the inner one.
    double h = 4 + frame;
    c.Polygon({{8, 14 - h - 4}, {12, 14}, {4, 14}}, Rgba{255, 140, 30});
    c.Polygon({{8, 14 - h}, {10, 14}, {6, 14}}, Rgba{255, 240, 120});
    c.Outline();
    return c;
}

Cell Pillar() {
    Cell c(32, 64);
    c.Rect(8, 8, 24, 58, Rgba{170, 165, 180});
    for (int i = 0; i < 3; ++i)
        c.Rect(11 + i * 4, 10, 12 + i * 4, 56, Rgba{130, 125, 145});
    // The capital and base overlap the shaft by one pixel each and come after it, which hides its
    // ends.
    c.Rect(5, 2, 27, 9, Rgba{190, 185, 200});
    c.Rect(5, 57, 27, 63, Rgba{190, 185, 200});
    c.Outline();
    return c;
}

Cell Plant() {
    Cell c(32, 32);
    for (int i = 0; i < 5; ++i) {
        // The leaves run from 27 to 153 degrees in steps of 31.5, so they are symmetrical and the
        // third points straight up. Subtracting the sine sends them upwards, and the first leans
        // left.
        double a = kPi * (0.15 + 0.175 * i);
        c.Line(16, 28, 16 - 12 * std::cos(a), 28 - 14 * std::sin(a), 3, Rgba{50, 150, 70});
    }
    c.Circle(16, 10, 3, Rgba{240, 90, 160});
    c.Outline();
    return c;
}

}  // namespace

bool MonsterSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet monsters{"monsters", 160};
    // The position in this list is the frame number that the drawing functions branch on, so
    // reordering the names would attach them to the wrong pictures.
    const char* kFrames[5] = {"0", "1", "attack", "hurt", "dead"};
    for (int f = 0; f < 5; ++f) {
        monsters.Add(std::string("enemy_") + kFrames[f], EnemyFrame(f));
        monsters.Add(std::string("nautilus_") + kFrames[f], NautilusFrame(f));
        monsters.Add(std::string("nebula_slime_") + kFrames[f], SlimeFrame(f));
    }
    monsters.Add("heart", MonsterHeart());
    ok &= monsters.Save(dir);

    // Besides the shots, this sheet holds the wing's decoration.
    Sheet shots{"shots", 128};
    shots.Add("bolt", ShotBolt());
    shots.Add("leaf", ShotLeaf());
    shots.Add("slime_drop", ShotSlime());
    shots.Add("heal", HealDrop());
    shots.Add("ink_0", ShotInk(0));
    shots.Add("ink_1", ShotInk(1));
    shots.Add("ink_fade", ShotInk(2));
    shots.Add("lamp_off", LampPost(0));
    shots.Add("lamp_on_0", LampPost(1));
    shots.Add("lamp_on_1", LampPost(2));
    for (int f = 0; f < 3; ++f)
        shots.Add("torch_" + std::to_string(f), Torch(f), 0.5, 0.1);
    shots.Add("pillar", Pillar(), 0.5, 0.1);
    shots.Add("plant", Plant());
    // Because &= evaluates its right side even when ok is already false, this sheet is still
    // written after a failure of the first.
    ok &= shots.Save(dir);
    return ok;
}

}  // namespace make_assets
