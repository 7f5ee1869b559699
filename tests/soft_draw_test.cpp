// Software drawing helpers: the see-through fill, the stretched, tinted pictures and their
// blending give the same bytes as SDL's own arithmetic and sampling.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/soft_draw.h"

using namespace engine;

namespace {

// Checks the drawing helpers pixel by pixel against SDL's results. The fill and picture tests give
// a target and an untouched twin the same noise, draw on the target through the helper and work
// out the expected channels from the twin. The run and scaling tests let SDL draw the reference
// instead. Surface owns the 32-bit surface it creates and frees it when it goes, so a copy of the
// struct would free the same pixels twice.
struct Surface {
    SDL_Surface* s;
    Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Surface() { SDL_FreeSurface(s); }
    // Rows are pitch bytes apart, which may be more than width times four. RGBA32 fixes the order
    // in memory, so offsets 0 to 3 are red, green, blue and alpha. There is no bounds check: x and
    // y must lie on the surface.
    Uint8* At(int x, int y) const { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }
    // Bytes from a fixed generator, so every value of a byte turns up.
    void Noise(uint32_t seed) {
        // The same seed on the same size gives the same bytes, which is how a test gets two equal
        // backgrounds. Padding beyond w * 4 in a row is left alone.
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w * 4; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The top byte is taken because the low bits of a generator that wraps at 2^32
                // repeat after very few steps. Here x counts bytes, not pixels, hence the index on
                // At(0, y).
                At(0, y)[x] = static_cast<Uint8>(seed >> 24);
            }
    }
};

TEST(SoftDraw, SeeThroughFillMatchesSdlArithmeticAtEveryWidthAndEdge) {
    struct Case {
        SDL_Rect rect;
        Uint8 r, g, b, a;
    } cases[] = {
        {{0, 0, 37, 9}, 0, 0, 0, 8},           // the level fade: black, alpha about 0.03
        {{3, 2, 1, 1}, 255, 128, 7, 254},      // one pixel: the scalar tail alone
        {{1, 1, 4, 3}, 10, 200, 90, 128},      // one vector step exactly
        {{5, 0, 17, 4}, 255, 255, 255, 1},     // a step and a tail
        {{-4, -3, 100, 100}, 60, 0, 250, 77},  // beyond the surface: clipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.w << " a=" << int(c.a));
        Surface got(37, 9), want(37, 9);
        // Equal seeds make want the picture of got before the fill; nothing is drawn on want
        // afterwards.
        got.Noise(99);
        want.Noise(99);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(got.s);
        ASSERT_NE(sdl, nullptr);
        BlendFillSurface(sdl, got.s, c.rect, c.r, c.g, c.b, c.a);
        SDL_DestroyRenderer(sdl);
        const unsigned inva = 255u - c.a;
        // The colour is multiplied by alpha first and cut to a whole number: 128 at alpha 254
        // gives 32512 / 255 = 127. Alpha itself goes in unscaled.
        const unsigned add[4] = {c.r * c.a / 255u, c.g * c.a / 255u, c.b * c.a / 255u, c.a};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 37; ++x) {
                // The unclipped rectangle is enough here, since x and y stay on the surface: for
                // the case starting at -4,-3 the whole 37x9 is inside. Pixels outside must keep
                // their bytes, which catches a vector step that writes past the right edge.
                bool inside = x >= c.rect.x && x < c.rect.x + c.rect.w && y >= c.rect.y &&
                              y < c.rect.y + c.rect.h;
                for (int ch = 0; ch < 4; ++ch) {
                    Uint8 before = want.At(x, y)[ch];
                    // With black at alpha 8, a colour byte of 200 becomes 247 * 200 / 255 = 193,
                    // and an alpha of 200 becomes 193 + 8 = 201. The first term is at most 255 - a
                    // and the second at most a, so the cast cannot wrap.
                    Uint8 expect = inside ? Uint8(inva * before / 255 + add[ch]) : before;
                    ASSERT_EQ(int(got.At(x, y)[ch]), int(expect))
                        << "pixel " << x << "," << y << " channel " << ch;
                }
            }
    }
}

