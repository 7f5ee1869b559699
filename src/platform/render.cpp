/*
 * Draws a world's cameras, sprites, tile maps and UI through SDL, either into a window or into an
 * off-screen surface. Draw, RenderToSurface and SavePng all go through DrawFrame, which first
 * finds out what an opaque fill hides, then culls and sorts the world, draws it camera by camera
 * and puts the UI on top. Each Target has its own caches and frame counter, while fonts and the
 * sprite library are shared. On software targets the helpers try a cached picture first and fall
 * back to SDL's own copy when there is none. DrawFrame sets blending on at its start, and FillRect
 * and MakeTurned switch it back on after turning it off.
 */
#include "platform/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/drawn_motion.h"
#include "platform/log.h"
#include "platform/render_target.h"
#include "platform/soft_draw.h"
#include "platform/tilemap.h"
#include "platform/ui.h"

namespace engine {

// Opens the one font file once per pixel size and keeps each size open until the renderer goes.
// When TTF_Init fails, Get returns null for every size and texts are left out, while the rest of
// the frame still draws.
struct Renderer::Fonts {
    std::string file;
    std::unordered_map<int, TTF_Font*> bySize;
    bool ok = false;
    bool reported = false;
    explicit Fonts(std::string f) : file(std::move(f)) {
        ok = TTF_Init() == 0;
        if (!ok) Log::Line("Text is off: ", TTF_GetError());
    }
    ~Fonts() {
        for (auto& [s, f] : bySize)
            if (f) TTF_CloseFont(f);
        // The fonts are closed before TTF_Quit, which must match a TTF_Init that succeeded.
        if (ok) TTF_Quit();
    }
    TTF_Font* Get(int px) {
        if (!ok) return nullptr;
        auto it = bySize.find(px);
        if (it != bySize.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (!f && !reported) {
            reported = true;
            Log::Line("Font '", file, "' not loaded: ", TTF_GetError());
        }
        // A null font is stored as well, so a size that failed to open is not tried again on every
        // frame; `reported` keeps the log to one line for all sizes.
        bySize.emplace(px, f);
        return f;
    }
};

namespace {
// A cached picture drawn at (x, y). `exact`: with the arithmetic of SDL's modulated or stretched
// copies, as the copy it stands for would have blended; else with SDL's plain copy. False when
// it cannot be drawn so.
bool DrawCached(Renderer::Target& t, const PictureCache::Picture& pic, int x, int y, bool exact) {
    // There is no texture fallback in this branch: without a surface to write to directly it
    // returns false, and the caller goes on to SDL's own copy.
    if (exact) {
        SDL_Surface* into = DirectSurface(t);
        if (!into) return false;
        BlendPictureSurface(t.sdl, into, pic.surface, x, y);
        return true;
    }
    if (SDL_Surface* into = DirectSurface(t)) {
        PictureCache::RunsOf(pic).Draw(t.sdl, into, x, y);
        return true;
    }
    SDL_Texture* tex = PictureCache::TextureOf(t.sdl, pic);
    if (!tex) return false;
    SDL_Rect dst{x, y, pic.surface->w, pic.surface->h};
    SDL_RenderCopy(t.sdl, tex, nullptr, &dst);
    return true;
}

// A picture copied from `src` of `tex` (whose pixels are `from`) to `dst`, tinted. Software
// drawing takes a stretched or tinted copy from the picture cache when it can; a window drawn
// at another scale would stretch it again, so it takes the slow way there.
void CopyPicture(Renderer::Target& t, SDL_Texture* tex, SDL_Surface* from, const SDL_Rect& src,
                 const SDL_Rect& dst, Color c) {
    TintBytes tint{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    // A white copy at its own size gains nothing from the cache, so it goes straight to SDL. Any
    // step that fails here falls through to the same SDL copy.
    if (t.chunked && from && (src.w != dst.w || src.h != dst.h || !tint.White()) && UnitScale(t))
        if (auto* pic = t.pictures.Get(from, src, dst.w, dst.h, tint, t.frame))
            if (DrawCached(t, *pic, dst.x, dst.y, true)) return;
    Tint(tex, c);
    SDL_RenderCopy(t.sdl, tex, &src, &dst);
}

// A filled rectangle: nothing at alpha 0, a plain fill (no blending) when opaque.
void FillRect(Renderer::Target& t, const SDL_Rect& rect, Color c) {
    Uint8 a = ToByte(c.a);
    if (a == 0) return;
    // Only a see-through fill takes the direct path; an opaque one needs no blending and is left
    // to SDL.
    if (a < 255)
        if (SDL_Surface* into = DirectSurface(t)) {
            BlendFillSurface(t.sdl, into, rect, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
            return;
        }
    SDL_SetRenderDrawColor(t.sdl, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
    if (a == 255) SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(t.sdl, &rect);
    // The rest of the frame counts on blending being on, so it is restored after an opaque fill.
    if (a == 255) SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
}

// One entry of the world's draw list, for a sprite or a tile map; the other pointer is null. The
// first four members are the sort key, in that order.
struct Drawable {
    int sortingOrder;
    float z;
    unsigned long long order;
    size_t index;
    SpriteRenderer* sprite;  // one of the two
    Tilemap* map;
    DrawnPose pose;  // a sprite's, asked once a frame
};
}  // namespace

// `options_` has to be declared before `sprites_`, whose initialiser reads it after the parameter
// was moved from. A headless renderer gets neither a window nor a window target, and the other
// methods test for those pointers.
Renderer::Renderer(World& world, RendererOptions options)
    : options_(std::move(options)),
      sprites_(options_.spriteFolder.empty() ? world.AssetPath("sprites") : options_.spriteFolder) {
    if (options_.logicalWidth <= 0 || options_.logicalHeight <= 0)
        throw Error("the logical resolution must be positive");
    SetLogicalScreenSize(
        {static_cast<float>(options_.logicalWidth), static_cast<float>(options_.logicalHeight)});
    fonts_ = std::make_unique<Fonts>(
        options_.fontFile.empty() ? world.AssetPath("fonts/DejaVuSans.ttf") : options_.fontFile);
    if (!options_.headless) {
        window_ = std::make_unique<Window>(options_.window, options_.logicalWidth,
                                           options_.logicalHeight);
        windowTarget_ = std::make_unique<Target>();
        windowTarget_->sdl = window_->Renderer();
        windowTarget_->height = options_.logicalHeight;
        windowTarget_->window = window_->Sdl();
        // A window without a GPU draws like the off-screen surface; a GPU copies tiles cheaply.
        SDL_RendererInfo info{};
        // All three must hold for the cached software path: the driver is SDL's "software" one,
        // its info could be read, and it can draw into textures, which MakeTurned needs.
        windowTarget_->chunked = SDL_GetRendererInfo(windowTarget_->sdl, &info) == 0 && info.name &&
                                 std::strcmp(info.name, "software") == 0 &&
                                 SDL_RenderTargetSupported(windowTarget_->sdl);
    }
}

Renderer::~Renderer() {
    // Textures go before their renderers, renderers before the window and the fonts.
    surfaceTarget_.reset();
    windowTarget_.reset();
    // The software renderer was created on this surface, so the surface goes after the target that
    // holds that renderer.
    if (surface_) SDL_FreeSurface(surface_);
    if (readback_) SDL_FreeSurface(readback_);
    window_.reset();
    fonts_.reset();
}

Renderer& Renderer::Get() {
    if (Renderer* r = World::Get().GetService<Renderer>()) return *r;
    throw Error("the renderer is not installed");
}

Vec2 Renderer::LogicalSize() const {
    return {static_cast<float>(options_.logicalWidth), static_cast<float>(options_.logicalHeight)};
}

void Renderer::SetFullscreen(bool on) {
    if (window_) window_->SetFullscreen(on);
}
bool Renderer::Fullscreen() const {
    return window_ && window_->Fullscreen();
}
void Renderer::SetWindowSize(int width, int height) {
    if (window_) window_->SetSize(width, height);
}

// The caches find pictures by the sheets they were made from, so all of them are emptied before
// the library is replaced; otherwise a picture of the old folder could be drawn for the new one.
// Text textures stay, since they do not come from sprites.
void Renderer::SetSpriteFolder(const std::string& folder) {
    for (Target* t : {windowTarget_.get(), surfaceTarget_.get()})
        if (t) {
            t->tileCaches.clear();
            t->pictures.Clear();
            t->turned.Clear();
            for (auto& [sheet, tex] : t->sheets)
                if (tex) SDL_DestroyTexture(tex);
            t->sheets.clear();
        }
    sprites_ = SpriteLibrary(folder);
}

// Outside the surface, or without one, the answer is opaque black.
Color Renderer::PixelAt(const SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 1};
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 px = 0;
    // Rows are stepped by pitch because they may be padded. Copying just the bytes of one pixel
    // works at any alignment and never reads past the last pixel of the surface.
    std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

namespace {
// SDL's rotated copy of `src` of `tex` into a clear picture, the destination corner at a whole
// pixel, kept in `into` when every pixel is clear or opaque (blending others onto clear pixels
// would not give SDL's pixels back).
void MakeTurned(Renderer::Target& t, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                SDL_FPoint pivot, float angleDeg, SDL_RendererFlip flip, TurnedCache::Entry& into) {
    const float reach =
        std::hypot(std::max(pivot.x, dst.w - pivot.x), std::max(pivot.y, dst.h - pivot.y));
    // Written as a negated comparison so that a NaN reach is refused along with one that is too
    // large.
    if (!(reach < kMaxChunkPixels)) return;
    // The square holds the sprite at any angle around its pivot, with a margin. For a 32 by 16
    // sprite with its pivot at (16, 8) the reach is 17.9, so the side is 2 * 18 + 8 = 44.
    const int side = 2 * static_cast<int>(std::ceil(reach)) + 8;
    SDL_Texture* scratch =
        SDL_CreateTexture(t.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, side, side);
    if (!scratch) return;
    if (SDL_SetRenderTarget(t.sdl, scratch) == 0) {
        SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(t.sdl, 0, 0, 0, 0);
        SDL_RenderClear(t.sdl);
        // Puts the pivot at the middle of the square, to within a pixel. In the 44 pixel example
        // `ox` is 22 - 16 = 6 and `oy` is 22 - 8 = 14; the caller subtracts them from the sprite's
        // corner to place the whole square.
        into.ox = side / 2 - static_cast<int>(std::floor(pivot.x));
        into.oy = side / 2 - static_cast<int>(std::floor(pivot.y));
        SDL_FRect at{static_cast<float>(into.ox), static_cast<float>(into.oy), dst.w, dst.h};
        // Rendered untinted, so one turned picture serves every colour; DrawSpriteAt makes the
        // tinted version from it.
        Tint(tex, {1, 1, 1, 1});
        SDL_Surface* px =
            SDL_RenderCopyExF(t.sdl, tex, &src, &at, angleDeg, &pivot, flip) == 0
                ? SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32)
                : nullptr;
        if (px && SDL_RenderReadPixels(t.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px->pixels,
                                       px->pitch) == 0) {
            auto picture = std::make_unique<RunPicture>(px);
            if (!picture->HasMixed()) into.picture = std::move(picture);
        } else if (px) {
            SDL_FreeSurface(px);
        }
        SDL_SetRenderTarget(t.sdl, nullptr);
        SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
    }
    SDL_DestroyTexture(scratch);
}

// Draws one sprite with its pivot at a screen point (SDL coordinates, y down).
bool DrawSpriteAt(Renderer::Target& t, SDL_Texture* tex, const Sprite& sp, SDL_FPoint at,
                  Vec2 sizePx, float angleDeg, bool flipX, bool flipY, Color color,
                  const SDL_Rect& clip) {
    float w = std::abs(sizePx.x), h = std::abs(sizePx.y);
    if (w < 0.01f || h < 0.01f) return false;
    // The sprite's pivot is measured from the bottom left and SDL's from the top left, hence the 1
    // - y. A mirrored sprite needs its pivot mirrored too, or it would jump sideways when flipped.
    SDL_FPoint pivot{sp.pivot.x * w, (1 - sp.pivot.y) * h};
    if (flipX) pivot.x = w - pivot.x;
    if (flipY) pivot.y = h - pivot.y;
    SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, w, h};
    // Cull with a circle around the pivot that holds the whole sprite at any rotation.
    float reach = std::max(std::max(pivot.x, w - pivot.x), std::max(pivot.y, h - pivot.y)) * 1.5f;
    if (at.x + reach < clip.x || at.y + reach < clip.y || at.x - reach > clip.x + clip.w ||
        at.y - reach > clip.y + clip.h)
        return false;
    SDL_Rect src = ToSdl(sp.rect);
    if (t.chunked && angleDeg == 0 && UnitScale(t)) {
        // Unturned in software: the stretched, mirrored, tinted picture from the cache, at the
        // whole pixels SDL's software copy truncates the rectangle to. SDL stretches and mirrors
        // first, then copies plainly unless tinted.
        SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
        TintBytes tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        // A sprite less than one pixel wide or high truncates to nothing. It still returns true,
        // so it counts as drawn.
        if (whole.w <= 0 || whole.h <= 0) return true;
        if (auto* pic = t.pictures.Get(sp.sheet->surface, src, whole.w, whole.h, tint, t.frame,
                                       flipX, flipY))
            if (DrawCached(t, *pic, whole.x, whole.y, !tint.White())) return true;
    }
    const auto flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (flipY ? SDL_FLIP_VERTICAL : 0));
    if (t.chunked && angleDeg != 0 && UnitScale(t)) {
        // Turned in software: SDL's own rotated copy, kept once the same turn comes again. SDL
        // places it at the whole pixels it truncates the rectangle's corner to, then blends it
        // as any copy, tinted as its modulated copies are.
        const TintBytes tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        bool fresh = false;
        auto& turned = t.turned.Find({sp.sheet->surface, src.x, src.y, src.w, src.h, dst.w, dst.h,
                                      pivot.x, pivot.y, angleDeg, flipX, flipY},
                                     t.frame, fresh);
        // A turn is not rendered in the frame that first asks for it, so a sprite that spins to a
        // new angle every frame does not fill the cache with pictures used once. `tried` is set
        // before the attempt, so a turn that MakeTurned could not keep is not rendered again while
        // its entry lives.
        if (!turned.picture && !turned.tried && turned.seen != t.frame) {
            turned.tried = true;
            MakeTurned(t, tex, src, dst, pivot, angleDeg, flip, turned);
            // MakeTurned switched the render target, so the camera's clip is set again before
            // drawing goes on.
            SDL_RenderSetClipRect(t.sdl, &clip);
        }
        SDL_Surface* from = turned.picture ? turned.picture->Surface() : nullptr;
        // One tinted picture is kept per turn and replaced when the tint changes. Two sprites that
        // share a turn but differ in colour therefore make it anew each time they alternate.
        if (from && !tint.White() && (!turned.tinted || turned.tint != tint)) {
            turned.tinted.reset(
                ScaleAndTint(from, {0, 0, from->w, from->h}, from->w, from->h, tint));
            turned.tint = tint;
        }
        if (from && (tint.White() || turned.tinted))
            if (SDL_Surface* into = DirectSurface(t)) {
                const int x = static_cast<int>(dst.x) - turned.ox,
                          y = static_cast<int>(dst.y) - turned.oy;
                if (tint.White())
                    turned.picture->Draw(t.sdl, into, x, y);
                else
                    BlendPictureSurface(t.sdl, into, turned.tinted.get(), x, y);
                return true;
            }
    }
    Tint(tex, color);
    SDL_RenderCopyExF(t.sdl, tex, &src, &dst, angleDeg, &pivot, flip);
    return true;
}
}  // namespace

// The UI is walked twice with the same code: once before the world to count steps and find the
// last full cover, and once after it to draw. The world in between is drawn only when no such
// cover was found.
void Renderer::DrawFrame(World& world, Target& t) {
    drawn_ = 0;
    const int H = t.height;
    SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(t.sdl, 0, 0, 0, 255);
    SDL_RenderSetClipRect(t.sdl, nullptr);

    std::vector<Camera*> cameras;
    world.Live<Camera>().ForEach([&](Component& c) {
        if (c.Enabled()) cameras.push_back(static_cast<Camera*>(&c));
    });
    // Cameras of lower depth are drawn first and end up underneath. The stable sort keeps equal
    // depths in the order they were listed, so they do not swap between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // UI, canvas by canvas. A first pass only finds the last opaque fill over the whole screen:
    // nothing before it, world or UI, can be seen.
    const SDL_Rect whole{0, 0, options_.logicalWidth, H};
    // Each enabled image and each enabled, non-empty text takes one step number. If step 4 of ten
    // is an opaque fill over the whole screen, the second walk draws steps 4 to 9 and skips 0 to
    // 3.
    int uiStep = 0, uiFrom = 0, uiCover = -1;
    bool counting = true;
    if (t.texts.size() > 512) t.ClearTexts();  // typed dialogue makes a new text every letter
    auto sdlRect = [&](const UiRect& r) {
        // UI rectangles have y up and SDL has y down. The edges are rounded, not the size, so
        // neighbours that share an edge meet without a gap: x 0.4 and width 10.3 give edges 0 and
        // 11, thus width 11. With H 180, y 10 and height 20 become rows 150 to 170.
        SDL_Rect o{static_cast<int>(std::lround(r.x)),
                   static_cast<int>(std::lround(H - r.y - r.height)), 0, 0};
        o.w = static_cast<int>(std::lround(r.x + r.width)) - o.x;
        o.h = static_cast<int>(std::lround(H - r.y)) - o.y;
        return o;
    };
    // An inactive or dead object hides its whole subtree. An object without a RectTransform draws
    // nothing, but its children are still walked.
    std::function<void(const GameObject&, float)> walk = [&](const GameObject& o, float scale) {
        if (!o.ActiveSelf() || !o.Alive()) return;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            UiRect r = rt->ScreenRect();
            SDL_Rect dst = sdlRect(r);
            auto* img = o.GetComponent<Image>();
            const int imgStep = img && img->Enabled() ? uiStep++ : -1;
            // Only a plain fill can count as a cover, since a sprite may have clear pixels even
            // when its tint is opaque.
            if (counting && imgStep >= 0 && img->sprite.empty() && ToByte(img->color.a) == 255 &&
                Covers(dst, whole))
                uiCover = imgStep;
            if (!counting && imgStep >= uiFrom) {
                const Sprite* sp = img->sprite.empty() ? nullptr : img->Resolve(sprites_);
                SDL_Texture* tex = sp ? t.SheetTexture(sp->sheet) : nullptr;
                if (tex) {
                    if (img->preserveAspect && sp->rect.w > 0 && sp->rect.h > 0) {
                        // The smaller ratio fits the picture inside the rectangle, and the rest is
                        // split evenly on both sides. A 20 by 20 sprite in 100 by 50 gets k = 2.5,
                        // so it is drawn 50 by 50 and 25 pixels in from the left.
                        float k = std::min(float(dst.w) / sp->rect.w, float(dst.h) / sp->rect.h);
                        int w = static_cast<int>(sp->rect.w * k),
                            h = static_cast<int>(sp->rect.h * k);
                        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
                    }
                    SDL_Rect src = ToSdl(sp->rect);
                    if (ToByte(img->color.a) > 0)
                        CopyPicture(t, tex, sp->sheet->surface, src, dst, img->color);
                } else if (img->sprite.empty()) {
                    FillRect(t, dst, img->color);
                }
            }
            if (auto* tx = o.GetComponent<Text>();
                tx && tx->Enabled() && !tx->text.empty() && uiStep++ >= uiFrom && !counting) {
                // Pixel size bounded: each size is a font kept open, and a huge one renders
                // gigantic surfaces.
                float wantPx = static_cast<float>(tx->fontSize) * scale;
                int px = wantPx >= 1 ? static_cast<int>(std::lround(std::min(wantPx, 1000.f))) : 0;
                TTF_Font* font = px > 0 ? fonts_->Get(px) : nullptr;
                int wrap = std::max(0, dst.w);
                int ha = tx->HorizontalAlignment(), va = tx->VerticalAlignment();
                // Holds what changes the rendered pixels: size, wrap width, horizontal alignment
                // and text. Colour and vertical alignment are left out because they apply only
                // when the texture is drawn, so a text that fades keeps its texture. The text
                // comes last, so a "|" inside it cannot be mistaken for a separator.
                std::string& key = t.textKey;  // reused: no new string per text per frame
                key.clear();
                key.append(std::to_string(px)).append("|").append(std::to_string(wrap));
                key.append("|").append(std::to_string(ha)).append("|").append(tx->text);
                auto it = t.texts.find(key);
                if (font && it == t.texts.end()) {
                    TTF_SetFontWrappedAlign(font, ha == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                                  : ha == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
                    // Rendered in white, so that the tint given to CopyPicture yields the text's
                    // own colour.
                    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, tx->text.c_str(),
                                                                    SDL_Color{255, 255, 255, 255},
                                                                    static_cast<Uint32>(wrap));
                    Target::TextTexture tt;
                    if (s) {
                        tt.texture = SDL_CreateTextureFromSurface(t.sdl, s);
                        tt.w = s->w;
                        tt.h = s->h;
                        tt.surface = s;
                        if (tt.texture) SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
                    }
                    if (!tt.texture)
                        Log::Line("Text on '", o.Path(), "' not drawn: ", TTF_GetError());
                    // A failure is stored too, with a null texture, so it is logged once and not
                    // tried again until the texts are cleared.
                    it = t.texts.emplace(key, tt).first;
                }
                if (font && it->second.texture && ToByte(tx->color.a) > 0) {
                    auto& tt = it->second;
                    // The texture keeps its own size and is only placed. With 100 pixels of room
                    // and a text 40 wide, the offset is 0, 30 or 60 for left, centre and right.
                    int x = ha == 0   ? dst.x
                            : ha == 1 ? dst.x + (dst.w - tt.w) / 2
                                      : dst.x + dst.w - tt.w;
                    int y = va == 0   ? dst.y
                            : va == 1 ? dst.y + (dst.h - tt.h) / 2
                                      : dst.y + dst.h - tt.h;
                    SDL_Rect td{x, y, tt.w, tt.h};
                    CopyPicture(t, tt.texture, tt.surface, {0, 0, tt.w, tt.h}, td, tx->color);
                }
            }
        }
        for (auto* ch : o.Children()) {
            if (SortsOnItsOwn(*ch)) continue;  // drawn as a canvas of its own
            float s = scale;
            // The scale of a nested canvas replaces the outer one and is not multiplied with it: 3
            // inside 2 gives 3.
            if (auto* c = ch->GetComponent<Canvas>(); c && c->Enabled() && c->scaleFactor > 0)
                s = c->scaleFactor;
            walk(*ch, s);
        }
    };
    // Fetched once for both walks, so that they visit the canvases in the same order and the step
    // numbers agree.
    const std::vector<Canvas*> canvases = CanvasesInOrder(world);
    for (Canvas* c : canvases)
        walk(c->Object(), c->scaleFactor > 0 ? c->scaleFactor : 1.f);
    counting = false;
    uiStep = 0;
    if (uiCover >= 0) {
        uiFrom = uiCover;
        // With no cameras left, the draw list below stays empty and the world costs nothing behind
        // a full-screen menu.
        cameras.clear();
    }

