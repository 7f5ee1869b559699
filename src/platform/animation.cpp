/*
 * Reads animation controllers from JSON and plays them as small state machines that change
 * sprites, fire timed events and follow transitions. FromJson turns a file into an
 * AnimatorController that is checked once and then shared through the cache in Animations, while
 * each Animator keeps its own state, time and parameter values. Animations::Animate calls Advance
 * on the active animators, which moves the time, fires events, takes at most one transition and
 * then shows the sprite. An Animator binds to its controller lazily: bound_ differing from
 * controller_ means that the values and state must be set up again before use.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/sprite_target.h"

namespace engine {

// ---- clips ----

double AnimationClip::LocalTime(double time) const {
    // A clip without length has a single moment, and returning early also keeps fmod from dividing
    // by zero.
    if (length <= 0) return 0;
    if (!loop) return std::clamp(time, 0.0, static_cast<double>(length));
    // fmod keeps the sign of the time, so negative results are moved up by one length: with length
    // 2, time 5 gives 1 and time -0.5 gives 1.5.
    double t = std::fmod(time, static_cast<double>(length));
    return t < 0 ? t + length : t;
}

// The result points into the clip's own frame list, so it lasts as long as the clip, and
// ApplySprite can tell frames apart by address. Null means that the clip has no frames.
const std::string* AnimationClip::SpriteAt(double time) const {
    if (frames.empty()) return nullptr;
    // The last frame that has begun (frames are by time), else the first.
    const double t = LocalTime(time) + 1e-9;
    // upper_bound finds the first frame that starts later, and the one before it is showing. With
    // frames at 0, 0.1 and 0.2 and a time of 0.15 it finds 0.2 and returns the frame at 0.1. Of
    // several frames with equal times the last one wins.
    auto it = std::upper_bound(frames.begin(), frames.end(), t,
                               [](double at, const Frame& f) { return at < f.time; });
    return it == frames.begin() ? &frames.front().sprite : &std::prev(it)->sprite;
}

// ---- controller assets ----

namespace {

// Typed access to JSON values, where a mismatch throws an Error naming the source and the place in
// it. It holds a reference, so the source string must outlive the reader.
struct Reader {
    const std::string& source;
    [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
        throw Error(source + ": " + where + ": " + why);
    }
    float Number(const std::string& where, const Json& j) const {
        if (!j.is_number()) Fail(where, "expected a number, got " + Excerpt(j));
        return j.get<float>();
    }
    std::string String(const std::string& where, const Json& j) const {
        if (!j.is_string()) Fail(where, "expected a string, got " + Excerpt(j));
        return j.get<std::string>();
    }
    bool Bool(const std::string& where, const Json& j) const {
        if (!j.is_boolean()) Fail(where, "expected true or false, got " + Excerpt(j));
        return j.get<bool>();
    }
    // Refuses entries that are not in the list, so a misspelled key stops the load instead of
    // being ignored. It also proves that the value is an object, which the lookups after it rely
    // on.
    void OnlyKeys(const std::string& where, const Json& j,
                  std::initializer_list<const char*> keys) const {
        if (!j.is_object()) Fail(where, "expected an object, got " + Excerpt(j));
        for (auto& [k, v] : j.items())
            if (std::none_of(keys.begin(), keys.end(), [&](const char* a) { return k == a; }))
                Fail(where, "unknown entry '" + k + "'");
    }
};

// Builds one clip from its JSON. With a null registry the component, field and operation names of
// events are not checked here, and a wrong one shows up when the event fires.
AnimationClip ReadClip(const Reader& r, const std::string& name, const Json& j,
                       const ComponentRegistry* registry) {
    std::string where = "clip '" + name + "'";
    r.OnlyKeys(where, j, {"frames", "frameRate", "length", "loop", "events"});
    AnimationClip c;
    c.name = name;
    if (j.contains("loop")) c.loop = r.Bool(where + ", loop", j["loop"]);
    float rate = j.contains("frameRate") ? r.Number(where + ", frameRate", j["frameRate"]) : 12;
    if (rate <= 0) r.Fail(where, "frameRate must be above 0");
    bool timed = false;
    if (j.contains("frames")) {
        const Json& fr = j["frames"];
        if (!fr.is_array()) r.Fail(where, "frames: expected a list");
        for (size_t i = 0; i < fr.size(); ++i) {
            std::string w = where + ", frame " + std::to_string(i);
            AnimationClip::Frame f;
            if (fr[i].is_string()) {
                f.sprite = fr[i].get<std::string>();
                // Plain names are spaced evenly by the frame rate: at 12 frames a second, frame 3
                // starts at 0.25 seconds.
                f.time = static_cast<float>(i) / rate;
            } else {
                r.OnlyKeys(w, fr[i], {"sprite", "time"});
                if (!fr[i].contains("sprite") || !fr[i].contains("time"))
                    r.Fail(w, "needs \"sprite\" and \"time\"");
                f.sprite = r.String(w, fr[i]["sprite"]);
                f.time = r.Number(w, fr[i]["time"]);
                timed = true;
                // Equal times are accepted, lower ones are not, because SpriteAt does a binary
                // search by time.
                if (f.time < 0 || (!c.frames.empty() && f.time < c.frames.back().time))
                    r.Fail(w, "frame times must not go down");
            }
            c.frames.push_back(std::move(f));
        }
    }
    // Six plain names at 12 frames a second last 0.5 seconds. With timed frames the clip ends at
    // the moment its last frame begins, so a looping clip needs an explicit "length" to give that
    // frame time on screen.
    c.length = timed ? (c.frames.empty() ? 0 : c.frames.back().time)
                     : static_cast<float>(c.frames.size()) / rate;
    if (j.contains("length")) {
        c.length = r.Number(where + ", length", j["length"]);
        if (c.length < 0) r.Fail(where, "length must not be negative");
    }
    if (j.contains("events")) {
        const Json& ev = j["events"];
        if (!ev.is_array()) r.Fail(where, "events: expected a list");
        for (size_t i = 0; i < ev.size(); ++i) {
            std::string w = where + ", event " + std::to_string(i);
            r.OnlyKeys(w, ev[i], {"time", "component", "field", "value", "call"});
            AnimationEvent e;
            if (!ev[i].contains("time") || !ev[i].contains("component"))
                r.Fail(w, "needs \"time\" and \"component\"");
            e.time = r.Number(w, ev[i]["time"]);
            // The length must be final by now, which is why events are read after it. The small
            // margin accepts an event placed at the very end despite float rounding.
            if (e.time < 0 || e.time > c.length + 1e-6f)
                r.Fail(w, "time outside the clip (0 to " + std::to_string(c.length) + ")");
            e.component = r.String(w, ev[i]["component"]);
            if (ev[i].contains("call")) e.call = r.String(w, ev[i]["call"]);
            if (ev[i].contains("field")) {
                e.field = r.String(w, ev[i]["field"]);
                if (!ev[i].contains("value")) r.Fail(w, "a field event needs a \"value\"");
                e.value = ev[i]["value"];
            }
            // Equal means that both are empty or both are set, so exactly one of the two kinds
            // gets through. FireEvent relies on this when it takes an empty call to mean a field
            // event.
            if (e.call.empty() == e.field.empty())
                r.Fail(w, "needs either \"field\" with \"value\" or \"call\"");
            // Looking the names up at load time makes a typo fail with the event's position,
            // before anything plays.
            if (registry) {
                const ComponentType* t = registry->Find(e.component);
                if (!t) r.Fail(w, "unknown component type '" + e.component + "'");
                if (!e.field.empty() && !t->FindField(e.field))
                    r.Fail(w, e.component + " has no field '" + e.field + "'");
                if (!e.call.empty() && !t->HasOperation(e.call))
                    r.Fail(w, e.component + " has no operation '" + e.call + "'");
            }
            c.events.push_back(std::move(e));
        }
        // Events with the same time keep their order in the file, since the sort is stable.
        // FireEvents goes through the list in this order.
        std::stable_sort(
            c.events.begin(), c.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return c;
}

}  // namespace

// The sections are read in order of dependence: states look up clips, and transitions look up
// states and parameters by name. Any error throws, so a caller gets a complete controller or none.
ControllerRef AnimatorController::FromJson(const Json& j, const std::string& name,
                                           const std::string& source,
                                           const ComponentRegistry* registry) {
    Reader r{source};
    r.OnlyKeys("controller", j, {"parameters", "clips", "states", "defaultState", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;
    if (j.contains("parameters")) {
        if (!j["parameters"].is_object()) r.Fail("parameters", "expected an object");
        for (auto& [pname, def] : j["parameters"].items()) {
            std::string w = "parameter '" + pname + "'";
            r.OnlyKeys(w, def, {"type", "default"});
            Parameter p;
            p.name = pname;
            std::string type = def.contains("type") ? r.String(w, def["type"]) : "";
            if (type == "bool")
                p.type = ParamType::Bool;
            else if (type == "int")
                p.type = ParamType::Int;
            else if (type == "float")
                p.type = ParamType::Float;
            else if (type == "trigger")
                p.type = ParamType::Trigger;
            else
                r.Fail(w, "type must be bool, int, float or trigger");
            // Every parameter is held as a float, whatever its type; bools and triggers become 1
            // or 0.
            if (def.contains("default")) {
                const Json& d = def["default"];
                if (p.type == ParamType::Bool || p.type == ParamType::Trigger)
                    p.defaultValue = r.Bool(w + ", default", d) ? 1.f : 0.f;
                else if (p.type == ParamType::Int && !d.is_number_integer())
                    r.Fail(w + ", default", "expected a whole number, got " + Excerpt(d));
                else
                    p.defaultValue = r.Number(w + ", default", d);
            }
            c->params_.push_back(std::move(p));
        }
    }
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) r.Fail("clips", "expected an object");
        // Each clip has its own heap allocation, so the plain pointers that the states keep stay
        // valid while more clips are added.
        for (auto& [cname, def] : j["clips"].items())
            c->clips_[cname] = std::make_unique<AnimationClip>(ReadClip(r, cname, def, registry));
    }
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
        r.Fail("states", "a controller needs at least one state");
    for (auto& [sname, def] : j["states"].items()) {
        std::string w = "state '" + sname + "'";
        r.OnlyKeys(w, def, {"clip", "speed"});
        State s;
        s.name = sname;
        if (def.contains("clip")) {
            std::string clip = r.String(w + ", clip", def["clip"]);
            s.clip = c->FindClip(clip);
            if (!s.clip) r.Fail(w, "no clip named '" + clip + "'");
        }
        if (def.contains("speed")) s.speed = r.Number(w + ", speed", def["speed"]);
        c->states_.push_back(std::move(s));
    }
    if (j.contains("defaultState")) {
        std::string d = r.String("defaultState", j["defaultState"]);
        c->defaultState_ = c->FindState(d);
        if (c->defaultState_ < 0) r.Fail("defaultState", "no state named '" + d + "'");
    }
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) r.Fail("transitions", "expected a list");
        for (size_t i = 0; i < ts.size(); ++i) {
            std::string w = "transition " + std::to_string(i);
            r.OnlyKeys(w, ts[i],
                       {"from", "to", "conditions", "exitTime", "offset", "canTransitionToSelf"});
            Transition t;
            std::string from = ts[i].contains("from") ? r.String(w, ts[i]["from"]) : "";
            std::string to = ts[i].contains("to") ? r.String(w, ts[i]["to"]) : "";
            // An index of -1 stands for a transition out of any state. Because these two words are
            // tested first, a state with one of these names cannot be used as a "from".
            if (from == "any" || from == "Any State") {
                t.from = -1;
            } else {
                t.from = c->FindState(from);
                if (t.from < 0) r.Fail(w, "no state named '" + from + "' (from)");
            }
            t.to = c->FindState(to);
            if (t.to < 0) r.Fail(w, "no state named '" + to + "' (to)");
            // The separate flag tells "no exit time" from an exit time of 0.
            if (ts[i].contains("exitTime")) {
                t.hasExitTime = true;
                t.exitTime = r.Number(w + ", exitTime", ts[i]["exitTime"]);
            }
            if (ts[i].contains("offset")) t.offset = r.Number(w + ", offset", ts[i]["offset"]);
            if (ts[i].contains("canTransitionToSelf"))
                t.canTransitionToSelf = r.Bool(w, ts[i]["canTransitionToSelf"]);
            if (ts[i].contains("conditions")) {
                const Json& cs = ts[i]["conditions"];
                if (!cs.is_array()) r.Fail(w, "conditions: expected a list");
                for (auto& cj : cs) {
                    std::string cw = w + ", condition " + Excerpt(cj);
                    // Accepted forms are for example ["speed", "Greater", 0.5] and ["open", "If"].
                    // Testing the types here keeps the unchecked string reads below from failing
                    // without a place in the message.
                    if (!cj.is_array() || cj.size() < 2 || cj.size() > 3 || !cj[0].is_string() ||
                        !cj[1].is_string())
                        r.Fail(cw, "expected [parameter, mode] or [parameter, mode, value]");
                    Condition cond;
                    cond.param = c->FindParameter(cj[0].get<std::string>());
                    if (cond.param < 0) r.Fail(cw, "no such parameter");
                    ParamType pt = c->params_[cond.param].type;
                    std::string mode = cj[1].get<std::string>();
                    bool needsValue = true;
                    bool ok = false;
                    using M = Condition::Mode;
                    if (mode == "If" || mode == "trigger") {
                        cond.mode = M::If;
                        needsValue = false;
                        ok = pt == ParamType::Bool || pt == ParamType::Trigger;
                    } else if (mode == "IfNot") {
                        cond.mode = M::IfNot;
                        needsValue = false;
                        ok = pt == ParamType::Bool || pt == ParamType::Trigger;
                    } else if (mode == "Equals" || mode == "NotEqual") {
                        cond.mode = mode == "Equals" ? M::Equals : M::NotEqual;
                        ok = pt == ParamType::Int;
                    } else if (mode == "Greater" || mode == "Less") {
                        cond.mode = mode == "Greater" ? M::Greater : M::Less;
                        ok = pt == ParamType::Int || pt == ParamType::Float;
                    } else {
                        r.Fail(cw, "unknown mode '" + mode + "'");
                    }
                    // A mode must suit the parameter's type: If and IfNot take bools and triggers,
                    // Equals and NotEqual take ints, Greater and Less take ints and floats.
                    if (!ok) r.Fail(cw, "mode " + mode + " does not fit the parameter's type");
                    // Catches both mistakes at once: ["open", "If", 1] has a value too many and
                    // ["speed", "Greater"] lacks one.
                    if (needsValue != (cj.size() == 3))
                        r.Fail(cw, needsValue ? "needs a value" : "takes no value");
                    if (needsValue) cond.threshold = r.Number(cw, cj[2]);
                    t.conditions.push_back(cond);
                }
            }
            c->transitions_.push_back(std::move(t));
        }
    }
    // from_ holds pointers into transitions_, so it is filled after the last transition has been
    // added; a later push_back could move the elements and leave the pointers dangling.
    c->from_.resize(c->states_.size());
    for (size_t st = 0; st < c->states_.size(); ++st) {
        // Transitions from any state go in first and so win over the state's own, because Advance
        // takes the first match. One that leads back to the same state is left out unless
        // canTransitionToSelf is set; otherwise a condition that stays true would restart the
        // state on every pass.
        for (auto& t : c->transitions_)
            if (t.from == -1 && (t.to != static_cast<int>(st) || t.canTransitionToSelf))
                c->from_[st].push_back(&t);
        for (auto& t : c->transitions_)
            if (t.from == static_cast<int>(st)) c->from_[st].push_back(&t);
    }
    return c;
}

// The index found here also addresses an Animator's values_, which has one entry per parameter in
// the same order. -1 means not found.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

// ---- Animator ----

void Animator::SetController(ControllerRef controller) {
    // Setting the same controller again changes nothing, so the current state, time and parameters
    // survive.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    // Clearing bound_ makes the next use bind afresh. shown_ points at a string inside the old
    // controller and must not outlive it.
    bound_ = nullptr;
    shown_ = nullptr;
}

// Loads by name through the world's service. A failure is logged and leaves the Animator without a
// controller instead of throwing at the caller; an empty name clears the controller silently.
void Animator::SetController(std::string_view name) {
    if (name.empty()) {
        SetController(ControllerRef());
        return;
    }
    try {
        auto* service = GetWorld().GetService<Animations>();
        if (!service) throw Error("no Animations service in this world");
        SetController(service->Controller(name));
    } catch (const std::exception& e) {
        Log::Line("Animator on '", Object().Name(), "': ", e.what());
        SetController(ControllerRef());
    }
}

// Starts the controller over: parameters return to their defaults and the default state is
// entered. Without a controller this does nothing.
void Animator::Rebind() {
    bound_ = nullptr;
    EnsureBound();
}

// Sets up the per-object data for the current controller. Clearing shown_ makes the next
// ApplySprite set the sprite again even if the frame is the same.
void Animator::Bind() {
    bound_ = controller_.get();
    values_.clear();
    state_ = -1;
    shown_ = nullptr;
    if (!controller_) return;
    for (auto& p : controller_->Parameters())
        values_.push_back(p.defaultValue);
    Enter(controller_->DefaultState(), 0);
}

// Called before parameters, state or time are used, so a parameter set before the first Advance
// lands in bound values and is not wiped by a later Bind.
void Animator::EnsureBound() {
    if (bound_ != controller_.get() || (controller_ && state_ < 0)) Bind();
}

// Logs each pair of kind and name once per Animator, since a script may set a missing parameter on
// every frame.
void Animator::Warn(std::string_view what, std::string_view name) {
    std::string key = std::string(what) + ":" + std::string(name);
    if (!warned_.insert(key).second) return;
    Log::Line("Animator on '", Object().Name(), "': ", what, " '", name, "' is not in controller '",
              controller_ ? controller_->Name() : std::string("none"), "'");
}

// Gives the slot to write, or null when there is no controller, no such parameter or another type.
// The pointer leads into values_ and is good until the next Bind, so callers use it at once.
float* Animator::Param(std::string_view name, AnimatorController::ParamType type,
                       const char* what) {
    if (!controller_) return nullptr;
    EnsureBound();
    int i = controller_->FindParameter(name);
    if (i < 0) {
        Warn("parameter", name);
        return nullptr;
    }
    if (controller_->Parameters()[i].type != type) {
        Warn(what, name);
        return nullptr;
    }
    return &values_[i];
}

// A const read cannot bind, so before binding it answers with the controller's defaults, the same
// values that Bind would copy. Missing names give null without a log line.
const float* Animator::ParamConst(std::string_view name) const {
    if (!Ready()) {
        // Unbound: the defaults of the controller.
        if (!controller_) return nullptr;
        int i = controller_->FindParameter(name);
        return i < 0 ? nullptr : &controller_->Parameters()[i].defaultValue;
    }
    int i = controller_->FindParameter(name);
    return i < 0 ? nullptr : &values_[i];
}

using PT = AnimatorController::ParamType;

void Animator::SetBool(std::string_view name, bool value) {
    if (float* p = Param(name, PT::Bool, "bool")) *p = value ? 1.f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (float* p = Param(name, PT::Int, "int")) *p = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (float* p = Param(name, PT::Float, "float")) *p = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (float* p = Param(name, PT::Trigger, "trigger")) *p = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (float* p = Param(name, PT::Trigger, "trigger")) *p = 0;
}

// Sets a parameter from a JSON value according to its declared type. A bool or number parameter
// ignores a value of the wrong kind.
void Animator::SetParameter(std::string_view name, const Json& value) {
    if (!controller_) return;
    int i = controller_->FindParameter(name);
    if (i < 0) {
        Warn("parameter", name);
        return;
    }
    switch (controller_->Parameters()[i].type) {
        case PT::Bool:
            if (value.is_boolean()) SetBool(name, value.get<bool>());
            break;
        // Numbers outside the parameter's range are ignored like a type mismatch.
        case PT::Int:
            // The range is tested before the cast, because converting a double that does not fit
            // into an int is undefined. Fractions are cut off: 2.7 becomes 2.
            if (value.is_number() && std::abs(value.get<double>()) <= INT_MAX)
                SetInteger(name, static_cast<int>(value.get<double>()));
            break;
        case PT::Float:
            if (value.is_number() && std::abs(value.get<double>()) <= FLT_MAX)
                SetFloat(name, static_cast<float>(value.get<double>()));
            break;
        case PT::Trigger:
            // An explicit false clears the trigger; anything else, even null or a number, sets it.
            if (value.is_boolean() && !value.get<bool>())
                ResetTrigger(name);
            else
                SetTrigger(name);
            break;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const float* p = ParamConst(name);
    return p && *p != 0;
}
int Animator::GetInteger(std::string_view name) const {
    const float* p = ParamConst(name);
    return p ? static_cast<int>(std::lround(*p)) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const float* p = ParamConst(name);
    return p ? *p : 0.f;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    EnsureBound();
    int s = controller_->FindState(state);
    if (s < 0) {
        Warn("state", state);
        return;
    }
    // With kKeepTime a state that is already playing runs on undisturbed, and another state starts
    // at 0. Any other time restarts the state, even the current one.
    if (normalizedTime == kKeepTime) {
        if (s == state_) return;
        normalizedTime = 0;
    }
    Enter(s, normalizedTime);
}

// Needs a controller and a valid state index. The normalized time is turned into seconds: 0.5 in a
// clip of 0.8 seconds gives 0.4. fresh_ lets the next Advance fire events that lie exactly on the
// starting time.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    const AnimationClip* clip = controller_->States()[state].clip;
    double length = clip ? clip->length : 0;
    time_ = normalizedTime * length;
    fresh_ = true;
}

std::string Animator::CurrentStateName() const {
    if (!controller_) return "";
    int s = Ready() && state_ >= 0 ? state_ : controller_->DefaultState();
    return controller_->States()[s].name;
}

float Animator::NormalizedTime() const {
    if (!Ready() || state_ < 0) return 0;
    const AnimationClip* clip = controller_->States()[state_].clip;
    // A state without a playable length counts as finished once time has passed, so transitions
    // with an exit time up to 1 can still leave it.
    if (!clip || clip->length <= 0) return time_ > 0 ? 1.f : 0.f;
    // Not wrapped for looping clips: 2.5 means halfway through the third pass.
    return static_cast<float>(time_ / clip->length);
}

void Animator::Advance(double dt) {
    if (!controller_) return;
    EnsureBound();
    const auto& st = controller_->States()[state_];
    double before = time_;
    // A negative speed runs the clip backwards and stops at 0. Events do not fire on the way back,
    // as the test below asks for time that moved forward or a state just entered.
    time_ = std::max(0.0, time_ + dt * speed_ * st.speed);
    if (st.clip && !st.clip->events.empty() && (time_ > before || fresh_)) {
        ControllerRef keep = controller_;  // an event may swap the controller under its own clip
        FireEvents(*st.clip, before, time_, fresh_);
        fresh_ = false;
        // state_ and values_ still belong to the old binding here, so transitions and the sprite
        // wait for the next Advance, which binds first.
        if (bound_ != controller_.get()) return;  // an event swapped the controller
    }
    fresh_ = false;

    const AnimatorController::Transition* taken = nullptr;
    for (const auto* t : controller_->TransitionsFrom(state_)) {
        // The exit time counts in clip lengths, so 0.9 opens the transition at 90 percent of the
        // first pass. The time goes on growing over the loops, so in a forward-playing state it
        // stays open from then on.
        if (t->hasExitTime && NormalizedTime() + 1e-6f < t->exitTime) continue;
        // A transition without conditions passes as soon as its exit time allows.
        bool ok = true;
        for (auto& c : t->conditions) {
            float v = values_[c.param];
            using M = AnimatorController::Condition::Mode;
            switch (c.mode) {
                case M::If:
                    ok = v != 0;
                    break;
                case M::IfNot:
                    ok = v == 0;
                    break;
                case M::Equals:
                    // Ints are stored as floats, so both sides are rounded before they are
                    // compared.
                    ok = std::lround(v) == std::lround(c.threshold);
                    break;
                case M::NotEqual:
                    ok = std::lround(v) != std::lround(c.threshold);
                    break;
                case M::Greater:
                    ok = v > c.threshold;
                    break;
                case M::Less:
                    ok = v < c.threshold;
                    break;
            }
            if (!ok) break;
        }
        if (ok) {
            taken = t;
            break;
        }
    }
    // Only the triggers named by the transition taken are used up; others stay set until a
    // transition needs them or they are reset. One transition per Advance keeps a chain of open
    // transitions from running through in one frame.
    if (taken) {
        for (auto& c : taken->conditions)
            if (controller_->Parameters()[c.param].type == PT::Trigger) values_[c.param] = 0;
        Enter(taken->to, taken->offset);
    }
    // Comes after the transition, so a newly entered state shows its frame in the same pass.
    ApplySprite();
}

void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool inclusive) {
    if (clip.events.empty()) return;
    double len = clip.length;
    // Fired in the first frame whose time is within the waits' tolerance of it.
    auto fires = [&](double at) {
        // The window leaves out its start and includes its end, so neighbouring frames do not both
        // fire an event. One at 0.5 fires in the step from 0.48 to 0.5, and not in the next, which
        // starts at 0.5. A state just entered includes the start, which lets an event at time 0
        // fire.
        return (inclusive ? at >= from : at > from + kTimeEpsilon) && at <= to + kTimeEpsilon;
    };
    // The time runs on past the end of a clip that does not loop, so each event is passed once.
    if (!clip.loop || len <= 0) {
        for (size_t i = 0; i < clip.events.size(); ++i)
            if (fires(clip.events[i].time)) FireEvent(clip.events[i], i);
        return;
    }
    // Looping: every pass of the playhead over an event fires it (a few passes per frame at most).
    long long first = static_cast<long long>(std::floor(from / len));
    // With length 0.5 and a step from 0.4 to 1.1, passes 0 to 2 are tried, and an event at 0.1
    // fires for 0.6 and 1.1. The bound of 16 further passes limits the work when a long step meets
    // a very short clip.
    long long last =
        std::min(static_cast<long long>(std::floor((to + kTimeEpsilon) / len)), first + 16);
    for (long long k = first; k <= last; ++k)
        for (size_t i = 0; i < clip.events.size(); ++i)
            if (fires(k * len + clip.events[i].time)) FireEvent(clip.events[i], i);
}

// Runs one event on a component of this Animator's own object. Errors are caught here, so a
// failing event does not keep the following ones or the animation from going on.
void Animator::FireEvent(const AnimationEvent& e, size_t index) {
    World& w = GetWorld();
    try {
        const ComponentType& type = w.Registry().Require(e.component);
        Component* target = w.Registry().FindOn(Object(), e.component);
        if (!target)
            throw Error("object '" + Object().Name() + "' has no component " + e.component);
        if (!e.call.empty()) {
            type.Call(*target, e.call);
        } else {
            // A field event goes through the type's SetField, which gets this object and its root
            // as context. The file entry says "animation event" because the value is being applied
            // during play.
            LoadContext ctx;
            ctx.world = &w;
            ctx.file = "animation event";
            ctx.object = Object().Name();
            ctx.root = &Object().Root();
            ctx.self = &Object();
            type.SetField(*target, e.field, e.value, ctx);
        }
    } catch (const std::exception& ex) {
        // A looping clip would repeat the same failure on every pass, so it is logged once per
        // event.
        if (warned_.insert("event:" + std::to_string(index) + e.component + e.field + e.call)
                .second)
            Log::Line("Animator on '", Object().Name(), "': event at ", e.time, " (", e.component,
                      ".", e.call.empty() ? e.field : e.call, ") failed: ", ex.what());
    }
}

void Animator::ApplySprite() {
    const auto& st = controller_->States()[state_];
    const std::string* sprite = st.clip ? st.clip->SpriteAt(time_) : nullptr;
    // Comparing addresses skips the call while the same frame is showing. A state without a clip
    // or frames leaves the last sprite in place.
    if (!sprite || sprite == shown_) return;
    // shown_ changes only when a target took the sprite, so a target added later still receives
    // the current frame.
    if (auto* target = Object().GetComponent<SpriteFrameTarget>()) {
        target->SetSpriteFrame(*sprite);
        shown_ = sprite;
    }
}

// Clearing bound_ is enough for the reset, because the next EnsureBound restores the default
// parameters and the starting state.
void Animator::OnDisable() {
    // Hiding the object resets the controller; switching the Animator off only pauses it.
    if (!Object().ActiveInHierarchy()) bound_ = nullptr;
}

// ---- service ----

Animations& Animations::Get() {
    auto* s = World::Get().GetService<Animations>();
    if (!s) throw Error("no Animations service in this world");
    return *s;
}

// Animators using the same name share one controller, which is read on first use. A failed load
// throws and leaves nothing in the cache, so the next request tries again.
ControllerRef Animations::Controller(std::string_view name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    // The name becomes part of a file path, so it is checked before the path is built. Names
    // already in the cache, such as those from AddController, do not reach this check.
    if (!World::SafeAssetName(name))
        throw Error("bad animation controller name '" + std::string(name) + "'");
    std::string path = world_.AssetPath("animations/" + std::string(name) + ".json");
    auto c = AnimatorController::FromJson(LevelData::ReadJsonFile(path), std::string(name), path,
                                          &world_.Registry());
    cache_[std::string(name)] = c;
    return c;
}

// Registers a controller under a name without a file, replacing a cached one. Animators that hold
// the earlier controller keep it alive and go on using it.
ControllerRef Animations::AddController(const std::string& name, const Json& j) {
    auto c = AnimatorController::FromJson(j, name, "controller '" + name + "'", &world_.Registry());
    cache_[name] = c;
    return c;
}

void Animations::Animate(World& world, double dt) {
    // What is listed when the pass begins; nothing is freed before the frame's end, so an
    // event that hides or destroys others leaves no dangling entry.
    world.Live<Animator>().ForEachSnapshot([&](Component& c) {
        auto* a = static_cast<Animator*>(&c);
        // Tested at each Animator's turn, since an event fired earlier in the pass may have
        // switched it off or taken its controller away.
        if (a->IsActiveAndEnabled() && a->Controller())
            world.Invoke(*a, "Animate", [&] { a->Advance(dt); });
    });
}

void FieldIO<ControllerRef>::Load(ControllerRef& v, const Json& j, const LoadContext& ctx) {
    LoadAssetByName(v, j, ctx, "an animation controller",
                    ctx.world ? ctx.world->GetService<Animations>() : nullptr,
                    [](Animations& s, const std::string& name) { return s.Controller(name); });
}

// Loading a field writes these members directly, without SetController. That is why EnsureBound
// compares bound_ with the current controller instead of relying on the setter to clear it.
void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Add<Animator>()
        .Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_);
}

}  // namespace engine
