/*
 * Draws into 32-bit surfaces by the processor and keeps the pictures that are costly to make.
 * ScaleAndTint makes a picture at its screen size, PictureCache keeps it under everything that
 * shaped it, and RunPicture splits its rows into clear, opaque and mixed runs so that most work
 * becomes skipping or copying. The drawing functions share one order: flush the renderer's queue,
 * cut the area to the surface and the renderer's clip, then write pixels. Both caches rely on the
 * caller passing the same frame number to their lookups and to EndFrame, which drops what has gone
 * unused.
 */
#include "platform/soft_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// dst = add + dst * inva / 255 over n bytes, add[i % 4] per byte; x * y / 255 is computed
// exactly as (t + 1 + (t >> 8)) >> 8 for t = x * y <= 255 * 255, so the vector and scalar paths
// give the same bytes.
void BlendRow(Uint8* p, int n, unsigned inva, const Uint8 add[4]) {
    // Counts bytes, not pixels. Each add byte must be at most 255 - inva, so that no sum passes
    // 255; then the saturating vector path and the wrapping scalar one agree. With inva 127 and a
    // target byte of 200, t is 25400 and the quotient 99.
    int i = 0;
#if defined(__SSE2__)
    const __m128i mul = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    // Eight lanes hold two pixels, hence the four bytes twice.
    const __m128i plus =
        _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
    auto half = [&](__m128i v) {
        // The largest value on the way, 65025 + 1 + 254 = 65280, still fits an unsigned 16-bit
        // lane.
        __m128i t = _mm_mullo_epi16(v, mul);
        t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
        return _mm_add_epi16(t, plus);
    };
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i lo = half(_mm_unpacklo_epi8(v, zero)), hi = half(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The vector loop stops at a multiple of 16, so i & 3 still names the right channel here.
    for (; i < n; ++i) {
        unsigned t = inva * p[i];
        p[i] = static_cast<Uint8>(((t + 1 + (t >> 8)) >> 8) + add[i & 3]);
    }
}

// Blends n picture pixels (R, G, B, A bytes) onto n target pixels whose bytes are R, G, B, A
// (or B, G, R, A with swapRB; the fourth byte may be spare): colour * a / 255 + dst * (255 - a)
// / 255, alpha a + dst * (255 - a) / 255, every division exact as in BlendRow. Returns the
// pixels done; the caller does the rest one by one.
template <bool swapRB>
int BlendPictureRow(const Uint8* s, Uint8* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto div = [&](__m128i t) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    auto half = [&](__m128i src, __m128i dst) {
        // Swapping the source's red and blue lanes first puts them in the target's order, and
        // alpha stays in lane 3.
        if constexpr (swapRB)
            src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)),
                                      _MM_SHUFFLE(3, 0, 1, 2));
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                        _MM_SHUFFLE(3, 3, 3, 3));
        // Colour lanes are multiplied by a, the alpha lane by 255: after the division that lane
        // holds a itself, so one formula serves all four channels.
        __m128i mul = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full));
        __m128i inva = _mm_sub_epi16(full, a);
        return _mm_add_epi16(div(_mm_mullo_epi16(src, mul)), div(_mm_mullo_epi16(dst, inva)));
    };
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        // The skip below still advances i, so clear pixels count as done.
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // Four clear pixels leave the target as it is (text and sprite edges are mostly so).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaBytes), zero)) == 0xffff)
            continue;
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(lo, hi));
    }
#else
    (void)s;
    (void)d;
    (void)n;
#endif
    // A multiple of 4, or 0 without SSE2: for n = 10 the vector path does 8 and leaves 2.
    return i;
}

}  // namespace

// Blends one colour over a rectangle of a surface with four bytes per pixel. The flush must come
// first, or drawing queued earlier would land on top of the fill.
void BlendFillSurface(SDL_Renderer* sdl, SDL_Surface* surface, SDL_Rect rect, Uint8 r, Uint8 g,
                      Uint8 b, Uint8 a) {
    SDL_RenderFlush(sdl);  // what was queued before lies below
    SDL_Rect bounds{0, 0, surface->w, surface->h}, clip;
    if (SDL_RenderIsClipEnabled(sdl)) {
        SDL_RenderGetClipRect(sdl, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
    }
    if (!SDL_IntersectRect(&rect, &bounds, &rect)) return;
    // Each premultiplied channel is at most a, and the kept part of the target at most 255 - a, as
    // BlendRow needs. White at a = 128 over 200 gives 128 + 99 = 227.
    const unsigned inva = 255u - a;
    // The colour's premultiplied bytes in the surface's own byte order.
    Uint32 packed =
        SDL_MapRGBA(surface->format, Uint8(r * a / 255), Uint8(g * a / 255), Uint8(b * a / 255), a);
    // Read back in memory order, so byte i of add meets byte i of every target pixel, whatever the
    // channel order.
    Uint8 add[4];
    std::memcpy(add, &packed, 4);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + rect.x * 4;
        BlendRow(row, rect.w * 4, inva, add);
    }
}

