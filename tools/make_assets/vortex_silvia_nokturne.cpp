// Vortex, Silvia and Nokturne: the three bosses, their hearts, shots and props.
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// A boss heart in the boss's own colour, with a white glint.
Cell BossHeart(Rgba c) {
    // Two circles of radius 6 make the lobes and overlap between x 10 and 14. The triangle's top
    // edge at y 11 runs from 2.5 to 21.5, almost the lobes' full width of 2 to 22, so the sides
    // run smoothly down to the point.
    Cell cell(24, 24);
    cell.Circle(8, 9, 6, c);
    cell.Circle(16, 9, 6, c);
    cell.Polygon({{2.5, 11}, {21.5, 11}, {12, 22}}, c);
    cell.Circle(7, 7, 2, kWhite);
    cell.Outline();
    return cell;
}

// A five-pointed star.
Cell Star(Rgba fill, Rgba core, int size) {
    Cell c(size, size);
    // The outer radius stays below half the size to keep the tips inside the cell: size 16 gives a
    // centre of 8, tips at 7.52 and inner corners at 3.2 from it.
    double m = size / 2.0, r = size * 0.47, ri = size * 0.2;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, even ones on the outer radius and odd ones on the inner.
        // The start at -90 degrees points up, as y grows downwards: for size 16, corner 0 is (8,
        // 0.48) and corner 1 about (9.9, 5.4).
        double a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? ri : r;
        pts.push_back({m + rr * std::cos(a), m + rr * std::sin(a)});
    }
    c.Polygon(pts, fill);
    c.Circle(m, m, size * 0.12, core);
    c.Outline();
    return c;
}

// Vortex: a star mage spinning in a violet cloak; poses 0 and 1 idle, 2 and 3 whirling (a
// blurred spiral), 4 hurt, 5 dead.
Cell VortexFrame(int pose) {
    Cell c(40, 40);
    Rgba cloak{120, 90, 220}, trim{255, 220, 90}, skin{250, 220, 200};
    // Hurt changes only this colour and then runs on into the standing drawing below.
    if (pose == 4) cloak = Pale(cloak);
    if (pose == 5) {
        // A flat ellipse, x 4 to 36 and y 28 to 38, stands for the fallen cloak; the early return
        // keeps the standing figure out.
        c.Fill([](double x, double y) { return std::hypot((x - 20) / 16, (y - 33) / 5) <= 1; },
               Grey(cloak));
        c.Circle(30, 31, 4, Grey(skin));
        c.Outline();
        return c;
    }
    if (pose == 2 || pose == 3) {
        // The arms are 120 degrees apart, so a turn of 60 puts pose 3's arms halfway between those
        // of pose 2. A turn of 120 would map the spiral onto itself and show no motion.
        double turn = pose == 3 ? kPi / 3 : 0;
        for (int arm = 0; arm < 3; ++arm)
            for (int k = 0; k < 14; ++k) {
                // Each disc lies 0.32 radians further round and 1.2 further out than the last. The
                // factor 0.8 on y keeps the spiral in the cell: the last disc has r 18.6, so it
                // reaches at most 22 + 14.88 + 2.6 = 39.48 of 40.
                double a = turn + arm * 2 * kPi / 3 + k * 0.32, r = 3 + k * 1.2;
                c.Circle(20 + r * std::cos(a), 22 + r * std::sin(a) * 0.8, 2.6,
                         k % 3 ? cloak : trim);
            }
        c.Circle(20, 14, 5, skin);
        c.Outline();
        return c;
    }
    // Only the upper parts add the bob; the hem and its trim stay put, so the figure dips without
    // sliding over the ground.
    double bob = pose == 1 ? 1 : 0;
    c.Polygon({{20, 10 + bob}, {6, 37}, {34, 37}}, cloak);
    c.Rect(8, 34, 32, 37, trim);
    c.Circle(20, 11 + bob, 6, skin);
    c.Polygon({{11, 8 + bob}, {29, 8 + bob}, {20, -1 + bob}}, cloak);  // the pointed hat
    c.Circle(20, 1 + bob, 2, trim);
    c.Rect(17, 10 + bob, 18.5, 12 + bob, kInk);
    c.Rect(21.5, 10 + bob, 23, 12 + bob, kInk);
    // The bob is subtracted here, so the wand's tip rises from y 16 to 15 while the body sinks.
    c.Line(30, 24, 37, 16 - bob, 2, trim);  // the wand, a star at its tip
    c.Circle(37, 15 - bob, 2.5, Rgba{255, 250, 200});
    c.Outline();
    return c;
}

