/*
 * Turns a finger's position over the background into an input vector no longer than 1, and moves
 * the handle to match. A touch and a drag take the same path: OnDrag prepares the stick, measures
 * the offset, lets HandleInput apply the dead zone and the limit, then places the handle. Lifting
 * the finger clears both input and handle.
 */
#include "hero/joystick.h"

#include <algorithm>
#include <cmath>

#include "hero/move_script.h"
#include "platform/log.h"

using engine::Vec2;

void Joystick::SetHandleRange(float v) {
    handleRange = std::fabs(v);
}

void Joystick::SetDeadZone(float v) {
    deadZone = std::fabs(v);
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return value;
    // On a single-axis stick the slightest non-zero value becomes a full 1 or -1.
    if (axisOptions != AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
    // Angle between the input and up, 0 for a vector too short to have one.
    float angle = 0;
    float lengths = input.Length();
    if (lengths >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would give not-a-number.
        float c = std::clamp(input.y / lengths, -1.0f, 1.0f);
        angle = std::acos(c) * 180.0f / 3.14159265f;
    }
    float sign = value > 0 ? 1.0f : -1.0f;
    // Input (0.9, 0.3) lies about 72 degrees from up, so Horizontal gives 1 and Vertical gives 0.
    if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0 : sign;
    if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0 : sign;
    return value;
}

void Joystick::SetHandlePosition(Vec2 anchored) {
    if (auto* h = handle.TryGet())
        if (auto* rect = h->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = anchored;
}

void Joystick::PointerUp() {
    input = {};
    SetHandlePosition({0, 0});
}

void Joystick::Start() {
    Prepare();
}

void Joystick::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // Passing the fields through their own setters turns negative values positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect =
        engine::Handle<engine::RectTransform>(Object().GetComponent<engine::RectTransform>());
    canvas = engine::Handle<engine::Canvas>(Object().GetComponentInParent<engine::Canvas>());
    if (!canvas) engine::Log::Line("The Joystick is not placed inside a canvas");
    if (auto* b = background.TryGet())
        if (auto* rect = b->GetComponent<engine::RectTransform>()) rect->pivot = {0.5f, 0.5f};
    if (auto* h = handle.TryGet())
        if (auto* rect = h->GetComponent<engine::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            rect->anchoredPosition = {0, 0};
        }
}

void Joystick::OnPointerDown(const engine::PointerData& p) {
    OnDrag(p);
}

void Joystick::OnDrag(const engine::PointerData& p) {
    Prepare();  // a finger in the frame the stick is shown comes before its Start
    cam = nullptr;
    auto& c = canvas.Get();
    if (c.renderMode == engine::RenderMode::ScreenSpaceCamera) cam = c.EventCamera();
    auto& back = background->RequireComponent<engine::RectTransform>();
    Vec2 centre = back.ScreenPosition();
    Vec2 radius = back.Size() / 2;
    Vec2 d = p.position - centre;
    float scale = c.scaleFactor;
    // With a radius of 64 and a scale of 2, a touch 64 pixels right of centre gives 0.5. A
    // background without width or height gives 0 on that axis instead of a division by zero.
    input = {radius.x > 0 ? d.x / (radius.x * scale) : 0,
             radius.y > 0 ? d.y / (radius.y * scale) : 0};
    // The unused axis is cleared before the length is taken, so sideways movement cannot lift the
    // input over the dead zone.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    HandleInput(input.Length(), input.Normalized(), radius, cam);
    SetHandlePosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2 /*radius*/,
                           engine::Camera* /*camera*/) {
    if (magnitude > deadZone) {
        // (1.2, 0.9) has length 1.5 and becomes (0.8, 0.6); lengths between the dead zone and 1
        // stay unscaled.
        if (magnitude > 1) input = normalised;
    } else {
        input = {};
    }
}

void Joystick::OnPointerUp(const engine::PointerData& /*p*/) {
    PointerUp();
}

void FixedJoystick::OnEnable() {
    // Input left from a touch that was cut off by hiding the stick must not carry on when it is
    // shown again.
    PointerUp();
    moveScript::FindJoystick();
}