// Onto each byte order a window surface may have, at widths that leave a tail after the
// four-pixel steps, partly outside the target.
TEST(SoftDraw, PicturesBlendWithSdlsModulatedCopyArithmeticInEveryByteOrder) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_BGRA32,
                              SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_RGBA8888};
    // Width 7 is one four-pixel step and a tail of three, width 4 a step alone. The third place
    // loses three columns on the left and a row on top, leaving 10x5. The last keeps only columns
    // 30 to 36 and rows 5 to 8.
    const SDL_Rect places[] = {{2, 1, 7, 3}, {0, 0, 4, 2}, {-3, -1, 13, 6}, {30, 5, 9, 9}};
    for (Uint32 format : formats)
        for (const SDL_Rect& at : places) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " at " << at.x
                                            << "," << at.y << " " << at.w << "x" << at.h);
            Surface picture(at.w, at.h);
            picture.Noise(5);
            // Every third pixel clear and every fifth solid, as sprite edges are.
            for (int y = 0; y < at.h; ++y)
                for (int x = 0; x < at.w; ++x) {
                    int k = y * at.w + x;
                    if (k % 3 == 0) picture.At(x, y)[3] = 0;
                    // This comes after the clear rule and wins where both apply, so pixels 0, 15,
                    // 30 and so on are solid.
                    if (k % 5 == 0) picture.At(x, y)[3] = 255;
                }
            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 37, 9, 32, format);
            SDL_Surface* before = SDL_CreateRGBSurfaceWithFormat(0, 37, 9, 32, format);
            for (SDL_Surface* t : {target, before}) {
                // The seed starts again for each surface, otherwise before would not match what
                // target held ahead of the drawing.
                uint32_t seed = 11;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 37 * 4; ++x) {
                        seed = seed * 1664525u + 1013904223u;
                        static_cast<Uint8*>(t->pixels)[y * t->pitch + x] = Uint8(seed >> 24);
                    }
            }
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
            ASSERT_NE(sdl, nullptr);
            BlendPictureSurface(sdl, target, picture.s, at.x, at.y);
            SDL_DestroyRenderer(sdl);
            const SDL_PixelFormat* f = target->format;
            // On a little-endian machine a channel's shift divided by 8 is its byte offset in
            // memory. XRGB8888 has no alpha mask, but the four offsets 0 to 3 add up to 6, so the
            // unused byte is what remains: 6 - 2 - 1 - 0 = 3. That byte is then checked by the
            // alpha formula too.
            const int off[4] = {
                f->Rshift / 8, f->Gshift / 8, f->Bshift / 8,
                f->Amask ? f->Ashift / 8 : 6 - f->Rshift / 8 - f->Gshift / 8 - f->Bshift / 8};
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 37; ++x) {
                    const Uint8* d =
                        static_cast<Uint8*>(target->pixels) + y * target->pitch + x * 4;
                    const Uint8* b =
                        static_cast<Uint8*>(before->pixels) + y * before->pitch + x * 4;
                    bool inside = x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h;
                    for (int ch = 0; ch < 4; ++ch) {
                        unsigned want = b[off[ch]];
                        if (inside) {
                            const Uint8* p = picture.At(x - at.x, y - at.y);
                            // Two separate roundings down, and their order matters. A colour of
                            // 200 at alpha 128 gives 25600 / 255 = 100; over a background of 50
                            // the rest is 127 * 50 / 255 = 24, so 124 is expected.
                            unsigned a = p[3], src = ch == 3 ? a : p[ch] * a / 255u;
                            want = src + (255u - a) * want / 255u;
                        }
                        ASSERT_EQ(int(d[off[ch]]), int(want))
                            << "pixel " << x << "," << y << " channel " << ch;
                    }
                }
            SDL_FreeSurface(target);
            SDL_FreeSurface(before);
        }
}

