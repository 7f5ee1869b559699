// The dialogue sheet: the text box, its controls, villagers and the things one talks to.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// A figure standing in the world, seen from above: body, head and a mark of their own.
Cell Villager(Rgba body, Rgba hair, int mark) {
    // Drawn back to front, because a later shape replaces the pixels under it: hair covers the top
    // of the head, and the mark covers the body. A mark outside 1 to 4 adds nothing.
    Cell c(32, 32);
    c.RoundRect(9, 14, 23, 31, 5, body);
    c.Circle(16, 10, 7, Rgba{240, 205, 170});
    c.Polygon({{9, 9}, {16, 2}, {23, 9}, {21, 6}, {11, 6}}, hair);
    c.Rect(13, 9, 15, 11, kInk);
    c.Rect(18, 9, 20, 11, kInk);
    if (mark == 1) c.Rect(9, 20, 23, 22, Rgba{245, 245, 240});     // apron
    // The spear fills columns 24 and 25 while the body ends at column 22, so column 23 stays empty
    // and takes an ink edge between them.
    if (mark == 2) c.Line(25, 4, 25, 31, 2, Rgba{170, 170, 180});  // spear
    if (mark == 3) {                                               // pigtails
        c.Circle(7, 11, 3, hair);
        c.Circle(25, 11, 3, hair);
    }
    if (mark == 4) c.Line(6, 16, 6, 31, 2, Rgba{120, 80, 40});  // walking stick
    // Must come last, since it edges whatever is drawn by then. The body stops at row 30, which
    // leaves row 31 for the edge.
    c.Outline();
    return c;
}

void AddDialogue(Sheet& d) {
    Cell box(256, 64);
    // Three nested shapes make the border: 2 pixels of ink, 3 of gold, then the dark field.
    box.RoundRect(0, 0, 256, 64, 10, kInk);
    box.RoundRect(2, 2, 254, 62, 9, Rgba{200, 180, 120});
    box.RoundRect(5, 5, 251, 59, 7, Rgba{34, 30, 52});
    d.Add("box", box);
    auto control = [&](const char* name, Rgba fill, int icon) {
        Cell b(96, 48);
        b.RoundRect(0, 0, 96, 48, 10, kInk);
        b.RoundRect(2, 2, 94, 46, 9, fill);
        Rgba mark{250, 250, 245};
        if (icon == 0) b.Polygon({{70, 14}, {84, 24}, {70, 34}}, mark);  // next arrow
        if (icon == 1) {                                                 // exit cross
            b.Line(72, 14, 86, 34, 4, mark);
            b.Line(86, 14, 72, 34, 4, mark);
        }
        if (icon == 2 || icon == 3) {  // lock: open or closed shackle
            b.RoundRect(34, 22, 62, 42, 3, mark);
            // The ring reaches down to y = 30, behind the top of the lock body at y = 22; both
            // have one colour, so only the arch above shows.
            b.Ring(48, 20, 7, 10, mark);
            // Opens the shackle by painting over its left leg above the body. It uses the button's
            // own fill, so the gap looks like background.
            if (icon == 2) b.Rect(38, 14, 48, 22, fill);
        }
        d.Add(name, b);
    };
    control("next", Rgba{60, 140, 90}, 0);
    control("exit", Rgba{170, 60, 60}, 1);
    control("lock_off", Rgba{90, 90, 110}, 2);
    control("lock_on", Rgba{210, 150, 40}, 3);
    d.Add("villager_lina", Villager(Rgba{240, 120, 160}, Rgba{230, 170, 60}, 3), 0.5, 0.3);
    d.Add("villager_berta", Villager(Rgba{150, 90, 60}, Rgba{110, 60, 40}, 1), 0.5, 0.3);
    d.Add("villager_tomas", Villager(Rgba{70, 90, 150}, Rgba{150, 155, 165}, 2), 0.5, 0.3);
    d.Add("villager_elder", Villager(Rgba{110, 140, 90}, Rgba{220, 220, 220}, 4), 0.5, 0.3);
    Cell sign(32, 32);
    sign.Rect(14, 18, 18, 31, Rgba{110, 75, 40});
    sign.RoundRect(3, 4, 29, 20, 2, Rgba{190, 145, 90});
    // Three one-pixel lines of writing, at y = 8, 12 and 16.
    for (int r = 0; r < 3; ++r)
        sign.Rect(7, 8 + r * 4, 25, 9 + r * 4, Rgba{90, 60, 30});
    sign.Outline();
    d.Add("sign", sign, 0.5, 0.3);
    Cell stone(32, 32);
    stone.RoundRect(7, 4, 25, 30, 7, Rgba{140, 140, 150});
    stone.Rect(11, 12, 21, 13, Rgba{80, 80, 90});
    stone.Rect(11, 16, 21, 17, Rgba{80, 80, 90});
    stone.Outline();
    d.Add("grave", stone, 0.5, 0.3);
    Cell well(32, 32);
    well.Circle(16, 16, 13, Rgba{130, 120, 110});
    well.Circle(16, 16, 8, Rgba{40, 70, 120});
    well.Outline();
    d.Add("well", well);
    Cell lute(32, 32);
    lute.Circle(14, 20, 8, Rgba{200, 140, 60});
    // The neck starts inside the body, about 6.4 from its centre against a radius of 8, so one
    // outline encloses both.
    lute.Line(18, 15, 28, 4, 3, Rgba{120, 80, 40});
    lute.Circle(14, 20, 2.5, kInk);
    lute.Outline();
    d.Add("music", lute);
}

}  // namespace

bool DialogueSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet dialogue{"dialogue", 256};
    AddDialogue(dialogue);
    ok &= dialogue.Save(dir);
    return ok;
}

}  // namespace make_assets
