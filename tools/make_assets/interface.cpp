// The interface sheets: on-screen controls and bars, and the menus' pictures and icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

void AddUi(Sheet& ui) {
    Rgba panel{60, 70, 110}, light{200, 210, 240};
    Cell button(128, 40);
    // The ink shape fills the cell to its edges, so the rim is built from nested shapes; Outline
    // would find no room outside it. Ink and light take 2 pixels each.
    button.RoundRect(0, 0, 128, 40, 8, kInk);
    button.RoundRect(2, 2, 126, 38, 7, light);
    button.RoundRect(4, 4, 124, 36, 6, panel);
    ui.Add("button", button);
    Cell track(128, 12);
    track.RoundRect(0, 0, 128, 12, 6, kInk);
    track.RoundRect(2, 2, 126, 10, 4, Rgba{120, 130, 160});
    ui.Add("slider_track", track);
    Cell handle(24, 24);
    // Half a pixel less than the cell's half width, which keeps the disc inside the cell on all
    // sides.
    handle.Circle(12, 12, 11.5, kInk);
    handle.Circle(12, 12, 9.5, light);
    handle.Circle(12, 12, 4, panel);
    ui.Add("slider_handle", handle);
    Cell base(96, 96);
    base.Circle(48, 48, 47.5, Rgba{20, 20, 30, 120});
    // Replaces the outer band of the disc instead of blending with it, so the rim has alpha 200
    // and the inside 120.
    base.Ring(48, 48, 43, 47.5, Rgba{230, 230, 240, 200});
    // Four dots at right angles, 36 from the centre; with radius 3 they end at 39, clear of the
    // ring that begins at 43.
    for (int i = 0; i < 4; ++i) {  // direction marks
        double a = i * kPi / 2;
        double cx = 48 + 36 * std::cos(a), cy = 48 + 36 * std::sin(a);
        base.Circle(cx, cy, 3, Rgba{230, 230, 240, 200});
    }
    ui.Add("joystick_base", base);
    Cell knob(48, 48);
    knob.Circle(24, 24, 23.5, kInk);
    // Overwrites the ink disc, so only the 2 pixel rim stays opaque and the face gets alpha 230.
    knob.Circle(24, 24, 21.5, Rgba{230, 230, 240, 230});
    knob.Circle(24, 24, 12, Rgba{170, 180, 210, 230});
    ui.Add("joystick_handle", knob);
    auto bar = [&](const char* name, Rgba fill) {
        Cell b(100, 12);
        b.Rect(0, 0, 100, 12, fill);
        // A lighter strip on the top three rows. The sum is made in int and capped before the
        // cast: red 210 + 50 = 260 becomes 255, where a bare cast would wrap to 4.
        b.Rect(0, 0, 100, 3,
               Rgba{static_cast<std::uint8_t>(std::min(255, fill.r + 50)),
                    static_cast<std::uint8_t>(std::min(255, fill.g + 50)),
                    static_cast<std::uint8_t>(std::min(255, fill.b + 50))});
        ui.Add(name, b);
    };
    bar("bar_back", Rgba{40, 30, 40});
    bar("bar_health", Rgba{210, 40, 50});
    bar("bar_mana", Rgba{50, 100, 230});
    Cell frame(104, 16);
    frame.Rect(0, 0, 104, 16, kInk);
    frame.Rect(1, 1, 103, 15, Rgba{230, 200, 90});
    // Painting with the clear colour cuts a hole, since pixels are replaced. The hole is 100 by
    // 12, the size of the bar cells, so a bar fits it exactly; change both together.
    frame.Rect(2, 2, 102, 14, kClear);
    ui.Add("bar_frame", frame);
}

// The gamepad pointer: a bright arrow pointing right.
Cell MenuPointer() {
    Cell c(24, 24);
    // The fourth point, (8, 12), lies inside the back edge and gives the arrow its notch.
    c.Polygon({{3, 3}, {21, 12}, {3, 21}, {8, 12}}, Rgba{255, 220, 80});
    c.Outline();
    return c;
}

