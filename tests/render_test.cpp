// Drawing: a headless frame checked pixel by pixel, camera conversions, tile maps as grids.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "fixture.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/tilemap.h"
#include "platform/ui.h"
#include "platform/window.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A sheet "test" of 8 x 8 solid squares: red, blue, green (8 pixels per unit).
std::string WriteTestSheet(const std::string& dir) {
    // The folder is created with its parents, so a caller can pass a data folder that does not
    // exist yet, as the tile map test does with "/again".
    std::string folder = dir + "/sprites";
    std::filesystem::create_directories(folder);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 8, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint32 colours[] = {SDL_MapRGBA(s->format, 255, 0, 0, 255),
                              SDL_MapRGBA(s->format, 0, 0, 255, 255),
                              SDL_MapRGBA(s->format, 0, 255, 0, 255)};
    // Square i starts at x = i * 8, which gives 0, 8 and 16: the same offsets as the rects in the
    // JSON below. At 8 pixels per unit a square is one world unit wide.
    for (int i = 0; i < 3; ++i) {
        SDL_Rect r{i * 8, 0, 8, 8};
        SDL_FillRect(s, &r, colours[i]);
    }
    // The picture and its JSON share the base name "test", which is the part before the slash in
    // names such as "test/red".
    IMG_SavePNG(s, (folder + "/test.png").c_str());
    SDL_FreeSurface(s);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // renderer can read it. Green alone sets a pivot, its bottom-left corner, which the tile and
    // flip checks build on.
    std::ofstream(folder + "/test.json") << R"({"pixelsPerUnit": 8, "sprites": {
        "red": {"rect": [0, 0, 8, 8]}, "blue": {"rect": [8, 0, 8, 8]},
        "green": {"rect": [16, 0, 8, 8], "pivot": [0, 0]}}})";
    return folder;
}

struct Rgb {
    int r, g, b;
};
// Turns channels from 0..1 into 0..255. Adding 0.5 before the truncating cast rounds to the
// nearest value: 0.5 gives 127.5 + 0.5 = 128, the number the tests expect for half green.
Rgb At(SDL_Surface* s, int x, int y) {
    Color c = Renderer::PixelAt(s, x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}
// Channels may differ by up to 7, which absorbs rounding in scaling and blending but still
// separates the colours the tests compare.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
}
::testing::AssertionResult IsColour(SDL_Surface* s, int x, int y, Rgb want) {
    Rgb got = At(s, x, y);
    if (Near(got, want)) return ::testing::AssertionSuccess();
    // Returning a result with text instead of a bool makes a failed EXPECT_TRUE print the position
    // and both colours.
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
           << ", want " << want.r << "," << want.g << "," << want.b;
}

// Bright pixels (text is white) inside [x0, x1) x [y0, y1): count and horizontal extent.
struct Ink {
    // The start values make the first bright pixel set both ends. Without any ink, maxX - minX is
    // a large negative number, so the extent means something only when count is above 0.
    int count = 0, minX = 1 << 30, maxX = -1;
};
Ink InkIn(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = At(s, x, y);
            // All three channels must be bright, so the yellow image and the coloured sprites are
            // not taken for text, and neither are dim pixels at the edge of a letter.
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
            }
        }
    return ink;
}

// 0.1 * 255 = 25.5 rounds to 26 and 0.12 * 255 = 30.6 to 31. Tests whose camera sets no background
// compare with this colour too.
const Rgb kBackground{26, 26, 31};  // camera background [0.1, 0.1, 0.12]

// Camera size 5 at the origin: 72 screen pixels per unit, world (0, 0) at pixel (640, 360).
const char* kScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.1, 0.1, 0.12]}]},
  {"name": "Front", "position": [-2, 1, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "test/blue", "sortingOrder": 1}]},
  {"name": "Back", "position": [-2, 1, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "test/red"}]},
  {"name": "Hero", "position": [2, 1, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "test/red"}]},
  {"name": "Far", "position": [4, -1, 5],
   "components": [{"type": "SpriteRenderer", "sprite": "test/red"}]},
  {"name": "Near", "position": [4, -1, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "test/blue"}]},
  {"name": "Hidden", "position": [0, -3, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "test/blue", "enabled": false}]},
  {"name": "Map", "position": [-6, -4, 0],
   "components": [{"type": "Tilemap", "rows": ["GG", "G."], "legend": {"G": "test/green"},
                   "sortingOrder": -1}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "English", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [20, -20], "sizeDelta": [400, 60]},
      {"type": "Text", "text": "Vesper", "fontSize": 40, "color": [1, 1, 1]}]},
    {"name": "Russian", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [20, -100], "sizeDelta": [400, 60]},
      {"type": "Text", "text": "Привет", "fontSize": 40, "color": [1, 1, 1]}]},
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "sizeDelta": [100, 50]},
      {"type": "Image", "color": [1, 1, 0]}]}
  ]}
]})";

// Gives each test a fresh world with kScene loaded. The renderer is shared through Get(), so its
// sprite folder is pointed at this world's data folder before anything is drawn.
struct RenderFixture : ::testing::Test {
    TestWorld tw;
    void SetUp() override {
        Renderer::Get().SetSpriteFolder(WriteTestSheet(tw.DataDir()));
        tw.LoadJson(kScene);
        tw.Step();
    }
};