// A picture kept as runs lands as SDL's own blended copy of it lands, in every byte order,
// clipped by the renderer and by the target, wherever its runs start and end.
TEST(SoftDraw, RunPicturesCopyAsSdlsBlendedCopy) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_BGRA32,
                              SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_RGBA8888};
    // The places cut runs in different ways: seven columns and two rows lost at the top left,
    // thirteen columns lost on the right, a clip inside the picture, and a clip of one pixel,
    // which shows only picture pixel 2,0 from the middle of an opaque run.
    struct Place {
        int x, y;
        SDL_Rect clip;  // w 0: none
    } places[] = {{3, 2, {0, 0, 0, 0}},
                  {-7, -2, {0, 0, 0, 0}},
                  {20, 4, {0, 0, 0, 0}},
                  {1, 1, {5, 3, 17, 4}},
                  {-2, 0, {0, 0, 1, 1}}};
    // Rows: opaque with a clear hole, clear with a part see-through middle, short runs between
    // see-through ones, all see-through, one pixel of each.
    const int w = 30, h = 6;
    Surface picture(w, h);
    picture.Noise(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A reference to the alpha byte, so the switch shapes the runs while the colours stay
            // noise, even under clear pixels.
            Uint8& a = picture.At(x, y)[3];
            switch (y) {
                case 0:
                    a = x >= 11 && x < 19 ? 0 : 255;
                    break;
                case 1:
                    a = x >= 9 && x < 14 ? Uint8(40 + x) : 0;
                    break;
                case 2:
                    // The see-through values run from 16 at x 2 to 216 at x 27, so none of them
                    // turns into 0 or 255 by accident. The row ends with 255 at x 28 and 0 at x
                    // 29.
                    a = x % 4 == 0 ? 255 : x % 4 == 1 ? 0 : Uint8(x * 8);
                    break;
                case 3:
                    // Goes from 1 to 233, never reaching clear or opaque, so the row is one
                    // see-through stretch.
                    a = Uint8(1 + x * 8);
                    break;
                default:
                    a = x == 0 ? 0 : x == 1 ? 255 : x == 2 ? 128 : a;
                    break;
            }
        }
    for (Uint32 format : formats)
        for (const Place& at : places) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " at " << at.x
                                            << "," << at.y << " clip " << at.clip.w);
            SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, 37, 9, 32, format);
            SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, 37, 9, 32, format);
            for (SDL_Surface* t : {got, want}) {
                uint32_t seed = 11;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 37 * 4; ++x) {
                        seed = seed * 1664525u + 1013904223u;
                        static_cast<Uint8*>(t->pixels)[y * t->pitch + x] = Uint8(seed >> 24);
                    }
            }
            // RunPicture gets a copy of its own, because the picture is still read for SDL's
            // texture, the later places and the run checks at the end.
            SDL_Surface* copy = SDL_ConvertSurface(picture.s, picture.s->format, 0);
            ASSERT_NE(copy, nullptr);
            RunPicture runs(copy);
            SDL_Renderer* mine = SDL_CreateSoftwareRenderer(got);
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(want);
            ASSERT_TRUE(mine && sdl);
            SDL_Texture* tex =
                SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            ASSERT_NE(tex, nullptr);
            SDL_UpdateTexture(tex, nullptr, picture.s->pixels, picture.s->pitch);
            // Without blending, the clear pixels would replace the background in the reference
            // instead of leaving it.
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // Both renderers need the same clip, as the reference is only comparable if SDL cuts
            // the picture at the same edges.
            if (at.clip.w > 0) {
                SDL_RenderSetClipRect(mine, &at.clip);
                SDL_RenderSetClipRect(sdl, &at.clip);
            }
            runs.Draw(mine, got, at.x, at.y);
            SDL_Rect dst{at.x, at.y, w, h};
            SDL_RenderCopy(sdl, tex, nullptr, &dst);
            // SDL may queue render commands; the flush makes the copy land in want before its
            // pixels are read directly.
            SDL_RenderFlush(sdl);
            const SDL_PixelFormat* f = got->format;
            int bad = 0;
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 37; ++x) {
                    Uint32 g = 0, e = 0;
                    std::memcpy(&g, static_cast<Uint8*>(got->pixels) + y * got->pitch + x * 4, 4);
                    std::memcpy(&e, static_cast<Uint8*>(want->pixels) + y * want->pitch + x * 4, 4);
                    // Leaves the unused byte of XRGB8888 out of the comparison; for the other four
                    // formats the mask covers the whole pixel.
                    const Uint32 shown = f->Rmask | f->Gmask | f->Bmask | f->Amask;
                    bad += (g & shown) != (e & shown);
                }
            EXPECT_EQ(bad, 0);
            // The texture belongs to the sdl renderer and goes before it, and both renderers go
            // before the surfaces they draw on.
            SDL_DestroyTexture(tex);
            SDL_DestroyRenderer(mine);
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(got);
            SDL_FreeSurface(want);
        }
    // Runs of one row: the short opaque and clear runs between see-through ones go with them.
    SDL_Surface* copy = SDL_ConvertSurface(picture.s, picture.s->format, 0);
    RunPicture runs(copy);
    const RunPicture::Run* r = nullptr;
    // Row 0 is opaque from 0 to 10, clear from 11 to 18 and opaque from 19 to 29: three runs, the
    // middle one eight pixels wide.
    ASSERT_EQ(runs.RunsOfRow(0, &r), 3u);
    EXPECT_EQ(r[1].kind, RunPicture::kClear);
    EXPECT_EQ(r[1].x, 11);
    EXPECT_EQ(r[1].w, 8);
    ASSERT_EQ(runs.RunsOfRow(2, &r), 5u);  // one pixel of each at both ends, one run between
    EXPECT_EQ(r[2].kind, RunPicture::kMixed);
    EXPECT_EQ(r[2].x, 2);
    // Columns 2 to 27. The lone opaque pixels at 4, 8 and so on, and the clear ones at 5, 9 and so
    // on, are folded into the see-through run around them.
    EXPECT_EQ(r[2].w, 26);
    // Row h is one past the last row and must answer with no runs.
    EXPECT_EQ(runs.RunsOfRow(h, &r), 0u);
}

