// The drawing service's tile maps: software targets keep them as pictures of whole chunks.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/render_target.h"

namespace engine {

namespace {
// Draws a chunk's picture of pw x ph pixels (made again when its size changed); false when the
// target cannot hold one. Tiles are copied as they are, alpha too: the map's tint applies to
// the whole picture when it is drawn.
template <class F>
bool MakeChunk(Renderer::Target& t, TileChunk& chunk, int pw, int ph, F&& drawTiles) {
    int tw = 0, th = 0;
    if (chunk.texture) SDL_QueryTexture(chunk.texture, nullptr, nullptr, &tw, &th);
    if (chunk.texture && (tw != pw || th != ph)) {
        SDL_DestroyTexture(chunk.texture);
        chunk.texture = nullptr;
    }
    if (!chunk.texture) {
        chunk.texture =
            SDL_CreateTexture(t.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw, ph);
        if (!chunk.texture) return false;
        SDL_SetTextureBlendMode(chunk.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(chunk.texture, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(t.sdl, chunk.texture) != 0) return false;
    SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(t.sdl, 0, 0, 0, 0);
    SDL_RenderClear(t.sdl);
    for (auto& [sheet, tex] : t.sheets)
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            Tint(tex, {1, 1, 1, 1});
        }
    drawTiles();
    for (auto& [sheet, tex] : t.sheets)
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    chunk.picture.reset();
    chunk.tinted.reset();
    if (SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32)) {
        if (SDL_RenderReadPixels(t.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px->pixels, px->pitch) ==
            0)
            chunk.picture = std::make_unique<RunPicture>(px);
        else
            SDL_FreeSurface(px);
    }
    SDL_SetRenderTarget(t.sdl, nullptr);
    SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
    return true;
}

}  // namespace

void Renderer::DrawTilemap(Target& t, Tilemap& m, Camera& cam, const SDL_Rect& clip,
                           Vec2 shift) {
    Vec2 origin = m.Object().Position().XY() + m.Origin() + shift, cell = m.cellSize;
    if (cell.x <= 0 || cell.y <= 0) return;
    Vec2 half = cam.HalfExtents();
    Vec3 cp = cam.Object().Position();
    const int w = m.Width(), h = m.Height();
    // The visible cells, clamped to the map in double before any cast: a far camera or a tiny
    // cell must not overflow the int conversion.
    auto cellIndex = [](double v, int count) {
        if (!(v >= 0)) return -1;  // also NaN
        return v >= count ? count : static_cast<int>(v);
    };
    int x0 = std::max(0, cellIndex(std::floor((cp.x - half.x - origin.x) / cell.x), w));
    int x1 = std::min(w - 1, cellIndex(std::floor((cp.x + half.x - origin.x) / cell.x), w));
    int y0 = std::max(0, cellIndex(std::floor((cp.y - half.y - origin.y) / cell.y), h));
    int y1 = std::min(h - 1, cellIndex(std::floor((cp.y + half.y - origin.y) / cell.y), h));
    if (x0 > x1 || y0 > y1) return;
    std::array<const Sprite*, 256> bySymbol{};  // no map built per frame
    for (auto& [c, name] : m.legend.sprites)
        bySymbol[static_cast<unsigned char>(c)] = sprites_.Find(name);
    auto tileAt = [&](int x, int y) -> const Sprite* {
        return bySymbol[static_cast<unsigned char>(m.CellAt(x, y))];
    };

    // Screen edges of columns and rows, rounded from world corners, so neighbours share them:
    // no seams. Row edges fall as y rises (the screen's y points down).
    const int H = t.height;
    auto edgeX = [&](int x) {
        return static_cast<int>(std::lround(cam.WorldToScreen(Vec2{origin.x + x * cell.x, 0}).x));
    };
    auto edgeY = [&](int y) {
        return static_cast<int>(
            std::lround(H - cam.WorldToScreen(Vec2{0, origin.y + y * cell.y}).y));
    };
    // One tile, its picture's top-left corner at (dx, dy) on the target.
    auto drawTile = [&](int x, int y, int dx, int dy) {
        const Sprite* sp = tileAt(x, y);
        SDL_Texture* tex = sp ? t.SheetTexture(sp->sheet) : nullptr;
        if (!tex) return false;
        int left = edgeX(x), top = edgeY(y + 1);
        SDL_Rect dst{left - dx, top - dy, edgeX(x + 1) - left, edgeY(y) - top};
        SDL_Rect src = ToSdl(sp->rect);
        SDL_RenderCopy(t.sdl, tex, &src, &dst);
        return true;
    };
    Uint8 alpha = ToByte(m.color.a);
    auto drawDirect = [&](int ax, int bx, int ay, int by, bool count) {
        for (int y = ay; y <= by; ++y)
            for (int x = ax; x <= bx; ++x)
                if (const Sprite* sp = tileAt(x, y))
                    if (SDL_Texture* tex = t.SheetTexture(sp->sheet)) {
                        Tint(tex, m.color);
                        drawTile(x, y, 0, 0);
                        if (count) ++drawn_;
                    }
    };
    float chunkPx = std::max(cell.x, cell.y) * cam.PixelsPerUnit() * kChunkCells;
    if (!t.chunked || !(chunkPx <= kMaxChunkPixels) || alpha == 0) {
        drawDirect(x0, x1, y0, y1, true);
        return;
    }

    TileCache& cache = t.tileCaches[{&m, &cam}];
    if (cache.map.lock().get() != &m || cache.camera.lock().get() != &cam ||
        cache.bySymbol != bySymbol) {
        cache.chunks.clear();
        cache.map = m.weak_from_this();
        cache.camera = cam.weak_from_this();
        cache.bySymbol = bySymbol;
    }
    // Every sheet of the legend has its texture before a chunk's picture is drawn.
    for (const Sprite* sp : bySymbol)
        if (sp) t.SheetTexture(sp->sheet);
    std::vector<int> edgesX, edgesY;
    std::string cells;
    for (int cy = y0 / kChunkCells; cy <= y1 / kChunkCells; ++cy)
        for (int cx = x0 / kChunkCells; cx <= x1 / kChunkCells; ++cx) {
            const int ax = cx * kChunkCells, bx = std::min(ax + kChunkCells, w);
            const int ay = cy * kChunkCells, by = std::min(ay + kChunkCells, h);
            // Tiles count as drawn when visible, as they would one by one.
            cells.clear();
            for (int y = ay; y < by; ++y)
                for (int x = ax; x < bx; ++x) {
                    char c = m.CellAt(x, y);
                    cells.push_back(c);
                    if (x >= x0 && x <= x1 && y >= y0 && y <= y1 && bySymbol[uint8_t(c)] &&
                        t.SheetTexture(bySymbol[uint8_t(c)]->sheet))
                        ++drawn_;
                }
            edgesX.clear();
            edgesY.clear();
            for (int x = ax; x <= bx; ++x)
                edgesX.push_back(edgeX(x) - edgeX(ax));
            for (int y = ay; y <= by; ++y)
                edgesY.push_back(edgeY(y) - edgeY(by));
            const int pw = edgesX.back(), ph = edgesY.front();
            if (pw <= 0 || ph <= 0) continue;  // a speck: nothing to see
            auto& slot = cache.chunks[{cx, cy}];
            if (!slot) slot = std::make_unique<TileChunk>();
            TileChunk& chunk = *slot;
            chunk.used = t.frame;
            if (!chunk.texture || chunk.edgesX != edgesX || chunk.edgesY != edgesY ||
                chunk.cells != cells) {
                if (!MakeChunk(t, chunk, pw, ph, [&] {
                        for (int y = ay; y < by; ++y)
                            for (int x = ax; x < bx; ++x)
                                drawTile(x, y, edgeX(ax), edgeY(by));
                    })) {
                    // No picture to be had: its tiles one by one (counted above already).
                    cache.chunks.erase({cx, cy});
                    SDL_RenderSetClipRect(t.sdl, &clip);
                    drawDirect(std::max(ax, x0), std::min(bx - 1, x1), std::max(ay, y0),
                               std::min(by - 1, y1), false);
                    continue;
                }
                chunk.edgesX = edgesX;
                chunk.edgesY = edgesY;
                chunk.cells = cells;
                SDL_RenderSetClipRect(t.sdl, &clip);
            }
            SDL_Rect dst{edgeX(ax), edgeY(by), pw, ph};
            // Straight into the surface: untinted, opaque runs copied and the rest blended as
            // SDL's copy blends; tinted, blended as SDL's modulated copy.
            const TintBytes tint{ToByte(m.color.r), ToByte(m.color.g), ToByte(m.color.b), alpha};
            if (chunk.picture)
                if (SDL_Surface* into = DirectSurface(t)) {
                    if (tint.White()) {
                        chunk.picture->Draw(t.sdl, into, dst.x, dst.y);
                        continue;
                    }
                    if (!chunk.tinted || chunk.tint != tint) {
                        chunk.tinted.reset(
                            ScaleAndTint(chunk.picture->Surface(), {0, 0, pw, ph}, pw, ph, tint));
                        chunk.tint = tint;
                    }
                    if (chunk.tinted) {
                        BlendPictureSurface(t.sdl, into, chunk.tinted.get(), dst.x, dst.y);
                        continue;
                    }
                }
            Tint(chunk.texture, m.color);
            SDL_RenderCopy(t.sdl, chunk.texture, nullptr, &dst);
        }
}

}  // namespace engine