TEST_F(RenderFixture, HeadlessFrameShowsSpritesTilesTextAndImages) {
    // Tests never free this surface, unlike the ones they load or convert themselves.
    SDL_Surface* s = Renderer::Get().RenderToSurface();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 1280);
    ASSERT_EQ(s->h, 720);

    // Hero (2, 1): 72 px square centred at (784, 288) in top-left pixels.
    EXPECT_TRUE(IsColour(s, 784, 288, {255, 0, 0}));
    // Half of the square is 36 pixels, so 33 away from the centre is still red on both axes, while
    // 40 away is background.
    EXPECT_TRUE(IsColour(s, 784 - 33, 288 - 33, {255, 0, 0}));
    EXPECT_TRUE(IsColour(s, 784 + 40, 288, kBackground));
    EXPECT_TRUE(IsColour(s, 784, 288 + 40, kBackground));
    // Higher sorting order wins over later creation; nearer z wins at equal order.
    EXPECT_TRUE(IsColour(s, 496, 288, {0, 0, 255}));
    // Far and Near share (4, -1), that is pixel (640 + 288, 360 + 72). With the camera at z = -10,
    // Near is 10 away and Far 15, so blue covers red. The check above does the same for sorting
    // order at (-2, 1), where the front sprite was created first.
    EXPECT_TRUE(IsColour(s, 928, 432, {0, 0, 255}));
    // A disabled renderer draws nothing.
    EXPECT_TRUE(IsColour(s, 640, 576, kBackground));
    // Tile map: bottom-left corner at (-6, -4); cells "G." bottom row, "GG" top row.
    EXPECT_TRUE(IsColour(s, 244, 612, {0, 255, 0}));       // cell (0, 0)
    // The map's corner (-6, -4) is pixel (208, 648) and a cell is 72 pixels wide, so cell (0, 0)
    // is centred at (244, 612) and its right neighbour at (316, 612).
    EXPECT_TRUE(IsColour(s, 316, 612, kBackground));       // cell (1, 0) is empty
    EXPECT_TRUE(IsColour(s, 316, 540, {0, 255, 0}));       // cell (1, 1)
    // 612 + 37 = 649 lies just under the map's lower edge at 648.
    EXPECT_TRUE(IsColour(s, 244, 612 + 37, kBackground));  // below the map
    // Image anchored to the bottom-right corner.
    EXPECT_TRUE(IsColour(s, 1230, 695, {255, 255, 0}));
    // The image is 100 x 50 pixels, so it covers x from 1180 and y from 670; x = 1170 is just left
    // of it.
    EXPECT_TRUE(IsColour(s, 1170, 695, kBackground));

    // Texts: ink inside their rectangles, none between them; UTF-8 decoded (6 Cyrillic
    // letters, not 12 Latin-1 ones).
    Ink en = InkIn(s, 20, 20, 420, 80), ru = InkIn(s, 20, 100, 420, 160);
    EXPECT_GT(en.count, 200);
    EXPECT_GT(ru.count, 200);
    // The text rectangles span y 20 to 80 and 100 to 160, so the strip from 82 to 98 must stay
    // empty.
    EXPECT_EQ(InkIn(s, 0, 82, 640, 98).count, 0);
    EXPECT_LT(en.minX, 30);
    EXPECT_LT(ru.minX, 30);
    // The limits of 90 and 200 pixels fit six letters at size 40. Each Cyrillic letter is two
    // bytes in UTF-8, so text read byte by byte would come out about twice as long.
    EXPECT_LT(ru.maxX - ru.minX, 200);
    EXPECT_GT(ru.maxX - ru.minX, 90);
}

TEST_F(RenderFixture, ColourFlipAndTileTintFollowTheirFields) {
    auto& map = tw.Require("Map").RequireComponent<Tilemap>();
    // With alpha 0 the tiles must vanish, and the pixel of cell (0, 0) shows the camera's
    // background again.
    map.color = {1, 1, 1, 0};  // invisible
    auto& hero = tw.Require("Hero").RequireComponent<SpriteRenderer>();
    hero.color = {0, 0, 1, 1};  // red * blue tint = black
    // The green tile's pivot is its bottom-left corner: flipping mirrors it about that corner.
    auto& flipped = tw.World().CreateObject("Flipped");
    flipped.SetPosition(Vec3{0, 2, 0});
    auto& fr = flipped.AddComponent<SpriteRenderer>();
    fr.sprite = "test/green";
    fr.flipX = true;
    SDL_Surface* s = Renderer::Get().RenderToSurface();
    EXPECT_TRUE(IsColour(s, 244, 612, kBackground));
    EXPECT_TRUE(IsColour(s, 784, 288, {0, 0, 0}));
    // The object at (0, 2) has its pivot at pixel (640, 216). Unflipped, the tile would cover x
    // 640 to 712; mirrored about the pivot it covers 568 to 640, so the probe 36 pixels to the
    // left is green and the one to the right is background.
    EXPECT_TRUE(IsColour(s, 640 - 36, 216 - 36, {0, 255, 0}));
    EXPECT_TRUE(IsColour(s, 640 + 36, 216 - 36, kBackground));
}

TEST_F(RenderFixture, ImageFollowsEveryChangeOfItsSprite) {
    auto& img = tw.Require("Corner").RequireComponent<Image>();
    // The steps run on one image, so each has to replace the look left by the one before. Red
    // comes back at the end to show that a sprite can return after the plain rectangle.
    const struct {
        const char* sprite;
        Rgb want;
    } steps[] = {{"test/red", {255, 0, 0}},
                 {"test/blue", {0, 0, 255}},
                 {"", {255, 255, 0}},  // a plain rectangle of its colour again
                 {"test/red", {255, 0, 0}}};
    // White leaves the sprite's own colours unchanged, because the tint multiplies them.
    img.color = {1, 1, 1, 1};
    for (const auto& step : steps) {
        img.sprite = step.sprite;
        // The yellow stays set for the last step, which does no harm: red (1, 0, 0) times yellow
        // (1, 1, 0) is still red.
        if (!*step.sprite) img.color = {1, 1, 0, 1};
        SDL_Surface* s = Renderer::Get().RenderToSurface();
        EXPECT_TRUE(IsColour(s, 1230, 695, step.want)) << "sprite '" << step.sprite << "'";
    }
}

