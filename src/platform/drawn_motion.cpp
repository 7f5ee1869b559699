/*
 * Blends the poses of moved objects between the start and end of a step, without changing the
 * objects themselves. Moves are recorded after BeginStep, sorted by address at the first lookup,
 * and searched by Pose from the object up through its parents.
 */
#include "platform/drawn_motion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/camera.h"

namespace engine {

void DrawnMotion::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) records_.clear();
}

// Must precede each step's moves: leftovers would give an object two records, and a lookup could
// return either.
void DrawnMotion::BeginStep() {
    records_.clear();
    sorted_ = true;
}

void DrawnMotion::Moved(const GameObject& object, Vec2 from, float fromRotation, Vec2 to,
                        float toRotation) {
    if (!enabled_) return;
    records_.push_back({&object, object.Order(), from, to, fromRotation, toRotation});
    sorted_ = false;
}

void DrawnMotion::BeforeSceneLoad(World&) {
    records_.clear();
}

const DrawnMotion::Record* DrawnMotion::Find(const GameObject* object) const {
    // Unrelated pointers have a guaranteed total order only through std::less.
    auto less = std::less<const GameObject*>();
    if (!sorted_) {
        std::sort(records_.begin(), records_.end(),
                  [&](const Record& a, const Record& b) { return less(a.object, b.object); });
        sorted_ = true;
    }
    auto it =
        std::lower_bound(records_.begin(), records_.end(), object,
                         [&](const Record& r, const GameObject* o) { return less(r.object, o); });
    return it != records_.end() && it->object == object ? &*it : nullptr;
}

DrawnPose DrawnMotion::Pose(const GameObject& object) const {
    DrawnPose as{object.Position(), object.Rotation()};
    if (records_.empty()) return as;
    for (const GameObject* a = &object; a; a = a->Parent()) {
        const Record* r = Find(a);
        // An address can be reused by a newer object; the order number rejects a record that
        // belonged to the earlier one.
        if (!r || r->order != a->Order()) continue;
        Vec3 at = a == &object ? as.position : a->Position();
        float turned = a == &object ? as.rotation : a->Rotation();
        // Placed by code since the step: it and all it carries are drawn where they are.
        if (at.XY() != r->to || turned != r->toRotation) return as;
        // At 0 the start of the step is drawn, at 1 its end: from x 2 to 4, a fraction of 0.25
        // gives 2.5.
        double f = std::clamp(object.GetWorld().Time().stepFraction, 0.0, 1.0);
        auto mix = [f](float a0, float a1) {
            return static_cast<float>(a0 + (static_cast<double>(a1) - a0) * f);
        };
        Vec2 drawn{mix(r->from.x, r->to.x), mix(r->from.y, r->to.y)};
        float drawnRotation = mix(r->fromRotation, r->toRotation);
        if (a == &object) return {Vec3{drawn, at.z}, drawnRotation};
        // A carried object keeps its place relative to the body, turned with it.
        Vec2 offset = as.position.XY() - at.XY();
        // How far the drawn body is turned from its real rotation; at -90 degrees an offset of (1,
        // 0) becomes (0, -1).
        float turn = drawnRotation - turned;
        if (turn != 0) {
            float rad = turn * std::numbers::pi_v<float> / 180.f;
            float c = std::cos(rad), s = std::sin(rad);
            offset = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
        }
        // For a body at x 10 drawn at 5 without a turn, a child at 12 is drawn at 7.
        return {Vec3{drawn + offset, as.position.z}, as.rotation + turn};
    }
    return as;
}

DrawnPose DrawnPoseOf(const GameObject& object) {
    if (auto* m = object.GetWorld().GetService<DrawnMotion>()) return m->Pose(object);
    return {object.Position(), object.Rotation()};
}

// WorldToScreen uses the camera's real position, so the camera's own drawn displacement is taken
// off the point instead. With the camera at x 10 but drawn at 9, an object drawn at 9 is passed as
// 10 and lands in the viewport's centre.
Vec2 DrawnScreenPoint(const Camera& camera, const GameObject& object) {
    const GameObject& eye = camera.Object();
    const Vec2 shift = DrawnPoseOf(eye).position.XY() - eye.Position().XY();
    return camera.WorldToScreen(DrawnPoseOf(object).position.XY() - shift);
}

}  // namespace engine
