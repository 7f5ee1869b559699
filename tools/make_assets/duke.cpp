// The Duke: the duellist in his violet coat, his heart, his projectiles (fireball, crescent,
// rapier, scythe), the flash of his teleport and the shield shown when a hit costs him nothing.
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// Base colours of the living Duke. The heart, rapier and sword reuse some of them, so a change
// here reaches those sprites too.
const Rgba kCoat{110, 50, 150};
const Rgba kGold{240, 200, 80};
const Rgba kSkin{235, 200, 170};
const Rgba kSteel{215, 225, 240};

// Frames: 0 and 1 idle, 2 attack (rapier raised), 3 hurt (pale), 4 dead (fallen, grey).
Cell DukeFrame(int frame) {
    Cell c(48, 48);
    // The shift is applied to the colours up front, so one set of shapes serves idle, attack and
    // hurt alike. Ink parts such as the eyes stay unshifted.
    Rgba coat = FrameColour(kCoat, frame), gold = FrameColour(kGold, frame),
         skin = FrameColour(kSkin, frame), steel = FrameColour(kSteel, frame);
    // The fallen pose shares no shapes with the standing one, so it is drawn and outlined here and
    // returns early.
    if (frame == 4) {
        // An ellipse around (24, 38), 20 wide and 7 high to each side: dividing by the half axes
        // turns it into a unit circle test.
        c.Fill([](double x, double y) { return std::hypot((x - 24) / 20, (y - 38) / 7) <= 1; },
               coat);
        c.Circle(8, 36, 5, skin);
        c.Line(26, 34, 44, 30, 2, steel);
        c.Outline();
        return c;
    }
    // Frame 1 lowers head, hat, shoulders and belt by one pixel, while the hems and boots keep
    // fixed coordinates, so he seems to breathe without leaving the ground.
    double bob = frame == 1 ? 1 : 0;
    // Cape and coat.
    c.Polygon({{10, 44}, {14, 18 + bob}, {34, 18 + bob}, {38, 44}}, Shade(coat, 0.7));
    c.RoundRect(15, 18 + bob, 33, 42, 4, coat);
    c.Rect(22, 20 + bob, 26, 40, gold);
    c.Rect(15, 30 + bob, 33, 32 + bob, gold);
    c.Rect(17, 42, 22, 47, Shade(coat, 0.5));
    c.Rect(26, 42, 31, 47, Shade(coat, 0.5));
    // Head with a plumed hat.
    c.Circle(24, 12 + bob, 7, skin);
    c.Polygon({{14, 8 + bob}, {34, 8 + bob}, {30, 3 + bob}, {18, 3 + bob}}, coat);
    c.Line(30, 4 + bob, 38, 0, 2.5, gold);
    c.Rect(20, 11 + bob, 22, 13 + bob, kInk);
    c.Rect(26, 11 + bob, 28, 13 + bob, kInk);
    c.Line(20, 16 + bob, 28, 16 + bob, 1.2, kInk);  // moustache
    // Rapier: at his side, raised in the attack frame.
    if (frame == 2)
        c.Line(34, 26, 46, 4, 2, steel);
    else
        c.Line(35, 26, 40, 46, 2, steel);
    // The guard is drawn after the blade to cover its lower end at the hand, in both poses.
    c.Circle(35, 26, 2.5, gold);
    c.Outline();
    return c;
}

Cell DukeHeart() {
    Cell c(32, 32);
    auto heart = [](double x, double y) {
        // Maps the pixel to curve units around (16, 13), 11 pixels to a unit. v is flipped because
        // y grows downward; otherwise the heart would stand on its head.
        double u = (x - 16) / 11, v = (13 - y) / 11;
        double q = u * u + v * v - 1;
        // Implicit heart curve, negative inside: at the centre u and v are 0, q is -1 and the
        // result is -1.
        return q * q * q - u * u * v * v * v <= 0;
    };
    c.Fill(heart, Rgba{150, 40, 200});
    c.Circle(12, 11, 2.5, Rgba{230, 190, 255});
    c.Rect(15, 3, 17, 9, kGold);  // a little crown
    c.Outline();
    return c;
}

// Fireball, its tail below: the sprite's up side faces its flight.
Cell Pyroblast() {
    // The tail goes first and the circles shrink from 8 to 2, so each hotter layer leaves a rim of
    // the one below.
    Cell c(24, 32);
    c.Polygon({{6, 16}, {18, 16}, {12, 31}}, Rgba{230, 90, 30});
    c.Circle(12, 13, 8, Rgba{255, 130, 30});
    c.Circle(12, 12, 5, Rgba{255, 210, 80});
    c.Circle(11, 10, 2, kWhite);
    c.Outline();
    return c;
}

