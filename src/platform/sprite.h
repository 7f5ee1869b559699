// Sprite sheets and the SpriteRenderer component.
//
// A sheet is assets/sprites/SHEET.png with assets/sprites/SHEET.json:
//   {"pixelsPerUnit": 32, "sprites": {"name": {"rect": [x, y, w, h], "pivot": [0.5, 0.5]}}}
// rect is in image pixels from the top-left corner; pivot is normalised within the region with
// (0, 0) at its bottom-left corner. In data a sprite is named "SHEET/name"; "SHEET" alone is the
// whole image with its pivot in the centre. A sheet without a .json file is one whole image at
// 32 pixels per unit. Sheets are loaded once and kept for the run; a missing sheet or sprite is
// logged once and draws nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sprite_target.h"

struct SDL_Surface;

namespace engine {

class ComponentRegistry;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct SpriteSheet;

struct Sprite {
    const SpriteSheet* sheet = nullptr;
    std::string name;  // "SHEET/name"
    PixelRect rect;    // region of the sheet image
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 32;
    // Size in world units at scale 1.
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

struct SpriteSheet {
    std::string name;
    SDL_Surface* surface = nullptr;  // owned, RGBA
    float pixelsPerUnit = 32;
    std::map<std::string, Sprite, std::less<>> sprites;  // by full name; "" = whole image
    Sprite whole;
    ~SpriteSheet();
};

// Loads sheets from a folder on first use and keeps them.
class SpriteLibrary {
  public:
    // folder: where SHEET.png / SHEET.json live (the asset root's sprites/ unless told).
    explicit SpriteLibrary(std::string folder);
    // Null (and one log line per name) when the sheet or the region does not exist.
    const Sprite* Find(std::string_view fullName);
    const SpriteSheet* Sheet(std::string_view sheetName);
    const std::string& Folder() const { return folder_; }
    // Differs between libraries: what was resolved in one is not looked up again in it.
    unsigned long long Serial() const { return serial_; }

  private:
    std::string folder_;
    unsigned long long serial_;
    std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets_;  // null = failed
    std::map<std::string, bool, std::less<>> reported_;
};

// What a drawable's sprite name resolved to in a library, looked up again only when the name or
// the library changes.
class ResolvedSprite {
  public:
    const Sprite* Get(SpriteLibrary& library, const std::string& name) {
        if (library_ != library.Serial() || name_ != name) {
            sprite_ = library.Find(name);
            name_ = name;
            library_ = library.Serial();
        }
        return sprite_;
    }

  private:
    std::string name_;
    const Sprite* sprite_ = nullptr;
    unsigned long long library_ = 0;
};

// Draws a sprite at its object's transform (position, rotation, lossy scale; a negative scale
// mirrors it). Draw order among world drawables: sortingOrder, then position z (larger z is
// farther away and drawn first), then creation order.
class SpriteRenderer : public Component, public SpriteFrameTarget {
  public:
    ENGINE_COMPONENT(SpriteRenderer)
    std::string sprite;  // "SHEET/name"; empty draws nothing
    Color color;         // tint and alpha
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    void SetSpriteFrame(const std::string& spriteName) override { sprite = spriteName; }

    // The sprite of `sprite` in a library, looked up again only when the name changes.
    const Sprite* Resolve(SpriteLibrary& library) { return resolved_.Get(library, sprite); }

  private:
    ResolvedSprite resolved_;
};

void RegisterSpriteComponents(ComponentRegistry& registry);

}  // namespace engine