// Software drawing keeps stretched, tinted and mirrored pictures: every change draws anew.
TEST_F(RenderFixture, CachedPicturesFollowEveryChange) {
    auto& img = tw.Require("Corner").RequireComponent<Image>();
    img.sprite = "test/red";
    img.color = {1, 1, 1, 1};
    auto& hero = tw.Require("Hero");
    auto& heroSprite = hero.RequireComponent<SpriteRenderer>();
    auto& flipped = tw.World().CreateObject("Flipped");
    flipped.SetPosition(Vec3{0, 2, 0});
    auto& fr = flipped.AddComponent<SpriteRenderer>();
    fr.sprite = "test/green";  // pivot at its bottom-left corner
    auto& text = tw.Require("English").RequireComponent<Text>();
    // Counts strongly red pixels in the rectangle of the English text. White text gives 0, so a
    // count after the tint can come only from newly drawn letters.
    auto redInk = [&](SDL_Surface* s) {
        int n = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 420; ++x) {
                Rgb c = At(s, x, y);
                n += c.r > 200 && c.g < 60 && c.b < 60;
            }
        return n;
    };
    // This frame draws the pictures in their first state; the cases afterwards check that none of
    // them is shown again once its fields have changed.
    SDL_Surface* first = Renderer::Get().RenderToSurface();
    ASSERT_TRUE(IsColour(first, 1230, 695, {255, 0, 0}));
    ASSERT_TRUE(IsColour(first, 640 + 36, 216 - 36, {0, 255, 0}));
    ASSERT_EQ(redInk(first), 0);
    // The changes add up from case to case, so the order matters: a case is probed with the size,
    // tint and sprite that earlier cases left. The last case changes nothing and looks at the side
    // the flipped sprite has moved away from.
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        Rgb want;
    } cases[] = {
        {"image tint",
         [&] {
             // Red (1, 0, 0) times green (0, 1, 0) is black.
             img.color = {0, 1, 0, 1};
         },
         1230,
         695,
         {0, 0, 0}},
        {"image size",
         [&] {
             // At 200 pixels wide the image starts at x = 1080 instead of 1180, so the probe at
             // 1120 is covered for the first time. The green tint is still on, hence black.
             tw.Require("Corner").RequireComponent<RectTransform>().sizeDelta = {200, 50};
         },
         1120,
         695,
         {0, 0, 0}},
        {"image sprite", [&] { img.sprite = "test/blue"; }, 1120, 695, {0, 0, 0}},
        {"image untinted",
         [&] {
             // Blue under the green tint is as black as red was, so the sprite set in the case
             // before becomes visible only now.
             img.color = {1, 1, 1, 1};
         },
         1120,
         695,
         {0, 0, 255}},
        {"sprite tint",
         [&] {
             heroSprite.color = {0, 0, 1, 1};
         },
         784,
         288,
         {0, 0, 0}},
        {"sprite scale",
         [&] {
             // Doubling the scale makes the square 144 pixels wide, 72 to each side, so 60 pixels
             // from the centre is now inside it. The blue tint still turns the red black.
             hero.SetLocalScale({2, 2});
         },
         784 + 60,
         288,
         {0, 0, 0}},
        {"sprite untinted",
         [&] {
             heroSprite.color = {1, 1, 1, 1};
         },
         784 + 60,
         288,
         {255, 0, 0}},
        {"sprite flip", [&] { fr.flipX = true; }, 640 - 36, 216 - 36, {0, 255, 0}},
        {"sprite flip, old side", [] {}, 640 + 36, 216 - 36, kBackground},
    };
    for (const Case& c : cases) {
        c.change();
        SDL_Surface* s = Renderer::Get().RenderToSurface();
        EXPECT_TRUE(IsColour(s, c.x, c.y, c.want)) << c.what;
    }
    // Text comes last and on its own because it is judged by counting pixels: the exact position
    // of a letter's strokes depends on the font.
    text.color = {1, 0, 0, 1};
    EXPECT_GT(redInk(Renderer::Get().RenderToSurface()), 50) << "text tint";
}

TEST_F(RenderFixture, ScreenshotIsWrittenAsPng) {
    std::string path = tw.DataDir() + "/shot.png";
    ASSERT_TRUE(Renderer::Get().SavePng(path));
    // Reading the file back through SDL_image checks what is on disk, independently of the surface
    // it was written from.
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 1280);
    EXPECT_EQ(back->h, 720);
    // The pixel layout of a loaded PNG depends on the file, so it is converted to a known one
    // before a pixel is compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_TRUE(IsColour(rgba, 784, 288, {255, 0, 0}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);
    // A folder that does not exist makes the save return false; it neither throws nor creates the
    // folder.
    EXPECT_FALSE(Renderer::Get().SavePng(tw.DataDir() + "/no/such/dir/shot.png"));
}

TEST(Render, MissingSpritesAreLoggedOnceAndDrawNothing) {
    TestWorld tw;
    Renderer::Get().SetSpriteFolder(WriteTestSheet(tw.DataDir()));
    tw.LoadJson(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "nosheet/x"}]},
      {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "test/nothere"}]}]})");
    // The frame is drawn twice because a message repeated per frame would show only from the
    // second one on.
    Renderer::Get().RenderToSurface();
    SDL_Surface* s = Renderer::Get().RenderToSurface();
    EXPECT_TRUE(IsColour(s, 640, 360, kBackground));
    EXPECT_TRUE(tw.LogHas("Sprite sheet 'nosheet' not loaded"));
    EXPECT_TRUE(tw.LogHas("Sprite 'test/nothere' is not in sheet 'test'"));
    // LogHas tells only whether a line exists, so the lines are counted here. Two frames asked for
    // the same sprite, and one mention is expected.
    int mentions = 0;
    for (auto& l : Log::Captured())
        mentions += l.find("test/nothere") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// Each bad sheet is one log line and draws nothing; the good sheet beside it still loads.