Cell PickerArrow(bool right) {
    Cell c(32, 32);
    // Radius 15 in a cell of 32 leaves one free pixel all round for the outline.
    c.Circle(16, 16, 15, Rgba{60, 70, 110});
    // The two triangles mirror each other about x = 16: the tip at 25 becomes 7, the back at 11
    // becomes 21.
    if (right)
        c.Polygon({{11, 7}, {25, 16}, {11, 25}}, Rgba{230, 235, 250});
    else
        c.Polygon({{21, 7}, {7, 16}, {21, 25}}, Rgba{230, 235, 250});
    c.Outline();
    return c;
}

Cell PauseIcon() {
    Cell c(32, 32);
    c.RoundRect(1, 1, 31, 31, 6, Rgba{60, 70, 110});
    c.Rect(9, 8, 14, 24, Rgba{230, 235, 250});
    c.Rect(18, 8, 23, 24, Rgba{230, 235, 250});
    c.Outline();
    return c;
}

Cell MenuPanel() {
    Cell c(64, 64);
    // A gold shape with a dark one laid over it leaves a 3 pixel frame. The dark field has alpha
    // 235, so whatever is behind the panel shows through slightly.
    c.RoundRect(0, 0, 64, 64, 10, Rgba{230, 200, 90});
    c.RoundRect(3, 3, 61, 61, 8, Rgba{30, 28, 50, 235});
    return c;
}

// A landscape picture of 96 x 54: sky, hills and a landmark per story entry.
Cell Picture(Rgba sky, Rgba hill, int landmark) {
    Cell c(96, 54);
    // Painted from far to near: sky, sun, hills, landmark. The sky fills the whole cell, so the
    // picture is opaque and needs no outline.
    c.Rect(0, 0, 96, 54, sky);
    c.Circle(76, 12, 6, Rgba{250, 240, 200});
    // Everything below a wavy horizon. y grows downward, so the hill tops lie at about 28 and the
    // valleys at about 40.
    c.Fill([](double x, double y) { return y > 34 + 6 * std::sin(x / 9); }, hill);
    Rgba dark{30, 25, 40};
    switch (landmark) {
        case 0:  // a field with a lone tree
            c.Rect(30, 22, 33, 38, Rgba{90, 60, 30});
            c.Circle(31, 20, 8, Rgba{40, 120, 50});
            break;
        case 1:  // a village
            for (int i = 0; i < 3; ++i) {
                // Walls start at x = 20, 40 and 60 and are 12 wide; each roof overhangs them by 2
                // on both sides.
                double x = 20 + i * 20;
                c.Rect(x, 30, x + 12, 40, Rgba{200, 170, 120});
                c.Polygon({{x - 2, 30}, {x + 6, 22}, {x + 14, 30}}, Rgba{160, 50, 40});
            }
            break;
        case 2:  // a castle
            c.Rect(34, 16, 62, 40, dark);
            // Four battlements, 4 wide with gaps of 4: the last runs from 58 to 62 and so ends
            // flush with the wall.
            for (int i = 0; i < 4; ++i)
                c.Rect(34 + i * 8, 12, 38 + i * 8, 16, dark);
            c.Rect(45, 30, 51, 40, Rgba{250, 200, 80});
            break;
        case 3:  // a tower in a storm
            c.Rect(44, 6, 54, 42, dark);
            // The tip lies above the cell at y = -2. Fill visits only existing pixels, so the roof
            // is simply cut off at the top.
            c.Polygon({{42, 6}, {49, -2}, {56, 6}}, dark);
            c.Line(20, 4, 28, 18, 2, Rgba{250, 250, 160});
            c.Line(28, 18, 24, 28, 2, Rgba{250, 250, 160});
            break;
        case 6:  // a cave mouth in a rock face, stalactites above the dark
            c.Polygon({{10, 54}, {30, 14}, {66, 10}, {88, 54}}, Rgba{95, 85, 80});
            // An ellipse around (48, 40) with half axes 16 and 18, so the dark mouth starts at y =
            // 22 and runs on below the ground strip.
            c.Fill([](double x, double y) { return std::hypot((x - 48) / 16, (y - 40) / 18) < 1; },
                   dark);
            for (int i = 0; i < 4; ++i) {
                double x = 38 + i * 7;
                // Rock-coloured teeth laid over the dark mouth, hanging from just under its top
                // edge. They must follow the ellipse, or it would hide them.
                c.Polygon({{x, 23}, {x + 4, 23}, {x + 2, 31}}, Rgba{95, 85, 80});
            }
            // Drawn last, to give rock and mouth a common floor.
            c.Rect(0, 50, 96, 54, Rgba{60, 55, 50});
            break;
        case 4:  // the boss rush: crossed swords
            c.Line(30, 10, 66, 44, 4, Rgba{220, 225, 235});
            c.Line(66, 10, 30, 44, 4, Rgba{220, 225, 235});
            c.Rect(28, 40, 36, 46, Rgba{230, 200, 90});
            c.Rect(60, 40, 68, 46, Rgba{230, 200, 90});
            break;
        // Landmark 5 has no case and ends up here, as would any unknown number.
        default:  // options: a gear
            c.Circle(48, 27, 14, dark);
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                c.Circle(48 + 15 * std::cos(a), 27 + 15 * std::sin(a), 4, dark);
            }
            // The hole is painted in the sky colour, not cut out, so the picture stays opaque.
            c.Circle(48, 27, 6, sky);
            break;
    }
    return c;
}

