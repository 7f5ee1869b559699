// Where moving bodies are drawn between physics steps.
//
// Bodies move in fixed physics steps (50 a second by default) while a window draws at its own
// rate, so a body drawn where the physics left it moves in uneven jumps and stands still in some
// frames. The drawing places the object of each simulated body, and everything it carries, at
// its place interpolated between the last two steps: from where the last step started to where
// it ended, by the part of a step the frame loop has accumulated since then
// (TimeState::stepFraction). A drawn body is thus up to one step behind the physics.
//
// Drawing only: every position code reads is the physics position.
// An object whose body was placed by code after the last step (a set position, a teleport, a
// scene start, a spawn), or that has not been through a step yet, is drawn where it is; so is
// all it carries. A step that starts from a position set by code moves from there.
//
// A camera is drawn from its own drawn place too: one carried by the hero keeps him still on
// screen. Code that makes a camera follow a body each frame should follow DrawnPoseOf(body), or
// the body would shake against the view by up to a step's motion.
//
// On by default with a window; headless it is off (frames, results and screenshots are exactly
// those of the physics positions) unless switched on.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/world.h"

namespace engine {

class Camera;

struct DrawnPose {
    Vec3 position;   // world
    float rotation;  // degrees
};

class DrawnMotion : public Service {
  public:
    explicit DrawnMotion(bool enabled) : enabled_(enabled) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The physics' side, each step: BeginStep, then Moved for every body it simulated, with the
    // object's world placement at the step's start and at its end.
    void BeginStep();
    void Moved(const GameObject& object, Vec2 from, float fromRotation, Vec2 to, float toRotation);

    // Where the object is drawn now.
    DrawnPose Pose(const GameObject& object) const;

    void BeforeSceneLoad(World&) override;

  private:
    struct Record {
        const GameObject* object;  // a key only, never followed
        unsigned long long order;  // tells a new object at a freed address from the old one
        Vec2 from, to;
        float fromRotation, toRotation;
    };
    const Record* Find(const GameObject* object) const;

    bool enabled_;
    mutable std::vector<Record> records_;  // sorted by object at the first look after a step
    mutable bool sorted_ = true;
};

// Where the object is drawn: through its world's DrawnMotion, else its own transform.
DrawnPose DrawnPoseOf(const GameObject& object);

// Where the camera shows the object's origin on the screen this frame, both as drawn: what an
// interface element that rides on a moving thing (a life bar over a head) follows.
Vec2 DrawnScreenPoint(const Camera& camera, const GameObject& object);

}  // namespace engine
