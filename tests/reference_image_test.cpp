// Whole frames against reference pictures: a scene with every kind of drawable (sprites
// flipped, turned, scaled, tinted, see-through and invisible; tile maps on and off screen, solid
// and tinted; two cameras; images with and without sprites, see-through and invisible; texts),
// drawn headless and compared with the PNGs in tests/reference within one level per channel.
// VESPER_WRITE_REFERENCES=1 writes the pictures instead (only after a change meant to alter
// them).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixture.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/tilemap.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Every value here that shows up in a frame is fixed by the stored pictures, so moving,
// recolouring or resizing an object means writing them again. Some objects are there to leave no
// trace: Ghost map, Invisible and Veil have alpha 0, while Far map and Outside stand 30 units or
// more from both camera positions. A space in a tilemap's rows has no legend entry, which gives
// Floor and Glass their holes. Tinted and Half lie 0.3 by 0.4 units apart with different z and no
// sortingOrder, so the pictures also pin their order wherever they overlap.
const char* kDrawables = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0.3, 0.2, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.1, 0.1, 0.12]}]},
  {"name": "Minimap", "position": [4, 3, -10],
   "components": [{"type": "Camera", "orthographicSize": 7, "depth": 1,
                   "viewport": [0.72, 0.68, 0.26, 0.3], "backgroundColor": [0.2, 0.05, 0.05]}]},
  {"name": "Floor", "position": [-9, -6, 0],
   "components": [{"type": "Tilemap", "sortingOrder": -10,
     "rows": ["###################", "#...~~....#.......#", "#..~~~..........,.#",
              "#........#####....#", "#.,......#   #..~.#", "#........#   #....#",
              "#...,....##.##....#", "#.................#", "#..~~.........,,..#",
              "#.........~......##", "#.......,,.........", "#.................#",
              "###################"],
     "legend": {"#": "tiles/wall", ".": "tiles/floor_0", "~": "tiles/floor_1",
                ",": "tiles/floor_2"}}]},
  {"name": "Glass", "position": [1, -2, 0],
   "components": [{"type": "Tilemap", "sortingOrder": -5, "color": [0.4, 0.8, 1, 0.5],
     "rows": ["~~~", "~ ~"], "legend": {"~": "tiles/floor_1"}}]},
  {"name": "Ghost map", "position": [-3, 2, 0],
   "components": [{"type": "Tilemap", "color": [1, 1, 1, 0], "rows": ["##"],
                   "legend": {"#": "tiles/wall"}}]},
  {"name": "Far map", "position": [40, 40, 0],
   "components": [{"type": "Tilemap", "rows": ["##"], "legend": {"#": "tiles/wall"}}]},
  {"name": "Hero", "position": [0, 0, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "hero/down_0", "sortingOrder": 2}]},
  {"name": "Mirror", "position": [-2, 0, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "hero/left_1", "flipX": true}]},
  {"name": "Upside", "position": [-4, 1, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "props/figure", "flipY": true}]},
  {"name": "Turned", "position": [2, 1.5, 0], "rotation": 30,
   "components": [{"type": "SpriteRenderer", "sprite": "props/crate"}]},
  {"name": "Big", "position": [4.5, -2, 0], "scale": [2, -1.5],
   "components": [{"type": "SpriteRenderer", "sprite": "objects/save_point"}]},
  {"name": "Tinted", "position": [-5.5, -3, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "objects/monster",
                   "color": [1, 0.5, 0.5, 1]}]},
  {"name": "Half", "position": [-5.2, -2.6, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "props/gem", "color": [1, 1, 1, 0.5]}]},
  {"name": "Invisible", "position": [1, 3, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "objects/heart", "color": [1, 1, 1, 0]}]},
  {"name": "Whole sheet", "position": [6, 3.5, 0], "scale": [0.25, 0.25],
   "components": [{"type": "SpriteRenderer", "sprite": "spells"}]},
  {"name": "Outside", "position": [30, 0, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "props/crate"}]},
  {"name": "Edge", "position": [8.9, -4.8, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "objects/exit"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Veil", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "Image", "color": [0, 0, 0, 0]}]},
    {"name": "Shade", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.4, 0.2]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [16, -16], "sizeDelta": [360, 150]},
      {"type": "Image", "color": [0.15, 0.2, 0.35, 1]}], "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "Vesper: Привет", "fontSize": 32, "color": [1, 0.9, 0.5],
         "alignment": "MiddleCenter"}]}]},
    {"name": "Health", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
       "pivot": [0.5, 0], "anchoredPosition": [0, 20], "sizeDelta": [300, 40]},
      {"type": "Image", "sprite": "ui/bar_health"}]},
    {"name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [40, 160], "sizeDelta": [200, 120]},
      {"type": "Image", "sprite": "ui/joystick_base", "preserveAspect": true,
       "color": [1, 1, 1, 0.8]}]},
    {"name": "Big text", "components": [{"type": "Canvas", "scaleFactor": 2},
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-20, 20], "sizeDelta": [300, 60]},
      {"type": "Text", "text": "x2", "fontSize": 20, "alignment": "LowerRight"}]}
  ]}
]})";

