// The drawing service: world sprites and tile maps through each camera, then the UI canvases.
//
// Window mode: a resizable window titled "Vesper" whose picture is the logical resolution
// (1280 x 720 unless told) letterboxed; Draw runs every frame. Headless: SDL video is never
// started and nothing is drawn by the frame loop, but RenderToSurface / SavePng draw the current
// state into an off-screen software surface of the logical size.
//
// A frame: black, then for each active camera (by depth) its viewport cleared to its background
// colour and the world drawables (SpriteRenderer, Tilemap) in order of sortingOrder, then z
// (larger z farther, drawn first), then creation order; then the canvases (ui.h).
// Sprites, tile maps and cameras are placed where their objects are drawn: a moving body, and
// what it carries, between its last two physics steps (drawn_motion.h).
//
// Software drawing (the off-screen surface, a window without a GPU) keeps each tile map as
// pictures of 16 x 16-cell chunks at the screen scale, made again when a cell, the legend, the
// sprite folder or the scale changes; the pixels are those of drawing tile by tile. Stretched or
// tinted images, tinted texts and unturned sprites are kept as pictures at their screen size
// with the tint (and mirroring) baked in, made again when the size, tint or source changes
// (soft_draw.h); see-through fills and tinted pictures blend straight into the surface with
// SDL's arithmetic. Opaque fills do not blend, and what has alpha 0 is not drawn. Sprites no
// camera can see are left out before sorting.
#pragma once

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/window.h"
#include "platform/world.h"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class Camera;
class Tilemap;

struct RendererOptions {
    bool headless = true;
    int logicalWidth = 1280;
    int logicalHeight = 720;
    WindowOptions window;
    std::string spriteFolder;  // default: the asset root's sprites/
    std::string fontFile;      // default: the asset root's fonts/DejaVuSans.ttf
};

class Renderer : public Service {
  public:
    Renderer(World& world, RendererOptions options);
    ~Renderer() override;
    // Throws engine::Error when the world has no renderer.
    static Renderer& Get();

    void Draw(World& world) override;

    // Draws the current state off-screen (logical size, RGBA). The surface belongs to the
    // renderer and stays valid until the next call or the renderer's end.
    SDL_Surface* RenderToSurface(World& world);
    SDL_Surface* RenderToSurface() { return RenderToSurface(World::Get()); }
    // Draws the current state (the window's picture in window mode) and writes a PNG.
    // False, with a log line, when it cannot.
    bool SavePng(const std::string& path);
    // A pixel of a surface, top-left origin; black outside it.
    static Color PixelAt(const SDL_Surface* surface, int x, int y);

    bool HasWindow() const { return window_ != nullptr; }
    Window* GetWindow() const { return window_.get(); }
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
    void SetWindowSize(int width, int height);
    Vec2 LogicalSize() const;
    SpriteLibrary& Sprites() { return sprites_; }
    // Reads sprite sheets from another folder from now on (tools, tests); drops loaded ones.
    void SetSpriteFolder(const std::string& folder);
    // Sprites and tiles drawn in the last frame (after culling).
    int DrawnLastFrame() const { return drawn_; }

    struct Target;  // an SDL renderer with its textures

  private:
    void DrawFrame(World& world, Target& target);
    // shift: how far the map is drawn from its place, relative to the camera's drawn place.
    void DrawTilemap(Target& target, Tilemap& map, Camera& camera, const SDL_Rect& clip,
                     Vec2 shift);
    struct Fonts;
    RendererOptions options_;
    SpriteLibrary sprites_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Target> windowTarget_;
    std::unique_ptr<Target> surfaceTarget_;
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* readback_ = nullptr;
    int drawn_ = 0;
};

// Component types of drawing: SpriteRenderer, Tilemap, Camera.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