TEST(Render, BadSpriteSheetsAreLoggedNotLoaded) {
    TestWorld tw;
    std::string folder = WriteTestSheet(tw.DataDir());
    // Each case breaks one property of a sheet. In "outside", x 20 + width 8 = 28 passes the
    // picture's 24 pixels. In "overflow", x + width is 4294966000, more than a signed 32-bit int
    // holds, so the values themselves have to be refused before they are added.
    struct Case {
        const char* name;
        const char* json;  // null: no .json file
        const char* png;   // null: a copy of the good 24 x 8 image
        const char* log;
    } cases[] = {
        {"outside", R"({"sprites": {"a": {"rect": [20, 0, 8, 8]}}})", nullptr, "rect outside"},
        {"overflow", R"({"sprites": {"a": {"rect": [2147483000, 0, 2147483000, 8]}}})", nullptr,
         "whole pixels"},
        {"negative", R"({"sprites": {"a": {"rect": [-4, 0, 8, 8]}}})", nullptr, "whole pixels"},
        {"zero", R"({"sprites": {"a": {"rect": [0, 0, 0, 8]}}})", nullptr, "rect outside"},
        {"fraction", R"({"sprites": {"a": {"rect": [0, 0, 1e30, 8]}}})", nullptr, "whole pixels"},
        {"short", R"({"sprites": {"a": {"rect": [0, 0, 8]}}})", nullptr, "[x, y, w, h]"},
        {"pivot", R"({"sprites": {"a": {"rect": [0, 0, 8, 8], "pivot": "mid"}}})", nullptr,
         "pivot"},
        {"ppu", R"({"pixelsPerUnit": 0, "sprites": {}})", nullptr, "pixelsPerUnit"},
        {"ppustr", R"({"pixelsPerUnit": "big"})", nullptr, "pixelsPerUnit"},
        {"corrupt", "{\"sprites\": {", nullptr, "is bad"},
        {"notobj", "[1, 2]", nullptr, "is bad"},
        {"badpng", nullptr, "not a png at all", "not loaded"},
        {"nopng", R"({"sprites": {}})", "", "not loaded"},
    };
    for (const Case& c : cases) {
        std::string base = folder + "/" + c.name;
        if (c.json) std::ofstream(base + ".json") << c.json;
        // Three cases: null copies the good picture, so that only the JSON is at fault; text is
        // written as the picture's content; an empty string leaves the sheet without a PNG.
        if (!c.png)
            std::filesystem::copy_file(folder + "/test.png", base + ".png");
        else if (*c.png)
            std::ofstream(base + ".png") << c.png;
    }
    // Set after the files are written, so the renderer starts on a folder that already holds the
    // bad sheets.
    Renderer::Get().SetSpriteFolder(folder);
    auto& sprites = Renderer::Get().Sprites();
    for (const Case& c : cases) {
        // Clearing per case keeps a message of an earlier sheet, several of which share the same
        // wording, from satisfying this one.
        Log::ClearCapture();
        EXPECT_EQ(sprites.Find(std::string(c.name) + "/a"), nullptr) << c.name;
        // A name without a slash names no sprite within a sheet and must give null as well.
        EXPECT_EQ(sprites.Find(c.name), nullptr) << c.name;
        EXPECT_TRUE(tw.LogHas(c.log)) << c.name;
    }
    EXPECT_NE(sprites.Find("test/red"), nullptr);
}

TEST(Render, BadTileLegendIsALoadErrorNamingTheField) {
    TestWorld tw;
    // A legend key stands for one character of the rows, so the two-character key "##" is refused
    // while the scene is being built.
    EXPECT_THROW(LevelData::BuildSceneJson(tw.World(),
                                           Json::parse(R"({"objects": [{"name": "M", "components": [
                         {"type": "Tilemap", "legend": {"##": "test/red"}}]}]})"),
                                           "bad.json"),
                 Error);
    try {
        LevelData::BuildSceneJson(
            tw.World(),
            Json::parse(
                R"({"objects": [{"name": "M", "components": [{"type": "Tilemap", "legend": 3}]}]})"),
            "bad.json");
    } catch (const Error& e) {
        // The error has to name the field, so that whoever edits the scene file can find the bad
        // entry.
        EXPECT_NE(std::string(e.what()).find("legend"), std::string::npos) << e.what();
    }
}

TEST(Camera, WorldAndScreenPointsConvertBothWays) {
    TestWorld tw;
    auto& o = tw.World().CreateObject("Cam");
    o.SetPosition(Vec3{10, 20, -10});
    auto& cam = o.AddComponent<Camera>();
    // The size is half the visible height in units: 720 / (2 * 2) = 180.
    cam.orthographicSize = 2;  // 180 px per unit
    EXPECT_EQ(Camera::Main(), &cam);
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 180);
    // The point is one unit right of and one unit below the camera. Its y becomes 180, less than
    // the middle's 360, so screen points count y upwards, while the surface pixels in the drawing
    // tests count it downwards. The z is the distance from the camera: 0 - (-10) = 10.
    Vec3 s = cam.WorldToScreen(Vec3{11, 19, 0});
    EXPECT_FLOAT_EQ(s.x, 640 + 180);
    EXPECT_FLOAT_EQ(s.y, 360 - 180);
    EXPECT_FLOAT_EQ(s.z, 10);
    Vec3 back = cam.ScreenToWorld(s);
    EXPECT_FLOAT_EQ(back.x, 11);
    EXPECT_FLOAT_EQ(back.y, 19);
    EXPECT_FLOAT_EQ(back.z, 0);
    // A viewport on the right half: its centre is the camera's position.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    // The viewport holds fractions of the screen as x, y, width and height: 0.5 * 1280 = 640 for
    // both x and width. The middle of that half is 640 + 320 = 960, where the camera's own
    // position must land.
    ScreenRect r = cam.PixelRect();
    EXPECT_FLOAT_EQ(r.x, 640);
    EXPECT_FLOAT_EQ(r.width, 640);
    Vec2 c = cam.WorldToScreen(Vec2{10, 20});
    EXPECT_FLOAT_EQ(c.x, 960);
    EXPECT_FLOAT_EQ(c.y, 360);
    // The tagged camera is the main one even when created later.
    auto& second = tw.World().CreateObject("Main");
    // Until here the single untagged camera served as the main one; a tagged one takes precedence
    // over it.
    second.SetTag("MainCamera");
    auto& main = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
}

