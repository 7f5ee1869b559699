// The speakers' portraits, two frames each.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace make_assets {
namespace {

// One speaker's look: background, skin, hair or headgear, and a mark of their own.
struct Face {
    Rgba back, skin, hair, eyes;
    int kind;  // what sits on the head and around the face (see Portrait)
};

// A 64 x 64 portrait; frame 1 opens the mouth (the portrait "talks" between the two).
Cell Portrait(const Face& f, int frame) {
    Cell c(64, 64);
    c.RoundRect(0, 0, 64, 64, 8, kInk);
    c.RoundRect(2, 2, 62, 62, 7, f.back);
    Rgba dark{static_cast<std::uint8_t>(f.hair.r * 2 / 3),
              static_cast<std::uint8_t>(f.hair.g * 2 / 3),
              static_cast<std::uint8_t>(f.hair.b * 2 / 3)};
    // Shoulders.
    c.RoundRect(12, 50, 52, 66, 8, dark);
    switch (f.kind) {
        case 7:  // masked foe: hood all around
            c.Circle(32, 30, 22, f.hair);
            break;
        case 8:  // night spirit: pale wisps
            c.Polygon({{10, 58}, {16, 16}, {32, 6}, {48, 16}, {54, 58}}, f.hair);
            break;
        default:
            c.Circle(32, 26, 19, f.hair);  // hair behind the head
            break;
    }
    c.Circle(32, 31, 15, kInk);
    c.Circle(32, 31, 14, f.skin);
    // Eyes and mouth.
    c.Rect(25, 27, 28, 31, f.eyes);
    c.Rect(36, 27, 39, 31, f.eyes);
    if (frame == 0)
        c.Rect(28, 38, 36, 40, Rgba{120, 40, 50});
    else
        c.RoundRect(28, 36, 36, 42, 2, Rgba{120, 40, 50});
    switch (f.kind) {
        case 0:  // apprentice mage: pointed hat with a star
            c.Polygon({{14, 22}, {50, 22}, {34, 0}}, f.hair);
            c.Rect(12, 19, 52, 23, dark);
            c.Circle(32, 12, 2.5, Rgba{255, 230, 90});
            break;
        case 1:  // old hermit: white beard, bald top
            c.Polygon({{20, 36}, {44, 36}, {40, 56}, {32, 60}, {24, 56}}, Rgba{235, 235, 230});
            c.Rect(28, 38, 36, 40, Rgba{120, 40, 50});
            break;
        case 2:  // child: two pigtails and a bow
            c.Circle(12, 34, 6, f.hair);
            c.Circle(52, 34, 6, f.hair);
            c.Polygon({{26, 10}, {32, 14}, {38, 10}, {38, 18}, {32, 14}, {26, 18}},
                      Rgba{240, 80, 120});
            break;
        case 3:  // innkeeper: white bonnet
            c.RoundRect(14, 8, 50, 20, 6, Rgba{245, 245, 240});
            break;
        case 4:  // guard: iron helmet with a nose guard
            c.RoundRect(15, 10, 49, 26, 6, Rgba{150, 155, 165});
            c.Rect(30, 24, 34, 34, Rgba{150, 155, 165});
            break;
        case 5:  // stump king: bark face, leaves and a crown
            c.Circle(32, 31, 14, Rgba{120, 80, 45});
            c.Rect(25, 27, 28, 31, Rgba{255, 200, 60});
            c.Rect(36, 27, 39, 31, Rgba{255, 200, 60});
            c.Polygon({{18, 16}, {22, 4}, {27, 12}, {32, 2}, {37, 12}, {42, 4}, {46, 16}},
                      Rgba{250, 200, 40});
            break;
        case 6:  // witch: wide brim and a crooked hat
            c.Rect(8, 16, 56, 20, f.hair);
            c.Polygon({{20, 17}, {44, 17}, {46, 2}}, f.hair);
            c.Rect(22, 13, 42, 16, Rgba{160, 220, 90});
            break;
        case 7:  // masked foe: white mask with red eyes
            c.RoundRect(20, 20, 44, 44, 6, Rgba{235, 235, 235});
            c.Rect(25, 27, 29, 31, Rgba{220, 30, 30});
            c.Rect(35, 27, 39, 31, Rgba{220, 30, 30});
            break;
        case 9:  // sorceress: tall collar and a circlet
            c.Polygon({{14, 50}, {20, 38}, {26, 52}}, Rgba{160, 40, 170});
            c.Polygon({{50, 50}, {44, 38}, {38, 52}}, Rgba{160, 40, 170});
            c.Rect(18, 17, 46, 20, Rgba{250, 220, 80});
            c.Circle(32, 18, 2.5, Rgba{90, 220, 255});
            break;
        case 10:  // white knight: full helm with a visor slit and a plume
            c.RoundRect(16, 12, 48, 46, 8, Rgba{235, 238, 245});
            c.Rect(21, 27, 43, 31, kInk);
            c.Polygon({{30, 12}, {34, 12}, {40, 0}, {36, 0}}, Rgba{90, 160, 255});
            break;
        case 11:  // star mage: star on the brow and star-blue hair spikes
            c.Polygon({{16, 18}, {20, 6}, {26, 14}, {32, 2}, {38, 14}, {44, 6}, {48, 18}}, f.hair);
            c.Polygon({{32, 14},
                       {34, 19},
                       {39, 19},
                       {35, 22},
                       {37, 27},
                       {32, 24},
                       {27, 27},
                       {29, 22},
                       {25, 19},
                       {30, 19}},
                      Rgba{255, 240, 120});
            break;
        case 12:  // swordsman duke: moustache and a feathered cap
            c.Polygon({{24, 36}, {32, 34}, {40, 36}, {42, 40}, {32, 37}, {22, 40}}, dark);
            c.RoundRect(14, 8, 46, 18, 4, Rgba{150, 30, 40});
            c.Polygon({{44, 12}, {58, 2}, {52, 14}}, Rgba{250, 250, 250});
            break;
        case 13:  // judge: grey wig with curls at both sides
            for (int i = 0; i < 3; ++i) {
                c.Circle(15, 26 + i * 8, 5, Rgba{210, 210, 215});
                c.Circle(49, 26 + i * 8, 5, Rgba{210, 210, 215});
            }
            c.RoundRect(18, 10, 46, 20, 6, Rgba{210, 210, 215});
            break;
        case 14: {  // narrator / inscription: a scroll instead of a face
            Cell s(64, 64);
            s.RoundRect(0, 0, 64, 64, 8, kInk);
            s.RoundRect(2, 2, 62, 62, 7, f.back);
            s.RoundRect(12, 14, 52, 50, 3, Rgba{235, 215, 160});
            s.Circle(12, 32, 6, Rgba{200, 170, 110});
            s.Circle(52, 32, 6, Rgba{200, 170, 110});
            for (int r = 0; r < 4; ++r)
                s.Rect(18, 20 + r * 7, frame == 0 ? 46 : 40 + r, 22 + r * 7, Rgba{90, 70, 50});
            return s;
        }
        default:
            break;
    }
    return c;
}

void AddPortraits(Sheet& p) {
    const Face faces[15] = {
        {{70, 90, 150}, {245, 210, 175}, {60, 60, 160}, kInk, 0},            // Vesper
        {{110, 100, 80}, {230, 195, 160}, {200, 200, 200}, kInk, 1},         // Oswin
        {{240, 200, 120}, {250, 215, 185}, {230, 150, 50}, kInk, 2},         // Lina
        {{170, 110, 80}, {235, 190, 160}, {120, 70, 40}, kInk, 3},           // Berta
        {{80, 100, 120}, {220, 180, 150}, {70, 50, 40}, kInk, 4},            // Tomas
        {{60, 110, 50}, {120, 80, 45}, {60, 150, 50}, kInk, 5},              // PenekKing
        {{80, 120, 70}, {200, 220, 170}, {50, 40, 70}, kInk, 6},             // Beatrix
        {{50, 40, 50}, {200, 200, 200}, {30, 25, 35}, kInk, 7},              // the Enemy
        {{30, 30, 70}, {215, 225, 245}, {180, 190, 240}, {60, 80, 160}, 8},  // Nokturne
        {{120, 50, 110}, {245, 205, 190}, {40, 20, 50}, {120, 40, 150}, 9},  // Silvia
        {{70, 110, 170}, {240, 240, 245}, {200, 210, 230}, kInk, 10},        // Weiss
        {{20, 20, 60}, {230, 200, 190}, {60, 120, 230}, {40, 80, 200}, 11},  // Vortex
        {{130, 40, 40}, {235, 195, 165}, {50, 35, 30}, kInk, 12},            // the Duke
        {{60, 60, 70}, {215, 200, 190}, {90, 90, 95}, {80, 80, 90}, 13},     // the Procurator
        {{150, 130, 100}, {0, 0, 0}, {0, 0, 0}, kInk, 14},                   // narrator
    };
    for (int k = 0; k < 15; ++k)
        for (int fr = 0; fr < 2; ++fr)
            p.Add("portrait_" + std::to_string(k) + "_" + std::to_string(fr),
                  Portrait(faces[k], fr));
}

}  // namespace

bool PortraitSheets(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet portraits{"portraits", 320};
    AddPortraits(portraits);
    ok &= portraits.Save(dir);
    return ok;
}

}  // namespace make_assets
