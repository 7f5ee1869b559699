// Software drawing helpers of the drawing service (internal): see-through fills straight into a
// surface, and pictures drawn stretched or tinted kept at their screen size with the tint baked
// in. SDL's software renderer takes a slow generic path for scaled or colour-modulated copies
// and for blended fills, while a plain copy of a blended picture is a fast one. A cached picture
// is made again when its source, its part of the source, its size, tint or mirroring changes.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// A see-through fill of `rect` (clipped to the renderer's clip rectangle and the surface) with
// SDL's own blend arithmetic: premultiplied colour, then dst = colour + dst * (255 - a) / 255 in
// every byte. The surface has 4-byte pixels; what the renderer queued is drawn first.
void BlendFillSurface(SDL_Renderer* sdl, SDL_Surface* surface, SDL_Rect rect, Uint8 r, Uint8 g,
                      Uint8 b, Uint8 a);

// Blends an RGBA32 picture onto a surface of 4-byte pixels with its top-left corner at (x, y),
// within the renderer's clip rectangle, with the arithmetic of SDL's modulated copies: colour
// premultiplied by alpha, then dst = src + dst * (255 - a) / 255, alpha alike. What the renderer
// queued is drawn first.
void BlendPictureSurface(SDL_Renderer* sdl, SDL_Surface* into, const SDL_Surface* picture, int x,
                         int y);

// A picture (RGBA32) with the runs of each row of clear, opaque and part see-through pixels, so
// that a plain blended copy of it can copy opaque runs, skip clear ones and leave only the rest
// to SDL's own blending: the same bytes as SDL's copy of the whole picture, at a fraction of the
// cost where most pixels are opaque or clear (tile maps, sprites).
class RunPicture {
  public:
    // Takes the surface (RGBA32; `owned`: freed with the picture) and its pixels' runs; null
    // surfaces make an empty picture.
    explicit RunPicture(SDL_Surface* surface, bool owned = true);
    RunPicture(const RunPicture&) = delete;
    RunPicture& operator=(const RunPicture&) = delete;
    ~RunPicture();
    SDL_Surface* Surface() const { return surface_; }
    // Copies it onto `into` (4-byte pixels) with its top-left corner at (x, y), within the
    // renderer's clip rectangle, as SDL's blended copy would. What the renderer queued is drawn
    // first.
    void Draw(SDL_Renderer* sdl, SDL_Surface* into, int x, int y) const;
    // Runs of the picture, row by row (for tests).
    enum Kind : Uint8 { kClear, kOpaque, kMixed };
    struct Run {
        int x, w;
        Kind kind;
    };
    std::size_t RunsOfRow(int row, const Run** first) const;
    // Whether some pixel is neither clear nor opaque.
    bool HasMixed() const;

  private:
    SDL_Surface* surface_ = nullptr;
    bool owned_ = true;
    std::vector<Run> runs_;
    std::vector<std::size_t> rowStart_;  // h + 1 offsets into runs_
};

// The tint as SDL's colour and alpha modulation bytes.
struct TintBytes {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool White() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    bool operator==(const TintBytes&) const = default;
};

// A surface freed with its owner.
struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, FreeSurface>;

// Turned sprites as SDL's rotated copy draws them, kept as run pictures with the offset of
// SDL's whole-pixel destination corner. A turn is kept only once it is drawn in a second frame
// (a sprite turning every frame gains nothing), and not kept if it has see-through pixels.
class TurnedCache {
  public:
    struct Key {
        const void* sheet;
        int x, y, sw, sh;
        float w, h, pivotX, pivotY, angle;
        bool flipX, flipY;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::unique_ptr<RunPicture> picture;
        OwnedSurface tinted;  // the picture with `tint` baked in
        TintBytes tint;
        int ox = 0, oy = 0;  // the destination corner's place in the picture
        long long seen = 0, used = 0;
        bool tried = false;
    };
    // The entry of `key`, made empty when missing; `fresh` tells whether it was.
    Entry& Find(const Key& key, long long frame, bool& fresh);
    // After a frame: entries unused for a while go, and all not used in this frame once the
    // pictures hold more pixels than a few screens.
    void EndFrame(long long frame, std::size_t screenPixels);
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

  private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

// A w x h RGBA32 surface of `part` of `from` stretched with the nearest sampling SDL's scaled
// blits use (texel centres), mirrored after stretching when asked, each channel times its tint
// byte / 255 as SDL modulates. Null when the sizes are not positive, the part leaves its source
// or SDL fails.
SDL_Surface* ScaleAndTint(SDL_Surface* from, SDL_Rect part, int w, int h, TintBytes tint,
                          bool flipX = false, bool flipY = false);

class PictureCache {
  public:
    PictureCache() = default;
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache() { Clear(); }

    // A picture (RGBA32) and, made when first asked for, its texture for SDL's own copy and its
    // runs for copies straight into a surface.
    struct Picture {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        std::shared_ptr<RunPicture> runs;
        long long used = 0;
    };
    // The picture of `part` of `from` at w x h with `tint`, made now when missing; null when it
    // cannot be made.
    const Picture* Get(SDL_Surface* from, const SDL_Rect& part, int w, int h, TintBytes tint,
                       long long frame, bool flipX = false, bool flipY = false);
    // The picture's texture (blended), null when SDL cannot make it.
    static SDL_Texture* TextureOf(SDL_Renderer* sdl, const Picture& picture);
    // The picture's runs.
    static const RunPicture& RunsOf(const Picture& picture);
    // After a frame: pictures unused for a while go, and all not used in this frame once the
    // cache holds more pixels than a few screens (a fade remakes its picture every frame).
    void EndFrame(long long frame, std::size_t screenPixels);
    void Clear();
    std::size_t Size() const { return pictures_.size(); }

  private:
    struct Key {
        const SDL_Surface* from;
        int x, y, sw, sh, w, h;
        TintBytes tint;
        bool flipX, flipY;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Picture, KeyHash> pictures_;
    std::size_t pixels_ = 0;
};

}  // namespace engine