    // A camera whose viewport a later one clears with an opaque colour is not seen at all.
    auto clipOf = [&](Camera* cam) {
        ScreenRect vr = cam->PixelRect();
        return SDL_Rect{static_cast<int>(std::lround(vr.x)),
                        static_cast<int>(std::lround(H - vr.y - vr.height)),
                        static_cast<int>(std::lround(vr.width)),
                        static_cast<int>(std::lround(vr.height))};
    };
    std::vector<Camera*> seenCameras;
    bool wholeCleared = uiCover >= 0;  // by something opaque over the whole target
    for (size_t i = 0; i < cameras.size(); ++i) {
        const SDL_Rect mine = clipOf(cameras[i]);
        bool hidden = false;
        // The later camera may itself be hidden. The result still holds, because whatever covers
        // that one covers this one as well, and the last camera is never hidden.
        for (size_t j = i + 1; j < cameras.size() && !hidden; ++j)
            hidden =
                ToByte(cameras[j]->backgroundColor.a) == 255 && Covers(clipOf(cameras[j]), mine);
        if (hidden) continue;
        seenCameras.push_back(cameras[i]);
        wholeCleared = wholeCleared || (ToByte(cameras[i]->backgroundColor.a) == 255 &&
                                        Covers(mine, {0, 0, options_.logicalWidth, H}));
    }
    cameras.swap(seenCameras);
    // The clear is skipped only when something opaque will fill the whole logical screen and
    // LogicalIsWhole agrees; in other cases pixels of the last frame could remain.
    if (!wholeCleared || !LogicalIsWhole(t)) SDL_RenderClear(t.sdl);

