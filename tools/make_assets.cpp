// make_assets ASSET_DIR: writes the placeholder sprite sheets and the synthesised sounds.
//
//   ASSET_DIR/sprites/SHEET.png + SHEET.json  {"pixelsPerUnit": 32, "sprites": {"name":
//                                              {"rect": [x, y, w, h], "pivot": [0.5, 0.5]}}}
//                                              rect in pixels from the image's top-left corner
//   ASSET_DIR/audio/NAME.wav                   16-bit mono 22050 Hz
//   ASSET_DIR/audio/bank.json                  {"music": [...], "sounds": [...], "voices": [...]}
//                                              clip names by bank index
//
// Everything comes from fixed seeds, so a second run writes the same bytes. Any file can later
// be replaced by a real one of the same name.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator (splitmix64): the same numbers on every machine.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    int Int(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

// ---------------------------------------------------------------- images

struct Rgba {
    std::uint8_t r, g, b, a = 255;
};
constexpr Rgba kInk{24, 20, 32};  // outline colour of every object
constexpr Rgba kWhite{250, 250, 245};
constexpr Rgba kClear{0, 0, 0, 0};

struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), kClear) {}
    void Put(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        px[static_cast<size_t>(y * w + x)] = c;
    }
    Rgba At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    void Blit(const Image& src, int ox, int oy) {
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x)
                Put(ox + x, oy + y, src.At(x, y));
    }
};

// A drawing cell: shapes are filled by predicates over pixel centres, then outlined.
struct Cell {
    Image img;
    explicit Cell(int w, int h) : img(w, h) {}
    void Fill(const std::function<bool(double, double)>& inside, Rgba c) {
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (inside(x + 0.5, y + 0.5)) img.Put(x, y, c);
    }
    void Rect(double x0, double y0, double x1, double y1, Rgba c) {
        Fill([=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, c);
    }
    void Circle(double cx, double cy, double r, Rgba c) {
        Fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
             c);
    }
    void Ring(double cx, double cy, double r0, double r1, Rgba c) {
        Fill(
            [=](double x, double y) {
                double d = std::hypot(x - cx, y - cy);
                return d >= r0 && d <= r1;
            },
            c);
    }
    void RoundRect(double x0, double y0, double x1, double y1, double r, Rgba c) {
        Fill(
            [=](double x, double y) {
                double qx = std::max({x0 + r - x, 0.0, x - (x1 - r)});
                double qy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
                return x >= x0 && x < x1 && y >= y0 && y < y1 && qx * qx + qy * qy <= r * r;
            },
            c);
    }
    void Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
        Fill(
            [&](double x, double y) {
                bool in = false;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    auto [xi, yi] = pts[i];
                    auto [xj, yj] = pts[j];
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                }
                return in;
            },
            c);
    }
    void Line(double ax, double ay, double bx, double by, double width, Rgba c) {
        Fill(
            [=](double x, double y) {
                double dx = bx - ax, dy = by - ay;
                double len2 = dx * dx + dy * dy;
                double t =
                    len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
                return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
            },
            c);
    }
    // A one-pixel dark edge around everything drawn, so objects read on any floor.
    void Outline(Rgba c = kInk) {
        Image copy = img;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                if (copy.At(x, y).a != 0) continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < img.w && ny < img.h &&
                            copy.At(nx, ny).a != 0)
                            edge = true;
                    }
                if (edge) img.Put(x, y, c);
            }
    }
    // Digits 0-9 in a 3x5 pixel font, scaled.
    void Digit(int d, int x0, int y0, int scale, Rgba c) {
        static const char* kFont[10] = {"111101101101111", "010110010010111", "111001111100111",
                                        "111001111001111", "101101111001001", "111100111001111",
                                        "111100111101111", "111001001001001", "111101111101111",
                                        "111101111001111"};
        for (int i = 0; i < 15; ++i)
            if (kFont[d][i] == '1')
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx)
                        img.Put(x0 + (i % 3) * scale + sx, y0 + (i / 3) * scale + sy, c);
    }
};

struct Sheet {
    std::string name;
    int width;  // image width; cells are placed left to right in rows
    Image img{1, 1};
    Json sprites = Json::object();
    int x = 0, y = 0, rowH = 0;
    std::vector<std::pair<Image, std::pair<int, int>>> placed;

    void Add(const std::string& sprite, const Cell& c, double px = 0.5, double py = 0.5) {
        if (x + c.img.w > width) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        placed.push_back({c.img, {x, y}});
        sprites[sprite] = {{"rect", {x, y, c.img.w, c.img.h}}, {"pivot", {px, py}}};
        x += c.img.w;
        rowH = std::max(rowH, c.img.h);
    }
    bool Save(const std::filesystem::path& dir) {
        int height = y + rowH;
        img = Image(width, height);
        for (auto& [cell, at] : placed)
            img.Blit(cell, at.first, at.second);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.px.data(), img.w, img.h, 32,
                                                            img.w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        std::string png = (dir / (name + ".png")).string();
        bool ok = IMG_SavePNG(s, png.c_str()) == 0;
        SDL_FreeSurface(s);
        Json j;
        j["pixelsPerUnit"] = 32;
        j["sprites"] = sprites;
        std::ofstream(dir / (name + ".json")) << j.dump(2) << "\n";
        return ok;
    }
};