// Silvia: a sorceress in deep violet with a tall collar; 0, 1 idle, 2, 3 casting (a blade of
// light above her hand), 4 the storm (both hands up), 5 hurt, 6 dead.
Cell SilviaFrame(int pose) {
    Cell c(40, 44);
    Rgba robe{90, 30, 120}, collar{200, 120, 240}, hair{40, 20, 50}, skin{245, 215, 205};
    Rgba blade{230, 160, 255};
    // The comma keeps both assignments under the one condition; a semicolon in its place would
    // pale the collar in every pose.
    if (pose == 5) robe = Pale(robe), collar = Pale(collar);
    if (pose == 6) {
        c.Fill([](double x, double y) { return std::hypot((x - 20) / 17, (y - 38) / 5) <= 1; },
               Grey(robe));
        c.Circle(32, 36, 4, Grey(skin));
        c.Outline();
        return c;
    }
    double bob = pose == 1 ? 1 : 0;
    c.Polygon({{20, 14 + bob}, {5, 43}, {35, 43}}, robe);
    // The collar goes between robe and head: the head covers its middle, and the points at x 9 and
    // 31 stand out on either side.
    c.Polygon({{11, 16 + bob}, {20, 22 + bob}, {29, 16 + bob}, {31, 9 + bob}, {9, 9 + bob}},
              collar);
    c.Circle(20, 10 + bob, 6, skin);
    // The upper part of an ellipse, cut off at y 9 so that it ends above the eyes, which begin at
    // y 10. Both limits move with the bob, so the gap holds in either idle pose.
    c.Fill(
        [bob](double x, double y) {
            return std::hypot((x - 20) / 8, (y - 7 - bob) / 6) <= 1 && y < 9 + bob;
        },
        hair);
    c.Rect(17, 10 + bob, 18.5, 12 + bob, kInk);
    c.Rect(21.5, 10 + bob, 23, 12 + bob, kInk);
    // The three poses share this arm. Pose 3 lifts the blade's tip from y 5 to 2, which makes it
    // flicker between the two casting frames.
    if (pose == 2 || pose == 3 || pose == 4) {
        c.Line(29, 26, 35, 16, 2.5, skin);
        c.Polygon({{33, 15}, {37, 15}, {35, pose == 3 ? 2.0 : 5.0}}, blade);
        if (pose == 4) {
            // The other arm mirrored about x 20: 29 becomes 11 and 35 becomes 5.
            c.Line(11, 26, 5, 16, 2.5, skin);
            c.Polygon({{3, 15}, {7, 15}, {5, 2}}, blade);
        }
    }
    c.Outline();
    return c;
}

// Nokturne: a pale lady of the night in a hooded shroud with a cracked moon on her breast; 0, 1
// idle, 2 shifting (faded), 3 hurt, 4 dead.
Cell NokturneFrame(int pose) {
    Cell c(40, 44);
    Rgba shroud{60, 70, 110, 255}, face{220, 230, 245}, moon{240, 240, 200};
    // Only shroud and face turn translucent; the eyes, the moon and its crack keep their colours.
    if (pose == 2) shroud.a = 170, face.a = 200;
    if (pose == 3) shroud = Pale(shroud);
    if (pose == 4) {
        c.Fill([](double x, double y) { return std::hypot((x - 20) / 17, (y - 38) / 5) <= 1; },
               Grey(shroud));
        c.Outline();
        return c;
    }
    double bob = pose == 1 ? 1.5 : 0;
    c.Fill(
        [bob](double x, double y) {
            // The half-width starts at 6 under the hood and grows by 0.45 a pixel. With no bob it
            // passes 20 at about y 37, so the hem fills the cell's whole width.
            double top = 6 + bob, w = 6 + (y - top) * 0.45;
            return y >= top && y <= 42 && std::fabs(x - 20) <= w &&
                   !(y > 38 && std::fmod(x, 6) < 2.5);  // a ragged hem
        },
        shroud);
    c.Circle(20, 13 + bob, 5, face);
    c.Circle(18, 13 + bob, 1.2, kInk);
    c.Circle(22, 13 + bob, 1.2, kInk);
    c.Circle(20, 27 + bob, 4, moon);
    // The crack ends one pixel short of the moon's top and bottom and shares its bob, so it never
    // leaves the disc.
    c.Line(19, 24 + bob, 21, 30 + bob, 1, kInk);  // the crack
    c.Outline();
    return c;
}

