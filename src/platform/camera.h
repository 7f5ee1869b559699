// The orthographic camera.
//
// Screen points are logical pixels (1280 x 720 unless the renderer is told otherwise) with the
// origin at the BOTTOM-left and y up, like world space; UI rectangles and pointer positions given
// to UI handlers use the same points. The camera looks at its object's position (x, y); its
// rotation is ignored. "orthographicSize" is half the view height in world units, "viewport" the
// normalised [x, y, w, h] part of the screen it draws into, "depth" its order among cameras
// (lower first), "backgroundColor" what its viewport is cleared to.
#pragma once

#include <array>

#include "platform/object.h"

namespace engine {

class ComponentRegistry;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

class Camera : public Component {
  public:
    ENGINE_COMPONENT(Camera)
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    std::array<float, 4> viewport{0, 0, 1, 1};
    int depth = 0;

    // The camera tagged "MainCamera", else the first active enabled camera; null when none.
    static Camera* Main();

    // Part of the screen it draws into, in screen points.
    ScreenRect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    float Aspect() const;
    // Screen points per world unit.
    float PixelsPerUnit() const;
    // z of the result: the point's z minus the camera's z (distance along the view).
    Vec3 WorldToScreen(Vec3 world) const;
    Vec2 WorldToScreen(Vec2 world) const { return WorldToScreen(Vec3{world}).XY(); }
    // z of the screen point is the distance from the camera, as for WorldToScreen.
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec2 ScreenToWorld(Vec2 screen) const { return ScreenToWorld(Vec3{screen, 0}).XY(); }
    // Half the view size in world units.
    Vec2 HalfExtents() const;
};

// The logical screen size every screen-point conversion uses (set by the renderer).
Vec2 LogicalScreenSize();
void SetLogicalScreenSize(Vec2 size);

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
