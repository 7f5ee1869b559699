/*
 * Turns geometric tests into pixels and packs the finished cells into sheets on disk. The shape
 * methods of Cell hand a point test to Fill, which overwrites each pixel that passes; nothing is
 * blended, so the last shape wins and a translucent colour is stored as it is. Outline works from
 * the alpha left by those shapes and so follows them. Sheet::Add copies the cell and records its
 * place, while Save allocates the image, blits and writes, so a cell must be complete before Add
 * and the adds must precede Save.
 */
#include "draw.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace make_assets {

// The clamp comes before the narrowing cast, so a factor above 1 saturates at 255 instead of
// wrapping. Alpha is kept.
Rgba Shade(Rgba c, double k) {
    auto f = [k](int v) { return static_cast<std::uint8_t>(std::clamp(v * k, 0.0, 255.0)); };
    return Rgba{f(c.r), f(c.g), f(c.b), c.a};
}
// Two parts white to one part colour: 110 becomes (110 + 510) / 3 = 206, and black becomes 170.
Rgba Pale(Rgba c) {
    auto f = [](int v) { return static_cast<std::uint8_t>((v + 255 * 2) / 3); };
    return Rgba{f(c.r), f(c.g), f(c.b), c.a};
}
// The mean is taken in integers before darkening: 110, 50, 150 gives 103, then 72.
Rgba Grey(Rgba c) {
    auto g = static_cast<std::uint8_t>((c.r + c.g + c.b) / 3 * 0.7);
    return Rgba{g, g, g, c.a};
}
Rgba FrameColour(Rgba c, int frame) {
    return frame == 3 ? Pale(c) : frame == 4 ? Grey(c) : c;
}

// Copies transparent pixels too, so overlapping blits would erase each other. Put drops what falls
// outside.
void Image::Blit(const Image& src, int ox, int oy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            Put(ox + x, oy + y, src.At(x, y));
}

void Cell::Fill(const std::function<bool(double, double)>& inside, Rgba c) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (inside(x + 0.5, y + 0.5)) img.Put(x, y, c);
}

// Half-open edges: x from 13 to 15 covers columns 13 and 14, and touching rectangles never share a
// pixel.
void Cell::Rect(double x0, double y0, double x1, double y1, Rgba c) {
    Fill([=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, c);
}

void Cell::Circle(double cx, double cy, double r, Rgba c) {
    Fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
}

void Cell::Ring(double cx, double cy, double r0, double r1, Rgba c) {
    Fill(
        [=](double x, double y) {
            double d = std::hypot(x - cx, y - cy);
            return d >= r0 && d <= r1;
        },
        c);
}

void Cell::RoundRect(double x0, double y0, double x1, double y1, double r, Rgba c) {
    Fill(
        [=](double x, double y) {
            // Distance past the straight part of the side, 0 between the corners. With a box from
            // 0 to 64 and r = 10, the first pixel has 9.5 both ways; 180.5 exceeds 100, so it is
            // cut.
            double qx = std::max({x0 + r - x, 0.0, x - (x1 - r)});
            double qy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
            return x >= x0 && x < x1 && y >= y0 && y < y1 && qx * qx + qy * qy <= r * r;
        },
        c);
}

void Cell::Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
    Fill(
        [&](double x, double y) {
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                auto [xi, yi] = pts[i];
                auto [xj, yj] = pts[j];
                // Even-odd rule: each edge crossed to the right of the point flips the answer. The
                // first test skips horizontal edges, which also keeps the divisor from being 0.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        },
        c);
}

void Cell::Line(double ax, double ay, double bx, double by, double width, Rgba c) {
    Fill(
        [=](double x, double y) {
            double dx = bx - ax, dy = by - ay;
            double len2 = dx * dx + dy * dy;
            // Nearest point on the segment. Clamping gives round ends, and a segment of no length
            // becomes a dot.
            double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
            return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
        },
        c);
}

void Cell::Outline(Rgba c) {
    // Tests read the copy; reading img would let fresh edge pixels grow edges of their own.
    Image copy = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (copy.At(x, y).a != 0) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < img.w && ny < img.h && copy.At(nx, ny).a != 0)
                        edge = true;
                }
            if (edge) img.Put(x, y, c);
        }
}

void Cell::Digit(int d, int x0, int y0, int scale, Rgba c) {
    static const char* kFont[10] = {"111101101101111", "010110010010111", "111001111100111",
                                    "111001111001111", "101101111001001", "111100111001111",
                                    "111100111101111", "111001001001001", "111101111101111",
                                    "111101111001111"};
    // Flags run row by row, three to a row: i = 7 is column 1, row 2. d must be 0 to 9, as it
    // indexes the table directly.
    for (int i = 0; i < 15; ++i)
        if (kFont[d][i] == '1')
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                    img.Put(x0 + (i % 3) * scale + sx, y0 + (i / 3) * scale + sy, c);
}

void Sheet::Add(const std::string& sprite, const Cell& c, double px, double py) {
    // Starts a new row below the tallest cell of the current one. In a sheet 256 wide, five cells
    // of 48 reach 240, so a 32 wide cell wraps. A cell that fits exactly stays.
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

bool Sheet::Save(const std::filesystem::path& dir) {
    int height = y + rowH;
    img = Image(width, height);
    for (auto& [cell, at] : placed)
        img.Blit(cell, at.first, at.second);
    // The surface borrows the pixels of img rather than copying them, so img must stay unchanged
    // until the surface is freed. Four bytes per Rgba give the row pitch.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.px.data(), img.w, img.h, 32, img.w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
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

}  // namespace make_assets