TEST(SoftDraw, StretchedTintedPicturesMatchSdlsModulatedScaledCopy) {
    Surface sheet(40, 30);
    sheet.Noise(7);
    struct Case {
        SDL_Rect part;
        int w, h;
        TintBytes tint;
        bool flipX, flipY;
    } cases[] = {
        {{0, 0, 40, 30}, 40, 30, {255, 255, 255, 255}, false, false},   // as it is
        {{8, 4, 12, 9}, 37, 23, {255, 128, 128, 255}, false, false},    // a part, stretched
        {{0, 0, 40, 30}, 480, 270, {255, 255, 255, 89}, false, false},  // a faint full screen
        {{5, 5, 30, 20}, 17, 11, {10, 20, 30, 200}, false, false},      // shrunk
        {{16, 8, 8, 8}, 29, 31, {255, 255, 255, 255}, true, false},     // mirrored sideways
        {{16, 8, 8, 8}, 29, 31, {200, 255, 255, 128}, true, true},      // and upside down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part.x << "," << c.part.w << " -> " << c.w << "x"
                                        << c.h << " flip " << c.flipX << c.flipY);
        // The caller owns the returned surface, which is freed at the end of the case.
        SDL_Surface* got = ScaleAndTint(sheet.s, c.part, c.w, c.h, c.tint, c.flipX, c.flipY);
        ASSERT_NE(got, nullptr);
        // SDL's copy: blend off so the modulated texels are stored as they are.
        Surface want(c.w, c.h);
        SDL_SetSurfaceBlendMode(sheet.s, SDL_BLENDMODE_NONE);
        // These settings stay on the sheet into the next case, so blend mode, colour and alpha are
        // all set again each time.
        SDL_SetSurfaceColorMod(sheet.s, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetSurfaceAlphaMod(sheet.s, c.tint.a);
        // SDL_BlitScaled may write the clipped result back into the target rectangle, so it gets
        // local, changeable ones.
        SDL_Rect part = c.part, whole{0, 0, c.w, c.h};
        ASSERT_EQ(SDL_BlitScaled(sheet.s, &part, want.s, &whole), 0);
        int bad = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const Uint8* g = static_cast<Uint8*>(got->pixels) + y * got->pitch + x * 4;
                // SDL's blit does not mirror, so the reference is read backwards instead: at width
                // 29, column 0 of got is held against column 28 of want.
                const Uint8* w = want.At(c.flipX ? c.w - 1 - x : x, c.flipY ? c.h - 1 - y : y);
                bad += std::memcmp(g, w, 4) != 0;
            }
        EXPECT_EQ(bad, 0);
        SDL_FreeSurface(got);
    }
}

TEST(SoftDraw, PicturesOfPartsOutsideTheirSourceAreRefused) {
    Surface sheet(16, 16);
    // The part would reach 8 + 16 = 24 on a sheet of 16. The next two calls ask for a width of
    // zero and pass no source; each gets null rather than a clipped or empty picture.
    EXPECT_EQ(ScaleAndTint(sheet.s, {8, 8, 16, 16}, 32, 32, {}), nullptr);
    EXPECT_EQ(ScaleAndTint(sheet.s, {0, 0, 16, 16}, 0, 32, {}), nullptr);
    EXPECT_EQ(ScaleAndTint(nullptr, {0, 0, 16, 16}, 32, 32, {}), nullptr);
}

}  // namespace
