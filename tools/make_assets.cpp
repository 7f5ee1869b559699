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
    // The whole state is this one number, so two generators made from the same seed give the same
    // sequence. Each caller builds its own from a fixed seed, which keeps one picture or sound
    // from changing when another draws more numbers.
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t Next() {
        // The state moves on by a fixed step, and the lines after it only scramble a copy. The sum
        // and products overflow on purpose: unsigned 64-bit arithmetic wraps by definition, so the
        // result does not depend on the machine.
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits and divides by 2 to the 53rd, which a double holds exactly. The
    // largest possible value is just under 1, so the range is 0 up to but not including 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    // Gives 0 to n - 1, so Int(3) is 0, 1 or 2. n must be above zero, because the remainder by 0
    // is undefined.
    int Int(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

// ---------------------------------------------------------------- images

struct Rgba {
    // A colour written with three values is opaque. The four one-byte fields must stay in this
    // order without padding, as Sheet::Save hands the pixels to SDL as raw RGBA bytes.
    std::uint8_t r, g, b, a = 255;
};
constexpr Rgba kInk{24, 20, 32};  // outline colour of every object
constexpr Rgba kWhite{250, 250, 245};
// Alpha 0 is what Outline takes for an empty pixel. Painting with this colour therefore cuts a
// hole in a shape drawn earlier.
constexpr Rgba kClear{0, 0, 0, 0};

struct Image {
    int w, h;
    // Rows lie one after the other from the top, so pixel (x, y) is at y * w + x. In an image 32
    // wide, (3, 2) is entry 67.
    std::vector<Rgba> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), kClear) {}
    // Points outside the image are dropped, so shapes may hang over the edge of a cell. A point
    // inside replaces the old pixel, alpha included, with no blending: a translucent colour drawn
    // over a solid one leaves a translucent pixel.
    void Put(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        px[static_cast<size_t>(y * w + x)] = c;
    }
    // Unlike Put this has no bounds check, so callers must keep x and y inside the image. Outline
    // tests its neighbours first for that reason.
    Rgba At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    // Copies clear pixels as well, so a cell wipes whatever was beneath it. Sheet gives each cell
    // a rectangle of its own, so nothing is lost there.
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
    // Tests the centre of each pixel, half a unit in from its corner, and paints it where the
    // predicate holds. Later fills replace earlier ones, so the order of calls in a drawing is its
    // layering from back to front.
    void Fill(const std::function<bool(double, double)>& inside, Rgba c) {
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (inside(x + 0.5, y + 0.5)) img.Put(x, y, c);
    }
    // The left and top edges count as inside, the right and bottom ones do not, so rectangles that
    // share an edge neither overlap nor leave a gap. Rect from x 11 to 15 covers columns 11 to 14,
    // four pixels.
    void Rect(double x0, double y0, double x1, double y1, Rgba c) {
        Fill([=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, c);
    }
    // Compares squared distances, so no root is needed. A centre on a whole number lies between
    // pixels, which gives an even width: radius 7 about x 16 covers columns 9 to 22, 14 pixels.
    void Circle(double cx, double cy, double r, Rgba c) {
        Fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
             c);
    }
    // Keeps the pixels whose distance from the centre lies from r0 to r1, both included. The
    // inside is left as it was, so a ring can be laid over a filled circle.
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
                // qx and qy tell how far the point lies outside the inner box that is left after
                // taking r off each side; they are 0 along the straight parts. In the hero's cloak
                // (8, 14 to 24, 27, radius 4) the corner pixel centre (8.5, 14.5) gives 3.5 and
                // 3.5, and 24.5 is above 16, so it is cut off.
                double qx = std::max({x0 + r - x, 0.0, x - (x1 - r)});
                double qy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
                return x >= x0 && x < x1 && y >= y0 && y < y1 && qx * qx + qy * qy <= r * r;
            },
            c);
    }
    void Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
        Fill(
            [&](double x, double y) {
                // Even-odd rule: a ray from the point is tested against each edge and every
                // crossing flips the flag, so an odd number of crossings means inside. This
                // handles concave shapes such as stars and arrows. The points are captured by
                // reference, which works because Fill is done with the predicate before Polygon
                // returns.
                bool in = false;
                // j trails i by one and starts at the last point, so the outline closes by itself
                // and the first point need not be repeated.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    auto [xi, yi] = pts[i];
                    auto [xj, yj] = pts[j];
                    // The first test asks whether the edge's ends lie on different sides of the
                    // pixel's row. It also guards the division after it: a level edge has equal
                    // ends, fails the test and never reaches yj - yi equal to 0.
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
                // t is the nearest place on the segment, 0 at the first end and 1 at the second.
                // The clamp stops at the ends, which makes them round. When both ends are the same
                // point the length is 0, so t is set to 0 and a dot of the given width is drawn.
                double t =
                    len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
                return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
            },
            c);
    }
    // A one-pixel dark edge around everything drawn, so objects read on any floor.
    void Outline(Rgba c = kInk) {
        // Neighbours are read from this copy. Reading the image being written would let the fresh
        // edge pixels count as drawn, and the ink would spread over the rest of the cell.
        Image copy = img;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                // Only wholly clear pixels can become edge, so the drawing itself is never
                // covered, not even where it is translucent. Holes cut with kClear are edged in
                // the same way.
                if (copy.At(x, y).a != 0) continue;
                bool edge = false;
                // Looks at all eight neighbours, diagonals too, so the edge has no gaps at
                // corners. The cell does not grow: a shape that touches the border gets no line on
                // that side, which is why most drawings leave a pixel free.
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
        // Character i of the string stands for column i % 3 and row i / 3, so i = 7 is the middle
        // dot. Each dot becomes a square of scale pixels, so scale 2 gives a digit 6 wide and 10
        // high. d is used as an index unchecked and must be 0 to 9.
        for (int i = 0; i < 15; ++i)
            if (kFont[d][i] == '1')
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx)
                        img.Put(x0 + (i % 3) * scale + sx, y0 + (i / 3) * scale + sy, c);
    }
};

// Packs cells into one picture in two stages. Add only notes where each cell will go, because the
// height is not known until the last one is in; Save then makes the image, copies the cells in and
// writes the picture and its index.
struct Sheet {
    std::string name;
    int width;  // image width; cells are placed left to right in rows
    // A one-pixel placeholder until Save replaces it with an image of the final size.
    Image img{1, 1};
    Json sprites = Json::object();
    // x and y are the top-left corner for the next cell, and rowH is the height of the tallest
    // cell in the current row.
    int x = 0, y = 0, rowH = 0;
    // Holds copies of the pictures with their corners, so callers may pass a temporary cell to
    // Add.
    std::vector<std::pair<Image, std::pair<int, int>>> placed;

