#include "platform/camera.h"

#include "platform/registry.h"
#include "platform/world.h"

namespace engine {
namespace {
Vec2 g_logical{1280, 720};
}

Vec2 LogicalScreenSize() {
    return g_logical;
}
void SetLogicalScreenSize(Vec2 size) {
    g_logical = size;
}

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    // The world's live list of cameras: asked every frame by game code, it scans nothing else.
    Camera *first = nullptr, *main = nullptr;
    w->Live<Camera>().ForEach([&](Component& k) {
        auto* c = static_cast<Camera*>(&k);
        if (main || !c->Enabled()) return;
        if (c->Object().CompareTag("MainCamera")) main = c;
        if (!first) first = c;
    });
    return main ? main : first;
}

namespace {
// The view's half height; a zero, negative or NaN size is the smallest positive one, so every
// conversion below agrees and stays finite.
float ViewSize(float orthographicSize) {
    return orthographicSize > 1e-3f ? orthographicSize : 1e-3f;
}
}  // namespace

ScreenRect Camera::PixelRect() const {
    Vec2 s = LogicalScreenSize();
    // Negative (or NaN) sizes are an empty viewport.
    float w = viewport[2] > 0 ? viewport[2] : 0, h = viewport[3] > 0 ? viewport[3] : 0;
    return {viewport[0] * s.x, viewport[1] * s.y, w * s.x, h * s.y};
}

float Camera::Aspect() const {
    ScreenRect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

float Camera::PixelsPerUnit() const {
    return PixelRect().height / (2 * ViewSize(orthographicSize));
}

Vec2 Camera::HalfExtents() const {
    float size = ViewSize(orthographicSize);
    return {size * Aspect(), size};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    ScreenRect r = PixelRect();
    Vec3 cam = Object().Position();
    float ppu = PixelsPerUnit();
    return {r.x + r.width / 2 + (world.x - cam.x) * ppu,
            r.y + r.height / 2 + (world.y - cam.y) * ppu, world.z - cam.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    ScreenRect r = PixelRect();
    Vec3 cam = Object().Position();
    float ppu = PixelsPerUnit();
    // An empty viewport shows nothing but its centre: the camera's own position.
    if (!(ppu > 0)) return {cam.x, cam.y, cam.z + screen.z};
    return {cam.x + (screen.x - r.x - r.width / 2) / ppu,
            cam.y + (screen.y - r.y - r.height / 2) / ppu, cam.z + screen.z};
}

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Add<Camera>()
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("viewport", &Camera::viewport)
        .Field("depth", &Camera::depth);
}

}  // namespace engine