    // Where each object is drawn: moving bodies and what they carry between the last two
    // physics steps (drawn_motion.h). A camera carried by one moves with its drawn place.
    const DrawnMotion* motion = world.GetService<DrawnMotion>();
    auto drawnAt = [&](const GameObject& o) {
        return motion ? motion->Pose(o) : DrawnPose{o.Position(), o.Rotation()};
    };
    // How far the drawn place lies from the object's actual position; zero when no DrawnMotion
    // service is installed.
    auto drawnShift = [&](const GameObject& o) {
        return motion ? motion->Pose(o).position.XY() - o.Position().XY() : Vec2{};
    };

    // What every camera sees, in world units; sprites outside all of them are left out before
    // sorting (each camera culls exactly again when drawing).
    struct View {
        float x0, y0, x1, y1;
    };
    std::vector<View> views;
    bool cullAll = true;
    for (Camera* cam : cameras) {
        ScreenRect vr = cam->PixelRect();
        float ppu = cam->PixelsPerUnit();
        Vec2 p = drawnAt(cam->Object()).position.XY();
        // Half the viewport in world units: 320 by 180 pixels at 16 pixels per unit gives 10 by
        // 5.625 to each side of the camera's drawn position.
        float hw = vr.width / 2 / ppu, hh = vr.height / 2 / ppu;
        // One camera without usable bounds turns this early culling off for all sprites, since its
        // view cannot be compared. DrawSpriteAt still culls for each camera.
        if (!(ppu > 0) || !std::isfinite(hw) || !std::isfinite(hh)) cullAll = false;
        views.push_back({p.x - hw, p.y - hh, p.x + hw, p.y + hh});
    }
    auto seen = [&](SpriteRenderer& s, Vec2 at) {
        if (!cullAll) return true;
        const Sprite* sp = s.Resolve(sprites_);
        if (!sp) return false;
        const GameObject& o = s.Object();
        Vec2 scale = o.LossyScale(), size = sp->WorldSize();
        // At least the farthest corner from the pivot, at any turn.
        float reach =
            size.x * std::abs(scale.x) *
                std::max(std::abs(sp->pivot.x), std::abs(1 - sp->pivot.x)) +
            size.y * std::abs(scale.y) * std::max(std::abs(sp->pivot.y), std::abs(1 - sp->pivot.y));
        if (!std::isfinite(reach)) return true;
        for (const View& v : views)
            if (at.x + reach >= v.x0 && at.x - reach <= v.x1 && at.y + reach >= v.y0 &&
                at.y - reach <= v.y1)
                return true;
        return false;
    };