// World -> screen -> world is the identity for any camera that shows something; degenerate
// ones (zero or negative size, empty viewport) give finite points and culling that agrees.
TEST(Camera, ConversionsAreInverseAndFiniteForOddCameras) {
    TestWorld tw;
    auto& o = tw.World().CreateObject("Cam");
    auto& cam = o.AddComponent<Camera>();
    // The field shows marks cameras whose viewport has an area. Sizes 0 and -5 count as showing,
    // so they must still convert both ways; a viewport of no height or of negative size has to
    // stay finite and no more.
    struct Case {
        float size;
        std::array<float, 4> viewport;
        Vec3 at;
        bool shows;
    } cases[] = {
        {5, {0, 0, 1, 1}, {0, 0, -10}, true},
        {0.25f, {0.5f, 0.25f, 0.5f, 0.5f}, {1e4f, -3e3f, -10}, true},
        {0, {0, 0, 1, 1}, {3, 4, -10}, true},
        {-5, {0, 0, 1, 1}, {3, 4, -10}, true},
        {5, {0, 0, 1, 0}, {3, 4, -10}, false},
        {5, {0.2f, 0.2f, -1, -1}, {3, 4, -10}, false},
    };
    for (const Case& c : cases) {
        cam.orthographicSize = c.size;
        cam.viewport = c.viewport;
        o.SetPosition(c.at);
        std::string what = "size " + std::to_string(c.size);
        Vec2 half = cam.HalfExtents();
        // Strictly above 0, even for size 0 or -5, because a zero height would make the scale from
        // units to pixels infinite.
        EXPECT_GT(half.y, 0) << what;
        EXPECT_GE(half.x, 0) << what;
        ScreenRect r = cam.PixelRect();
        EXPECT_GE(r.width, 0) << what;
        EXPECT_GE(r.height, 0) << what;
        // One point is the viewport's corner. The other is off the middle by different fractions
        // in x and y, so a mix-up of the axes or a missing offset shows.
        for (Vec2 screen : {Vec2{r.x, r.y}, Vec2{r.x + r.width / 3, r.y + r.height / 4}}) {
            Vec2 w = cam.ScreenToWorld(screen);
            // Asserted rather than expected: once a value is infinite or not a number, the
            // comparisons below say nothing useful.
            ASSERT_TRUE(std::isfinite(w.x) && std::isfinite(w.y)) << what;
            Vec2 back = cam.WorldToScreen(w);
            ASSERT_TRUE(std::isfinite(back.x) && std::isfinite(back.y)) << what;
            if (c.shows) {
                // One pixel of tolerance is needed for the small camera far out. It shows 0.5
                // units in 360 pixels, 720 pixels per unit, and floats near 10000 are about 0.001
                // apart, which is already 0.7 pixel.
                EXPECT_NEAR(back.x, screen.x, 1) << what;
                EXPECT_NEAR(back.y, screen.y, 1) << what;
            }
        }
        // The view's edge in world units lands on the viewport's edge.
        if (c.shows) {
            Vec2 top = cam.WorldToScreen(Vec2{c.at.x, c.at.y + half.y});
            EXPECT_NEAR(top.y, r.y + r.height, 1) << what;
        }
    }
}

// Tile maps are drawn from stored pictures: a changed cell (by SetCell or in the rows), a new
// legend, a new sprite folder, a moved map or a zoomed camera all show in the next frame.
TEST_F(RenderFixture, TileMapPicturesFollowEveryChange) {
    auto& map = tw.Require("Map").RequireComponent<Tilemap>();
    // Cell (0, 0) is at (244, 612), cell (1, 0) at (316, 612); both drawn once before.
    ASSERT_TRUE(IsColour(Renderer::Get().RenderToSurface(), 244, 612, {0, 255, 0}));
    // The changes build on each other, so the order counts. The rows are stored top row first, so
    // rows[1] is the bottom row, the one SetCell addresses as y = 0.
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        Rgb want;
    } cases[] = {
        {"set cell", [&] { map.SetCell(1, 0, 'G'); }, 316, 612, {0, 255, 0}},
        {"rows", [&] { map.rows[1][0] = '.'; }, 244, 612, kBackground},
        {"legend", [&] { map.legend.sprites['G'] = "test/red"; }, 316, 612, {255, 0, 0}},
        {"red tint",
         [&] {
             map.color = {1, 0, 0, 1};
         },
         316,
         612,
         {255, 0, 0}},
        {"see-through tint",
         [&] {
             // Half of the red over half of the background (26, 26, 31): about 140, 13 and 16.
             map.color = {1, 0, 0, 0.5f};
         },
         316,
         612,
         {140, 13, 16}},
        {"tint",
         [&] {
             map.color = {0, 0, 1, 1};
         },
         316,
         612,
         {0, 0, 0}},
        {"moved",
         [&] {
             // One unit to the right is 72 pixels, so the probe at x = 316 now falls on cell (0,
             // 0), which the "rows" case emptied; the filled cell (1, 0) has moved on to 388.
             tw.Require("Map").SetPosition(Vec3{-5, -4, 0});
         },
         316, 612, kBackground},
        {"zoomed",
         [&] { tw.Require("Cam").RequireComponent<Camera>().orthographicSize = 10; },
         514,
         486,
         {0, 0, 0}},
        {"sprite folder",
         [&] {
             // At size 10 a unit is 36 pixels. The map's corner (-5, -4) is pixel (460, 504), and
             // the middle of cell (1, 0) is at (460 + 54, 504 - 18) = (514, 486). White takes the
             // blue tint away, so the red tile shows again.
             map.color = {1, 1, 1, 1};
             Renderer::Get().SetSpriteFolder(WriteTestSheet(tw.DataDir() + "/again"));
         },
         514,
         486,
         {255, 0, 0}},
    };
    for (const Case& c : cases) {
        c.change();
        SDL_Surface* s = Renderer::Get().RenderToSurface();
        EXPECT_TRUE(IsColour(s, c.x, c.y, c.want)) << c.what;
    }
}