// The picture must hold R, G, B, A bytes with colours not premultiplied; the target needs four
// bytes per pixel with each channel in a byte of its own.
void BlendPictureSurface(SDL_Renderer* sdl, SDL_Surface* into, const SDL_Surface* picture, int x,
                         int y) {
    SDL_RenderFlush(sdl);  // what was queued before lies below
    SDL_Rect bounds{0, 0, into->w, into->h}, clip;
    if (SDL_RenderIsClipEnabled(sdl)) {
        SDL_RenderGetClipRect(sdl, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
    }
    SDL_Rect rect{x, y, picture->w, picture->h};
    if (!SDL_IntersectRect(&rect, &bounds, &rect)) return;
    // Byte offsets of the channels in the target's pixels; without alpha the spare byte.
    const SDL_PixelFormat* f = into->format;
    const int ro = f->Rshift / 8, go = f->Gshift / 8, bo = f->Bshift / 8;
    // The four offsets add up to 0 + 1 + 2 + 3 = 6, so what the colours leave is the spare byte:
    // with red 2, green 1 and blue 0 it is 3.
    const int ao = f->Amask ? f->Ashift / 8 : 6 - ro - go - bo;
    auto div = [](unsigned t) { return (t + 1 + (t >> 8)) >> 8; };  // t / 255 for t <= 255 * 255
    for (int row = rect.y; row < rect.y + rect.h; ++row) {
        // rect is already cut, so the source skips what was cut off: a picture at x = -5 starts at
        // its column 5.
        const Uint8* s = static_cast<const Uint8*>(picture->pixels) + (row - y) * picture->pitch +
                         (rect.x - x) * 4;
        Uint8* d = static_cast<Uint8*>(into->pixels) + row * into->pitch + rect.x * 4;
        int done = 0;
        // The vector rows need alpha or the spare byte last and green second. In other layouts
        // done stays 0 and the loop below does the whole row.
        if (ao == 3 && go == 1 && ro == 0) done = BlendPictureRow<false>(s, d, rect.w);
        if (ao == 3 && go == 1 && ro == 2) done = BlendPictureRow<true>(s, d, rect.w);
        s += done * 4;
        d += done * 4;
        for (int i = done; i < rect.w; ++i, s += 4, d += 4) {
            const unsigned a = s[3];
            // Both shortcuts give what the formula would: a = 0 leaves the target, a = 255
            // replaces it.
            if (a == 0) continue;
            if (a == 255) {
                d[ro] = s[0];
                d[go] = s[1];
                d[bo] = s[2];
                d[ao] = 255;
                continue;
            }
            const unsigned inva = 255 - a;
            // The two products are divided apart, each rounding down, as the vector rows do: 200
            // at a = 128 over 100 gives 100 + 49 = 149.
            d[ro] = static_cast<Uint8>(div(s[0] * a) + div(inva * d[ro]));
            d[go] = static_cast<Uint8>(div(s[1] * a) + div(inva * d[go]));
            d[bo] = static_cast<Uint8>(div(s[2] * a) + div(inva * d[bo]));
            d[ao] = static_cast<Uint8>(a + div(inva * d[ao]));
        }
    }
}

// Reads alpha from the fourth byte of each pixel, so the surface must be in R, G, B, A byte order.
// A null surface leaves the run lists empty, and Draw then does nothing. The blend mode is set for
// the runs that Draw leaves to SDL.
RunPicture::RunPicture(SDL_Surface* surface, bool owned) : surface_(surface), owned_(owned) {
    if (!surface_) return;
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
    const int w = surface_->w, h = surface_->h;
    // One entry more than there are rows: the runs of row y lie from rowStart_[y] up to
    // rowStart_[y + 1].
    rowStart_.reserve(static_cast<std::size_t>(h) + 1);
    std::vector<Run> row;
    for (int y = 0; y < h; ++y) {
        rowStart_.push_back(runs_.size());
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        row.clear();
        for (int x = 0; x < w; ++x) {
            const Uint8 a = p[x * 4 + 3];
            const Kind k = a == 0 ? kClear : a == 255 ? kOpaque : kMixed;
            if (!row.empty() && row.back().kind == k)
                ++row.back().w;
            else
                row.push_back({x, 1, k});
        }
        // Short runs between two left to SDL go to SDL with them: one call instead of many.
        constexpr int kShort = 8;
        // Runs of 2 mixed, 5 opaque and 3 mixed pixels become one mixed run of 10; with 8 opaque
        // pixels between them they stay apart. The result looks the same, since blending copies
        // opaque pixels and leaves the target under clear ones.
        for (std::size_t a = 0; a < row.size(); ++a) {
            if (row[a].kind != kMixed) continue;
            std::size_t b = a + 1;
            while (b < row.size() && row[b].kind != kMixed && row[b].w < kShort)
                ++b;
            // A mixed run must close the gap too; short runs at the end of a row keep their kind.
            if (b < row.size() && row[b].kind == kMixed)
                for (std::size_t k = a + 1; k < b; ++k)
                    row[k].kind = kMixed;
        }
        for (const Run& r : row) {
            // Joins neighbours that now share a kind. The size test keeps a row's first run from
            // being joined to the last run of the row above.
            if (runs_.size() > rowStart_.back() && runs_.back().kind == r.kind)
                runs_.back().w += r.w;
            else
                runs_.push_back(r);
        }
    }
    rowStart_.push_back(runs_.size());
}

RunPicture::~RunPicture() {
    if (surface_ && owned_) SDL_FreeSurface(surface_);
}

// For a row outside the picture it returns 0 and leaves *first untouched, so the caller must look
// at the count first.
std::size_t RunPicture::RunsOfRow(int row, const Run** first) const {
    if (row < 0 || static_cast<std::size_t>(row) + 1 >= rowStart_.size()) return 0;
    *first = runs_.data() + rowStart_[static_cast<std::size_t>(row)];
    return rowStart_[static_cast<std::size_t>(row) + 1] - rowStart_[static_cast<std::size_t>(row)];
}

bool RunPicture::HasMixed() const {
    return std::any_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.kind == kMixed; });
}

