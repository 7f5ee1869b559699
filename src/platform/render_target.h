// Inside the drawing service (not for game code): a drawing target with its caches, and the
// small helpers the files of the renderer share.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/soft_draw.h"
#include "platform/tilemap.h"

namespace engine {

// Cells per chunk side; a chunk's picture is at most kMaxChunkPixels on a side (else its tiles
// are drawn one by one).
constexpr int kChunkCells = 16;
constexpr int kMaxChunkPixels = 2048;
// Chunks not drawn for this many frames give their pictures back.
constexpr long long kChunkKeepFrames = 120;

// One chunk's picture at the screen scale it was made for: the tile edges (screen pixels
// relative to its top-left corner) and the cells it shows tell when it must be made again.
struct TileChunk {
    SDL_Texture* texture = nullptr;
    std::unique_ptr<RunPicture> picture;  // its pixels, for copies straight into a surface
    OwnedSurface tinted;                  // and with the map's tint baked in
    TintBytes tint;
    std::vector<int> edgesX, edgesY;
    std::string cells;
    long long used = 0;
    TileChunk() = default;
    TileChunk(const TileChunk&) = delete;
    TileChunk& operator=(const TileChunk&) = delete;
    ~TileChunk() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

struct TileCache {
    std::weak_ptr<Component> map, camera;
    std::array<const Sprite*, 256> bySymbol{};
    std::map<std::pair<int, int>, std::unique_ptr<TileChunk>> chunks;
};
struct Renderer::Target {
    SDL_Renderer* sdl = nullptr;
    bool owned = false;
    int height = 720;  // logical height, for flipping y
    std::unordered_map<const SpriteSheet*, SDL_Texture*> sheets;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // kept for tinted pictures of the text
        int w = 0, h = 0;
    };
    std::unordered_map<std::string, TextTexture> texts;
    std::string textKey;
    // Software drawing: tile maps as cached pictures of whole chunks, per map and camera.
    bool chunked = false;
    SDL_Surface* surface = nullptr;  // the off-screen RGBA surface drawn into, if any
    SDL_Window* window = nullptr;    // the window drawn into, if any
    std::map<std::pair<const Tilemap*, const Camera*>, TileCache> tileCaches;
    // Software drawing: stretched or tinted pictures at their screen size (soft_draw.h).
    PictureCache pictures;
    TurnedCache turned;  // turned sprites as SDL's rotated copy draws them
    long long frame = 0;

    ~Target() {
        tileCaches.clear();
        ClearTexts();
        pictures.Clear();
        for (auto& [s, t] : sheets)
            if (t) SDL_DestroyTexture(t);
        if (owned && sdl) SDL_DestroyRenderer(sdl);
    }
    void ClearTexts() {
        pictures.Clear();  // some were made from the texts' surfaces
        for (auto& [k, t] : texts) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            if (t.surface) SDL_FreeSurface(t.surface);
        }
        texts.clear();
    }
    SDL_Texture* SheetTexture(const SpriteSheet* sheet) {
        auto it = sheets.find(sheet);
        if (it != sheets.end()) return it->second;
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, sheet->surface);
        if (!t) Log::Line("Sprite sheet '", sheet->name, "' has no texture: ", SDL_GetError());
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            // Pixel art, packed in sheets: smoothing would bleed neighbouring cells into seams.
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        }
        sheets.emplace(sheet, t);
        return t;
    }
};

inline Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

inline void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

inline SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

inline bool UnitScale(Renderer::Target& t) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(t.sdl, &sx, &sy);
    return sx == 1 && sy == 1;
}

inline bool Covers(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x && a.y <= b.y && a.x + a.w >= b.x + b.w && a.y + a.h >= b.y + b.h;
}

// Whether the logical picture is all the target shows (no letterbox bars around it).
inline bool LogicalIsWhole(Renderer::Target& t) {
    if (t.surface) return true;
    SDL_Rect vp;
    SDL_RenderGetViewport(t.sdl, &vp);
    int w = 0, h = 0;
    return UnitScale(t) && SDL_GetRendererOutputSize(t.sdl, &w, &h) == 0 && vp.x == 0 &&
           vp.y == 0 && vp.w == w && vp.h == h;
}

// The surface software drawing may write into straight (after a flush of what is queued): the
// off-screen one, or a software window's own where logical and window pixels are the same.
inline SDL_Surface* DirectSurface(Renderer::Target& t) {
    if (!t.chunked || SDL_GetRenderTarget(t.sdl)) return nullptr;
    if (t.surface) return t.surface;
    if (!t.window) return nullptr;
    SDL_Rect vp;
    SDL_RenderGetViewport(t.sdl, &vp);
    if (!UnitScale(t) || vp.x != 0 || vp.y != 0) return nullptr;
    SDL_RenderFlush(t.sdl);
    SDL_Surface* into = SDL_GetWindowSurface(t.window);
    return into && into->format->BytesPerPixel == 4 ? into : nullptr;
}

}  // namespace engine
