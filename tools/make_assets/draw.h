// Drawing helpers shared by every sheet family: colours, cells drawn by shape predicates, and
// sheets that pack cells into one PNG plus its sprite table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace make_assets {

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

struct Rgba {
    std::uint8_t r, g, b, a = 255;
};
constexpr Rgba kInk{24, 20, 32};  // outline colour of every object
constexpr Rgba kWhite{250, 250, 245};
constexpr Rgba kClear{0, 0, 0, 0};

// Colour shifts of animation frames: darker by a factor, paler (hurt), grey (dead).
Rgba Shade(Rgba c, double k);
Rgba Pale(Rgba c);
Rgba Grey(Rgba c);
// Monster frames: 0 and 1 idle (a small bob), 2 attack, 3 hurt (pale), 4 dead (flat and grey).
Rgba FrameColour(Rgba c, int frame);

struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), kClear) {}
    void Put(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        px[static_cast<size_t>(y * w + x)] = c;
    }
    Rgba At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    void Blit(const Image& src, int ox, int oy);
};

// A drawing cell: shapes are filled by predicates over pixel centres, then outlined.
struct Cell {
    Image img;
    explicit Cell(int w, int h) : img(w, h) {}
    void Fill(const std::function<bool(double, double)>& inside, Rgba c);
    void Rect(double x0, double y0, double x1, double y1, Rgba c);
    void Circle(double cx, double cy, double r, Rgba c);
    void Ring(double cx, double cy, double r0, double r1, Rgba c);
    void RoundRect(double x0, double y0, double x1, double y1, double r, Rgba c);
    void Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c);
    void Line(double ax, double ay, double bx, double by, double width, Rgba c);
    // A one-pixel dark edge around everything drawn, so objects read on any floor.
    void Outline(Rgba c = kInk);
    // Digits 0-9 in a 3x5 pixel font, scaled.
    void Digit(int d, int x0, int y0, int scale, Rgba c);
};

// One sprite sheet: cells are placed left to right in rows of the sheet's width.
struct Sheet {
    std::string name;
    int width;
    Image img{1, 1};
    Json sprites = Json::object();
    int x = 0, y = 0, rowH = 0;
    std::vector<std::pair<Image, std::pair<int, int>>> placed;

    void Add(const std::string& sprite, const Cell& c, double px = 0.5, double py = 0.5);
    // Writes DIR/NAME.png and DIR/NAME.json; false when the image could not be written.
    bool Save(const std::filesystem::path& dir);
};

}  // namespace make_assets