void RunPicture::Draw(SDL_Renderer* sdl, SDL_Surface* into, int x, int y) const {
    if (!surface_) return;
    SDL_RenderFlush(sdl);  // what was queued before lies below
    SDL_Rect bounds{0, 0, into->w, into->h}, clip;
    if (SDL_RenderIsClipEnabled(sdl)) {
        SDL_RenderGetClipRect(sdl, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
    }
    SDL_Rect rect{x, y, surface_->w, surface_->h};
    if (!SDL_IntersectRect(&rect, &bounds, &rect)) return;
    // Opaque pixels are copied as they are, with red and blue swapped, or left to SDL in other
    // pixel layouts.
    const SDL_PixelFormat* f = into->format;
    // The masks tell whether the target's pixels match the picture's as they are or with red and
    // blue exchanged; opaque runs in other layouts go through SDL's blit.
    const bool four = f->BytesPerPixel == 4 && f->Gmask == 0x0000ff00u;
    const bool same = four && f->Rmask == 0x000000ffu && f->Bmask == 0x00ff0000u;
    const bool swapped = four && f->Rmask == 0x00ff0000u && f->Bmask == 0x000000ffu;
    SDL_Rect saved;
    // SDL's blit obeys the surface's own clip, so that is set to the area worked out above and put
    // back at the end.
    SDL_GetClipRect(into, &saved);
    SDL_SetClipRect(into, &bounds);
    // The visible columns in the picture's own count: 20 pixels wide at x = -5 on a wide target
    // gives 5 to 20.
    const int x0 = rect.x - x, x1 = x0 + rect.w;
    for (int row = rect.y - y; row < rect.y - y + rect.h; ++row) {
        const Uint8* s = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch;
        Uint8* d = static_cast<Uint8*>(into->pixels) + (row + y) * into->pitch + x * 4;
        const Run* r = runs_.data() + rowStart_[static_cast<std::size_t>(row)];
        const Run* end = runs_.data() + rowStart_[static_cast<std::size_t>(row) + 1];
        for (; r != end; ++r) {
            const int a = std::max(r->x, x0), b = std::min(r->x + r->w, x1);
            if (a >= b || r->kind == kClear) continue;
            if (r->kind == kOpaque && same) {
                std::memcpy(d + a * 4, s + a * 4, static_cast<std::size_t>(b - a) * 4);
            } else if (r->kind == kOpaque && swapped) {
                for (int i = a; i < b; ++i) {
                    Uint32 p;
                    std::memcpy(&p, s + i * 4, 4);
                    // Green and alpha stay while the outer colour bytes trade places: 0xff102030
                    // becomes 0xff302010.
                    p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
                    std::memcpy(d + i * 4, &p, 4);
                }
            } else {
                SDL_Rect from{a, row, b - a, 1}, to{x + a, y + row, b - a, 1};
                SDL_BlitSurface(surface_, &from, into, &to);
            }
        }
    }
    SDL_SetClipRect(into, &saved);
}

// Returns a new RGBA32 surface that the caller must free, or null when a size is not positive, the
// part leaves its source or SDL cannot make a surface.
SDL_Surface* ScaleAndTint(SDL_Surface* from, SDL_Rect part, int w, int h, TintBytes tint,
                          bool flipX, bool flipY) {
    if (!from || w <= 0 || h <= 0 || part.w <= 0 || part.h <= 0) return nullptr;
    SDL_Rect bounds{0, 0, from->w, from->h};
    if (!SDL_RectEquals(&part, &bounds)) {
        SDL_Rect inside;
        if (!SDL_IntersectRect(&part, &bounds, &inside) || !SDL_RectEquals(&inside, &part))
            return nullptr;  // SDL would clip a part that leaves its source: not the same picture
    }
    // Either the source itself or a converted copy; the copy alone is freed at the end.
    SDL_Surface* rgba = from;
    if (from->format->format != SDL_PIXELFORMAT_RGBA32)
        rgba = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        // SDL's steps: 16.16 fixed point, starting half a step in.
        const std::int64_t incX = (std::int64_t{part.w} << 16) / w;
        const std::int64_t incY = (std::int64_t{part.h} << 16) / h;
        // Byte offsets of the source columns, worked out once for all rows. Shrinking 4 columns to
        // 2 gives a step of 2.0 and a start of 1.0, so columns 1 and 3 are taken; growing 4 to 8
        // takes each column twice. The half step start keeps the last sample inside the part. A
        // flip changes where a sample is stored, not which one is taken.
        std::vector<int> columns(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            columns[static_cast<std::size_t>(flipX ? w - 1 - x : x)] =
                (part.x + static_cast<int>((x * incX + incX / 2) >> 16)) * 4;
        const Uint8 mod[4] = {tint.r, tint.g, tint.b, tint.a};
        const bool white = tint.White();
        for (int y = 0; y < h; ++y) {
            const int sy = part.y + static_cast<int>((y * incY + incY / 2) >> 16);
            const Uint8* src = static_cast<const Uint8*>(rgba->pixels) + sy * rgba->pitch;
            Uint8* dst = static_cast<Uint8*>(out->pixels) + (flipY ? h - 1 - y : y) * out->pitch;
            for (int x = 0; x < w; ++x, dst += 4) {
                const Uint8* p = src + columns[static_cast<std::size_t>(x)];
                if (white) {
                    std::memcpy(dst, p, 4);
                } else {
                    // Alpha is scaled like the colours, each on its own and rounded down: 200 with
                    // a tint of 128 gives 100.
                    for (int c = 0; c < 4; ++c)
                        dst[c] = static_cast<Uint8>(p[c] * mod[c] / 255);
                }
            }
        }
    }
    if (rgba != from) SDL_FreeSurface(rgba);
    return out;
}

std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.from);
    // Stirs 64 bits into the hash. Going through uint32 first keeps a negative number from
    // spreading its sign over the half that holds its neighbour.
    auto mix = [&](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix((std::uint64_t(std::uint32_t(k.x)) << 32) | std::uint32_t(k.y));
    mix((std::uint64_t(std::uint32_t(k.sw)) << 32) | std::uint32_t(k.sh));
    mix((std::uint64_t(std::uint32_t(k.w)) << 32) | std::uint32_t(k.h));
    // The tint fills the low 32 bits and the flips take bits 32 and 33, so none overlap.
    mix((std::uint64_t(k.tint.r) << 24) | (std::uint64_t(k.tint.g) << 16) |
        (std::uint64_t(k.tint.b) << 8) | k.tint.a | (std::uint64_t(k.flipX) << 32) |
        (std::uint64_t(k.flipY) << 33));
    return h;
}