// One view of the shared scene. The camera position and size are applied to the object Cam alone;
// Minimap keeps the values from the JSON in both pictures.
struct Picture {
    const char* file;
    Vec3 camera;
    float size;
};

// The first view is the game's scale; the second one a fractional position and zoom.
const Picture kPictures[] = {
    {"drawables_a.png", {0.3f, 0.2f, -10}, 5},
    {"drawables_b.png", {3.37f, -1.91f, -10}, 4.3f},
};

// The same path serves reading and writing, so a write run replaces the files in the source tree
// that later runs compare with.
std::string ReferencePath(const char* file) {
    return std::string(VESPER_SOURCE_DIR) + "/tests/reference/" + file;
}

// Pixels further than one level apart in a channel, and the first of them.
struct Difference {
    // While pixels is 0, x and y stay -1. The channel field holds how far apart the first
    // differing pixel is in its worst channel, not which channel that was.
    int pixels = 0, x = -1, y = -1, channel = 0;
};
// Both surfaces must have the same size and four bytes per pixel in the same channel order. The
// loops take their bounds from got alone, so the caller checks the sizes first.
Difference Compare(SDL_Surface* got, SDL_Surface* want) {
    Difference d;
    for (int y = 0; y < got->h; ++y) {
        // Rows are found through each surface's own pitch, because SDL may pad a row beyond its
        // width times 4 bytes and the two paddings may differ.
        const Uint8* a = static_cast<const Uint8*>(got->pixels) + y * got->pitch;
        const Uint8* b = static_cast<const Uint8*>(want->pixels) + y * want->pitch;
        for (int x = 0; x < got->w; ++x) {
            int worst = 0;
            // Alpha counts like the colours. Bytes 10, 20, 30, 255 against 10, 21, 27, 255 give a
            // worst of 3.
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a[x * 4 + c]) - int(b[x * 4 + c])));
            // A channel of 120 against 121 passes; 120 against 122 makes the pixel count.
            if (worst > 1) {
                // Only the first bad pixel replaces the whole struct, which sets the count to 1
                // again; later ones just raise it. With bad pixels at (7, 0) off by 3 and (2, 1)
                // off by 9, the result is 2 pixels, first at (7, 0), 3 levels.
                if (d.pixels++ == 0) d = {1, x, y, worst};
            }
        }
    }
    return d;
}

TEST(ReferenceImages, EveryKindOfDrawableLooksAsBefore) {
    TestWorld tw;
    tw.LoadJson(kDrawables);
    // The only step of the test: all frames come from this one state, and just the camera changes
    // between pictures.
    tw.Step();
    // Only the presence of the variable counts, so setting it to 0 also switches to writing.
    const bool write = std::getenv("VESPER_WRITE_REFERENCES") != nullptr;
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.file);
        auto& cam = tw.Require("Cam");
        cam.SetPosition(p.camera);
        cam.RequireComponent<Camera>().orthographicSize = p.size;
        // Twice: what is cached from the first frame must draw the same second frame.
        for (int frame = 0; frame < 2; ++frame) {
            SDL_Surface* s = Renderer::Get().RenderToSurface();
            ASSERT_NE(s, nullptr);
            if (write) {
                ASSERT_EQ(IMG_SavePNG(s, ReferencePath(p.file).c_str()), 0);
                // Nothing is compared in a write run. Both frames go to the same file, so the
                // second one is what stays on disk.
                continue;
            }
            SDL_Surface* raw = IMG_Load(ReferencePath(p.file).c_str());
            ASSERT_NE(raw, nullptr) << IMG_GetError();
            // A loaded PNG may come in another pixel layout, such as one without alpha. RGBA32
            // puts the bytes in R, G, B, A order on any machine, as the byte loop in Compare
            // needs. The conversion makes a new surface, so raw can be freed right after.
            SDL_Surface* want = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
            // A size mismatch ends the test here, before Compare could read past the end of a
            // smaller reference.
            ASSERT_EQ(want->w, s->w);
            ASSERT_EQ(want->h, s->h);
            Difference d = Compare(s, want);
            SDL_FreeSurface(want);
            // A mismatch is recorded without stopping, so the other frame and picture are still
            // checked. A failure on frame 1 alone points at state kept from the frame before.
            EXPECT_EQ(d.pixels, 0) << "frame " << frame << ": first at (" << d.x << ", " << d.y
                                   << "), " << d.channel << " levels off";
        }
    }
}

}  // namespace
