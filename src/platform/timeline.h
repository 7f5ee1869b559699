// Timelines from data and the TimelinePlayer component that plays them in game time.
//
// A timeline file assets/timelines/NAME.json (referenced as "NAME"):
//   {"duration": 6, "wrap": "none",
//    "tracks": [
//      {"type": "activation", "name": "Props", "object": "Props/Box", "spans": [[0, 2.5], [4, 6]]},
//      {"type": "position", "object": "Main Camera",
//       "keys": [{"time": 0, "position": [0, 0]}, {"time": 2, "position": [3, 1, -10]}]},
//      {"type": "parameter", "object": "hero", "parameter": "Vector",
//       "keys": [{"time": 0, "value": 2}, {"time": 1.5, "value": 4}]},
//      {"type": "clip", "object": "hero", "controller": "hero",
//       "clips": [{"start": 0, "end": 2, "clip": "walk_up"}]},
//      {"type": "signal", "object": "Director",
//       "signals": [{"time": 5, "component": "DirectorCutScene", "operation": "Skip"},
//                   {"time": 5.5, "object": "Other", "component": "Appear", "operation":
//                   "Appears"}]}]}
// "duration" defaults to the end of the last span or key; "wrap": "none" stops at the end,
// "hold" keeps playing the last frame (IsPlaying stays true) until stopped.
//
// While playing, every frame (Animate, before the animators) the time advances by the game frame
// time (frozen at time scale 0) and the tracks apply:
//   activation  the object is active inside a span [start, end) and inactive outside it;
//   position    world position linearly between keys (held before the first / after the last);
//               a key without z keeps the object's z;
//   clip        the object's sprite frame from a controller's clip inside a span;
//   parameter   a key sets the Animator parameter (bool, int, float; true or any value for a
//               trigger) when the playhead reaches it;
//   signal      calls a named operation of a component when the playhead reaches it.
// Keys and signals fire once each when the playhead passes or reaches them (within
// kTimeEpsilon, as waits do; so does the end); the first frame after
// Play includes time 0, and the end frame includes the duration. After the last frame (wrap
// "none") the player is not playing. Objects stay as the last frame left them.
// Track objects: the player's "bindings" by track name first, then the path in the scene
// (inactive objects too), then a child path below the player's object.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace engine {

struct TimelineTrack {
    enum class Type { Activation, Position, Parameter, Clip, Signal } type = Type::Activation;
    std::string name;
    std::string object;  // path
    struct Span {
        double start = 0, end = 0;
        const AnimationClip* clip = nullptr;
    };
    std::vector<Span> spans;
    struct Key {
        double time = 0;
        Vec3 position;
        bool hasZ = false;
        Json value;
    };
    std::vector<Key> keys;  // by time
    std::string parameter;
    ControllerRef controller;  // clip tracks keep their clips alive
    struct Signal {
        double time = 0;
        std::string object;  // "" = the track's
        std::string component, operation;
    };
    std::vector<Signal> signals;  // by time
};

struct Timeline {
    std::string name;
    double duration = 0;
    bool hold = false;
    std::vector<TimelineTrack> tracks;
    // Throws Error naming source and track. Clip controllers load through the Animations service.
    static std::shared_ptr<const Timeline> FromJson(const Json& j, const std::string& name,
                                                    const std::string& source, World& world);
};

using TimelineRef = std::shared_ptr<const Timeline>;

// Track name -> object, from data {"Hero": "hero", "Cam": "Main Camera"}.
struct TimelineBindings {
    std::map<std::string, ObjectHandle> objects;
};

class TimelinePlayer : public Component {
  public:
    ENGINE_COMPONENT(TimelinePlayer)
    TimelineRef timeline;       // field "timeline": asset name
    bool playOnAwake = true;    // field "playOnAwake": plays whenever the object is enabled
    TimelineBindings bindings;  // field "bindings"

    // From the start when stopped or ended; a paused player resumes; a playing one goes on.
    void Play();
    void Pause();
    void Resume();
    // Not playing, time back to 0. Objects stay as they are.
    void Stop();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    double Time() const { return time_; }
    // Jumps (clamped to [0, duration]); keys and signals in between do not fire.
    void SetTime(double t);
    double Duration() const { return timeline ? timeline->duration : 0; }
    // Applies activation, position and clip tracks at the current time (no keys or signals).
    void Evaluate();
    void Bind(const std::string& trackName, GameObject* object);

    // One step of game time (the Timelines service calls it).
    void Advance(double dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    GameObject* Resolve(const TimelineTrack& track, const std::string& path);
    void Apply(double from, double to, bool inclusive, bool events);

    bool playing_ = false, paused_ = false;
    bool fresh_ = false;  // the next step includes the current time itself
    double time_ = 0;
    std::map<std::string, ObjectHandle> cache_;
    std::map<const TimelineTrack*, ObjectHandle> trackCache_;  // of trackCacheFor_'s tracks
    TimelineRef trackCacheFor_;
};

class Timelines : public Service {
  public:
    explicit Timelines(World& world) : world_(world) {}
    static Timelines& Get();
    // Loads assets/timelines/NAME.json once. Throws Error for a missing or bad file.
    TimelineRef Load(std::string_view name);
    TimelineRef Add(const std::string& name, const Json& j);
    void Animate(World& world, double dt) override;

  private:
    World& world_;
    std::map<std::string, TimelineRef, std::less<>> cache_;
};

void RegisterTimelineComponents(ComponentRegistry& registry);

template <>
struct FieldIO<TimelineRef> {
    static const char* Kind() { return "timeline"; }
    static void Load(TimelineRef& v, const Json& j, const LoadContext& ctx);
    static void Copy(TimelineRef& d, const TimelineRef& s, const CopyContext&) { d = s; }
};

template <>
struct FieldIO<TimelineBindings> {
    static const char* Kind() { return "timeline bindings"; }
    static void Load(TimelineBindings& v, const Json& j, const LoadContext& ctx);
    static void Copy(TimelineBindings& d, const TimelineBindings& s, const CopyContext& ctx) {
        d.objects.clear();
        for (auto& [k, h] : s.objects)
            FieldIO<ObjectHandle>::Copy(d.objects[k], h, ctx);
    }
};

}  // namespace engine