// Intro logos: a studio mark, an engine mark, a partner mark and the game's own crest.
Cell Logo(int kind) {
    Cell c(64, 64);
    Rgba white{255, 255, 255};
    switch (kind) {
        case 0:  // studio: a crescent moon
            c.Circle(32, 32, 26, white);
            // Cuts a shifted disc out of the white one, leaving a crescent. The cut pixels are
            // transparent again, so Outline also draws along the inner curve.
            c.Circle(42, 26, 22, kClear);
            break;
        case 1:  // engine: a cog ring
            c.Ring(32, 32, 14, 22, white);
            for (int i = 0; i < 6; ++i) {
                double a = i * kPi / 3;
                // Teeth sit at 24 with radius 5, overlapping the ring that ends at 22, so the cog
                // is one piece.
                c.Circle(32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 5, white);
            }
            break;
        case 2:  // partner: a diamond
            c.Polygon({{32, 4}, {60, 32}, {32, 60}, {4, 32}}, white);
            // The clear middle turns the diamond into a frame, edged with ink inside as well as
            // outside.
            c.Polygon({{32, 16}, {48, 32}, {32, 48}, {16, 32}}, kClear);
            break;
        default:  // the game: a star over a V
            c.Polygon({{8, 14}, {20, 14}, {32, 46}, {44, 14}, {56, 14}, {38, 60}, {26, 60}}, white);
            c.Circle(32, 10, 6, white);
            break;
    }
    c.Outline();
    return c;
}

// Inventory pictures by item id (0: nothing selected).
Cell ItemPicture(int id) {
    Cell c(32, 32);
    // A colour that depends on the id alone, used by the last branch. The remainder is at most
    // 169, so for ids from 0 up a channel stays within 80 to 249 and fits its byte. Item 6 gets
    // 228, 152, 96.
    Rgba tint{static_cast<std::uint8_t>(80 + (id * 53) % 170),
              static_cast<std::uint8_t>(80 + (id * 97) % 170),
              static_cast<std::uint8_t>(80 + (id * 31) % 170)};
    if (id == 0) {
        c.Ring(16, 16, 10, 13, Rgba{120, 120, 140});
    } else if (id == 1) {
        c.Circle(11, 12, 7, Rgba{220, 40, 60});
        c.Circle(21, 12, 7, Rgba{220, 40, 60});
        c.Polygon({{4, 14}, {28, 14}, {16, 28}}, Rgba{220, 40, 60});
    } else if (id == 2) {
        // The ring is the key's bow. It reaches x = 18 and the shaft starts at 17, so they join.
        c.Ring(10, 16, 4, 8, Rgba{230, 200, 90});
        c.Rect(17, 14, 30, 18, Rgba{230, 200, 90});
        c.Rect(25, 18, 28, 23, Rgba{230, 200, 90});
    } else if (id == 3 || id == 4) {
        // Items 3 and 4 share the bottle shape and differ only in the colour of its body.
        c.RoundRect(9, 12, 23, 30, 4, id == 3 ? Rgba{80, 160, 230} : Rgba{200, 230, 240});
        c.Rect(13, 4, 19, 12, Rgba{150, 110, 70});
    } else if (id == 5) {
        c.Line(6, 26, 26, 6, 4, Rgba{220, 225, 235});
        c.Line(6, 20, 12, 26, 3, Rgba{230, 200, 90});
    } else {
        c.RoundRect(6, 6, 26, 26, 5, tint);
        // Numbers the items without a picture of their own: id 6 shows 1, id 14 shows 9 and id 15
        // would show 0. At scale 2 the digit is 6 by 10 pixels, centred in the cell.
        c.Digit((id - 5) % 10, 13, 11, 2, kInk);
    }
    c.Outline();
    return c;
}