const PictureCache::Picture* PictureCache::Get(SDL_Surface* from, const SDL_Rect& part, int w,
                                               int h, TintBytes tint, long long frame, bool flipX,
                                               bool flipY) {
    // The source counts by its address, not its pixels. Entries must be cleared before a source is
    // freed or redrawn, or a later surface at that address would get the old picture.
    Key key{from, part.x, part.y, part.w, part.h, w, h, tint, flipX, flipY};
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        // A failure is kept too, so that it is not tried again every frame; the caller then
        // draws the slow way.
        Picture pic;
        pic.surface = ScaleAndTint(from, part, w, h, tint, flipX, flipY);
        it = pictures_.emplace(key, pic).first;
        // Failed pictures are counted as well, because EndFrame subtracts the size of every entry
        // it drops.
        pixels_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    it->second.used = frame;
    return it->second.surface ? &it->second : nullptr;
}

// Made at the first request and then kept; the cache owns it, so the caller must not destroy it.
// When creation fails the result is null, and the next call tries again. The cast is there because
// Get hands pictures out as const.
SDL_Texture* PictureCache::TextureOf(SDL_Renderer* sdl, const Picture& picture) {
    auto& pic = const_cast<Picture&>(picture);
    if (!pic.texture && pic.surface) {
        pic.texture = SDL_CreateTextureFromSurface(sdl, pic.surface);
        if (pic.texture) SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
    }
    return pic.texture;
}