Cell Crescent(bool fade) {
    Cell c(32, 32);
    // The fade variant differs only in colour and alpha. Outline counts any alpha above 0 as
    // drawn, so its edge is still full ink.
    Rgba col = fade ? Rgba{200, 180, 230, 130} : Rgba{190, 120, 255};
    c.Fill(
        [](double x, double y) {
            // A disc with a second, shifted disc bitten out of its upper right, which leaves the
            // horns around the lower left.
            return std::hypot(x - 16, y - 16) <= 13 && std::hypot(x - 22, y - 13) > 11;
        },
        col);
    c.Outline();
    return c;
}

// Rapier pointing up.
Cell Rapier(bool fade) {
    Cell c(16, 40);
    // The faded colours repeat the channels of kSteel, kGold and kCoat with alpha 120, so they
    // have to be changed together with them.
    Rgba steel = fade ? Rgba{215, 225, 240, 120} : kSteel;
    c.Polygon({{8, 0}, {10, 28}, {6, 28}}, steel);
    c.Rect(2, 28, 14, 30, fade ? Rgba{240, 200, 80, 120} : kGold);
    c.Rect(6, 30, 10, 38, fade ? Rgba{110, 50, 150, 120} : kCoat);
    c.Outline();
    return c;
}

Cell Scythe(int frame) {
    Cell c(40, 40);
    Rgba blade = frame == 2 ? Rgba{160, 170, 190, 120} : Rgba{170, 180, 200};
    // Frame 1 is turned by an eighth of a circle; frame 2 is frame 0's pose again, translucent.
    double a = frame == 1 ? kPi / 4 : 0;
    // Turns a point about the cell's centre, clockwise on screen because y grows downward. Only
    // the handle's two ends need it.
    auto rot = [a](double x, double y) {
        double dx = x - 20, dy = y - 20;
        return std::pair{20 + dx * std::cos(a) - dy * std::sin(a),
                         20 + dx * std::sin(a) + dy * std::cos(a)};
    };
    auto [hx0, hy0] = rot(12, 36);
    auto [hx1, hy1] = rot(24, 6);
    c.Line(hx0, hy0, hx1, hy1, 2.5, Rgba{110, 70, 40});
    c.Fill(
        [&](double x, double y) {
            // The blade in the unrotated frame.
            double dx = x - 20, dy = y - 20;
            // Fill asks about finished pixels, so each one is turned back by -a and tested against
            // the upright blade. The handle is turned forward by the same angle, which keeps the
            // two joined.
            double ux = 20 + dx * std::cos(-a) - dy * std::sin(-a);
            double uy = 20 + dx * std::sin(-a) + dy * std::cos(-a);
            return std::hypot(ux - 14, uy - 14) <= 14 && std::hypot(ux - 10, uy - 18) > 12 &&
                   uy < 14;
        },
        blade);
    c.Outline();
    return c;
}

// The teleport's shield: a golden ring with sparks.
Cell GodShift(int frame) {
    Cell c(64, 64);
    // Frame 1 has r = 28; its sparks sit at 30 with radius 2 and so reach 32, exactly the cell's
    // half width. A larger ring would need a larger cell.
    double r = 24 + frame * 4;
    c.Ring(32, 32, r - 3, r, Rgba{250, 220, 110, 200});
    for (int i = 0; i < 8; ++i) {
        double ang = kPi / 4 * i + frame * 0.3;
        c.Circle(32 + (r + 2) * std::cos(ang), 32 + (r + 2) * std::sin(ang), 2,
                 Rgba{255, 250, 200});
    }
    c.Outline(Rgba{120, 80, 20});
    return c;
}

// The sword prop, pointing up.
Cell Sword() {
    Cell c(20, 56);
    c.Polygon({{10, 0}, {14, 8}, {14, 40}, {6, 40}, {6, 8}}, kSteel);
    c.Rect(1, 40, 19, 43, kGold);
    c.Rect(7, 43, 13, 54, kCoat);
    c.Outline();
    return c;
}

}  // namespace

bool DukeSheets(const std::filesystem::path& dir) {
    Sheet duke{"duke", 256};
    // Indexed by the frame number of DukeFrame, so the order must match its cases.
    const char* kFrames[5] = {"0", "1", "attack", "hurt", "dead"};
    for (int f = 0; f < 5; ++f)
        duke.Add(std::string("duke_") + kFrames[f], DukeFrame(f));
    duke.Add("heart", DukeHeart());
    duke.Add("pyroblast", Pyroblast());
    duke.Add("crescent", Crescent(false));
    duke.Add("crescent_fade", Crescent(true));
    duke.Add("rapier", Rapier(false));
    duke.Add("rapier_fade", Rapier(true));
    duke.Add("scythe_0", Scythe(0));
    duke.Add("scythe_1", Scythe(1));
    duke.Add("scythe_fade", Scythe(2));
    duke.Add("shift_0", GodShift(0));
    duke.Add("shift_1", GodShift(1));
    duke.Add("sword", Sword());
    return duke.Save(dir);
}

}  // namespace make_assets