// The language flag of the options page: three bands, Russian or English colours.
Cell LanguageFlag(bool english) {
    Cell c(48, 32);
    if (english) {
        c.Rect(0, 0, 48, 32, Rgba{30, 50, 140});
        // Order makes the pattern: the white diagonals first, then the white cross over them, then
        // a red cross half as wide, which leaves 2 pixels of white on each side.
        c.Line(0, 0, 48, 32, 6, Rgba{240, 240, 240});
        c.Line(48, 0, 0, 32, 6, Rgba{240, 240, 240});
        c.Rect(20, 0, 28, 32, Rgba{240, 240, 240});
        c.Rect(0, 12, 48, 20, Rgba{240, 240, 240});
        c.Rect(22, 0, 26, 32, Rgba{200, 30, 40});
        c.Rect(0, 14, 48, 18, Rgba{200, 30, 40});
    } else {
        // Bands of 11, 10 and 11 rows, because 32 does not divide by three.
        c.Rect(0, 0, 48, 11, Rgba{240, 240, 240});
        c.Rect(0, 11, 48, 21, Rgba{30, 60, 170});
        c.Rect(0, 21, 48, 32, Rgba{210, 30, 40});
    }
    c.Outline();
    return c;
}

void AddMenus(Sheet& menus) {
    menus.Add("pointer", MenuPointer());
    menus.Add("arrow_left", PickerArrow(false));
    menus.Add("arrow_right", PickerArrow(true));
    menus.Add("pause", PauseIcon());
    menus.Add("panel", MenuPanel());
    menus.Add("picture_menu", Picture(Rgba{40, 30, 80}, Rgba{30, 60, 60}, 2));
    menus.Add("picture_part_1", Picture(Rgba{120, 180, 230}, Rgba{70, 150, 70}, 0));
    menus.Add("picture_part_2", Picture(Rgba{150, 120, 170}, Rgba{70, 90, 60}, 6));
    // Shares the castle with picture_menu; only the sky and hill colours tell them apart.
    menus.Add("picture_part_3", Picture(Rgba{60, 60, 110}, Rgba{50, 70, 80}, 2));
    menus.Add("picture_part_4", Picture(Rgba{120, 100, 170}, Rgba{60, 50, 80}, 3));
    menus.Add("picture_bosses", Picture(Rgba{110, 30, 40}, Rgba{50, 20, 30}, 4));
    menus.Add("picture_options", Picture(Rgba{70, 80, 100}, Rgba{50, 55, 70}, 5));
    for (int k = 0; k < 4; ++k)
        menus.Add("logo_" + std::to_string(k), Logo(k));
    // Sprite names carry the id that ItemPicture was given, 0 to 14, so raising the limit adds
    // numbered squares without further code.
    for (int id = 0; id < 15; ++id)
        menus.Add("item_" + std::to_string(id), ItemPicture(id));
    menus.Add("flag_rus", LanguageFlag(false));
    menus.Add("flag_eng", LanguageFlag(true));
}

}  // namespace

bool InterfaceSheets(const std::filesystem::path& dir) {
    bool ok = true;
    // The button and the slider track, 128 wide each, fill the first row exactly, which the
    // packing test permits.
    Sheet ui{"ui", 256};
    AddUi(ui);
    ok &= ui.Save(dir);

    Sheet menus{"menus", 256};
    AddMenus(menus);
    // Save runs even if the ui sheet failed, and the result still reports that failure.
    ok &= menus.Save(dir);
    return ok;
}

}  // namespace make_assets
