// Two bosses of the story's middle: Weiss, the white storm knight, with his hearts, swords,
// teeth, sparks and apparition; the Procurator, the black-robed judge, with his swords, claws,
// shuriken, guns and their shots, rockets, the falling seal and the walls of swords.
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// Boss poses: 0 stand, 1 attack, 2 hurt (pale), 3 down (grey).
Rgba PoseColour(Rgba c, int pose) {
    // Poses 0 and 1 fall through and keep the colour as given. Only colours passed through here
    // change with the pose, so anything drawn with a literal colour, such as a sword or visor,
    // looks the same when hurt or down.
    return pose == 2 ? Pale(c) : pose == 3 ? Grey(c) : c;
}

Cell WeissCell(int pose) {
    Cell c(64, 64);
    const Rgba armour = PoseColour(Rgba{225, 230, 245}, pose),
               trim = PoseColour(Rgba{120, 150, 230}, pose),
               cape = PoseColour(Rgba{70, 90, 170}, pose),
               gold = PoseColour(Rgba{240, 200, 80}, pose);
    // Added to the y of the upper body only, while the hem and the boots stay put, so the figure
    // slumps instead of sliding down. When down, the armour spans y 36 to 54 instead of 26 to 54.
    const double sink = pose == 3 ? 10 : 0;
    c.Polygon({{14, 60}, {22, 24 + sink}, {42, 24 + sink}, {50, 60}}, cape);
    c.RoundRect(20, 26 + sink, 44, 54, 5, armour);
    c.Rect(30, 28 + sink, 34, 52, trim);
    c.Circle(32, 16 + sink, 10, armour);
    c.Rect(25, 14 + sink, 39, 17 + sink, kInk);  // the visor
    // The tip already touches y 0 when standing, so raising the figure any further would push the
    // crest out of the cell.
    c.Polygon({{30, 6 + sink}, {32, 0 + sink}, {34, 6 + sink}}, gold);
    c.Rect(22, 54, 29, 62, Shade(armour, 0.8));
    c.Rect(35, 54, 42, 62, Shade(armour, 0.8));
    if (pose == 1) {  // the sword raised, crackling
        c.Line(46, 40, 58, 4, 3, Rgba{240, 250, 255});
        c.Line(56, 10, 62, 2, 1.5, Rgba{255, 250, 140});
        c.Line(52, 14, 60, 16, 1.5, Rgba{255, 250, 140});
    } else {
        // Also used for hurt and down, so the blade stays upright beside him while the body sinks.
        c.Line(46, 56, 50, 26, 3, Rgba{220, 230, 240});
    }
    // One hilt serves both swords: the raised blade starts at (46, 40) and the lowered one crosses
    // y 40 near x 48, both within this box. It comes after the blades so that it covers them.
    c.Rect(44, 38, 50, 42, gold);
    c.Outline();
    return c;
}

// Two overlapping discs make the lobes and a triangle makes the point. Both bosses use this shape
// and differ only in the two colours.
Cell Heart(Rgba body, Rgba shine) {
    Cell c(24, 24);
    c.Circle(8, 9, 6, body);
    c.Circle(16, 9, 6, body);
    c.Polygon({{2.5, 11}, {21.5, 11}, {12, 22}}, body);
    c.Circle(7, 7, 2, shine);
    c.Outline();
    return c;
}

Cell Swords() {  // two crossed blades
    Cell c(32, 32);
    c.Line(4, 28, 26, 6, 3, Rgba{235, 240, 250});
    c.Line(28, 28, 6, 6, 3, Rgba{235, 240, 250});
    c.Line(8, 20, 12, 24, 2.5, Rgba{240, 200, 80});
    c.Line(24, 20, 20, 24, 2.5, Rgba{240, 200, 80});
    c.Outline();
    return c;
}

Cell Teeth(Rgba body, Rgba edge, int points) {  // a ring of fangs
    Cell c(24, 24);
    std::vector<std::pair<double, double>> star;
    for (int i = 0; i < points * 2; ++i) {
        // Even steps are tips at radius 11, odd steps are notches at radius 5, and a step of pi /
        // points closes the circle after points * 2 vertices. With 6 points, the first tip is at
        // (23, 12) and the next notch, 30 degrees on, at about (16.3, 14.5). Radius 11 leaves one
        // pixel of margin in the 24-pixel cell.
        double a = kPi * i / points, r = i % 2 ? 5 : 11;
        star.push_back({12 + r * std::cos(a), 12 + r * std::sin(a)});
    }
    c.Polygon(star, body);
    c.Circle(12, 12, 3.5, edge);
    c.Outline();
    return c;
}

Cell Spark() {
    Cell c(16, 16);
    c.Polygon({{9, 0}, {3, 9}, {8, 9}, {6, 16}, {13, 6}, {8, 6}}, Rgba{255, 245, 120});
    c.Outline();
    return c;
}