// Hero: cloak colour per facing, a face that shows the facing, legs that swap per frame.
Cell Hero(int facing, int frame) {  // facing 0 down, 1 up, 2 left, 3 right
    Cell c(32, 32);
    Rgba cloak{70, 90, 200}, skin{240, 200, 160}, hair{120, 60, 30}, boots{60, 40, 30};
    // Walk frames: the legs swap (front view) or stride apart (side view).
    int step = frame == 0 ? 1 : -1;
    if (facing < 2) {
        c.Rect(11, 24, 15, 30 + step, boots);
        c.Rect(17, 24, 21, 30 - step, boots);
    } else if (frame == 0) {
        c.Rect(13, 24, 19, 30, boots);
    } else {
        c.Line(14, 25, 10, 30, 4, boots);
        c.Line(18, 25, 22, 30, 4, boots);
    }
    c.RoundRect(8, 14, 24, 27, 4, cloak);
    c.Rect(8, 20, 24, 22, Rgba{230, 190, 60});  // belt
    c.Circle(16, 10, 7, skin);
    if (facing == 1) {
        c.Circle(16, 10, 7, hair);                  // back of the head
        c.Rect(10, 15, 22, 20, Rgba{50, 65, 160});  // hood fold
    } else {
        c.Fill([](double x, double y) { return y < 8 && std::hypot(x - 16, y - 10) <= 7; }, hair);
        if (facing == 0) {
            c.Rect(12, 10, 14, 13, kInk);
            c.Rect(18, 10, 20, 13, kInk);
        } else {
            int ex = facing == 2 ? 11 : 19;
            c.Rect(ex, 10, ex + 2, 13, kInk);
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
            c.Polygon({{8, 4}, {11, 8}, {8, 12}, {5, 8}}, kWhite);
            break;
        case 3:  // bolt
            c.Polygon({{10, 1}, {3, 9}, {8, 9}, {5, 15}, {13, 6}, {8, 6}}, Rgba{255, 240, 60});
            break;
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
    c.RoundRect(1, 1, 31, 31, 6, kBack[type - 1]);
    c.RoundRect(3, 3, 29, 29, 5, Rgba{30, 30, 40, 255});
    c.RoundRect(4, 4, 28, 28, 4, kBack[type - 1]);
    switch (type) {
        case 1:  // flame
            c.Polygon({{16, 6}, {23, 18}, {20, 25}, {12, 25}, {9, 18}}, kWhite);
            break;
        case 2:  // snowflake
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
    c.Digit(type, 24, 23, 1, kInk);
    return c;
}

Cell Heart() {
    Cell c(32, 32);
    c.Fill(
        [](double x, double y) {
            double u = (x - 16) / 12, v = (14 - y) / 12;  // classic implicit heart
            double a = u * u + v * v - 1;
            return a * a * a - u * u * v * v * v <= 0;
        },
        Rgba{220, 30, 60});
    c.Circle(11, 11, 2.5, Rgba{255, 160, 170});
    c.Outline();
    return c;
}

Cell SavePoint() {
    Cell c(32, 32);
    c.RoundRect(6, 24, 26, 30, 2, Rgba{120, 120, 130});
    c.Polygon({{16, 2}, {24, 13}, {16, 24}, {8, 13}}, Rgba{80, 200, 255});
    c.Polygon({{16, 6}, {20, 13}, {16, 13}}, kWhite);
    c.Outline();
    return c;
}

Cell ExitMarker() {
    Cell c(32, 32);
    c.RoundRect(3, 3, 29, 29, 4, Rgba{40, 120, 60});
    c.Polygon({{8, 13}, {17, 13}, {17, 7}, {26, 16}, {17, 25}, {17, 19}, {8, 19}},
              Rgba{200, 255, 200});
    c.Outline();
    return c;
}

Cell Monster() {
    Cell c(32, 32);
    c.Fill(
        [](double x, double y) { return y > 6 && std::hypot((x - 16) / 13, (y - 20) / 11) <= 1; },
        Rgba{150, 60, 170});
    c.Circle(11, 16, 3.5, kWhite);
    c.Circle(21, 16, 3.5, kWhite);
    c.Circle(12, 17, 1.5, kInk);
    c.Circle(20, 17, 1.5, kInk);
    c.Rect(10, 24, 22, 26, kInk);
    c.Polygon({{11, 24}, {13, 24}, {12, 27}}, kWhite);
    c.Polygon({{19, 24}, {21, 24}, {20, 27}}, kWhite);
    c.Polygon({{6, 12}, {9, 3}, {12, 10}}, Rgba{110, 40, 130});
    c.Polygon({{20, 10}, {23, 3}, {26, 12}}, Rgba{110, 40, 130});
    c.Outline();
    return c;
}

Cell Wall() {
    Cell c(32, 32);
    c.Rect(0, 0, 32, 32, Rgba{70, 64, 78});
    for (int row = 0; row < 4; ++row) {
        int off = row % 2 ? 8 : 0;
        for (int col = -1; col < 3; ++col)
            c.Rect(off + col * 16 + 1, row * 8 + 1, off + col * 16 + 15, row * 8 + 7,
                   Rgba{140, 130, 150});
    }
    c.Rect(0, 0, 32, 1, kInk);
    c.Rect(0, 31, 32, 32, kInk);
    return c;
}

Cell Floor(int kind) {
    static const Rgba kBase[3] = {{200, 180, 130}, {90, 150, 70}, {150, 150, 160}};
    static const Rgba kMark[3] = {{170, 150, 100}, {60, 120, 50}, {120, 120, 130}};
    Cell c(32, 32);
    c.Rect(0, 0, 32, 32, kBase[kind]);
    Rng r(100 + kind);
    if (kind == 2) {  // stone slabs
        c.Rect(0, 15, 32, 16, kMark[kind]);
        c.Rect(15, 0, 16, 15, kMark[kind]);
        c.Rect(7, 16, 8, 32, kMark[kind]);
        c.Rect(24, 16, 25, 32, kMark[kind]);
    } else {
        for (int i = 0; i < 10; ++i) {
            int x = r.Int(30), y = r.Int(30);
            if (kind == 1) {  // grass tufts
                c.Line(x, y + 3, x - 1, y, 1, kMark[kind]);
                c.Line(x + 1, y + 3, x + 2, y, 1, kMark[kind]);
            } else {  // sand pebbles
                c.Rect(x, y, x + 2, y + 2, kMark[kind]);
            }
        }
    }
    return c;
}

void AddUi(Sheet& ui) {
    Rgba panel{60, 70, 110}, light{200, 210, 240};
    Cell button(128, 40);
    button.RoundRect(0, 0, 128, 40, 8, kInk);
    button.RoundRect(2, 2, 126, 38, 7, light);
    button.RoundRect(4, 4, 124, 36, 6, panel);
    ui.Add("button", button);
    Cell track(128, 12);
    track.RoundRect(0, 0, 128, 12, 6, kInk);
    track.RoundRect(2, 2, 126, 10, 4, Rgba{120, 130, 160});
    ui.Add("slider_track", track);
    Cell handle(24, 24);
    handle.Circle(12, 12, 11.5, kInk);
    handle.Circle(12, 12, 9.5, light);
    handle.Circle(12, 12, 4, panel);
    ui.Add("slider_handle", handle);
    Cell base(96, 96);
    base.Circle(48, 48, 47.5, Rgba{20, 20, 30, 120});
    base.Ring(48, 48, 43, 47.5, Rgba{230, 230, 240, 200});
    for (int i = 0; i < 4; ++i) {  // direction marks
        double a = i * kPi / 2;
        double cx = 48 + 36 * std::cos(a), cy = 48 + 36 * std::sin(a);
        base.Circle(cx, cy, 3, Rgba{230, 230, 240, 200});
    }
    ui.Add("joystick_base", base);
    Cell knob(48, 48);
    knob.Circle(24, 24, 23.5, kInk);
    knob.Circle(24, 24, 21.5, Rgba{230, 230, 240, 230});
    knob.Circle(24, 24, 12, Rgba{170, 180, 210, 230});
    ui.Add("joystick_handle", knob);
    auto bar = [&](const char* name, Rgba fill) {
        Cell b(100, 12);
        b.Rect(0, 0, 100, 12, fill);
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
    frame.Rect(2, 2, 102, 14, kClear);
    ui.Add("bar_frame", frame);
}

// Props of the engine's service test scene: a crate, a gem and a standing figure.
Cell Crate() {
    Cell c(32, 32);
    c.Rect(0, 0, 32, 32, {90, 50, 20});
    c.Rect(2, 2, 30, 30, {200, 140, 60});
    c.Line(2, 2, 30, 30, 2, {90, 50, 20});
    c.Line(30, 2, 2, 30, 2, {90, 50, 20});
    return c;
}

Cell Gem() {
    Cell c(16, 16);
    c.Polygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}}, {240, 60, 200});
    return c;
}

Cell Figure() {
    Cell c(32, 32);
    c.Circle(16, 9, 6, {250, 220, 180});
    c.Rect(10, 15, 22, 30, {40, 160, 220});
    return c;
}

// ---------------------------------------------------------------- level objects and monsters

// Puzzle pieces, interactables and hazards of the level wing.
void AddLevelObjects(Sheet& sh) {
    const Rgba stone{150, 150, 165}, darkStone{95, 95, 110}, wood{150, 100, 55};
    const Rgba gold{240, 200, 60}, fire{255, 140, 40}, leaf{70, 170, 80};
    for (int lit = 0; lit < 2; ++lit) {  // totem: a carved pillar with a flame when lit
        Cell c(32, 32);
        c.RoundRect(9, 10, 23, 31, 3, stone);
        c.Rect(12, 16, 15, 19, kInk);
        c.Rect(17, 16, 20, 19, kInk);
        c.Rect(12, 23, 20, 25, darkStone);
        if (lit) {
            c.Polygon({{16, 0}, {22, 9}, {16, 11}, {10, 9}}, fire);
            c.Circle(16, 8, 2.5, Rgba{255, 240, 120});
        } else {
            c.Rect(12, 7, 20, 10, darkStone);
        }
        c.Outline();
        sh.Add(lit ? "totem_on" : "totem_off", c);
    }
    for (int open = 0; open < 2; ++open) {  // the stone door
        Cell c(64, 32);
        c.Rect(0, 4, 8, 32, darkStone);
        c.Rect(56, 4, 64, 32, darkStone);
        if (!open) {
            c.Rect(8, 6, 56, 32, stone);
            for (int x = 14; x < 56; x += 12)
                c.Rect(x, 8, x + 2, 30, darkStone);
            c.Circle(32, 18, 4, gold);
        } else {
            c.Rect(8, 4, 56, 8, stone);
        }
        c.Outline();
        sh.Add(open ? "door_open" : "door_shut", c);
    }
    {
        Cell c(32, 32);  // rose stepping stone
        c.Circle(16, 16, 13, Rgba{175, 160, 150});
        c.Ring(16, 16, 8, 10, Rgba{140, 120, 115});
        c.Outline();
        sh.Add("rose_stone", c);
    }
    {
        Cell c(32, 32);  // the rose symbol shown on a correct step
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * kPi / 5;
            c.Circle(16 + 6 * std::cos(a), 16 + 6 * std::sin(a), 5, Rgba{220, 40, 70});
        }
        c.Circle(16, 16, 4, Rgba{255, 150, 170});
        c.Outline();
        sh.Add("rose_symbol", c);
    }
    {
        Cell c(32, 32);  // dark stains that fade when the roses bloom
        c.Circle(10, 12, 6, Rgba{60, 30, 50, 200});
        c.Circle(21, 19, 7, Rgba{60, 30, 50, 200});
        c.Circle(14, 24, 4, Rgba{60, 30, 50, 200});
        sh.Add("stains", c);
    }
    for (int on = 0; on < 2; ++on) {  // lever
        Cell c(32, 32);
        c.RoundRect(6, 22, 26, 30, 2, darkStone);
        double tx = on ? 24 : 8;
        c.Line(16, 24, tx, 6, 3, wood);
        c.Circle(tx, 6, 4, on ? Rgba{80, 220, 90} : Rgba{220, 70, 60});
        c.Outline();
        sh.Add(on ? "lever_on" : "lever_off", c);
    }
    for (int on = 0; on < 2; ++on) {  // spell switch: a crystal on a plinth
        Cell c(32, 32);
        c.Rect(8, 24, 24, 30, darkStone);
        Rgba crystal = on ? Rgba{120, 240, 255} : Rgba{70, 80, 120};
        c.Polygon({{16, 2}, {24, 13}, {16, 24}, {8, 13}}, crystal);
        if (on) c.Polygon({{16, 6}, {20, 13}, {16, 19}, {12, 13}}, kWhite);
        c.Outline();
        sh.Add(on ? "switch_on" : "switch_off", c);
    }
    for (int open = 0; open < 2; ++open) {  // chest
        Cell c(32, 32);
        c.RoundRect(4, 14, 28, 29, 2, wood);
        c.Rect(4, 19, 28, 21, Rgba{90, 60, 30});
        if (open) {
            c.Rect(4, 5, 28, 12, Rgba{110, 75, 40});
            c.Circle(16, 15, 4, gold);
        } else {
            c.RoundRect(4, 9, 28, 16, 3, Rgba{170, 115, 60});
            c.Rect(14, 14, 18, 20, gold);
        }
        c.Outline();
        sh.Add(open ? "chest_open" : "chest_shut", c);
    }
    for (int used = 0; used < 2; ++used) {  // heart shrine: an altar with a heart
        Cell c(32, 32);
        c.Rect(6, 22, 26, 31, stone);
        c.Rect(9, 18, 23, 22, darkStone);
        Rgba h = used ? Rgba{110, 90, 100} : Rgba{240, 40, 80};
        c.Circle(12, 10, 5, h);
        c.Circle(20, 10, 5, h);
        c.Polygon({{7, 12}, {25, 12}, {16, 20}}, h);
        c.Outline();
        sh.Add(used ? "shrine_used" : "shrine_full", c);
    }
    for (int high = 0; high < 2; ++high) {  // life display: a row of gems
        Cell c(64, 16);
        int lit = high ? 6 : 4;
        for (int k = 0; k < 6; ++k)
            c.Circle(6 + k * 10.4, 8, 4, k < lit ? Rgba{240, 50, 90} : Rgba{80, 60, 70});
        c.Outline();
        sh.Add(high ? "life_high" : "life_low", c);
    }
    for (int up = 0; up < 2; ++up) {  // spike trap
        Cell c(32, 32);
        c.Rect(2, 2, 30, 30, Rgba{80, 75, 85});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                double cx = 7 + x * 9, cy = 8 + y * 9;
                if (up)
                    c.Polygon({{cx, cy - 5}, {cx + 3.5, cy + 3}, {cx - 3.5, cy + 3}},
                              Rgba{225, 225, 235});
                else
                    c.Circle(cx, cy, 2, kInk);
            }
        c.Outline();
        sh.Add(up ? "spikes_up" : "spikes_down", c);
    }
    {
        Cell c(32, 32);  // a hot floor block that burns on contact
        c.Rect(1, 1, 31, 31, Rgba{150, 50, 30});
        c.Line(4, 8, 28, 12, 2, fire);
        c.Line(6, 20, 26, 24, 2, fire);
        c.Line(12, 4, 18, 28, 2, Rgba{255, 200, 80});
        c.Outline();
        sh.Add("hot_floor", c);
    }
    {
        Cell c(32, 32);  // heal: a green cross in a bubble
        c.Circle(16, 16, 11, Rgba{200, 255, 210, 180});
        c.Rect(13, 8, 19, 24, leaf);
        c.Rect(8, 13, 24, 19, leaf);
        c.Outline();
        sh.Add("heal", c);
    }
    for (int broken = 0; broken < 2; ++broken) {  // vase
        Cell c(32, 32);
        Rgba clay{200, 120, 70};
        if (!broken) {
            c.Circle(16, 20, 9, clay);
            c.Rect(12, 5, 20, 13, clay);
            c.Rect(10, 4, 22, 7, Rgba{170, 95, 55});
            c.Line(9, 20, 23, 20, 2, Rgba{240, 200, 120});
        } else {
            c.Polygon({{5, 29}, {10, 21}, {14, 29}}, clay);
            c.Polygon({{16, 30}, {21, 23}, {27, 30}}, clay);
            c.Polygon({{11, 24}, {16, 18}, {18, 26}}, Rgba{170, 95, 55});
        }
        c.Outline();
        sh.Add(broken ? "vase_broken" : "vase", c);
    }
    {
        Cell c(32, 32);  // treasure: a coin pile
        c.Circle(12, 22, 6, gold);
        c.Circle(20, 22, 6, gold);
        c.Circle(16, 15, 6, Rgba{255, 220, 90});
        c.Outline();
        sh.Add("treasure", c);
    }
    {
        Cell c(32, 32);  // glow under a treasure
        c.Circle(16, 16, 14, Rgba{255, 240, 150, 90});
        c.Circle(16, 16, 9, Rgba{255, 245, 180, 130});
        sh.Add("glow", c);
    }
    {
        Cell c(32, 32);  // alert rune on the floor
        c.Ring(16, 16, 10, 13, Rgba{230, 80, 60, 200});
        c.Line(16, 8, 16, 18, 3, Rgba{230, 80, 60, 220});
        c.Circle(16, 23, 2, Rgba{230, 80, 60, 220});
        sh.Add("alert_rune", c);
    }
    {
        Cell c(32, 32);  // iron bars of the ambush
        c.Rect(0, 2, 32, 5, Rgba{90, 90, 100});
        c.Rect(0, 27, 32, 30, Rgba{90, 90, 100});
        for (int x = 3; x < 32; x += 7)
            c.Rect(x, 2, x + 3, 30, Rgba{130, 130, 145});
        c.Outline();
        sh.Add("bars", c);
    }
    {
        Cell c(32, 32);  // rubble that the levers clear
        c.Circle(10, 20, 8, darkStone);
        c.Circle(21, 22, 7, stone);
        c.Circle(16, 12, 6, Rgba{120, 120, 130});
        c.Outline();
        sh.Add("rubble", c);
    }
}