    std::vector<Drawable> items;
    if (!cameras.empty()) {
        size_t n = 0;
        world.Live<SpriteRenderer>().ForEach([&](Component& c) {
            auto* s = static_cast<SpriteRenderer*>(&c);
            if (!s->Enabled() || s->sprite.empty() || ToByte(s->color.a) == 0) return;
            const DrawnPose pose = drawnAt(s->Object());
            // The pose used for culling is stored in the entry, so the sprite is later drawn at
            // the very place that was tested.
            if (seen(*s, pose.position.XY()))
                items.push_back({s->sortingOrder, s->Object().Position().z, s->Object().Order(),
                                 n++, s, nullptr, pose});
        });
        world.Live<Tilemap>().ForEach([&](Component& c) {
            auto* m = static_cast<Tilemap*>(&c);
            if (m->Enabled() && ToByte(m->color.a) > 0)
                items.push_back({m->sortingOrder,
                                 m->Object().Position().z,
                                 m->Object().Order(),
                                 n++,
                                 nullptr,
                                 m,
                                 {}});
        });
        // Lower sorting orders are drawn first, then larger z, then the lower object order.
        // `index` settles the remaining ties, because std::sort does not keep equal items in
        // place; sprites were added first, so on a full tie a sprite lies under a map.
        std::sort(items.begin(), items.end(), [](const Drawable& a, const Drawable& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.z != b.z) return a.z > b.z;
            if (a.order != b.order) return a.order < b.order;
            return a.index < b.index;
        });
    }