// A camera is left out when a later one clears all of its viewport with an opaque colour, and
// only then: what shows is the same either way.
TEST(Render, CamerasCoveredByALaterOpaqueOneAreLeftOut) {
    TestWorld tw;
    Renderer::Get().SetSpriteFolder(WriteTestSheet(tw.DataDir()));
    tw.LoadJson(R"({"objects": [
      {"name": "Below", "position": [0, 0, -10], "components": [{"type": "Camera",
        "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Above", "position": [100, 100, -10], "components": [{"type": "Camera",
        "depth": 1}]},
      {"name": "Red", "position": [0, 0, 0],
       "components": [{"type": "SpriteRenderer", "sprite": "test/red"}]}]})");
    // This camera stands at (100, 100), far from the red square, so it adds nothing but its
    // background colour to the picture.
    auto& above = tw.Require("Above").RequireComponent<Camera>();
    // The field drawn counts the red square, which only the camera Below can see: 0 means that
    // camera was left out. In "see-through", half green over red gives (128, 128, 0). In "left
    // half only" the viewport ends at x = 640, so the probe at 660 still shows Below. Depth -1
    // puts Above underneath, where the opaque clearing of Below hides it.
    struct Case {
        const char* what;
        std::array<float, 4> viewport;
        Color background;
        int depth, drawn;
        Rgb at660;  // just right of the screen's middle, inside the red square
    } cases[] = {
        {"covered", {0, 0, 1, 1}, {0, 0.5f, 0, 1}, 1, 0, {0, 128, 0}},
        {"see-through", {0, 0, 1, 1}, {0, 1, 0, 0.5f}, 1, 1, {128, 128, 0}},
        {"left half only", {0, 0, 0.5f, 1}, {0, 0.5f, 0, 1}, 1, 1, {255, 0, 0}},
        {"drawn first", {0, 0, 1, 1}, {0, 0.5f, 0, 1}, -1, 1, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        above.viewport = c.viewport;
        above.backgroundColor = c.background;
        above.depth = c.depth;
        SDL_Surface* s = Renderer::Get().RenderToSurface();
        // The count shows whether the hidden camera was skipped and the pixel shows that the
        // picture is right; either check alone could pass with the other one wrong.
        EXPECT_EQ(Renderer::Get().DrawnLastFrame(), c.drawn) << c.what;
        EXPECT_TRUE(IsColour(s, 660, 360, c.at660)) << c.what;
    }
}

// An opaque fill over the whole screen hides the world and the UI before it, and only that.
TEST(Render, AnOpaqueFullScreenFillHidesWhatIsBeforeIt) {
    TestWorld tw;
    Renderer::Get().SetSpriteFolder(WriteTestSheet(tw.DataDir()));
    tw.LoadJson(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Red", "position": [0, 0, 0],
       "components": [{"type": "SpriteRenderer", "sprite": "test/red"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Before", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "sizeDelta": [100, 100]},
          {"type": "Image", "color": [0, 0, 1, 1]}]},
        {"name": "Cover", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0.5, 0, 1]}]},
        {"name": "After", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "sizeDelta": [100, 100]},
          {"type": "Image", "color": [1, 1, 0, 1]}]}]}]})");
    auto& cover = tw.Require("Cover");
    // The field drawn counts the red world sprite and not the UI images: it is 1 in cases where
    // several images show. The top right corner stays yellow throughout, because that image comes
    // after the cover and must never be dropped with the things before it.
    struct Case {
        const char* what;
        // Changes add up, which is why the third case sets alpha back to 1. At alpha 0.9 a tenth
        // of what is below comes through: 0.1 * 255 is about 26, and the half green gives 0.9 *
        // 127.5, about 115.
        std::function<void()> change;
        int drawn;
        Rgb middle, bottomLeft, topRight;
    } cases[] = {
        {"opaque", [] {}, 0, {0, 128, 0}, {0, 128, 0}, {255, 255, 0}},
        {"nearly opaque",
         [&] { cover.RequireComponent<Image>().color.a = 0.9f; },
         1,
         {26, 115, 0},
         {0, 115, 26},
         {255, 255, 0}},
        {"smaller than the screen",
         [&] {
             cover.RequireComponent<Image>().color.a = 1;
             // Raises the cover's lower edge by 0.01 * 720 = 7.2 pixels, to y = 712.8 from the
             // top. The probe at y = 715 is now below it and shows the blue image, so a gap of a
             // few pixels already forbids leaving out the rest.
             cover.RequireComponent<RectTransform>().anchorMin = {0, 0.01f};
         },
         1,
         {0, 128, 0},
         {0, 0, 255},
         {255, 255, 0}},
        {"hidden", [&] { cover.SetActive(false); }, 1, {255, 0, 0}, {0, 0, 255}, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        c.change();
        tw.Step();
        SDL_Surface* s = Renderer::Get().RenderToSurface();
        EXPECT_EQ(Renderer::Get().DrawnLastFrame(), c.drawn) << c.what;
        EXPECT_TRUE(IsColour(s, 640, 360, c.middle)) << c.what;
        EXPECT_TRUE(IsColour(s, 5, 715, c.bottomLeft)) << c.what;
        EXPECT_TRUE(IsColour(s, 1275, 5, c.topRight)) << c.what;
    }
}