    void Add(const std::string& sprite, const Cell& c, double px = 0.5, double py = 0.5) {
        // A cell that fits exactly stays in the row; one pixel more starts a new row below the
        // tallest cell so far. The hero sheet is 160 wide, so five cells of 32 fill the first row
        // and the sixth goes to (0, 32). A cell must not be wider than the sheet, since Blit would
        // drop what hangs over.
        if (x + c.img.w > width) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        placed.push_back({c.img, {x, y}});
        // Stores the place and size in pixels and the pivot as fractions of the cell. Names must
        // be unique within a sheet: a second use would replace the first entry here, although both
        // pictures take up room.
        sprites[sprite] = {{"rect", {x, y, c.img.w, c.img.h}}, {"pivot", {px, py}}};
        x += c.img.w;
        rowH = std::max(rowH, c.img.h);
    }
    bool Save(const std::filesystem::path& dir) {
        // y is the top of the row still being filled, so that row's height has to be added. The
        // nine hero cells make two rows, with y at 32 and rowH at 32, so 64 pixels.
        int height = y + rowH;
        img = Image(width, height);
        for (auto& [cell, at] : placed)
            img.Blit(cell, at.first, at.second);
        // The surface does not copy the pixels, it points into img. The image must stay alive and
        // unchanged until the surface is freed. The row length is four bytes per pixel.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.px.data(), img.w, img.h, 32,
                                                            img.w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        std::string png = (dir / (name + ".png")).string();
        bool ok = IMG_SavePNG(s, png.c_str()) == 0;
        SDL_FreeSurface(s);
        Json j;
        j["pixelsPerUnit"] = 32;
        // The ordered JSON type keeps names in the order they were added, so the text comes out
        // the same on each run.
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
    // The front and back views share the two separate boots. In frame 0 the left boot reaches one
    // pixel lower and the right one pixel higher, and in frame 1 the other way round. The side
    // view stands on one block in frame 0 and spreads two slanted legs in frame 1.
    if (facing < 2) {
        c.Rect(11, 24, 15, 30 + step, boots);
        c.Rect(17, 24, 21, 30 - step, boots);
    } else if (frame == 0) {
        c.Rect(13, 24, 19, 30, boots);
    } else {
        c.Line(14, 25, 10, 30, 4, boots);
        c.Line(18, 25, 22, 30, 4, boots);
    }
    // Drawn after the boots so that it covers their tops, then the belt and head go over it.
    // Moving it earlier would show the legs in front of the cloak.
    c.RoundRect(8, 14, 24, 27, 4, cloak);
    c.Rect(8, 20, 24, 22, Rgba{230, 190, 60});  // belt
    c.Circle(16, 10, 7, skin);
    // Seen from behind, a hair circle of the same size replaces the skin and no eyes are drawn. In
    // the other three views hair is just the part of the head circle above y 8.
    if (facing == 1) {
        c.Circle(16, 10, 7, hair);                  // back of the head
        c.Rect(10, 15, 22, 20, Rgba{50, 65, 160});  // hood fold
    } else {
        c.Fill([](double x, double y) { return y < 8 && std::hypot(x - 16, y - 10) <= 7; }, hair);
        if (facing == 0) {
            c.Rect(12, 10, 14, 13, kInk);
            c.Rect(18, 10, 20, 13, kInk);
        } else {
            // The side views show one eye near the front of the face and a nose one pixel wide.
            // The head covers columns 9 to 22, so the nose at column 8 or 23 sticks out just
            // beyond it.
            int ex = facing == 2 ? 11 : 19;
            c.Rect(ex, 10, ex + 2, 13, kInk);
            int nx = facing == 2 ? 8 : 23;
            c.Rect(nx, 11, nx + 1, 13, skin);
        }
    }
    // The edge has to be the last step, since it traces whatever has been drawn by then. A shape
    // added afterwards would have no edge and could cover part of the existing one.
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
    // Kinds 1 to 3 have their own shape and any other number gives the star. MakeSprites passes 1
    // to 4, so bullet_4 is the star.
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
    // Three plates, each a little smaller than the one before, leave a coloured rim, a thin dark
    // line and a coloured face. type must be 1 to 6: the switch below has a default, but this
    // index into kBack does not.
    c.RoundRect(1, 1, 31, 31, 6, kBack[type - 1]);
    c.RoundRect(3, 3, 29, 29, 5, Rgba{30, 30, 40, 255});
    c.RoundRect(4, 4, 28, 28, 4, kBack[type - 1]);
    switch (type) {
        case 1:  // flame
            c.Polygon({{16, 6}, {23, 18}, {20, 25}, {12, 25}, {9, 18}}, kWhite);
            break;
        case 2:  // snowflake
            // Each line runs through the centre, so three of them at 0, 60 and 120 degrees give
            // six arms.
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
    // The spell's number goes on last, in columns 24 to 26 and rows 23 to 27, which is still on
    // the inner plate. No outline follows, as the plate has its own rim.
    c.Digit(type, 24, 23, 1, kInk);
    return c;
}

Cell Heart() {
    Cell c(32, 32);
    c.Fill(
        [](double x, double y) {
            // Moves the origin to (16, 14) and scales by 12. v is turned round because image rows
            // count downwards while the formula has y pointing up; otherwise the heart would stand
            // on its head.
            double u = (x - 16) / 12, v = (14 - y) / 12;  // classic implicit heart
            double a = u * u + v * v - 1;
            // Zero or less means inside. At the centre u and v are 0, so a is -1 and the result is
            // -1, which is filled.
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
        // Odd rows are shifted by half of the 16-pixel brick spacing. The columns start at -1 so
        // that a shifted row also has its left part: row 1 begins with a brick from -7 to 7, of
        // which columns 0 to 6 show. The other half is at columns 25 to 31, so tiles set side by
        // side join into whole bricks.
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
    // The seed depends on the kind alone, so a floor looks the same on each run. Stone draws no
    // random numbers. kind must be 0 to 2, since it also indexes the colour tables.
    Rng r(100 + kind);
    if (kind == 2) {  // stone slabs
        c.Rect(0, 15, 32, 16, kMark[kind]);
        c.Rect(15, 0, 16, 15, kMark[kind]);
        c.Rect(7, 16, 8, 32, kMark[kind]);
        c.Rect(24, 16, 25, 32, kMark[kind]);
    } else {
        for (int i = 0; i < 10; ++i) {
            // Starting points run from 0 to 29, so a pebble two pixels wide fits in the 32-pixel
            // tile. x is drawn before y; swapping them would move all the marks.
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
    // Buttons, tracks and handles are built from nested shapes, ink first and then smaller ones on
    // top, so the rim is part of the drawing and Outline is not called.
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
    // The base is see-through. Since Put replaces pixels, the ring and marks drawn over it have
    // exactly their own alpha, 200, and do not add to the 120 below.
    base.Circle(48, 48, 47.5, Rgba{20, 20, 30, 120});
    base.Ring(48, 48, 43, 47.5, Rgba{230, 230, 240, 200});
    // Four dots at quarter turns, 36 pixels from the centre, which puts them inside the ring that
    // starts at 43.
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
        // The top three rows are a lighter strip, 50 added to each channel. The sum is made in int
        // and capped before the cast: the mana bar's blue, 230, would be 280 and would wrap round
        // to 24 in eight bits, so it becomes 255.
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
    // Painting with the clear colour cuts the window out of the frame. It is 100 by 12 pixels, the
    // size of the bars, so a bar shows through it when the two are centred on each other.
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
    // No outline here: the first rectangle fills the whole cell, so there is no clear pixel left
    // that could become an edge.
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

// ---------------------------------------------------------------- dialogue and portraits

// One speaker's look: background, skin, hair or headgear, and a mark of their own.
struct Face {
    // hair colours more than hair: the shoulders use a darker shade of it, and several hats use it
    // as it is.
    Rgba back, skin, hair, eyes;
    int kind;  // what sits on the head and around the face (see Portrait)
};

// A 64 x 64 portrait; frame 1 opens the mouth (the portrait "talks" between the two).
Cell Portrait(const Face& f, int frame) {
    Cell c(64, 64);
    c.RoundRect(0, 0, 64, 64, 8, kInk);
    c.RoundRect(2, 2, 62, 62, 7, f.back);
    // Two thirds of the hair colour in whole numbers, so 160 becomes 106. It is used for the
    // shoulders, which reach down to 66 in a cell of 64, so their rounded lower corners are cut
    // off and the bottom edge is straight.
    Rgba dark{static_cast<std::uint8_t>(f.hair.r * 2 / 3),
              static_cast<std::uint8_t>(f.hair.g * 2 / 3),
              static_cast<std::uint8_t>(f.hair.b * 2 / 3)};
    // Shoulders.
    c.RoundRect(12, 50, 52, 66, 8, dark);
    // Draws what lies behind the face, which is why it comes before the head. A second switch on
    // the same kind comes after the eyes and mouth and adds what lies in front. Kind 8 has a case
    // only in this one, and most others take the plain hair circle here.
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
    // Marks drawn over the finished face. Kinds without a case here, such as 8, keep the plain
    // face. A new speaker may need an entry in both switches.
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
        // Returns a fresh cell, so the head already drawn in c is thrown away. Only the background
        // colour of the face is used.
        case 14: {  // narrator / inscription: a scroll instead of a face
            Cell s(64, 64);
            s.RoundRect(0, 0, 64, 64, 8, kInk);
            s.RoundRect(2, 2, 62, 62, 7, f.back);
            s.RoundRect(12, 14, 52, 50, 3, Rgba{235, 215, 160});
            s.Circle(12, 32, 6, Rgba{200, 170, 110});
            s.Circle(52, 32, 6, Rgba{200, 170, 110});
            // Four lines of writing, seven pixels apart. In frame 0 they all end at column 46, and
            // in frame 1 at 40, 41, 42 and 43, so the text seems to move while the narrator
            // speaks.
            for (int r = 0; r < 4; ++r)
                s.Rect(18, 20 + r * 7, frame == 0 ? 46 : 40 + r, 22 + r * 7, Rgba{90, 70, 50});
            return s;
        }
        default:
            break;
    }
    return c;
}

// A figure standing in the world, seen from above: body, head and a mark of their own.
Cell Villager(Rgba body, Rgba hair, int mark) {
    Cell c(32, 32);
    // Body first, then head, hair and eyes. The mark comes next, and before the outline, so that a
    // spear or stick gets a dark edge too. Mark 0 or an unknown one adds nothing.
    c.RoundRect(9, 14, 23, 31, 5, body);
    c.Circle(16, 10, 7, Rgba{240, 205, 170});
    c.Polygon({{9, 9}, {16, 2}, {23, 9}, {21, 6}, {11, 6}}, hair);
    c.Rect(13, 9, 15, 11, kInk);
    c.Rect(18, 9, 20, 11, kInk);
    if (mark == 1) c.Rect(9, 20, 23, 22, Rgba{245, 245, 240});     // apron
    if (mark == 2) c.Line(25, 4, 25, 31, 2, Rgba{170, 170, 180});  // spear
    if (mark == 3) {                                               // pigtails
        c.Circle(7, 11, 3, hair);
        c.Circle(25, 11, 3, hair);
    }
    if (mark == 4) c.Line(6, 16, 6, 31, 2, Rgba{120, 80, 40});  // walking stick
    c.Outline();
    return c;
}

void AddDialogue(Sheet& d) {
    Cell box(256, 64);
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
            b.Ring(48, 20, 7, 10, mark);
            // The open lock is the closed one with the left part of its ring painted over in the
            // button's own colour. This must come after the ring and must use fill, or the patch
            // would be seen.
            if (icon == 2) b.Rect(38, 14, 48, 22, fill);
        }
        d.Add(name, b);
    };
    control("next", Rgba{60, 140, 90}, 0);
    control("exit", Rgba{170, 60, 60}, 1);
    control("lock_off", Rgba{90, 90, 110}, 2);
    control("lock_on", Rgba{210, 150, 40}, 3);
    // The figures, sign and grave pass their own pivot with 0.3 for its second value. The box,
    // buttons, well and lute keep the centre, 0.5 and 0.5.
    d.Add("villager_lina", Villager(Rgba{240, 120, 160}, Rgba{230, 170, 60}, 3), 0.5, 0.3);
    d.Add("villager_berta", Villager(Rgba{150, 90, 60}, Rgba{110, 60, 40}, 1), 0.5, 0.3);
    d.Add("villager_tomas", Villager(Rgba{70, 90, 150}, Rgba{150, 155, 165}, 2), 0.5, 0.3);
    d.Add("villager_elder", Villager(Rgba{110, 140, 90}, Rgba{220, 220, 220}, 4), 0.5, 0.3);
    Cell sign(32, 32);
    sign.Rect(14, 18, 18, 31, Rgba{110, 75, 40});
    sign.RoundRect(3, 4, 29, 20, 2, Rgba{190, 145, 90});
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
    lute.Line(18, 15, 28, 4, 3, Rgba{120, 80, 40});
    lute.Circle(14, 20, 2.5, kInk);
    lute.Outline();
    d.Add("music", lute);
}

void AddPortraits(Sheet& p) {
    // A row's place in the table is its portrait number and goes into the sprite name. The last
    // value chooses the drawing and here equals the row's place, so a row that is moved or
    // inserted renames the portraits after it.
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
    // Two frames for each face, named like portrait_3_1 for face 3 with an open mouth. The 30
    // cells of 64 pixels go five to a row on the 320-pixel sheet, which makes six rows.
    for (int k = 0; k < 15; ++k)
        for (int fr = 0; fr < 2; ++fr)
            p.Add("portrait_" + std::to_string(k) + "_" + std::to_string(fr),
                  Portrait(faces[k], fr));
}

// ---------------------------------------------------------------- menus

// The gamepad pointer: a bright arrow pointing right.
Cell MenuPointer() {
    Cell c(24, 24);
    // The fourth point, (8, 12), lies inside the triangle of the other three and gives the arrow
    // its notch at the back.
    c.Polygon({{3, 3}, {21, 12}, {3, 21}, {8, 12}}, Rgba{255, 220, 80});
    c.Outline();
    return c;
}

Cell PickerArrow(bool right) {
    Cell c(32, 32);
    c.Circle(16, 16, 15, Rgba{60, 70, 110});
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
    c.RoundRect(0, 0, 64, 64, 10, Rgba{230, 200, 90});
    // The inner plate replaces the gold instead of being mixed with it, so the panel's middle is
    // slightly see-through with alpha 235 while its rim is solid.
    c.RoundRect(3, 3, 61, 61, 8, Rgba{30, 28, 50, 235});
    return c;
}

// A landscape picture of 96 x 54: sky, hills and a landmark per story entry.
Cell Picture(Rgba sky, Rgba hill, int landmark) {
    Cell c(96, 54);
    c.Rect(0, 0, 96, 54, sky);
    c.Circle(76, 12, 6, Rgba{250, 240, 200});
    // The skyline is a sine wave about row 34, six pixels up and down, so the hills start between
    // rows 28 and 40. They are drawn before the landmark, which stands in front of them.
    c.Fill([](double x, double y) { return y > 34 + 6 * std::sin(x / 9); }, hill);
    Rgba dark{30, 25, 40};
    // The cases are not in number order. 0 to 4 and 6 have their own picture, and any other number
    // draws the gear: AddMenus passes 5 for the options page and relies on that.
    switch (landmark) {
        case 0:  // a field with a lone tree
            c.Rect(30, 22, 33, 38, Rgba{90, 60, 30});
            c.Circle(31, 20, 8, Rgba{40, 120, 50});
            break;
        case 1:  // a village
            for (int i = 0; i < 3; ++i) {
                double x = 20 + i * 20;
                c.Rect(x, 30, x + 12, 40, Rgba{200, 170, 120});
                c.Polygon({{x - 2, 30}, {x + 6, 22}, {x + 14, 30}}, Rgba{160, 50, 40});
            }
            break;
        case 2:  // a castle
            c.Rect(34, 16, 62, 40, dark);
            for (int i = 0; i < 4; ++i)
                c.Rect(34 + i * 8, 12, 38 + i * 8, 16, dark);
            c.Rect(45, 30, 51, 40, Rgba{250, 200, 80});
            break;
        case 3:  // a tower in a storm
            c.Rect(44, 6, 54, 42, dark);
            // The tip of the roof is at row -2, above the picture. Put drops what lies outside, so
            // the roof just looks cut off.
            c.Polygon({{42, 6}, {49, -2}, {56, 6}}, dark);
            c.Line(20, 4, 28, 18, 2, Rgba{250, 250, 160});
            c.Line(28, 18, 24, 28, 2, Rgba{250, 250, 160});
            break;
        case 6:  // a cave mouth in a rock face, stalactites above the dark
            c.Polygon({{10, 54}, {30, 14}, {66, 10}, {88, 54}}, Rgba{95, 85, 80});
            // The cave mouth is an ellipse about (48, 40). The stalactites must follow it, since
            // they are painted in the rock's colour over the dark.
            c.Fill([](double x, double y) { return std::hypot((x - 48) / 16, (y - 40) / 18) < 1; },
                   dark);
            for (int i = 0; i < 4; ++i) {
                double x = 38 + i * 7;
                c.Polygon({{x, 23}, {x + 4, 23}, {x + 2, 31}}, Rgba{95, 85, 80});
            }
            c.Rect(0, 50, 96, 54, Rgba{60, 55, 50});
            break;
        case 4:  // the boss rush: crossed swords
            c.Line(30, 10, 66, 44, 4, Rgba{220, 225, 235});
            c.Line(66, 10, 30, 44, 4, Rgba{220, 225, 235});
            c.Rect(28, 40, 36, 46, Rgba{230, 200, 90});
            c.Rect(60, 40, 68, 46, Rgba{230, 200, 90});
            break;
        default:  // options: a gear
            c.Circle(48, 27, 14, dark);
            // Eight small circles, 45 degrees apart and centred 15 pixels out on the rim of the
            // 14-pixel disc, make the teeth.
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                c.Circle(48 + 15 * std::cos(a), 27 + 15 * std::sin(a), 4, dark);
            }
            // The hole is painted in the sky colour and not cut out, so the picture stays opaque.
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
            // A clear circle, moved to the right and up, bites into the white disc and leaves the
            // crescent. The outline at the end treats the bite as empty and inks the inner curve
            // too. The diamond's hole works the same way.
            c.Circle(42, 26, 22, kClear);
            break;
        case 1:  // engine: a cog ring
            c.Ring(32, 32, 14, 22, white);
            for (int i = 0; i < 6; ++i) {
                double a = i * kPi / 3;
                c.Circle(32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 5, white);
            }
            break;
        case 2:  // partner: a diamond
            c.Polygon({{32, 4}, {60, 32}, {32, 60}, {4, 32}}, white);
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
    // Each channel is 80 plus a remainder below 170, so it lies between 80 and 249 and fits in
    // eight bits. Multiplying by different numbers spreads neighbouring ids apart: id 6 gives 228,
    // 152, 96. The tint is used only by items without a picture of their own.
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
        c.Ring(10, 16, 4, 8, Rgba{230, 200, 90});
        c.Rect(17, 14, 30, 18, Rgba{230, 200, 90});
        c.Rect(25, 18, 28, 23, Rgba{230, 200, 90});
    } else if (id == 3 || id == 4) {
        // Items 3 and 4 are the same bottle in two colours.
        c.RoundRect(9, 12, 23, 30, 4, id == 3 ? Rgba{80, 160, 230} : Rgba{200, 230, 240});
        c.Rect(13, 4, 19, 12, Rgba{150, 110, 70});
    } else if (id == 5) {
        c.Line(6, 26, 26, 6, 4, Rgba{220, 225, 235});
        c.Line(6, 20, 12, 26, 3, Rgba{230, 200, 90});
    } else {
        c.RoundRect(6, 6, 26, 26, 5, tint);
        // The number shown is the id less 5, so 6 shows 1 and 14 shows 9. The remainder keeps it a
        // single digit for higher ids, as Digit has no check of its own.
        c.Digit((id - 5) % 10, 13, 11, 2, kInk);
    }
    c.Outline();
    return c;
}

// The language flag of the options page: three bands, Russian or English colours.
Cell LanguageFlag(bool english) {
    Cell c(48, 32);
    if (english) {
        // Layers from back to front: field, white diagonals, white cross, red cross. The white
        // bars are 8 wide and the red ones 4 on the same middle line, so two pixels of white
        // remain on each side.
        c.Rect(0, 0, 48, 32, Rgba{30, 50, 140});
        c.Line(0, 0, 48, 32, 6, Rgba{240, 240, 240});
        c.Line(48, 0, 0, 32, 6, Rgba{240, 240, 240});
        c.Rect(20, 0, 28, 32, Rgba{240, 240, 240});
        c.Rect(0, 12, 48, 20, Rgba{240, 240, 240});
        c.Rect(22, 0, 26, 32, Rgba{200, 30, 40});
        c.Rect(0, 14, 48, 18, Rgba{200, 30, 40});
    } else {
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
    // The last argument is the landmark, not the part number: part 2 shows the cave, 6, while the
    // main menu and part 3 share the castle, 2, under different skies.
    menus.Add("picture_menu", Picture(Rgba{40, 30, 80}, Rgba{30, 60, 60}, 2));
    menus.Add("picture_part_1", Picture(Rgba{120, 180, 230}, Rgba{70, 150, 70}, 0));
    menus.Add("picture_part_2", Picture(Rgba{150, 120, 170}, Rgba{70, 90, 60}, 6));
    menus.Add("picture_part_3", Picture(Rgba{60, 60, 110}, Rgba{50, 70, 80}, 2));
    menus.Add("picture_part_4", Picture(Rgba{120, 100, 170}, Rgba{60, 50, 80}, 3));
    menus.Add("picture_bosses", Picture(Rgba{110, 30, 40}, Rgba{50, 20, 30}, 4));
    menus.Add("picture_options", Picture(Rgba{70, 80, 100}, Rgba{50, 55, 70}, 5));
    for (int k = 0; k < 4; ++k)
        menus.Add("logo_" + std::to_string(k), Logo(k));
    // Ids 0 to 14 are written. The last one still shows its own digit, 9; one more would start
    // again at 0.
    for (int id = 0; id < 15; ++id)
        menus.Add("item_" + std::to_string(id), ItemPicture(id));
    menus.Add("flag_rus", LanguageFlag(false));
    menus.Add("flag_eng", LanguageFlag(true));
}

// ---------------------------------------------------------------- monsters and their shots

// Monster frames: 0 and 1 idle (a small bob), 2 attack, 3 hurt (pale), 4 dead (flat and grey).
Rgba Shade(Rgba c, double k) {
    // The product is held between 0 and 255 before the cast, so a factor above 1 cannot wrap. With
    // k 0.7 a red of 210 becomes 147. Alpha is passed on unchanged.
    auto f = [k](int v) { return static_cast<std::uint8_t>(std::clamp(v * k, 0.0, 255.0)); };
    return Rgba{f(c.r), f(c.g), f(c.b), c.a};
}
Rgba Pale(Rgba c) {
    // Mixes one part colour with two parts white: 0 becomes 170, 210 becomes 240 and 255 stays
    // 255, so nothing overflows.
    auto f = [](int v) { return static_cast<std::uint8_t>((v + 255 * 2) / 3); };
    return Rgba{f(c.r), f(c.g), f(c.b), c.a};
}
Rgba Grey(Rgba c) {
    // The plain average of the three channels, darkened to 70 percent. The imp's 210, 60, 40
    // averages 103 in whole numbers and ends as 72.
    auto g = static_cast<std::uint8_t>((c.r + c.g + c.b) / 3 * 0.7);
    return Rgba{g, g, g, c.a};
}
Rgba FrameColour(Rgba c, int frame) {
    // Frames 3 and 4 change the colour and all others keep it, so the monster drawings below can
    // pass the frame straight through.
    return frame == 3 ? Pale(c) : frame == 4 ? Grey(c) : c;
}

// Enemy: a red horned imp with a wide mouth.
Cell EnemyFrame(int frame) {
    Cell c(32, 32);
    Rgba body = FrameColour(Rgba{210, 60, 40}, frame),
         horn = FrameColour(Rgba{250, 220, 120}, frame);
    double bob = frame == 1 ? 1 : 0;
    // The dead frame has its own flat shape with crossed eyes, so it is finished and returned
    // here. The code after it deals with frames 0 to 3.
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
    c.Polygon({{7, 12 + bob}, {4, 2 + bob}, {12, 9 + bob}}, horn);
    c.Polygon({{25, 12 + bob}, {28, 2 + bob}, {20, 9 + bob}}, horn);
    c.Fill(
        [bob](double x, double y) { return std::hypot((x - 16) / 12, (y - 18 - bob) / 11) <= 1; },
        body);
    // The top of each foot moves with the bob but the bottom stays at row 31, so the body sinks
    // and rises while the feet stay on the ground.
    c.Rect(8, 27 + bob, 12, 31, Shade(body, 0.7));
    c.Rect(20, 27 + bob, 24, 31, Shade(body, 0.7));
    c.Circle(11, 15 + bob, 3, Rgba{255, 240, 90});
    c.Circle(21, 15 + bob, 3, Rgba{255, 240, 90});
    c.Rect(10, 14 + bob, 12, 17 + bob, kInk);
    c.Rect(20, 14 + bob, 22, 17 + bob, kInk);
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
    // How much further the arms stretch to the left. In the attack frame the tips are at x -1,
    // just outside the cell, where they are cut off.
    double reach = frame == 2 ? 3 : frame == 1 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        c.Line(9, 13 + i * 3, 2 - reach, 10 + i * 6, 2.5, arm);
    c.Circle(18, 16, 12, shell);
    // Each ring is 3 pixels larger than the last and its centre moves 1.5 to the right. The left
    // sides lie close together, at 14, 12.5 and 11, and the right sides far apart, at 22, 26.5 and
    // 31, which reads as a spiral.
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
    // Positive values make the slime lower and wider, negative ones taller and thinner. Dead, with
    // 6, it has half width 17 and half height 7; attacking, with -1.5, it has 13.25 and 14.5. The
    // eyes are left out when it is dead.
    double squash = frame == 1 ? 1.5 : frame == 2 ? -1.5 : frame == 4 ? 6 : 0;
    c.Fill(
        [squash](double x, double y) {
            return y > 8 + squash &&
                   std::hypot((x - 16) / (14 + squash / 2), (y - 22) / (13 - squash)) <= 1;
        },
        goo);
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
            // Two hearts about the same point (16, 15): a white one at scale 13 and, over it, a
            // pink one at scale 11. The difference is the white rim, so the white one must come
            // first.
            double u = (x - 16) / 13, v = (15 - y) / 13;
            double a = u * u + v * v - 1;
            return a * a * a - u * u * v * v * v <= 0;
        },
        kWhite);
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
            // A drop is a round body joined to a pointed top. The point starts with no width at
            // row 2 and widens by 0.6 to each side per row until it meets the ellipse at row 9.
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
    c.Circle(13, 14, 2, Rgba{160, 120, 220, ink.a});
    // The fading frame gives the edge the same alpha as its ink, 110. A solid edge would leave a
    // hard ring round a blot that is meant to vanish.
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
    // 0 is off, 1 is bright and any other value a deeper yellow. The last two are written as
    // lamp_on_0 and lamp_on_1.
    Rgba glow = lit == 0 ? Rgba{70, 70, 60} : lit == 1 ? Rgba{255, 230, 120} : Rgba{255, 200, 80};
    c.Rect(13, 5, 19, 11, glow);
    c.Outline();
    return c;
}

Cell Torch(int frame) {
    Cell c(16, 32);
    c.Rect(6, 14, 10, 30, Rgba{120, 80, 40});
    // The flame grows by one pixel a frame. Its outer tip is at row 6, 5 and 4 and the inner one
    // four rows lower, while both keep their foot at row 14.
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
    c.Rect(5, 2, 27, 9, Rgba{190, 185, 200});
    c.Rect(5, 57, 27, 63, Rgba{190, 185, 200});
    c.Outline();
    return c;
}

Cell Plant() {
    Cell c(32, 32);
    for (int i = 0; i < 5; ++i) {
        // Five leaves fan out from one root, at angles from 0.15 to 0.85 of a half circle, so none
        // lies flat on the ground and the middle one points straight up.
        double a = kPi * (0.15 + 0.175 * i);
        c.Line(16, 28, 16 - 12 * std::cos(a), 28 - 14 * std::sin(a), 3, Rgba{50, 150, 70});
    }
    c.Circle(16, 10, 3, Rgba{240, 90, 160});
    c.Outline();
    return c;
}

void AddMonsterSheets(const std::filesystem::path& dir, bool& ok) {
    Sheet monsters{"monsters", 160};
    // The names follow the frame numbers used by the drawing functions: 2 is attack, 3 hurt, 4
    // dead. Changing the order here would put the wrong picture under a name.
    const char* kFrames[5] = {"0", "1", "attack", "hurt", "dead"};
    for (int f = 0; f < 5; ++f) {
        monsters.Add(std::string("enemy_") + kFrames[f], EnemyFrame(f));
        monsters.Add(std::string("nautilus_") + kFrames[f], NautilusFrame(f));
        monsters.Add(std::string("nebula_slime_") + kFrames[f], SlimeFrame(f));
    }
    monsters.Add("heart", MonsterHeart());
    // The &= evaluates its right side in any case, so the second sheet is still written when the
    // first fails, and the caller's flag stays false once it has become false.
    ok &= monsters.Save(dir);

    Sheet shots{"shots", 128};
    // Cells of mixed size share a row. Four 16-pixel shots take 64 pixels and two ink blots the
    // other 64, so the row is 32 high and ink_fade begins the next one.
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
    ok &= shots.Save(dir);
}

// ---------------------------------------------------------------- level objects and monsters

// Puzzle pieces, interactables and hazards of the level wing.
void AddLevelObjects(Sheet& sh) {
    const Rgba stone{150, 150, 165}, darkStone{95, 95, 110}, wood{150, 100, 55};
    const Rgba gold{240, 200, 60}, fire{255, 140, 40}, leaf{70, 170, 80};
    // Objects with two states are drawn in one loop pass per state. The parts they share come from
    // the same lines, so the object does not shift when the game swaps its sprite.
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
        // The posts on both sides are common to both states. Shut, the space between them is
        // filled with the slab; open, only a lintel remains and the rest stays clear, so the floor
        // shows through.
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
        // Five petals, 72 degrees apart and six pixels from the middle. Their radius of 5 makes
        // neighbours overlap, and the lighter centre covers the place where they meet.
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
        // Added without an outline, as a dark edge would turn a soft stain into an object. The
        // glow and the alert rune are left unedged too.
        sh.Add("stains", c);
    }
    for (int on = 0; on < 2; ++on) {  // lever
        Cell c(32, 32);
        c.RoundRect(6, 22, 26, 30, 2, darkStone);
        // The grip leans to x 24 when on and to x 8 when off, and its colour changes as well. The
        // foot of the stick stays at (16, 24).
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
        // The body of the chest is shared. Open, the lid is a separate strip higher up and gold
        // shows between the two; shut, the lid sits on the body with the lock across the join.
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
        // The low display lights the first four of its six gems and the high one lights all of
        // them. The gems are 10.4 apart, with centres from 6 to 58, so they fit the 64-pixel
        // strip.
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
                // Nine spikes in a grid, columns centred at 7, 16 and 25 and rows at 8, 17 and 26.
                // The lowered state draws dark holes at the same centres, so the spikes seem to
                // rise out of them.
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
        // The brighter inner disc replaces the outer one where they overlap, so the alpha is 130
        // in the middle and 90 in the rim, not the two combined.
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
        // Bars start at columns 3, 10, 17, 24 and 31. The last is cut off by the edge of the cell
        // after one pixel.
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
            // The two lower clumps move in opposite directions, and poses 1 and 2 swap them, which
            // gives a waddle. The head, eyes and feet stay where they are.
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
            // On the ground the centre is placed by the height, so a flatter slime also sits
            // lower: height 10 puts it at 19 and height 8 at 21. In the air it is fixed at 13.
            double cy = pose == 2 ? 13 : 29 - h;
            c.Fill(
                [=](double x, double y) {
                    // The ellipse is cut off at 0.8 of its half height, which gives the slime a
                    // flat base. For pose 0 that is row 27.
                    return std::hypot((x - 16) / w, (y - cy) / h) <= 1 && y <= cy + h * 0.8;
                },
                slime);
            c.Circle(12, cy - 1, 2, kInk);
            c.Circle(20, cy - 1, 2, kInk);
            c.Circle(13, cy - 5, 1.5, kWhite);
            // The jumping pose adds a faint shadow at row 30, well below the body, which shows
            // that the slime has left the ground.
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
            // Only the top edge of the trunk moves; its bottom stays at row 30, so the idle motion
            // does not lift it off the floor.
            double sway = pose == 1 ? 1 : 0;
            c.RoundRect(7, 10 + sway, 25, 30, 3, bark);
            c.Fill([](double x, double y) { return std::hypot((x - 16) / 9, (y - 11) / 3) <= 1; },
                   Rgba{220, 180, 120});
            c.Ring(16, 11, 3, 4, Rgba{170, 130, 80});
            // From pose 2 on the eyes turn red and a mouth is added. The broken pose is handled
            // above and never gets here.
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
            // The second angry pose opens the flower by two more pixels, so switching between the
            // two makes it snap.
            double open = pose == 2 ? 11 : 9;
            c.Circle(16, 11, open, petal);
            c.Circle(16, 11, 5, Rgba{250, 230, 90});
            if (pose > 0) {
                c.Rect(12, 12, 20, 15, kInk);
                // Four teeth, each a single pixel. The half-pixel bounds are chosen for the centre
                // test in Rect: 12.5 to 13.5 holds just the centre of column 12, and the next
                // teeth fall on columns 14, 16 and 18.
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
        // The hem is four circles at alternating heights, 26 and 28. Adding the frame number swaps
        // high and low, so the edge ripples between the two frames.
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
        // The eyes tell the state apart: dark when asleep, yellow when open, red in the other
        // poses, the beaten one included.
        Rgba eye = pose == 0 ? kInk : pose == 3 ? Rgba{255, 230, 60} : Rgba{255, 70, 90};
        c.Rect(19, 12, 22, 16, eye);
        c.Rect(26, 12, 29, 16, eye);
        if (pose == 1 || pose == 2) {
            // The ring grows with the pose, from 14 to 16 pixels in the first shooting frame and
            // from 16 to 18 in the second, so it looks like a wave going out.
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
    // a is the outer colour and b the core. Shape 0 is round, 1 a pointed leaf and anything else a
    // short bar.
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

// Writes all the picture sheets one after another. A failed sheet turns the result false but does
// not stop the rest, so one run produces as much as it can.
bool MakeSprites(const std::filesystem::path& dir) {
    bool ok = true;
    Sheet hero{"hero", 160};
    // The order has to match the facing numbers that Hero draws: 0 down, 1 up, 2 left, 3 right.
    // The names become down_0, down_1 and so on.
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
    // Counts from 1, like the spell types, and must stop at 6, the number of background colours in
    // SpellIcon.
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

    Sheet menus{"menus", 256};
    AddMenus(menus);
    ok &= menus.Save(dir);

    Sheet portraits{"portraits", 320};
    AddPortraits(portraits);
    ok &= portraits.Save(dir);
    Sheet dialogue{"dialogue", 256};
    AddDialogue(dialogue);
    ok &= dialogue.Save(dir);

    // Saves two sheets of its own and reports through ok, which it can only turn false.
    AddMonsterSheets(dir, ok);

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
    // Keeps the fraction of a cycle, so callers can let the phase grow without limit. The result
    // is 0 up to 1 for negative phases too.
    double p = phase - std::floor(phase);
    switch (shape) {
        case 0:
            return std::sin(2 * kPi * p);
        case 1:
            // The square and the saw are scaled to 0.6 and 0.7, as their many overtones sound
            // louder than a sine or triangle of equal height.
            return p < 0.5 ? 0.6 : -0.6;  // square, quieter
        case 2:
            return 4 * std::fabs(p - 0.5) - 1;  // triangle
        default:
            return (2 * p - 1) * 0.7;  // saw
    }
}

double MidiHz(double note) {
    // Note 69 is 440 Hz and 12 notes double the pitch, so 81 is 880 Hz and 57 is 220 Hz. Fractions
    // of a note work too.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds a note at `start` seconds; in a loop the tail wraps round to the beginning.
void Note(Wave& w, double start, double len, double hz, int shape, double amp, bool wrap,
          double release = 0.05, double vibrato = 0) {
    auto n0 = static_cast<long>(start * kRate);
    // The release is added after the note's length, so the sound lasts a little longer than len
    // says.
    auto n = static_cast<long>((len + release) * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // A rise over the first 10 ms and a straight fall during the release. Without them the
        // wave would start and stop with a jump, which is heard as a click.
        double env = std::min(1.0, t / 0.01);
        if (t > len) env *= std::max(0.0, 1 - (t - len) / release);
        // The phase is summed sample by sample instead of computed from the time, so it stays
        // smooth while the vibrato, five swings a second, bends the pitch.
        phase += hz * (1 + vibrato * std::sin(2 * kPi * 5 * t)) / kRate;
        long at = n0 + i;
        // Past the end the note either stops or goes on from the start of the buffer. In a 2.5 s
        // loop, a sample meant for 2.6 s is added at 0.1 s, so the tail is heard when the loop
        // comes round. Wrapping needs a buffer that is not empty.
        if (at >= static_cast<long>(w.size())) {
            if (!wrap) break;
            at %= static_cast<long>(w.size());
        }
        // Adds to what is there, so notes mix. The sum may go beyond 1, which does no harm because
        // WriteWav scales the finished clip.
        w[static_cast<size_t>(at)] += amp * env * Osc(shape, phase);
    }
}

void Noise(Wave& w, Rng& r, double start, double len, double amp, double smooth, bool wrap) {
    auto n0 = static_cast<long>(start * kRate);
    auto n = static_cast<long>(len * kRate);
    double lp = 0;
    for (long i = 0; i < n; ++i) {
        double env = 1 - static_cast<double>(i) / n;
        // A simple low-pass filter: each sample moves part of the way towards a new random value
        // between -1 and 1. With smooth near 1 it is bright hiss, near 0 a dull rumble. It uses
        // one random number per sample, so the length of a noise shifts whatever is drawn from r
        // afterwards.
        lp += (r.Unit() * 2 - 1 - lp) * smooth;
        long at = n0 + i;
        if (at >= static_cast<long>(w.size())) {
            if (!wrap) break;
            at %= static_cast<long>(w.size());
        }
        // The straight fall from 1 to 0 is squared, so the noise drops quickly at first and then
        // fades out to nothing.
        w[static_cast<size_t>(at)] += amp * env * env * lp;
    }
}

// Tone with a pitch glide and a decaying envelope: the body of most effects.
void Sweep(Wave& w, double start, double len, double hz0, double hz1, int shape, double amp,
           double decay = 3) {
    auto n0 = static_cast<size_t>(start * kRate);
    auto n = static_cast<size_t>(len * kRate);
    double phase = 0;
    // Stops at the end of the buffer and never wraps, unlike Note, so the start must leave room
    // for the sound.
    for (size_t i = 0; i < n && n0 + i < w.size(); ++i) {
        double t = static_cast<double>(i) / n;
        // Glides by equal ratios, which the ear takes as an even slide. From 1200 to 80 Hz the
        // halfway pitch is about 310 and not 640. Both frequencies must be above zero.
        double hz = hz0 * std::pow(hz1 / hz0, t);
        phase += hz / kRate;
        // A 4 ms rise against the click, then a decay measured over the whole length: with decay 3
        // about 5 percent of the volume is left at the end, whatever the length.
        double env = std::min(1.0, i / (0.004 * kRate)) * std::exp(-decay * t);
        w[n0 + i] += amp * env * Osc(shape, phase);
    }
}

bool WriteWav(const std::filesystem::path& path, const Wave& w) {
    // Starts just above zero so that a silent clip does not divide by zero; its samples simply
    // stay 0.
    double peak = 1e-9;
    for (double v : w)
        peak = std::max(peak, std::fabs(v));
    // Brings the loudest sample of each clip to 80 percent of full scale. Amplitudes therefore
    // matter only in relation to others in the same clip: halving all of them would give the same
    // file.
    double gain = 0.8 * 32767 / peak;
    std::vector<std::int16_t> pcm(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(w[i] * gain, -32767.0, 32767.0)));
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest byte first, as the WAV format demands, by shifting and not by copying
    // memory, so the byte order of the machine does not matter.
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
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header, 36 in all, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame and bits per sample. With one channel of 16
    // bits that is twice the rate, 2 and 16; a change of channels or depth must change all three.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (auto s : pcm)
        u16(static_cast<std::uint16_t>(s));
    // A file that could not be opened also ends up here as false, since writing to a failed stream
    // does nothing and leaves its error set.
    return static_cast<bool>(out);
}

struct Track {
    const char* name;
    int bpm;
    // The length of the loop. MakeTrack splits it into two equal halves, so it must be even and at
    // least 2.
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
    // Each track has its own seed, so editing one entry of the table leaves the melodies of the
    // others as they were.
    Rng r(1000 + index);
    double beat = 60.0 / t.bpm;
    // The buffer is exactly as long as the beats. Track 0 has 4 beats at 96 a minute, 0.625 s
    // each, so 2.5 s or 55125 samples. Notes that run over the end are wrapped to the start, so
    // the loop has no gap.
    Wave w(static_cast<size_t>(t.beats * beat * kRate));
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.minor ? kMinor : kMajor;
    // Turns a scale step into a MIDI note, going up an octave for every seven steps. With root 57
    // in minor, step 9 is one octave plus the third tone: 57 + 12 + 3 = 72. Steps must not be
    // negative.
    auto degree = [&](int d) { return t.root + 12 * (d / 7) + scale[d % 7]; };
    // Two chords, one per half; the second differs per track. Slow tracks loop one bar, fast
    // ones two, so every loop lasts about 3 s.
    int chords[2] = {0, 3 + r.Int(3)};
    int half = t.beats / 2;
    for (int b = 0; b < t.beats; ++b) {
        // The first half of the loop gives 0 and the second 1, so with 4 beats the chord changes
        // on beat 2.
        int ch = chords[b / half];
        double at = b * beat;
        // bass: root on each beat, eighths when driving
        int bassNote = degree(ch) - 12;
        // Driving tracks get two short saw notes per beat, the second an octave higher on odd
        // beats. The others get one longer, softer triangle note.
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
            // A quarter of the places are rests. A rest also skips the draws below, so any change
            // to these odds alters the rest of the tune and not just this note.
            if (r.Unit() < 0.25) continue;
            // Starts an octave above the chord. Six times in ten it picks step 0, 2 or 4, a tone
            // of the chord, and otherwise any of the seven scale steps, so the tune leans on the
            // harmony.
            int d = ch + 7 + (r.Unit() < 0.6 ? 2 * r.Int(3) : r.Int(7));
            Note(w, at + e * beat / 2, beat * (r.Unit() < 0.3 ? 0.9 : 0.4), MidiHz(degree(d)),
                 t.lead, 0.22, true, 0.06, t.lead == 0 ? 0.004 : 0);
        }
        // drums
        if (t.drums >= 1 && b % 2 == 0) Sweep(w, at, 0.15, 120, 45, 0, 0.6, 4);  // kick
        // The snare takes its noise from the same generator as the melody, so giving a track
        // drums, or taking them away, also changes its notes.
        if (t.drums >= 1 && b % 2 == 1) Noise(w, r, at, 0.12, 0.35, 0.5, true);  // snare
        if (t.drums == 2) Noise(w, r, at + beat / 2, 0.04, 0.2, 0.9, true);      // hat
    }
    return w;
}

struct Effect {
    std::string name;
    // The length of the buffer that make receives, already filled with zeros. What a recipe puts
    // beyond it is cut off.
    double seconds;
    std::function<void(Wave&, Rng&)> make;
};

std::vector<Effect> Effects() {
    // The place in this list is the sound's index in bank.json. The number in the name merely
    // repeats it, so a new entry in the middle would shift all the later ones.
    std::vector<Effect> e = {
        {"sound_00_hint", 0.35,
         [](Wave& w, Rng&) {
             Sweep(w, 0, 0.15, 880, 900, 0, 0.6, 4);
             Sweep(w, 0.12, 0.2, 1320, 1340, 0, 0.6, 4);
         }},
        {"sound_01_pickup", 0.25,
         [](Wave& w, Rng&) {
             // Four short notes, each four semitones above the last and begun before the one
             // before it has ended. The last ends at 0.23 s, inside the 0.25 s of the clip.
             for (int i = 0; i < 4; ++i)
                 Sweep(w, i * 0.05, 0.08, MidiHz(72 + 4 * i), MidiHz(72 + 4 * i), 1, 0.5, 1);
         }},
        {"sound_02_save", 0.8,
         [](Wave& w, Rng&) {
             // All four notes start together, so this is a chord that rings out and not a run.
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
             // Five short bursts of bright noise, 70 ms apart, lie over the long one and sound
             // like falling pieces.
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
             // Each note rings for 0.45 s while the next starts after 0.12 s, so they pile up into
             // a chord. The last one ends at 0.81 s of 0.9.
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
        // i is captured by value because the recipe is called after this loop has ended. The clips
        // grow from 0.2 s to 0.34 s, which leaves room for the sweep of 0.18 s.
        e.push_back({name, 0.2 + 0.02 * (i - 12), [i](Wave& w, Rng&) {
                         double hz = MidiHz(60 + 3 * (i - 12));
                         // Odd slots slide up by half and even ones fall to about two thirds, and
                         // the wave shape changes from slot to slot, so no two neighbours sound
                         // alike.
                         Sweep(w, 0, 0.18, hz, hz * (i % 2 ? 1.5 : 0.66), i % 4, 0.6, 3);
                     }});
    }
    // Must be added after the spare slots: twelve entries above and eight from the loop make this
    // one index 20, as its name says.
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
    // Odd voices rise by 12 percent and even ones fall by 10. Voices 0, 3 and 6 use the square
    // wave and the rest the triangle. index must be below 8, the size of the pitch table.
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
        // The right side runs even when an earlier file failed, and the name is listed in either
        // case, so the index of each clip stays the same.
        ok &= WriteWav(dir / (std::string(kTracks[i].name) + ".wav"), MakeTrack(i));
        bank["music"].push_back(kTracks[i].name);
    }
    int seed = 0;
    for (auto& fx : Effects()) {
        // The seed follows the place in the list and moves on even for effects that use no noise.
        // Inserting an effect therefore changes the hiss of those after it.
        Rng r(5000 + seed++);
        Wave w(static_cast<size_t>(fx.seconds * kRate));
        fx.make(w, r);
        ok &= WriteWav(dir / (fx.name + ".wav"), w);
        bank["sounds"].push_back(fx.name);
    }
    for (int i = 0; i < 8; ++i) {
        char name[16];
        // Two digits keep the names the same length. voice_07 and its closing zero need 9 of the
        // 16 bytes.
        std::snprintf(name, sizeof name, "voice_%02d", i);
        ok &= WriteWav(dir / (std::string(name) + ".wav"), MakeVoice(i));
        bank["voices"].push_back(name);
    }
    // Written last, once the three lists are complete. The order within a list is what gives a
    // clip its number.
    std::ofstream(dir / "bank.json") << bank.dump(2) << "\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Empty unless there is exactly one argument, so argv[1] is not read when it is missing. The
    // checks below use this copy.
    const std::string arg = argc == 2 ? argv[1] : "";
    // Asked-for help goes to standard output with exit code 0. The same usage line after a wrong
    // call goes to the error stream with code 2, so a script can tell them apart.
    if (arg == "--help" || arg == "-h") {
        std::printf(
            "usage: %s ASSET_DIR\n  writes the placeholder sprites and sounds under "
            "ASSET_DIR/sprites and ASSET_DIR/audio\n",
            argv[0]);
        return 0;
    }
    // An option is no folder: "./--help" must not be filled with assets.
    if (argc != 2 || arg.empty() || arg[0] == '-') {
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
    // No SDL_Init is needed, as making a surface in memory and saving it uses neither video nor
    // audio.
    bool ok = MakeSprites(root / "sprites");
    // Sounds are made even if a sprite sheet failed, and both results are joined before the check,
    // so one bad file does not hold back the others but still ends the program with code 1.
    ok &= MakeSounds(root / "audio");
    if (!ok) {
        std::fprintf(stderr, "some assets could not be written: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("assets written to %s\n", argv[1]);
    return 0;
}