    // Advanced before the first use of the caches in this frame, so that the world and the UI mark
    // their pictures with the same number. The counting walk above does not touch the caches.
    ++t.frame;
    for (Camera* cam : cameras) {
        SDL_Rect clip = clipOf(cam);
        SDL_RenderSetClipRect(t.sdl, &clip);
        // A background with alpha 0 fills nothing, so what earlier cameras drew stays visible
        // under this one.
        FillRect(t, clip, cam->backgroundColor);
        float ppu = cam->PixelsPerUnit();
        const Vec2 camShift = drawnShift(cam->Object());
        auto toSdl = [&](Vec2 world) {
            // Shifting the point the opposite way has the effect of moving the camera. If the
            // camera stands at x 10 but is drawn at 9.5, the shift is -0.5, and a point at 9.5 is
            // converted as 10, the camera's own centre.
            Vec2 s = cam->WorldToScreen(world - camShift);
            return SDL_FPoint{s.x, H - s.y};
        };
        for (const Drawable& d : items) {
            if (SpriteRenderer* s = d.sprite) {
                const Sprite* sp = s->Resolve(sprites_);
                if (!sp) continue;
                SDL_Texture* tex = t.SheetTexture(sp->sheet);
                if (!tex) continue;
                GameObject& o = s->Object();
                Vec2 scale = o.LossyScale();
                Vec2 size = sp->WorldSize() * ppu;
                size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
                // A negative scale mirrors the sprite, so together with a set flip the two cancel
                // out. The size above uses absolute values because the sign is carried here.
                bool fx = s->flipX != (scale.x < 0), fy = s->flipY != (scale.y < 0);
                // The angle changes sign because world y points up while SDL's points down, where
                // positive angles turn clockwise.
                if (DrawSpriteAt(t, tex, *sp, toSdl(d.pose.position.XY()), size, -d.pose.rotation,
                                 fx, fy, s->color, clip))
                    ++drawn_;
            } else if (Tilemap* m = d.map) {
                // The map's own shift less the camera's, so a map and a camera carried by the same
                // body do not move against each other.
                DrawTilemap(t, *m, *cam, clip, drawnShift(m->Object()) - camShift);
            }
        }
    }
    // Pictures of maps and cameras that are gone, and of chunks long out of view, go.
    for (auto it = t.tileCaches.begin(); it != t.tileCaches.end();) {
        auto map = it->second.map.lock();
        if (!map || map->Removed() || it->second.camera.expired()) {
            // `erase` returns the next entry, so the loop must not advance the iterator again
            // after it.
            it = t.tileCaches.erase(it);
            continue;
        }
        std::erase_if(it->second.chunks,
                      [&](const auto& c) { return t.frame - c.second->used > kChunkKeepFrames; });
        ++it;
    }
    // The UI is not bound to a camera's viewport, so the last camera's clip is lifted before the
    // second walk.
    SDL_RenderSetClipRect(t.sdl, nullptr);