// Turned sprites drawn again from the pictures kept of SDL's rotated copy land on the same
// bytes as SDL's copy itself (the first frame draws every turn with SDL): at whole and part
// pixels, partly off the screen, scaled, mirrored and tinted.
TEST(Render, TurnedSpritesKeptAsPicturesDrawAsSdlsRotatedCopy) {
    TestWorld tw;
    tw.LoadJson(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera",
        "backgroundColor": [0.2, 0.3, 0.4]}]},
      {"name": "A", "position": [0, 0, 0], "rotation": 30,
       "components": [{"type": "SpriteRenderer", "sprite": "props/crate"}]},
      {"name": "B", "position": [-2.013, 1.377, 0], "rotation": -71.5, "scale": [1.7, 0.8],
       "components": [{"type": "SpriteRenderer", "sprite": "hero/left_1", "flipX": true}]},
      {"name": "C", "position": [-8.85, 4.93, 0], "rotation": 45,
       "components": [{"type": "SpriteRenderer", "sprite": "props/figure"}]},
      {"name": "D", "position": [3.31, -2.26, 0], "rotation": 200, "scale": [-2, 2],
       "components": [{"type": "SpriteRenderer", "sprite": "objects/save_point",
                       "color": [1, 0.5, 0.25, 0.6]}]},
      {"name": "E", "position": [5.5, 2.2, 0], "rotation": 90,
       "components": [{"type": "SpriteRenderer", "sprite": "props/gem", "flipY": true,
                       "color": [1, 1, 1, 0.5]}]},
      {"name": "Under", "position": [5.4, 2.1, 0], "rotation": 12,
       "components": [{"type": "SpriteRenderer", "sprite": "hero/down_0", "sortingOrder": -1}]}
    ]})");
    // Takes the bytes out of the surface so that one frame can be compared with later ones. Pitch
    // times height covers whole rows, including any padding at their ends.
    auto copy = [](SDL_Surface* s) {
        std::vector<Uint8> px(static_cast<const Uint8*>(s->pixels),
                              static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
        return px;
    };
    SDL_Surface* s = Renderer::Get().RenderToSurface();
    ASSERT_NE(s, nullptr);
    // All six sprites must count as drawn, including C: the view reaches 5 * 16 / 9 = 8.89 units
    // to the side and 5 up, so its centre at (-8.85, 4.93) sits just inside the top left corner
    // with part of it cut off.
    EXPECT_EQ(Renderer::Get().DrawnLastFrame(), 6);
    const std::vector<Uint8> bySdl = copy(s);
    // Frame 2 is the first that can use kept pictures, and frame 3 checks that using them has not
    // altered them.
    for (int frame = 2; frame <= 3; ++frame) {
        s = Renderer::Get().RenderToSurface();
        std::vector<Uint8> kept = copy(s);
        ASSERT_EQ(kept.size(), bySdl.size());
        int bad = 0;
        // Bytes must match exactly, without the tolerance of Near. Adding up the differences gives
        // one readable number on failure instead of a dump of two frames.
        for (size_t i = 0; i < kept.size(); ++i)
            bad += kept[i] != bySdl[i];
        EXPECT_EQ(bad, 0) << "frame " << frame;
    }
}

// Odd maps draw what they can and never index outside a row or overflow a cell number.
TEST(Render, OddTileMapsAndCamerasDrawSafely) {
    TestWorld tw;
    Renderer::Get().SetSpriteFolder(WriteTestSheet(tw.DataDir()));
    tw.LoadJson(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Map", "position": [-1, -1, 0], "components": [{"type": "Tilemap",
        "rows": ["GGGG", "", "G?G", "\u00ffG"], "legend": {"G": "test/green"}}]}]})");
    auto& cam = tw.Require("Cam");
    auto& map = tw.Require("Map").RequireComponent<Tilemap>();
    struct Case {
        Vec3 camAt;
        Vec2 cell;
        int drawn;
    } cases[] = {
        {{0, 0, -10}, {1, 1}, 7},  // ragged rows, an empty row, unknown characters
        {{1e12f, -1e12f, -10}, {1, 1}, 0},
        {{0, 0, -10}, {1e-30f, 1e-30f}, 7},  // a speck, still on screen
        {{0, 0, -10}, {1e30f, 1e30f}, 0},    // the empty bottom-left cell covers the view
        {{0, 0, -10}, {-1, 1}, 0},
    };
    for (const Case& c : cases) {
        cam.SetPosition(c.camAt);
        map.cellSize = c.cell;
        ASSERT_NE(Renderer::Get().RenderToSurface(), nullptr);
        EXPECT_EQ(Renderer::Get().DrawnLastFrame(), c.drawn) << c.camAt.x << " cell " << c.cell.x;
    }
}

// Texts of any size or byte content draw, or are skipped, without a crash.
TEST(Render, OddTextsDrawSafely) {
    // Sizes of zero, below zero and far too large are mixed with byte strings that are not valid
    // UTF-8, all on one canvas, so one bad text must not keep the others from being drawn.
    TestWorld tw;
    std::string texts;
    struct Case {
        const char* text;
        int size;
    } cases[] = {{"zero", 0},           {"negative", -12}, {"huge", 10000},
                 {"\xff\xfe\xc3(", 20}, {"\xe2\x82", 20},  {"ok \u0416", 20}};
    for (const Case& c : cases) {
        // The dump further down uses the replace handler because the JSON library otherwise throws
        // on invalid UTF-8. The two broken strings therefore arrive in the scene with replacement
        // characters.
        Json t = {{"type", "Text"}, {"text", c.text}, {"fontSize", c.size}, {"color", {1, 1, 1}}};
        if (!texts.empty()) texts += ",";
        texts += R"({"name": "T", "components": [{"type": "RectTransform",
          "sizeDelta": [200, 100]}, )" +
                 t.dump(-1, ' ', false, Json::error_handler_t::replace) + "]}";
    }
    tw.LoadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [)" +
                texts + "]}]}");
    // Bytes that are not UTF-8 reach the renderer as they are.
    tw.Require("Canvas").Children()[3]->RequireComponent<Text>().text = "\xff\xfe\xc3(";
    // The indices 3 and 4 follow the order of the cases above, so a case added before them shifts
    // both. The byte e2 announces a three-byte character, but the string ends after two, which
    // tempts a decoder to read past the end.
    tw.Require("Canvas").Children()[4]->RequireComponent<Text>().text = "\xe2\x82";
    // Repeated frames also cover texts that were already drawn or skipped once.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(Renderer::Get().RenderToSurface(), nullptr);
    SDL_Surface* s = Renderer::Get().RenderToSurface();
    EXPECT_GT(InkIn(s, 0, 0, 1280, 720).count, 100);  // the huge one, clamped, still shows
}