Cell Apparition() {  // a pale, see-through Weiss
    Cell c = WeissCell(0);
    // Works on the finished standing cell, skipping fully transparent pixels so the background
    // stays empty. Only red keeps any of the old shading: 225 becomes 170 + 56 = 226, and even 255
    // gives 233, so the cast cannot overflow.
    for (auto& p : c.img.px)
        if (p.a) p = Rgba{static_cast<std::uint8_t>(170 + p.r / 4), 200, 255, 150};
    return c;
}

Cell Storm() {  // a small cloud with a bolt, the closed arena's sign
    Cell c(32, 32);
    c.Circle(11, 11, 7, Rgba{90, 95, 120});
    c.Circle(20, 9, 8, Rgba{90, 95, 120});
    c.Rect(6, 11, 27, 17, Rgba{90, 95, 120});
    // The bolt starts at y 16, just inside the cloud's lower edge at 17, so the two join without a
    // gap.
    c.Polygon({{17, 16}, {12, 24}, {16, 24}, {13, 31}, {21, 21}, {17, 21}}, Rgba{255, 240, 110});
    c.Outline();
    return c;
}

void AddWeiss(Sheet& sh) {
    sh.Add("weiss_0", WeissCell(0));
    sh.Add("weiss_attack", WeissCell(1));
    sh.Add("weiss_hurt", WeissCell(2));
    sh.Add("weiss_down", WeissCell(3));
    sh.Add("weiss_heart", Heart(Rgba{120, 180, 255}, kWhite));
    sh.Add("swords", Swords());
    sh.Add("teeth_1", Teeth(Rgba{200, 220, 255}, Rgba{90, 120, 220}, 6));
    sh.Add("teeth_2", Teeth(Rgba{150, 240, 170}, Rgba{40, 150, 80}, 8));
    // Same 8 points as teeth_2, so the shape matches and only the colours differ.
    sh.Add("teeth_2_spent", Teeth(Rgba{150, 160, 150}, Rgba{90, 100, 90}, 8));
    sh.Add("spark", Spark());
    sh.Add("apparition", Apparition());
    sh.Add("storm", Storm());
}

Cell ProcuratorCell(int pose) {  // 0 stand, 1 dash, 2 hurt, 3 gun stance
    Cell c(64, 64);
    // Pose 3 means the gun stance here, but PoseColour would turn it grey as a fallen boss, so it
    // is passed on as 0. Hurt still goes through as 2 and pales these four colours.
    const Rgba robe = PoseColour(Rgba{40, 30, 50}, pose == 3 ? 0 : pose),
               collar = PoseColour(Rgba{230, 220, 200}, pose == 3 ? 0 : pose),
               skin = PoseColour(Rgba{230, 200, 170}, pose == 3 ? 0 : pose),
               red = PoseColour(Rgba{190, 30, 50}, pose == 3 ? 0 : pose);
    // Moves only the robe's lower corners to the left, from 12 and 52 to 6 and 46, so the hem
    // trails behind a dash to the right.
    const double lean = pose == 1 ? 6 : 0;
    c.Polygon({{12 - lean, 62}, {24, 22}, {40, 22}, {52 - lean, 62}}, robe);
    c.Polygon({{24, 22}, {32, 34}, {40, 22}}, collar);
    c.Rect(30, 34, 34, 58, red);
    c.Circle(32, 14, 9, skin);
    c.RoundRect(21, 2, 43, 10, 3, Rgba{245, 245, 240});  // the wig
    c.Circle(22, 12, 4, Rgba{245, 245, 240});
    c.Circle(42, 12, 4, Rgba{245, 245, 240});
    c.Rect(27, 13, 30, 15, kInk);
    c.Rect(34, 13, 37, 15, kInk);
    c.Rect(29, 19, 35, 20, kInk);
    if (pose == 3) c.RoundRect(44, 34, 62, 40, 2, Rgba{80, 80, 90});  // the gun held out
    // Three half-transparent speed lines at y 30, 38 and 46, behind the dash.
    if (pose == 1)
        for (int i = 0; i < 3; ++i)
            c.Line(2, 30 + i * 8, 12, 30 + i * 8, 2, Rgba{150, 140, 170, 180});
    c.Outline();
    return c;
}

Cell Claws(double size) {
    // Everything below is a fraction of n, so the drawing scales with the cell. Size 1 gives 32
    // pixels with claws centred at x 8, 16 and 24; size 2 gives 64.
    const int n = static_cast<int>(32 * size);
    Cell c(n, n);
    for (int i = 0; i < 3; ++i) {
        double x = n * (0.25 + 0.25 * i);
        c.Polygon({{x - n * 0.08, n * 0.95}, {x + n * 0.08, n * 0.95}, {x + n * 0.02, n * 0.05}},
                  Rgba{200, 40, 60});
    }
    c.Outline();
    return c;
}

