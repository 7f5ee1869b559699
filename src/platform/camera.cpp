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
    Camera* first = nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

ScreenRect Camera::PixelRect() const {
    Vec2 s = LogicalScreenSize();
    return {viewport[0] * s.x, viewport[1] * s.y, viewport[2] * s.x, viewport[3] * s.y};
}

float Camera::Aspect() const {
    ScreenRect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

float Camera::PixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return PixelRect().height / (2 * size);
}

Vec2 Camera::HalfExtents() const {
    return {orthographicSize * Aspect(), orthographicSize};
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
