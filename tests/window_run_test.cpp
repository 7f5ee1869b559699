// The pictures of the window run (tools/window_run.sh, a real window under a virtual X server
// driven by real X input) are drawn: each stop's last frame has the window's size, is neither
// blank nor one colour, and no two stops show the same picture. Runs only when the run's folder
// is given in VESPER_WINDOW_SHOTS (tools/test.sh does so after the run).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> pixels;  // RGB888, row by row
};

Picture Read(const fs::path& file) {
    Picture p;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(file.c_str()),
                                                             SDL_FreeSurface);
    if (!raw) return p;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGB888, 0), SDL_FreeSurface);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    SDL_LockSurface(s.get());
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * s->pitch);
        p.pixels.insert(p.pixels.end(), row, row + s->w);
    }
    SDL_UnlockSurface(s.get());
    return p;
}

TEST(WindowRun, EveryStopsPictureIsDrawn) {
    const char* dir = std::getenv("VESPER_WINDOW_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "no window run (VESPER_WINDOW_SHOTS unset)";
    std::ifstream list(fs::path(dir) / "stops.txt");
    ASSERT_TRUE(list) << "no stops.txt in " << dir;
    std::set<std::string> stops;
    for (std::string name; std::getline(list, name);)
        if (!name.empty()) stops.insert(name);
    // The title, a room of each story part and a boss fight at least.
    for (const char* needed : {"title", "part1", "part2", "part3", "boss"})
        EXPECT_TRUE(stops.count(needed)) << "the run has no stop " << needed;
    std::map<std::string, Picture> seen;
    for (const std::string& name : stops) {
        SCOPED_TRACE(name);
        const Picture p = Read(fs::path(dir) / (name + ".png"));
        ASSERT_EQ(p.w, 1280);
        ASSERT_EQ(p.h, 720);
        std::map<Uint32, std::size_t> colours;
        for (Uint32 c : p.pixels)
            ++colours[c & 0xffffff];
        std::size_t most = 0;
        for (auto& [c, n] : colours)
            most = std::max(most, n);
        // A page of text on a dark ground is drawn too; a blank or faded-out frame is not.
        EXPECT_GE(colours.size(), 24u) << "hardly any colours: nothing drawn";
        EXPECT_GE(p.pixels.size() - most, 5000u) << "all but a few pixels of one colour";
        for (auto& [other, q] : seen)
            EXPECT_NE(p.pixels, q.pixels) << "the same picture as " << other;
        seen.emplace(name, p);
    }
}

}  // namespace
