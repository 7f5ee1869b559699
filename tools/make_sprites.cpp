// Writes the placeholder sprite sheets used by the engine's test scenes into a folder
// (default assets/sprites). Deterministic: the same pixels every run.
//   make_sprites [folder]
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Paints each sprite by calling a function per pixel and packs the results side by side into one
// PNG, with a JSON file of the same base name giving each sprite's rectangle and pivot. main
// creates the folder first, since neither the image writer nor the file stream makes directories,
// then hands its list of regions to WriteSheet. List order sets the position of each sprite in the
// sheet.
struct Rgba {
    Uint8 r, g, b, a;
};

using Painter = std::function<Rgba(int x, int y)>;

// paint receives coordinates local to the region, from 0 to w-1 and 0 to h-1, so a painter doesn't
// depend on where its sprite lands.
struct Region {
    std::string name;
    int w, h;
    Painter paint;
};

bool WriteSheet(const std::string& folder, const std::string& sheet,
                const std::vector<Region>& regions) {
    // Widths add up and the tallest region sets the height: 32, 16 and 32 wide give an 80x32
    // sheet.
    int width = 0, height = 0;
    for (auto& r : regions) {
        width += r.w;
        height = std::max(height, r.h);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Pixels under a shorter region, such as rows 16 to 31 below the gem, are never painted and
    // stay transparent.
    SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * height);
    std::string json = "{\n  \"pixelsPerUnit\": 32,\n  \"sprites\": {\n";
    int x0 = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                Rgba c = r.paint(x, y);
                // Rows are stepped by pitch, in bytes, because SDL may pad them beyond width * 4.
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + (x0 + x) * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        json += "    \"" + r.name + "\": {\"rect\": [" + std::to_string(x0) + ", 0, " +
                std::to_string(r.w) + ", " + std::to_string(r.h) + "], \"pivot\": [0.5, 0.5]}" +
                (i + 1 < regions.size() ? ",\n" : "\n");
        x0 += r.w;
    }
    json += "  }\n}\n";
    std::string png = folder + "/" + sheet + ".png";
    bool ok = IMG_SavePNG(s, png.c_str()) == 0;
    SDL_FreeSurface(s);
    std::ofstream(folder + "/" + sheet + ".json") << json;
    return ok;
}

Rgba Solid(Uint8 r, Uint8 g, Uint8 b) {
    return {r, g, b, 255};
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : std::string(VESPER_SOURCE_DIR) + "/assets/sprites";
    std::filesystem::create_directories(folder);

    std::vector<Region> props = {
        {"crate", 32, 32,
         [](int x, int y) {
             bool edge = x < 2 || y < 2 || x > 29 || y > 29 || x == y || x == 31 - y;
             return edge ? Solid(90, 50, 20) : Solid(200, 140, 60);
         }},
        {"gem", 16, 16,
         [](int x, int y) {
             // Manhattan distance gives a diamond: (8, 1) has d = 7 and is filled, (8, 0) has d =
             // 8 and is clear.
             int d = std::abs(x - 8) + std::abs(y - 8);
             return d <= 7 ? Rgba{240, 60, 200, 255} : Rgba{0, 0, 0, 0};
         }},
        {"figure", 32, 32,
         [](int x, int y) {
             // The disc of radius 6 reaches row 15, where the body starts; head is tested first,
             // so it wins at (16, 15).
             bool head = (x - 16) * (x - 16) + (y - 9) * (y - 9) <= 36;
             bool body = x >= 10 && x < 22 && y >= 15 && y < 30;
             if (head) return Solid(250, 220, 180);
             if (body) return Solid(40, 160, 220);
             return Rgba{0, 0, 0, 0};
         }},
    };
    // Tiles and UI sheets come from make_assets; this tool only adds the props sheet.
    bool ok = WriteSheet(folder, "props", props);
    if (!ok) {
        std::fprintf(stderr, "make_sprites: cannot write into %s: %s\n", folder.c_str(),
                     SDL_GetError());
        return 1;
    }
    std::printf("sprites written to %s\n", folder.c_str());
    return 0;
}