// The wing's monsters, the staged enemy and their shots.
void AddLevelMonsters(Sheet& sh) {
    const Rgba bush{50, 140, 60}, bushDark{30, 95, 40}, slime{120, 210, 90}, bark{130, 85, 45};
    auto bushCell = [&](int pose) {  // 0 stand, 1 and 2 walk, 3 throw, 4 dead
        Cell c(32, 32);
        if (pose == 4) {
            c.RoundRect(4, 20, 28, 30, 4, Rgba{110, 100, 60});
            c.Line(8, 22, 12, 26, 1.5, kInk);
            c.Line(12, 22, 8, 26, 1.5, kInk);
        } else {
            double lift = pose == 1 ? -1 : pose == 2 ? 1 : 0;
            c.Circle(10, 17 + lift, 8, bush);
            c.Circle(22, 17 - lift, 8, bush);
            c.Circle(16, 11, 9, bush);
            c.Circle(12, 11, 2, Rgba{250, 60, 60});
            c.Circle(21, 20, 2, Rgba{250, 60, 60});
            c.Rect(11, 14, 14, 17, kInk);
            c.Rect(18, 14, 21, 17, kInk);
            if (pose == 3) {
                c.Line(24, 10, 31, 3, 3, bushDark);
                c.Polygon({{26, 2}, {31, 0}, {30, 6}}, Rgba{240, 230, 120});
            }
            c.Rect(10, 25, 13, 30, bushDark);
            c.Rect(19, 25, 22, 30, bushDark);
        }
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
            c.Fill([](double x, double y) { return std::hypot((x - 16) / 14, (y - 27) / 4) <= 1; },
                   Rgba{90, 150, 70, 200});
        } else {
            double w = pose == 1 ? 13 : pose == 2 ? 9 : 11;
            double h = pose == 1 ? 8 : pose == 2 ? 12 : 10;
            double cy = pose == 2 ? 13 : 29 - h;
            c.Fill(
                [=](double x, double y) {
                    return std::hypot((x - 16) / w, (y - cy) / h) <= 1 && y <= cy + h * 0.8;
                },
                slime);
            c.Circle(12, cy - 1, 2, kInk);
            c.Circle(20, cy - 1, 2, kInk);
            c.Circle(13, cy - 5, 1.5, kWhite);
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
        c.Rect(14, 16, 18, 30, Rgba{60, 120, 50});
        c.Polygon({{16, 26}, {5, 20}, {8, 28}}, Rgba{70, 160, 60});
        c.Polygon({{16, 26}, {27, 20}, {24, 28}}, Rgba{70, 160, 60});
        if (pose == 3) {
            c.Circle(16, 16, 6, Rgba{120, 90, 80});
        } else {
            Rgba petal = pose == 0 ? Rgba{200, 90, 200} : Rgba{240, 50, 60};
            double open = pose == 2 ? 11 : 9;
            c.Circle(16, 11, open, petal);
            c.Circle(16, 11, 5, Rgba{250, 230, 90});
            if (pose > 0) {
                c.Rect(12, 12, 20, 15, kInk);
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
        Rgba eye = pose == 0 ? kInk : pose == 3 ? Rgba{255, 230, 60} : Rgba{255, 70, 90};
        c.Rect(19, 12, 22, 16, eye);
        c.Rect(26, 12, 29, 16, eye);
        if (pose == 1 || pose == 2) {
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

bool MakeSprites(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet hero{"hero", 160};
    const char* dirs[4] = {"down", "up", "left", "right"};
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 2; ++i)
            hero.Add(std::string(dirs[f]) + "_" + std::to_string(i), Hero(f, i));
    hero.Add("death", HeroDeath());
    ok &= hero.Save(dir);

    Sheet bullets{"projectiles", 64};
    for (int k = 1; k <= 4; ++k)
        bullets.Add("bullet_" + std::to_string(k), Projectile(k));
    ok &= bullets.Save(dir);

    Sheet spells{"spells", 96};
    for (int t = 1; t <= 6; ++t)
        spells.Add("spell_" + std::to_string(t), SpellIcon(t));
    ok &= spells.Save(dir);

    Sheet objects{"objects", 128};
    objects.Add("heart", Heart());
    objects.Add("save_point", SavePoint());
    objects.Add("exit", ExitMarker());
    objects.Add("monster", Monster());
    ok &= objects.Save(dir);

    Sheet tiles{"tiles", 128};
    tiles.Add("wall", Wall());
    for (int k = 0; k < 3; ++k)
        tiles.Add("floor_" + std::to_string(k), Floor(k));
    ok &= tiles.Save(dir);

    Sheet ui{"ui", 256};
    AddUi(ui);
    ok &= ui.Save(dir);

    Sheet props{"props", 96};
    props.Add("crate", Crate());
    props.Add("gem", Gem());
    props.Add("figure", Figure());
    ok &= props.Save(dir);

    Sheet levelObjects{"level_objects", 256};
    AddLevelObjects(levelObjects);
    ok &= levelObjects.Save(dir);
    Sheet levelMonsters{"level_monsters", 256};
    AddLevelMonsters(levelMonsters);
    ok &= levelMonsters.Save(dir);
    return ok;
}

// ---------------------------------------------------------------- sounds

constexpr int kRate = 22050;
using Wave = std::vector<double>;

double Osc(int shape, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    switch (shape) {
        case 0:
            return std::sin(2 * kPi * p);
        case 1:
            return p < 0.5 ? 0.6 : -0.6;  // square, quieter
        case 2:
            return 4 * std::fabs(p - 0.5) - 1;  // triangle
        default:
            return (2 * p - 1) * 0.7;  // saw
    }
}

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds a note at `start` seconds; in a loop the tail wraps round to the beginning.
void Note(Wave& w, double start, double len, double hz, int shape, double amp, bool wrap,
          double release = 0.05, double vibrato = 0) {
    auto n0 = static_cast<long>(start * kRate);
    auto n = static_cast<long>((len + release) * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.01);
        if (t > len) env *= std::max(0.0, 1 - (t - len) / release);
        phase += hz * (1 + vibrato * std::sin(2 * kPi * 5 * t)) / kRate;
        long at = n0 + i;
        if (at >= static_cast<long>(w.size())) {
            if (!wrap) break;
            at %= static_cast<long>(w.size());
        }
        w[static_cast<size_t>(at)] += amp * env * Osc(shape, phase);
    }
}

void Noise(Wave& w, Rng& r, double start, double len, double amp, double smooth, bool wrap) {
    auto n0 = static_cast<long>(start * kRate);
    auto n = static_cast<long>(len * kRate);
    double lp = 0;
    for (long i = 0; i < n; ++i) {
        double env = 1 - static_cast<double>(i) / n;
        lp += (r.Unit() * 2 - 1 - lp) * smooth;
        long at = n0 + i;
        if (at >= static_cast<long>(w.size())) {
            if (!wrap) break;
            at %= static_cast<long>(w.size());
        }
        w[static_cast<size_t>(at)] += amp * env * env * lp;
    }
}

// Tone with a pitch glide and a decaying envelope: the body of most effects.
void Sweep(Wave& w, double start, double len, double hz0, double hz1, int shape, double amp,
           double decay = 3) {
    auto n0 = static_cast<size_t>(start * kRate);
    auto n = static_cast<size_t>(len * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && n0 + i < w.size(); ++i) {
        double t = static_cast<double>(i) / n;
        double hz = hz0 * std::pow(hz1 / hz0, t);
        phase += hz / kRate;
        double env = std::min(1.0, i / (0.004 * kRate)) * std::exp(-decay * t);
        w[n0 + i] += amp * env * Osc(shape, phase);
    }
}

bool WriteWav(const std::filesystem::path& path, const Wave& w) {
    double peak = 1e-9;
    for (double v : w)
        peak = std::max(peak, std::fabs(v));
    double gain = 0.8 * 32767 / peak;
    std::vector<std::int16_t> pcm(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(w[i] * gain, -32767.0, 32767.0)));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (auto s : pcm)
        u16(static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

struct Track {
    const char* name;
    int bpm;
    int beats;
    int root;  // MIDI note of the key
    bool minor;
    int lead;   // oscillator of the melody
    int drums;  // 0 none, 1 soft, 2 driving
};

// The music bank by index. Fixed meanings: 0 spared ending, 3 and 8 fights, 5 title, 7 death,
// 9 calm after a fight, 16 and 19 ends of fights; the rest are per-level tracks.
const Track kTracks[20] = {
    {"music_00_spared", 96, 4, 60, false, 2, 0},
    {"music_01_field", 120, 4, 62, false, 0, 1},
    {"music_02_woods", 110, 4, 57, true, 2, 1},
    {"music_03_stump_fight", 168, 8, 52, true, 1, 2},
    {"music_04_ruins", 100, 4, 55, true, 0, 0},
    {"music_05_title", 104, 4, 60, false, 0, 1},
    {"music_06_village", 132, 8, 65, false, 1, 1},
    {"music_07_death", 72, 4, 57, true, 0, 0},
    {"music_08_beatrix_fight", 160, 8, 50, true, 3, 2},
    {"music_09_calm", 84, 4, 64, false, 2, 0},
    {"music_10_caves", 92, 4, 48, true, 2, 1},
    {"music_11_castle", 116, 4, 53, true, 3, 1},
    {"music_12_boss_a", 150, 8, 55, true, 1, 2},
    {"music_13_boss_b", 156, 8, 58, true, 3, 2},
    {"music_14_boss_c", 144, 8, 51, true, 1, 2},
    {"music_15_boss_d", 162, 8, 56, true, 3, 2},
    {"music_16_duel_end", 88, 4, 62, true, 0, 0},
    {"music_17_garden", 124, 4, 67, false, 2, 1},
    {"music_18_tower", 136, 8, 54, true, 0, 1},
    {"music_19_storm_end", 80, 4, 59, false, 2, 0},
};

Wave MakeTrack(int index) {
    const Track& t = kTracks[index];
    Rng r(1000 + index);
    double beat = 60.0 / t.bpm;
    Wave w(static_cast<size_t>(t.beats * beat * kRate));
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.minor ? kMinor : kMajor;
    auto degree = [&](int d) { return t.root + 12 * (d / 7) + scale[d % 7]; };
    // Two chords, one per half; the second differs per track. Slow tracks loop one bar, fast
    // ones two, so every loop lasts about 3 s.
    int chords[2] = {0, 3 + r.Int(3)};
    int half = t.beats / 2;
    for (int b = 0; b < t.beats; ++b) {
        int ch = chords[b / half];
        double at = b * beat;
        // bass: root on each beat, eighths when driving
        int bassNote = degree(ch) - 12;
        if (t.drums == 2) {
            Note(w, at, beat * 0.4, MidiHz(bassNote), 3, 0.35, true);
            Note(w, at + beat / 2, beat * 0.4, MidiHz(bassNote + (b % 2 ? 12 : 0)), 3, 0.3, true);
        } else {
            Note(w, at, beat * 0.9, MidiHz(bassNote), 2, 0.4, true, 0.1);
        }
        // pad on the first beat of each chord
        if (b % half == 0)
            for (int k : {0, 2, 4})
                Note(w, at, beat * half * 0.95, MidiHz(degree(ch + k)), 0, 0.09, true, 0.2);
        // melody in eighths from chord and scale tones, some rests
        for (int e = 0; e < 2; ++e) {
            if (r.Unit() < 0.25) continue;
            int d = ch + 7 + (r.Unit() < 0.6 ? 2 * r.Int(3) : r.Int(7));
            Note(w, at + e * beat / 2, beat * (r.Unit() < 0.3 ? 0.9 : 0.4), MidiHz(degree(d)),
                 t.lead, 0.22, true, 0.06, t.lead == 0 ? 0.004 : 0);
        }
        // drums
        if (t.drums >= 1 && b % 2 == 0) Sweep(w, at, 0.15, 120, 45, 0, 0.6, 4);  // kick
        if (t.drums >= 1 && b % 2 == 1) Noise(w, r, at, 0.12, 0.35, 0.5, true);  // snare
        if (t.drums == 2) Noise(w, r, at + beat / 2, 0.04, 0.2, 0.9, true);      // hat
    }
    return w;
}

struct Effect {
    std::string name;
    double seconds;
    std::function<void(Wave&, Rng&)> make;
};

std::vector<Effect> Effects() {
    std::vector<Effect> e = {
        {"sound_00_hint", 0.35,
         [](Wave& w, Rng&) {
             Sweep(w, 0, 0.15, 880, 900, 0, 0.6, 4);
             Sweep(w, 0.12, 0.2, 1320, 1340, 0, 0.6, 4);
         }},
        {"sound_01_pickup", 0.25,
         [](Wave& w, Rng&) {
             for (int i = 0; i < 4; ++i)
                 Sweep(w, i * 0.05, 0.08, MidiHz(72 + 4 * i), MidiHz(72 + 4 * i), 1, 0.5, 1);
         }},
        {"sound_02_save", 0.8,
         [](Wave& w, Rng&) {
             for (int k : {0, 4, 7, 12})
                 Sweep(w, 0, 0.8, MidiHz(76 + k), MidiHz(76 + k), 0, 0.3, 5);
         }},
        {"sound_03_heart_hit", 0.3,
         [](Wave& w, Rng& r) {
             Sweep(w, 0, 0.25, 160, 60, 0, 0.9, 5);
             Noise(w, r, 0, 0.08, 0.6, 0.7, false);
         }},
        {"sound_04_hero_hit", 0.3,
         [](Wave& w, Rng& r) {
             Sweep(w, 0, 0.3, 600, 150, 3, 0.7, 3);
             Noise(w, r, 0, 0.1, 0.4, 0.4, false);
         }},
        {"sound_05_break", 0.45,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.45, 0.9, 0.6, false);
             for (int i = 0; i < 5; ++i)
                 Noise(w, r, 0.05 + 0.07 * i, 0.03, 0.5, 0.95, false);
         }},
        {"sound_06_heal", 0.6,
         [](Wave& w, Rng&) {
             Sweep(w, 0, 0.6, 500, 1500, 0, 0.5, 1.5);
             Sweep(w, 0.05, 0.55, 750, 2250, 2, 0.25, 1.5);
         }},
        {"sound_07_totem", 0.5,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.5, 0.6, 0.08, false);
             Sweep(w, 0, 0.5, 70, 90, 1, 0.5, 1);
         }},
        {"sound_08_windup", 0.55,
         [](Wave& w, Rng&) {
             for (int i = 0; i < 6; ++i)
                 Sweep(w, i * 0.09, 0.07, 200 + 80 * i, 220 + 80 * i, 1, 0.5, 0.5);
         }},
        {"sound_09_dash", 0.35,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.35, 0.8, 0.25, false);
             Sweep(w, 0, 0.3, 300, 900, 0, 0.2, 2);
         }},
        {"sound_10_solved", 0.9,
         [](Wave& w, Rng&) {
             int notes[4] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i)
                 Sweep(w, i * 0.12, 0.45, MidiHz(notes[i]), MidiHz(notes[i]), 2, 0.5, 3);
         }},
        {"sound_11_plant_attack", 0.3,
         [](Wave& w, Rng& r) {
             Noise(w, r, 0, 0.05, 0.9, 0.98, false);
             Sweep(w, 0.02, 0.25, 220, 110, 3, 0.5, 6);
         }},
    };
    // Spare slots 12..19: distinct little blips a level may use.
    for (int i = 12; i < 20; ++i) {
        std::string name = "sound_" + std::to_string(i);
        e.push_back({name, 0.2 + 0.02 * (i - 12), [i](Wave& w, Rng&) {
                         double hz = MidiHz(60 + 3 * (i - 12));
                         Sweep(w, 0, 0.18, hz, hz * (i % 2 ? 1.5 : 0.66), i % 4, 0.6, 3);
                     }});
    }
    e.push_back({"sound_20_time_stop", 1.0, [](Wave& w, Rng& r) {
                     Sweep(w, 0, 1.0, 1200, 80, 0, 0.6, 1);
                     Sweep(w, 0, 1.0, 1800, 120, 2, 0.3, 1);
                     Noise(w, r, 0.7, 0.3, 0.2, 0.05, false);
                 }});
    return e;
}