// The position of a name in each array is the pose number handed to the frame function, so a new
// or moved pose must change in both places, along with the loop's bound.
void AddBosses(Sheet& sh) {
    const char* vortex[6] = {"vortex_0",       "vortex_1",    "vortex_whirl_0",
                             "vortex_whirl_1", "vortex_hurt", "vortex_dead"};
    for (int p = 0; p < 6; ++p)
        sh.Add(vortex[p], VortexFrame(p));
    const char* silvia[7] = {"silvia_0",     "silvia_1",    "silvia_cast_0", "silvia_cast_1",
                             "silvia_storm", "silvia_hurt", "silvia_dead"};
    for (int p = 0; p < 7; ++p)
        sh.Add(silvia[p], SilviaFrame(p));
    const char* nokturne[5] = {"nokturne_0", "nokturne_1", "nokturne_shift", "nokturne_hurt",
                               "nokturne_dead"};
    for (int p = 0; p < 5; ++p)
        sh.Add(nokturne[p], NokturneFrame(p));
    sh.Add("heart_vortex", BossHeart(Rgba{255, 200, 60}));
    sh.Add("heart_silvia", BossHeart(Rgba{220, 80, 255}));
    sh.Add("heart_nokturne", BossHeart(Rgba{170, 220, 255}));
}