const RunPicture& PictureCache::RunsOf(const Picture& picture) {
    auto& pic = const_cast<Picture&>(picture);
    // Not owned: the cache frees the surface itself, and a second owner would free it twice.
    if (!pic.runs) pic.runs = std::make_shared<RunPicture>(pic.surface, false);
    return *pic.runs;
}

void PictureCache::EndFrame(long long frame, std::size_t screenPixels) {
    constexpr long long kKeepFrames = 120;
    // The budget is four screens of pixels, 3686400 at 1280 x 720. Above it everything not used in
    // this frame goes at once, while pictures in use stay even if they alone exceed it.
    const bool over = pixels_ > screenPixels * 4;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture last used in frame 100 is still kept in frame 220 and goes in 221.
        if (frame - it->second.used > kKeepFrames || (over && it->second.used != frame)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.surface) SDL_FreeSurface(it->second.surface);
            pixels_ -=
                static_cast<std::size_t>(it->first.w) * static_cast<std::size_t>(it->first.h);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Must run while the renderer still exists, as the textures belong to it; the render target's
// destructor keeps that order.
void PictureCache::Clear() {
    for (auto& [k, p] : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.surface) SDL_FreeSurface(p.surface);
    }
    pictures_.clear();
    pixels_ = 0;
}

std::size_t TurnedCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.sheet);
    auto mix = [&](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    // Takes a float's bits unchanged, so sizes that differ by a fraction of a pixel do not fall
    // together as they would if cast to int.
    auto bits = [](float f) {
        std::uint32_t b;
        std::memcpy(&b, &f, 4);
        return std::uint64_t{b};
    };
    mix((std::uint64_t(std::uint32_t(k.x)) << 32) | std::uint32_t(k.y));
    mix((std::uint64_t(std::uint32_t(k.sw)) << 32) | std::uint32_t(k.sh));
    mix((bits(k.w) << 32) | bits(k.h));
    mix((bits(k.pivotX) << 32) | bits(k.pivotY));
    mix(bits(k.angle) | (std::uint64_t(k.flipX) << 32) | (std::uint64_t(k.flipY) << 33));
    return h;
}

// Finds or makes the entry but draws no picture. fresh tells the caller that the key is new; seen
// keeps the frame of that first request, while used moves on with each one. The reference holds
// until EndFrame drops the entry.
TurnedCache::Entry& TurnedCache::Find(const Key& key, long long frame, bool& fresh) {
    auto [it, made] = entries_.try_emplace(key);
    fresh = made;
    if (made) it->second.seen = frame;
    it->second.used = frame;
    return it->second;
}

void TurnedCache::EndFrame(long long frame, std::size_t screenPixels) {
    constexpr long long kKeepFrames = 120;
    // Added up anew each frame, since Find hands out entries whose pictures are not yet known to
    // the cache; an entry without one counts as nothing.
    std::size_t pixels = 0;
    for (const auto& [k, e] : entries_)
        if (e.picture && e.picture->Surface())
            pixels += static_cast<std::size_t>(e.picture->Surface()->w) *
                      static_cast<std::size_t>(e.picture->Surface()->h);
    const bool over = pixels > screenPixels * 4;
    std::erase_if(entries_, [&](const auto& kv) {
        return frame - kv.second.used > kKeepFrames || (over && kv.second.used != frame);
    });
}

}  // namespace engine