Cell Blade() {  // the Procurator's thrown sword, point down
    Cell c(16, 32);
    c.Polygon({{8, 31}, {4, 10}, {12, 10}}, Rgba{200, 200, 215});
    c.Rect(2, 7, 14, 10, Rgba{190, 30, 50});
    c.Rect(6, 0, 10, 7, Rgba{60, 40, 30});
    c.Outline();
    return c;
}

Cell Shuriken() {
    Cell c(24, 24);
    // Four tips on the cell's edges alternate with inner corners 3 pixels off centre on each axis,
    // so a quarter turn gives the same shape.
    c.Polygon({{12, 0}, {15, 9}, {24, 12}, {15, 15}, {12, 24}, {9, 15}, {0, 12}, {9, 9}},
              Rgba{170, 170, 190});
    c.Circle(12, 12, 2.5, kInk);
    c.Outline();
    return c;
}

Cell Gun() {  // a floating gun pointing right
    Cell c(32, 16);
    c.RoundRect(2, 3, 30, 9, 2, Rgba{70, 70, 80});
    c.Rect(4, 9, 10, 15, Rgba{110, 70, 40});
    c.Rect(26, 4, 31, 8, Rgba{30, 30, 35});
    c.Outline();
    return c;
}

Cell Pellet() {
    Cell c(12, 12);
    c.Circle(6, 6, 4, Rgba{255, 210, 90});
    c.Circle(5, 5, 1.5, kWhite);
    c.Outline();
    return c;
}

Cell Rocket() {
    Cell c(16, 32);
    c.RoundRect(4, 4, 12, 26, 3, Rgba{200, 60, 50});
    c.Polygon({{4, 6}, {8, 0}, {12, 6}}, Rgba{230, 230, 230});
    // The flame comes after the hull and overlaps its lower end from y 22 to 26.
    c.Polygon({{2, 28}, {8, 22}, {14, 28}}, Rgba{255, 190, 60});
    c.Outline();
    return c;
}

Cell Seal() {  // the royal combo's falling seal
    Cell c(32, 32);
    c.Circle(16, 16, 13, Rgba{190, 30, 50});
    c.Ring(16, 16, 8, 10, Rgba{250, 210, 120});
    c.Polygon({{16, 9}, {19, 16}, {16, 23}, {13, 16}}, Rgba{250, 210, 120});
    c.Outline();
    return c;
}

Cell SwordWall(bool across) {  // a row of swords stuck point down
    const int w = across ? 96 : 24, h = across ? 24 : 96;
    Cell c(w, h);
    for (int i = 0; i < 6; ++i) {
        // Six swords sit 16 apart, from 8 to 88. The 8 pixels left at each end keep that spacing
        // when walls are placed end to end.
        double t = 8 + i * 16;
        if (across) {
            c.Polygon({{t, 23}, {t - 3, 6}, {t + 3, 6}}, Rgba{200, 200, 215});
            c.Rect(t - 5, 3, t + 5, 6, Rgba{190, 30, 50});
        } else {
            // The same sword with x and y swapped, so in the tall wall the points face right.
            c.Polygon({{23, t}, {6, t - 3}, {6, t + 3}}, Rgba{200, 200, 215});
            c.Rect(3, t - 5, 6, t + 5, Rgba{190, 30, 50});
        }
    }
    c.Outline();
    return c;
}

void AddProcurator(Sheet& sh) {
    sh.Add("procurator_0", ProcuratorCell(0));
    sh.Add("procurator_dash", ProcuratorCell(1));
    sh.Add("procurator_hurt", ProcuratorCell(2));
    sh.Add("procurator_gun", ProcuratorCell(3));
    sh.Add("procurator_heart", Heart(Rgba{200, 30, 60}, Rgba{255, 200, 200}));
    sh.Add("blade", Blade());
    sh.Add("claws", Claws(1));
    sh.Add("big_claws", Claws(2));
    sh.Add("shuriken", Shuriken());
    sh.Add("gun", Gun());
    sh.Add("pellet", Pellet());
    sh.Add("rocket", Rocket());
    sh.Add("seal", Seal());
    sh.Add("wall_across", SwordWall(true));
    sh.Add("wall_down", SwordWall(false));
}

}  // namespace

bool BossWeissProcuratorSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet weiss{"boss_weiss", 256};
    AddWeiss(weiss);
    // Using &= rather than && means the second sheet is still built and saved when the first
    // fails; the result is true only if both saves succeed.
    ok &= weiss.Save(dir);
    Sheet procurator{"boss_procurator", 256};
    AddProcurator(procurator);
    ok &= procurator.Save(dir);
    return ok;
}

}  // namespace make_assets