// In the animated shots below, frame 1 is the moved shape, and frame 2 repeats the shape of frame
// 0 in a body colour of low alpha for the fade.
void AddShots(Sheet& sh) {
    sh.Add("vortex_star", Star(Rgba{255, 220, 60}, kWhite, 16));
    sh.Add("vortex_star_blue", Star(Rgba{110, 190, 255}, kWhite, 16));
    sh.Add("vortex_star_wild", Star(Rgba{255, 110, 220}, Rgba{255, 240, 250}, 14));
    {
        Cell c(24, 24);  // a patch of fallen stardust
        c.Fill([](double x, double y) { return std::hypot((x - 12) / 11, (y - 12) / 8) <= 1; },
               Rgba{120, 140, 255, 170});
        for (int i = 0; i < 5; ++i)
            c.Circle(6 + i * 3, 9 + (i % 2) * 6, 1.5, kWhite);
        sh.Add("vortex_patch", c);
    }
    {
        Cell c(14, 14);  // a spinning comet
        c.Circle(8, 8, 4.5, Rgba{190, 160, 255});
        c.Line(5, 5, 1, 1, 2, Rgba{240, 230, 255});
        c.Circle(8, 8, 1.8, kWhite);
        c.Outline();
        sh.Add("vortex_bolt", c);
    }
    auto orb = [](int frame) {
        Cell c(18, 18);
        Rgba body = frame == 2 ? Rgba{200, 150, 230, 120} : Rgba{170, 70, 230};
        c.Circle(9, 9, 7, body);
        // A cross looks the same after 90 degrees, so 45 is the turn that tells the two frames
        // apart best.
        double a = frame == 1 ? kPi / 4 : 0;
        c.Line(9 - 6 * std::cos(a), 9 - 6 * std::sin(a), 9 + 6 * std::cos(a), 9 + 6 * std::sin(a),
               1.5, Rgba{250, 220, 255});
        // The first stroke turned by 90 degrees: at angle 0 that one runs from (3, 9) to (15, 9)
        // and this one from (9, 3) to (9, 15).
        c.Line(9 + 6 * std::sin(a), 9 - 6 * std::cos(a), 9 - 6 * std::sin(a), 9 + 6 * std::cos(a),
               1.5, Rgba{250, 220, 255});
        c.Outline();
        return c;
    };
    sh.Add("silvia_orb_0", orb(0));
    sh.Add("silvia_orb_1", orb(1));
    sh.Add("silvia_orb_fade", orb(2));
    {
        Cell c(10, 24);  // a violet knife, point up
        c.Polygon({{5, 0}, {9, 15}, {1, 15}}, Rgba{225, 200, 255});
        c.Rect(1, 15, 9, 17, Rgba{120, 60, 160});
        c.Rect(4, 17, 6, 23, Rgba{90, 40, 120});
        c.Outline();
        sh.Add("silvia_knife", c);
    }
    auto royale = [](int frame) {
        Cell c(28, 28);  // a crown of blades
        Rgba gold = frame == 2 ? Rgba{220, 180, 255, 110} : Rgba{200, 120, 255};
        c.Rect(4, 16, 24, 24, gold);
        // Frame 1 raises the tips from y 5 to 2 while the band below stays still.
        for (int i = 0; i < 4; ++i)
            c.Polygon({{4.0 + i * 6.7, 16},
                       {7.3 + i * 6.7, frame == 1 ? 2.0 : 5.0},
                       {10.0 + i * 6.7, 16}},
                      gold);
        c.Circle(14, 20, 2, kWhite);
        c.Outline();
        return c;
    };
    sh.Add("silvia_royale_0", royale(0));
    sh.Add("silvia_royale_1", royale(1));
    sh.Add("silvia_royale_fade", royale(2));
    auto pillar = [](bool lit) {
        Cell c(24, 40);  // a tombstone pillar, glowing blue while dangerous
        Rgba stone = lit ? Rgba{120, 150, 210} : Rgba{110, 110, 125};
        c.RoundRect(3, 2, 21, 38, 6, stone);
        c.Rect(6, 10, 18, 12, Shade(stone, 0.7));
        c.Rect(11, 6, 13, 18, Shade(stone, 0.7));
        // The outer radius of 9 about x 12 spans 3 to 21, exactly the stone's width.
        if (lit) c.Ring(12, 20, 7, 9, Rgba{200, 230, 255, 200});
        c.Outline();
        return c;
    };
    sh.Add("pillar_rest", pillar(false));
    sh.Add("pillar_lit", pillar(true));
    auto chain = [](int frame) {
        Cell c(16, 40);  // a hanging chain of cold links
        Rgba iron = frame == 2 ? Rgba{150, 170, 200, 110} : Rgba{150, 170, 200};
        // Even links are rings seen from the front, odd ones bars seen edge-on. They overlap by a
        // pixel, so the chain has no gaps: ring 0 ends at y 10 and bar 1 starts at 9.
        for (int i = 0; i < 6; ++i) {
            // In frame 1 neighbouring links shift one pixel in opposite directions, which reads as
            // a rattle.
            double x = 8 + (frame == 1 ? (i % 2 ? 1 : -1) : 0);
            if (i % 2)
                c.Rect(x - 1.5, 3 + i * 6, x + 1.5, 9 + i * 6, iron);
            else
                c.Ring(x, 6 + i * 6, 2, 4, iron);
        }
        c.Polygon({{3, 36}, {13, 36}, {8, 40}}, Rgba{200, 220, 255});
        c.Outline();
        return c;
    };
    sh.Add("chain_0", chain(0));
    sh.Add("chain_1", chain(1));
    sh.Add("chain_fade", chain(2));
}

}  // namespace

bool VortexSilviaNokturneSheets(const std::filesystem::path& dir) {
    Sheet sh{"vortex_silvia_nokturne", 320};
    AddBosses(sh);
    AddShots(sh);
    return sh.Save(dir);
}

}  // namespace make_assets