    for (Canvas* c : canvases)
        walk(c->Object(), c->scaleFactor > 0 ? c->scaleFactor : 1.f);
    t.turned.EndFrame(t.frame, static_cast<std::size_t>(options_.logicalWidth) *
                                   static_cast<std::size_t>(options_.logicalHeight));
    t.pictures.EndFrame(t.frame, static_cast<std::size_t>(options_.logicalWidth) *
                                     static_cast<std::size_t>(options_.logicalHeight));
}

void Renderer::Draw(World& world) {
    if (!windowTarget_) return;
    DrawFrame(world, *windowTarget_);
    SDL_RenderPresent(windowTarget_->sdl);
}

// The target is made on the first call and reused. The returned surface belongs to the renderer
// and is overwritten by the next call, so the caller must neither free it nor keep it as a
// snapshot. Null means it could not be made.
SDL_Surface* Renderer::RenderToSurface(World& world) {
    if (!surfaceTarget_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.logicalWidth, options_.logicalHeight,
                                                  32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) {
            Log::Line("No off-screen surface: ", SDL_GetError());
            return nullptr;
        }
        SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface_);
        if (!soft) {
            Log::Line("No software renderer: ", SDL_GetError());
            SDL_FreeSurface(surface_);
            // Reset so that the destructor does not free it a second time, and the next call can
            // start over.
            surface_ = nullptr;
            return nullptr;
        }
        surfaceTarget_ = std::make_unique<Target>();
        surfaceTarget_->sdl = soft;
        surfaceTarget_->owned = true;
        surfaceTarget_->chunked = true;
        surfaceTarget_->surface = surface_;
        surfaceTarget_->height = options_.logicalHeight;
    }
    DrawFrame(world, *surfaceTarget_);
    // SDL may queue drawing commands; presenting carries them out, so the surface holds the
    // finished frame when it is returned.
    SDL_RenderPresent(surfaceTarget_->sdl);
    return surface_;
}