// A window on SDL's dummy video driver: letterbox bars map to the logical edges both ways,
// fullscreen toggles, bad sizes are errors.
TEST(Window, LetterboxMapsWindowPixelsToLogicalOnes) {
    // The value is copied into a string because the pointer from getenv may become invalid once
    // setenv changes the variable.
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        // The block ends the window's life before the driver variable is put back.
        WindowOptions wo;
        wo.height = 1000;  // taller than 16:9: bars of 140 pixels above and below
        Window w(wo, 1280, 720);
        // At a width of 1280 the scale is 1, so only the bar is taken off: 140 becomes 0, 860
        // becomes 720 and 500 becomes 360.
        struct Case {
            Vec2 window, logical;
        } cases[] = {{{640, 140}, {640, 0}}, {{0, 860}, {0, 720}}, {{1280, 500}, {1280, 360}}};
        for (const Case& c : cases) {
            Vec2 got = w.WindowToLogical(c.window);
            EXPECT_NEAR(got.x, c.logical.x, 0.5f) << c.window.x << "," << c.window.y;
            EXPECT_NEAR(got.y, c.logical.y, 0.5f) << c.window.x << "," << c.window.y;
        }
        w.SetSize(0, -3);  // ignored
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.Sdl(), &ww, &wh);
        EXPECT_EQ(ww, 1280);
        EXPECT_EQ(wh, 1000);
        // Full screen on the dummy's 1024 x 768 desktop: scale 0.8, bars of 96 pixels.
        w.SetFullscreen(true);
        EXPECT_TRUE(w.Fullscreen());
        SDL_GetWindowSize(w.Sdl(), &ww, &wh);
        // Checked only when the driver really reports that desktop. There 1024 / 1280 = 0.8, the
        // picture is 720 * 0.8 = 576 high and the bars are (768 - 576) / 2 = 96, so (512, 96) is
        // the middle of the logical top edge.
        if (ww == 1024 && wh == 768) {
            Vec2 corner = w.WindowToLogical({512, 96});
            EXPECT_NEAR(corner.x, 640, 0.5f);
            EXPECT_NEAR(corner.y, 0, 0.5f);
        }
        w.SetFullscreen(false);
        EXPECT_FALSE(w.Fullscreen());
        WindowOptions bad;
        bad.width = 0;
        EXPECT_THROW(Window(bad, 1280, 720), Error);
    }
    // A variable that was not set before is removed again rather than left empty, so later tests
    // see the environment as it was. The checks above are EXPECTs, which do not return early, so a
    // failed one still gets here.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

// Window mode with no usable display fails with a clear message and exit code, not a crash.
TEST(Window, GameWithoutADisplayExitsWithAMessage) {
    // The process id in the name keeps test runs at the same time from writing to one file.
    std::string out = (std::filesystem::temp_directory_path() /
                       ("vesper-nodisplay-" + std::to_string(getpid()) + ".txt"))
                          .string();
    // Runs the real game program through the shell. The variable holds for this command alone, and
    // 2>&1 after the redirection sends the error output to the same file.
    std::string cmd = std::string("SDL_VIDEODRIVER=nosuchdriver ") + VESPER_GAME_BINARY +
                      " --frames 1 > " + out + " 2>&1";
    int status = std::system(cmd.c_str());
    // The exit code can be read only after a normal end. A crash either fails here or, when the
    // shell reports it, gives a code above 128 instead of the expected 2.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Cannot start: cannot start video"), std::string::npos) << text;
}

TEST(Tilemap, IsAGridWithTheBottomRowFirst) {
    TestWorld tw;
    tw.LoadJson(R"({"objects": [{"name": "M", "position": [3, 4, 0], "components": [
        {"type": "Tilemap", "rows": ["#..", "#", ".##"], "solid": "#", "cellSize": [0.5, 2],
         "origin": [1, 0], "legend": {"#": "test/red"}}]}]})");
    // Read through the TileGrid interface, the view that physics has of the map, not through the
    // component's own fields.
    const TileGrid& g = tw.Require("M").RequireComponent<Tilemap>();
    EXPECT_EQ(g.Width(), 3);
    EXPECT_EQ(g.Height(), 3);
    EXPECT_EQ(g.Origin(), (Vec2{1, 0})) << "local to the object, as physics reads it";
    EXPECT_EQ(g.CellSize(), (Vec2{0.5f, 2}));
    // Indexed as want[y][x] with the bottom row first, so the list of rows is turned over: ".##"
    // is y = 0 and "#.." is y = 2. The middle row "#" is shorter than the width of 3, and its
    // missing cells count as empty.
    const bool want[3][3] = {{false, true, true}, {true, false, false}, {true, false, false}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(g.Solid(x, y), want[y][x]) << x << "," << y;
    // Reading outside the grid answers not solid instead of failing, unlike writing to a row that
    // does not exist, which throws below.
    EXPECT_FALSE(g.Solid(-1, 0));
    EXPECT_FALSE(g.Solid(0, 3));
    auto& m = tw.Require("M").RequireComponent<Tilemap>();
    // Row 1 holds a single character, so setting x = 2 has to lengthen it before the cell can be
    // stored.
    m.SetCell(2, 1, '#');
    EXPECT_TRUE(g.Solid(2, 1));
    EXPECT_THROW(m.SetCell(0, 5, '#'), Error);
}

}  // namespace

namespace {
// The service test scene of the real asset list loads with every sprite it names.
TEST(Render, ServiceTestSceneLoadsAndDraws) {
    TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(90));
    tw.Step();
    SDL_Surface* s = Renderer::Get().RenderToSurface();
    ASSERT_NE(s, nullptr);
    // These are the wordings that the missing-sprite test expects for a sheet and for a sprite, so
    // their absence means that the pictures named by the scene were found.
    EXPECT_FALSE(tw.LogHas("not loaded"));
    EXPECT_FALSE(tw.LogHas("is not in sheet"));
    EXPECT_GT(Renderer::Get().DrawnLastFrame(), 100);
    // Counts bright text pixels along the top of the screen, where the scene is expected to show
    // writing.
    EXPECT_GT(InkIn(s, 24, 20, 600, 70).count, 300);
    EXPECT_FLOAT_EQ(tw.Require("Volume").RequireComponent<Slider>().Value(), 60);
}
}  // namespace
