/*
 * Turns "SHEET/name" strings into sprite pointers, reading a sheet's image and optional JSON when
 * its name is first asked for. Find splits the name and goes through Sheet, which calls LoadSheet
 * once per sheet name and keeps the result, null included, so a failed sheet is not tried again.
 * Sprites point back into their sheet and callers get bare pointers, so these are valid only while
 * the library lives.
 */
#include "platform/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace engine {

SpriteSheet::~SpriteSheet() {
    if (surface) SDL_FreeSurface(surface);
}

namespace {
// Starts at 1, so the first library differs from the 0 a ResolvedSprite holds before its first
// lookup.
unsigned long long g_nextLibrary = 1;
}

SpriteLibrary::SpriteLibrary(std::string folder)
    : folder_(std::move(folder)), serial_(g_nextLibrary++) {}

namespace {
// Gives null on any failure: a bad .json rejects the whole sheet even when its image loaded, while
// an absent one leaves the defaults.
std::unique_ptr<SpriteSheet> LoadSheet(const std::string& folder, const std::string& name) {
    std::string png = folder + "/" + name + ".png";
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) {
        Log::Line("Sprite sheet '", name, "' not loaded: ", IMG_GetError());
        return nullptr;
    }
    // The conversion makes a new surface, so the loaded one is freed whether or not it succeeds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        Log::Line("Sprite sheet '", name, "' not converted: ", SDL_GetError());
        return nullptr;
    }
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->name = name;
    sheet->surface = rgba;
    // This address stays good after the return, because moving the unique_ptr does not move the
    // sheet itself.
    sheet->whole.sheet = sheet.get();
    sheet->whole.name = name;
    sheet->whole.rect = {0, 0, rgba->w, rgba->h};

    std::string jsonPath = folder + "/" + name + ".json";
    if (std::filesystem::exists(jsonPath)) {
        try {
            Json j = LevelData::ReadJsonFile(jsonPath);
            if (!j.is_object()) throw Error("expected an object");
            double ppu = 32;
            if (j.contains("pixelsPerUnit")) {
                if (!j["pixelsPerUnit"].is_number()) throw Error("pixelsPerUnit must be a number");
                ppu = j["pixelsPerUnit"].get<double>();
            }
            // WorldSize divides by this value, so 0 and negatives must not get through.
            if (!(ppu > 1e-3 && ppu < 1e6)) throw Error("pixelsPerUnit must be above 0");
            sheet->pixelsPerUnit = static_cast<float>(ppu);
            if (j.contains("sprites")) {
                for (auto& [key, s] : j.at("sprites").items()) {
                    Sprite sp;
                    sp.sheet = sheet.get();
                    sp.name = name + "/" + key;
                    auto& r = s.at("rect");
                    if (!r.is_array() || r.size() != 4)
                        throw Error("sprite '" + key + "': rect must be [x, y, w, h]");
                    // Whole numbers only, checked before any conversion or sum can overflow.
                    for (auto& v : r)
                        if (!v.is_number_integer() || v.get<long long>() < 0 ||
                            v.get<long long>() > 1 << 20)
                            throw Error("sprite '" + key + "': rect must be whole pixels, got " +
                                        Excerpt(r));
                    sp.rect = {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
                    // Each number is at most 1048576, so the sums fit an int. In an image 64 wide,
                    // x 48 with w 16 ends at 64 and passes; w 17 throws.
                    if (sp.rect.w <= 0 || sp.rect.h <= 0 || sp.rect.x + sp.rect.w > rgba->w ||
                        sp.rect.y + sp.rect.h > rgba->h)
                        throw Error("sprite '" + key + "': rect outside the image");
                    // Without a pivot the sprite keeps its centre default; values outside 0 to 1
                    // are accepted.
                    if (s.contains("pivot")) {
                        auto& p = s.at("pivot");
                        if (!p.is_array() || p.size() != 2 || !p[0].is_number() ||
                            !p[1].is_number() || std::abs(p[0].get<double>()) > 1e6 ||
                            std::abs(p[1].get<double>()) > 1e6)
                            throw Error("sprite '" + key + "': pivot must be [x, y], got " +
                                        Excerpt(p));
                        sp.pivot = {p[0].get<float>(), p[1].get<float>()};
                    }
                    sp.pixelsPerUnit = sheet->pixelsPerUnit;
                    // Keyed by the bare name, without the sheet prefix, as Find looks it up.
                    sheet->sprites.emplace(key, sp);
                }
            }
        } catch (const std::exception& e) {
            // Returning null destroys the half-filled sheet, whose destructor frees the surface.
            Log::Line("Sprite sheet '", jsonPath, "' is bad: ", e.what());
            return nullptr;
        }
    }
    // Set only now, since the .json may have changed the scale after `whole` was filled in.
    sheet->whole.pixelsPerUnit = sheet->pixelsPerUnit;
    return sheet;
}
}  // namespace

const SpriteSheet* SpriteLibrary::Sheet(std::string_view sheetName) {
    auto it = sheets_.find(sheetName);
    if (it == sheets_.end())
        it = sheets_.emplace(std::string(sheetName), LoadSheet(folder_, std::string(sheetName)))
                 .first;
    return it->second.get();
}

const Sprite* SpriteLibrary::Find(std::string_view fullName) {
    if (fullName.empty()) return nullptr;
    auto slash = fullName.find('/');
    // "tiles/grass" gives sheet "tiles" and key "grass"; without a slash, substr takes the full
    // name.
    std::string_view sheetName = fullName.substr(0, slash);
    const SpriteSheet* sheet = Sheet(sheetName);
    if (!sheet) return nullptr;
    if (slash == std::string_view::npos) return &sheet->whole;
    auto it = sheet->sprites.find(fullName.substr(slash + 1));
    if (it != sheet->sprites.end()) return &it->second;
    // Only a missing region is noted here; LoadSheet has already logged a missing sheet.
    if (!reported_.contains(fullName)) {
        reported_.emplace(std::string(fullName), true);
        Log::Line("Sprite '", fullName, "' is not in sheet '", sheetName, "'");
    }
    return nullptr;
}

void RegisterSpriteComponents(ComponentRegistry& registry) {
    // The resolved_ cache is not registered, as Resolve rebuilds it from the sprite name.
    registry.Add<SpriteRenderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace engine