// Voice blips: one per speaker kind, a short vowel-like tone at its own pitch.
Wave MakeVoice(int index) {
    static const double kBase[8] = {220, 330, 160, 440, 260, 520, 190, 380};
    Wave w(static_cast<size_t>(0.07 * kRate));
    double hz = kBase[index];
    Sweep(w, 0, 0.07, hz, hz * (index % 2 ? 1.12 : 0.9), index % 3 == 0 ? 1 : 2, 0.5, 2);
    Sweep(w, 0, 0.07, hz * 2.5, hz * 2.4, 0, 0.2, 3);  // a formant-like overtone
    return w;
}

bool MakeSounds(const std::filesystem::path& dir) {
    bool ok = true;
    Json bank;
    bank["music"] = Json::array();
    bank["sounds"] = Json::array();
    bank["voices"] = Json::array();
    for (int i = 0; i < 20; ++i) {
        ok &= WriteWav(dir / (std::string(kTracks[i].name) + ".wav"), MakeTrack(i));
        bank["music"].push_back(kTracks[i].name);
    }
    int seed = 0;
    for (auto& fx : Effects()) {
        Rng r(5000 + seed++);
        Wave w(static_cast<size_t>(fx.seconds * kRate));
        fx.make(w, r);
        ok &= WriteWav(dir / (fx.name + ".wav"), w);
        bank["sounds"].push_back(fx.name);
    }
    for (int i = 0; i < 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "voice_%02d", i);
        ok &= WriteWav(dir / (std::string(name) + ".wav"), MakeVoice(i));
        bank["voices"].push_back(name);
    }
    std::ofstream(dir / "bank.json") << bank.dump(2) << "\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path root = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(root / "sprites", ec);
    std::filesystem::create_directories(root / "audio", ec);
    if (ec) {
        std::fprintf(stderr, "cannot make folders under %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    bool ok = MakeSprites(root / "sprites");
    ok &= MakeSounds(root / "audio");
    if (!ok) {
        std::fprintf(stderr, "some assets could not be written: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("assets written to %s\n", argv[1]);
    return 0;
}