// With a window this draws and shows one more frame and saves it at the window's own scale; a
// headless renderer saves the off-screen surface at logical size.
bool Renderer::SavePng(const std::string& path) {
    SDL_Surface* shot = nullptr;
    if (windowTarget_) {
        // The window's own picture: draw, read the letterboxed area back, then show it.
        SDL_Renderer* r = windowTarget_->sdl;
        DrawFrame(World::Get(), *windowTarget_);
        SDL_Rect vp;
        float sx = 1, sy = 1;
        SDL_RenderGetViewport(r, &vp);
        SDL_RenderGetScale(r, &sx, &sy);
        // The viewport comes in logical units and is scaled to real pixels: 320 by 180 at scale 3
        // reads back 960 by 540.
        int w = static_cast<int>(std::lround(vp.w * sx)),
            h = static_cast<int>(std::lround(vp.h * sy));
        // Made anew for each shot because the window may have changed size since the last one.
        if (readback_) SDL_FreeSurface(readback_);
        readback_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (readback_ && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, readback_->pixels,
                                              readback_->pitch) == 0)
            shot = readback_;
        else
            Log::Line("Cannot read the window back: ", SDL_GetError());
        // Comes after the read, because the contents of the back buffer are not guaranteed once it
        // has been presented.
        SDL_RenderPresent(r);
    } else {
        shot = RenderToSurface(World::Get());
    }
    if (!shot) return false;
    if (IMG_SavePNG(shot, path.c_str()) != 0) {
        Log::Line("Cannot write screenshot '", path, "': ", IMG_GetError());
        return false;
    }
    return true;
}

void RegisterRenderComponents(ComponentRegistry& registry) {
    RegisterSpriteComponents(registry);
    RegisterTilemapComponents(registry);
    RegisterCameraComponents(registry);
}

}  // namespace engine
