// On-screen sticks. Joystick is the fixed on-screen stick of the usual touch kit: handle range,
// dead zone, axis options and per-axis snap switches, driven by the UI's pointer events, with our
// additions: PointerUp() (a reset without events) and the snapped getters. FixedJoystick is the
// hero's movement stick.
//
// Snapping of one axis value v: 0 stays 0; with one axis allowed, the sign of v; with both, by the
// angle a between the input and up: horizontal 0 when a < 22.5 or a > 157.5, vertical 0 when
// 67.5 < a < 112.5, else the sign of v. Both snapped axes together give eight 45-degree sectors.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };
using AxisAimOptions = AxisOptions;

namespace engine {
namespace detail {
inline constexpr const char* kAxisOptionNames[] = {"Both", "Horizontal", "Vertical"};
}
// In data by name ("Both", "Horizontal", "Vertical").
template <>
struct FieldIO<AxisOptions> {
    static const char* Kind() { return "axis options"; }
    static void Load(AxisOptions& v, const Json& j, const LoadContext& ctx) {
        detail::LoadEnumName(v, j, ctx, detail::kAxisOptionNames);
    }
    static void Copy(AxisOptions& d, const AxisOptions& s, const CopyContext&) { d = s; }
};
}  // namespace engine

class Joystick : public engine::Component, public engine::PointerHandler {
  public:
    ENGINE_COMPONENT(Joystick)

    // How far the handle moves, in units of the background's radius.
    float handleRange = 1;
    // Input magnitudes up to this read as no input.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    // The stick's background and handle (objects with a RectTransform).
    engine::ObjectHandle background;
    engine::ObjectHandle handle;
    // Current input, inside the unit circle.
    engine::Vec2 input;

    // Snapped when the axis's switch is on, raw otherwise (the kit's getters).
    float Horizontal() const {
        return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x;
    }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The other way round: with the switches off (the default) the 8-way value.
    float HorizontalSnap() const {
        return snapX ? input.x : SnapFloat(input.x, AxisOptions::Horizontal);
    }
    float VerticalSnap() const {
        return snapY ? input.y : SnapFloat(input.y, AxisOptions::Vertical);
    }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v);

    // Input (0, 0) and the handle back to the centre, without any pointer event.
    void PointerUp();
    float SnapFloat(float value, AxisOptions snapAxis) const;

    void Start() override;
    void OnPointerDown(const engine::PointerData& p) override;
    void OnDrag(const engine::PointerData& p) override;
    void OnPointerUp(const engine::PointerData& p) override;

  protected:
    virtual void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius,
                             engine::Camera* camera);
    void SetHandlePosition(engine::Vec2 anchored);
    // Finds the canvas and centres the handle, once: at Start or at the first pointer event.
    void Prepare();

    engine::Handle<engine::RectTransform> baseRect;
    engine::Handle<engine::Canvas> canvas;
    engine::Camera* cam = nullptr;
    bool prepared_ = false;
};

// The movement stick: whenever it is enabled it resets and the hero looks the sticks up again.
class FixedJoystick : public Joystick {
  public:
    ENGINE_COMPONENT(FixedJoystick)
    void OnEnable() override;
};

// Field table shared by every stick type.
template <class T>
void AddJoystickFields(engine::TypeBuilder<T>& b) {
    b.template Field<float>("handleRange", &T::handleRange)
        .template Field<float>("deadZone", &T::deadZone)
        .template Field<AxisOptions>("axisOptions", &T::axisOptions)
        .template Field<bool>("snapX", &T::snapX)
        .template Field<bool>("snapY", &T::snapY)
        .template Field<engine::ObjectHandle>("background", &T::background)
        .template Field<engine::ObjectHandle>("handle", &T::handle);
}
