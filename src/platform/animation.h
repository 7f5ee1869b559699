// Animation controllers and clips from data, the Animator component and the Animations service.
//
// A controller file assets/animations/NAME.json (referenced as "NAME"):
//   {"parameters": {"Walk": {"type": "bool", "default": false}, "Vector": {"type": "int"},
//                   "Speed": {"type": "float", "default": 1}, "Hit": {"type": "trigger"}},
//    "clips": {"idle": {"frames": ["hero/idle0", "hero/idle1"], "frameRate": 4, "loop": true},
//              "die":  {"frames": [{"sprite": "hero/die0", "time": 0},
//                                  {"sprite": "hero/die1", "time": 0.2}], "length": 0.5,
//                       "loop": false,
//                       "events": [{"time": 0.5, "component": "Character1", "field": "Dead",
//                                   "value": true},
//                                  {"time": 0.5, "component": "Character1", "call": "Die"}]}},
//    "states": {"Idle": {"clip": "idle", "speed": 1}, "Dead": {"clip": "die"}},
//    "defaultState": "Idle",
//    "transitions": [{"from": "Idle", "to": "Dead", "conditions": [["Died", "If"]]},
//                    {"from": "any", "to": "Hurt", "conditions": [["Hit", "trigger"]]},
//                    {"from": "Hurt", "to": "Idle", "exitTime": 1}]}
// Conditions are [param, mode] or [param, mode, value]; modes: If, IfNot (bool; also trigger),
// trigger, Equals, NotEqual (int), Greater, Less (int or float).
// Clip frames: a list of sprite names with "frameRate" (default 12; length = count / rate) or a
// list of {"sprite", "time"} with an optional "length" (default: the last frame's time). "loop"
// defaults to true. A state without "clip" shows nothing and has length 0.
//
// Each frame (Animate, frame step 6), for every active enabled Animator with a controller:
//   1. the state's time advances by dt x animator speed x state speed (normalised time is time /
//      clip length and keeps growing past 1; a looping clip wraps, a one-shot holds its end);
//   2. clip events whose time the playhead passed or reached (within kTimeEpsilon, as waits do)
//      fire, in time order;
//   3. the first matching transition is taken: "any" transitions first, then the state's own,
//      in file order; all its conditions hold and, with "exitTime", normalised time >= exitTime.
//      The triggers it tested are consumed. "any" transitions never re-enter the current state
//      unless "canTransitionToSelf": true. A transition starts the target at "offset" (0);
//   4. the sprite frame is set through the object's SpriteFrameTarget when it changes.
// Parameters keep their values until set; triggers stay set until a transition consumes them.
// Unknown parameters and states are ignored (one log line each); a type mismatch is ignored too.
// Swapping the controller (or detaching it with null) resets parameters and state. Hiding the
// object resets them as well (the default state plays again when shown); switching only the
// Animator off pauses it.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string component;
    std::string field;  // set this field to value, or
    Json value;
    std::string call;  // call this operation
};

struct AnimationClip {
    std::string name;
    struct Frame {
        float time = 0;
        std::string sprite;
    };
    std::vector<Frame> frames;  // by time
    float length = 0;
    bool loop = true;
    std::vector<AnimationEvent> events;  // by time
    // The frame shown at a time in seconds (wrapped or clamped); null when there are none.
    const std::string* SpriteAt(double time) const;
    double LocalTime(double time) const;
};

class AnimatorController {
  public:
    enum class ParamType { Bool, Int, Float, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float defaultValue = 0;
    };
    struct Condition {
        enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less } mode = Mode::If;
        int param = 0;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;
        float offset = 0;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        const AnimationClip* clip = nullptr;
        float speed = 1;
    };

    // Throws Error naming `source` for bad data. Event components are checked against the
    // registry when one is given.
    static std::shared_ptr<const AnimatorController> FromJson(
        const Json& j, const std::string& name, const std::string& source,
        const ComponentRegistry* registry = nullptr);

    const std::string& Name() const { return name_; }
    const std::vector<Parameter>& Parameters() const { return params_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    // What may leave a state, in the order they are tried: "any" transitions, then its own,
    // each in file order.
    const std::vector<const Transition*>& TransitionsFrom(int state) const {
        return from_[static_cast<size_t>(state)];
    }
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

  private:
    std::string name_;
    std::vector<Parameter> params_;
    std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> clips_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::vector<const Transition*>> from_;  // by state, into transitions_
    int defaultState_ = 0;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

class Animator : public Component {
  public:
    ENGINE_COMPONENT(Animator)
    // Playing the state without a time: a different state starts at 0, the same one goes on.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Null detaches: nothing plays, parameters read 0.
    void SetController(ControllerRef controller);
    void SetController(std::nullptr_t) { SetController(ControllerRef()); }
    // By asset name; "" detaches. An unknown name logs and detaches.
    void SetController(std::string_view name);
    const ControllerRef& Controller() const { return controller_; }
    // Back to the default state and parameter defaults.
    void Rebind();

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Sets a parameter of any type from data (timeline keys): bool, number, or "trigger".
    void SetParameter(std::string_view name, const Json& value);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    void Play(std::string_view state, float normalizedTime = kKeepTime);
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // "" without a controller.
    std::string CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    float NormalizedTime() const;

    // One animation step (the service calls it; tests may too).
    void Advance(double dt);

    void OnDisable() override;

  private:
    friend void RegisterAnimationComponents(ComponentRegistry& registry);
    void Bind();
    bool Ready() const { return controller_ && bound_ == controller_.get(); }
    void EnsureBound();
    float* Param(std::string_view name, AnimatorController::ParamType type, const char* what);
    const float* ParamConst(std::string_view name) const;
    void Enter(int state, float normalizedTime);
    void FireEvents(const AnimationClip& clip, double from, double to, bool inclusive);
    void FireEvent(const AnimationEvent& e, size_t index);
    void ApplySprite();
    void Warn(std::string_view what, std::string_view name);

    ControllerRef controller_;  // field "controller"
    float speed_ = 1;           // field "speed"
    // runtime
    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_;
    int state_ = -1;
    double time_ = 0;    // seconds into the state (unwrapped)
    bool fresh_ = true;  // the entry time itself still fires its events
    const std::string* shown_ = nullptr;
    std::set<std::string, std::less<>> warned_;
};

// The Animations service: controller assets by name and the per-frame advance.
class Animations : public Service {
  public:
    explicit Animations(World& world) : world_(world) {}
    static Animations& Get();
    // Loads assets/animations/NAME.json once. Throws Error for a missing or bad file.
    ControllerRef Controller(std::string_view name);
    // Adds a controller from JSON under a name (tests, tools). Throws Error on bad data.
    ControllerRef AddController(const std::string& name, const Json& j);
    void Animate(World& world, double dt) override;

  private:
    World& world_;
    std::map<std::string, ControllerRef, std::less<>> cache_;
};

void RegisterAnimationComponents(ComponentRegistry& registry);

// Scene field kind: a controller by asset name, or null.
template <>
struct FieldIO<ControllerRef> {
    static const char* Kind() { return "animator controller"; }
    static void Load(ControllerRef& v, const Json& j, const LoadContext& ctx);
    static void Copy(ControllerRef& d, const ControllerRef& s, const CopyContext&) { d = s; }
};

}  // namespace engine
