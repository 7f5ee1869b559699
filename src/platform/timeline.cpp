/*
 * Turns timeline JSON into checked, constant Timeline objects and plays them on scene objects.
 * Timelines parses a name once and shares the result, so playback state (time, pause, lookup
 * caches) sits in each TimelinePlayer. Animate steps the running players through Advance, which
 * moves the time and hands the interval just covered to Apply. Apply reads activation, position
 * and clip tracks at the interval's end, fires the keys and signals within it, and finds objects
 * through Resolve. A signal may stop the player or swap its timeline in mid-pass, so both are
 * checked again after each signal.
 */
#include "platform/timeline.h"

#include <algorithm>

#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/sprite_target.h"

namespace engine {

// ---- asset ----

TimelineRef Timeline::FromJson(const Json& j, const std::string& name, const std::string& source,
                               World& world) {
    auto fail = [&](const std::string& where, const std::string& why) -> void {
        throw Error(source + ": " + where + ": " + why);
    };
    auto number = [&](const std::string& where, const Json& v) {
        if (!v.is_number()) fail(where, "expected a number, got " + Excerpt(v));
        return v.get<double>();
    };
    auto string = [&](const std::string& where, const Json& o, const char* key) {
        if (!o.contains(key) || !o[key].is_string())
            fail(where, std::string("needs \"") + key + "\"");
        return o[key].get<std::string>();
    };
    // Rejects entries outside the given list, so a misspelt key fails the load instead of being
    // ignored. It is also the object check that the contains() calls after it rely on.
    auto only = [&](const std::string& where, const Json& o,
                    std::initializer_list<const char*> keys) {
        if (!o.is_object()) fail(where, "expected an object, got " + Excerpt(o));
        for (auto& [k, v] : o.items())
            if (std::none_of(keys.begin(), keys.end(), [&](const char* a) { return k == a; }))
                fail(where, "unknown entry '" + k + "'");
    };
    only("timeline", j, {"duration", "wrap", "tracks"});
    auto t = std::make_shared<Timeline>();
    t->name = name;
    // Latest span end, key or signal time so far; it becomes the duration when the data gives
    // none. Spans [0, 2.5] and [4, 6] with a signal at 5.5 give 6, and a timeline without tracks
    // gives 0.
    double end = 0;
    if (j.contains("wrap")) {
        std::string w = string("wrap", j, "wrap");
        if (w != "none" && w != "hold") fail("wrap", "expected \"none\" or \"hold\"");
        t->hold = w == "hold";
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) fail("tracks", "expected a list");
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            const Json& tj = j["tracks"][i];
            std::string where = "track " + std::to_string(i);
            only(where, tj,
                 {"type", "name", "object", "spans", "keys", "parameter", "controller", "clips",
                  "signals"});
            TimelineTrack tr;
            std::string type = string(where, tj, "type");
            if (tj.contains("name")) tr.name = string(where, tj, "name");
            if (tj.contains("object")) tr.object = string(where, tj, "object");
            if (!tr.name.empty()) where += " '" + tr.name + "'";
            using T = TimelineTrack::Type;
            auto keysOf = [&](const char* what) -> const Json& {
                if (!tj.contains(what) || !tj[what].is_array())
                    fail(where, std::string("needs a list \"") + what + "\"");
                return tj[what];
            };
            // Signal tracks are exempt because each signal can name its own object; the signal
            // branch makes its own check.
            if (type != "signal" && tr.object.empty() && tr.name.empty())
                fail(where, "needs an \"object\" path or a \"name\" to bind");
            if (type == "activation") {
                tr.type = T::Activation;
                for (auto& s : keysOf("spans")) {
                    if (!s.is_array() || s.size() != 2) fail(where, "a span is [start, end]");
                    TimelineTrack::Span sp{number(where, s[0]), number(where, s[1])};
                    // Equal ends are accepted, but as spans are half-open such a span is never
                    // active. Spans need no order, since playback tests them one by one.
                    if (sp.end < sp.start) fail(where, "a span ends before it starts");
                    tr.spans.push_back(sp);
                    end = std::max(end, sp.end);
                }
            } else if (type == "position" || type == "parameter") {
                tr.type = type == "position" ? T::Position : T::Parameter;
                if (tr.type == T::Parameter) tr.parameter = string(where, tj, "parameter");
                for (auto& k : keysOf("keys")) {
                    only(where, k, {"time", type == "position" ? "position" : "value"});
                    TimelineTrack::Key key;
                    if (!k.contains("time")) fail(where, "a key needs a \"time\"");
                    key.time = number(where, k["time"]);
                    if (tr.type == T::Position) {
                        // A missing position becomes a null value, which fails the array test
                        // below and gets the same message as a malformed one.
                        const Json& p = k.contains("position") ? k["position"] : Json();
                        if (!p.is_array() || p.size() < 2 || p.size() > 3)
                            fail(where, "a position is [x, y] or [x, y, z]");
                        key.position = {static_cast<float>(number(where, p[0])),
                                        static_cast<float>(number(where, p[1])),
                                        p.size() > 2 ? static_cast<float>(number(where, p[2])) : 0};
                        key.hasZ = p.size() > 2;
                    } else {
                        if (!k.contains("value") ||
                            !(k["value"].is_boolean() || k["value"].is_number()))
                            fail(where, "a key needs a \"value\" (true, false or a number)");
                        key.value = k["value"];
                    }
                    // Equal times are allowed and make a jump: with x = 0 at 1 s and x = 5 also at
                    // 1 s, playback at 1 s uses the later key. Descending times would break Apply,
                    // which takes the first key after the playhead and the one before it as
                    // neighbours.
                    if (!tr.keys.empty() && key.time < tr.keys.back().time)
                        fail(where, "key times must not go down");
                    end = std::max(end, key.time);
                    tr.keys.push_back(std::move(key));
                }
            } else if (type == "clip") {
                tr.type = T::Clip;
                std::string controller = string(where, tj, "controller");
                auto* anims = world.GetService<Animations>();
                if (!anims) fail(where, "no Animations service");
                try {
                    tr.controller = anims->Controller(controller);
                } catch (const std::exception& e) {
                    fail(where, e.what());
                }
                for (auto& c : keysOf("clips")) {
                    only(where, c, {"start", "end", "clip"});
                    if (!c.contains("start") || !c.contains("end"))
                        fail(where, "a clip span needs \"start\" and \"end\"");
                    TimelineTrack::Span sp{number(where, c["start"]), number(where, c["end"])};
                    std::string clip = string(where, c, "clip");
                    sp.clip = tr.controller->FindClip(clip);
                    if (!sp.clip)
                        fail(where, "controller '" + controller + "' has no clip '" + clip + "'");
                    if (sp.end < sp.start) fail(where, "a span ends before it starts");
                    tr.spans.push_back(sp);
                    end = std::max(end, sp.end);
                }
            } else if (type == "signal") {
                tr.type = T::Signal;
                for (auto& s : keysOf("signals")) {
                    only(where, s, {"time", "object", "component", "operation"});
                    TimelineTrack::Signal sig;
                    if (!s.contains("time")) fail(where, "a signal needs a \"time\"");
                    sig.time = number(where, s["time"]);
                    if (s.contains("object")) sig.object = string(where, s, "object");
                    if (sig.object.empty() && tr.object.empty() && tr.name.empty())
                        fail(where, "a signal needs an \"object\"");
                    sig.component = string(where, s, "component");
                    sig.operation = string(where, s, "operation");
                    // Checked at load, so a wrong name shows up when the timeline is read and not
                    // in the middle of playback. The component types a signal names must therefore
                    // be registered before the timeline loads.
                    const ComponentType* ct = world.Registry().Find(sig.component);
                    if (!ct) fail(where, "unknown component type '" + sig.component + "'");
                    if (!ct->HasOperation(sig.operation))
                        fail(where, sig.component + " has no operation '" + sig.operation + "'");
                    end = std::max(end, sig.time);
                    tr.signals.push_back(std::move(sig));
                }
                // Unlike keys, signals may be listed out of order. The sort is stable, so signals
                // with equal times fire in file order.
                std::stable_sort(tr.signals.begin(), tr.signals.end(),
                                 [](auto& a, auto& b) { return a.time < b.time; });
            } else {
                fail(where, "unknown track type '" + type + "'");
            }
            t->tracks.push_back(std::move(tr));
        }
    }
    t->duration = j.contains("duration") ? number("duration", j["duration"]) : end;
    if (t->duration < 0) fail("duration", "must not be negative");
    return t;
}

// ---- player ----

void TimelinePlayer::OnEnable() {
    if (playOnAwake && timeline) {
        Stop();
        Play();
    }
}

void TimelinePlayer::OnDisable() {
    Stop();
}

// Only sets state: objects change with the next Advance, or at once if the caller adds Evaluate.
void TimelinePlayer::Play() {
    if (!timeline) {
        Log::Line("TimelinePlayer on '", Object().Name(), "': no timeline to play");
        return;
    }
    if (playing_) {
        paused_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    fresh_ = true;
}

void TimelinePlayer::Pause() {
    if (playing_) paused_ = true;
}

void TimelinePlayer::Resume() {
    paused_ = false;
}

void TimelinePlayer::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
}

// Clearing fresh_ makes the next step begin just after the new time, so a key exactly at t does
// not fire either. Jumping back arms later keys again: after a jump from 5 to 2, a signal at 3
// fires a second time.
void TimelinePlayer::SetTime(double t) {
    time_ = std::clamp(t, 0.0, Duration());
    fresh_ = false;
}

void TimelinePlayer::Evaluate() {
    if (timeline) Apply(time_, time_, true, false);
}

// Both caches may hold objects found under the old binding, so they are emptied; code that writes
// bindings.objects directly skips this and can keep getting the old object. Clearing also drops
// the log-once marks kept in cache_, so a missing object may be reported again.
void TimelinePlayer::Bind(const std::string& trackName, GameObject* object) {
    bindings.objects[trackName] = ObjectHandle(object);
    cache_.clear();
    trackCache_.clear();
}

void TimelinePlayer::Advance(double dt) {
    if (!IsPlaying() || !timeline) return;
    double from = time_;
    double to = time_ + dt;
    // Within the waits' tolerance of the end counts as the end.
    if (to + kTimeEpsilon >= timeline->duration) to = timeline->duration;
    // fresh_ and time_ are updated before Apply because a signal may call Stop, Play or SetTime;
    // writing them afterwards would undo what it set.
    bool inclusive = fresh_;
    fresh_ = false;
    time_ = to;
    // At time scale 0 nothing is applied, except on the first step after Play, which must still
    // apply time 0.
    if (to > from || inclusive) Apply(from, to, inclusive, true);
    // Ends only after Apply, so signals on the last frame still find the player playing, and a
    // Play called from one of them does not restart it.
    if (!timeline->hold && time_ >= timeline->duration && playing_) playing_ = paused_ = false;
    if (!playing_) return;
    // On later steps of a held timeline from equals to, so the call above is skipped. This one
    // keeps activation, position and clip tracks in force without firing anything again.
    if (timeline->hold && time_ >= timeline->duration) Apply(time_, time_, true, false);
}

// Returns a live object or null. A cached handle whose object is gone fails TryGet and falls
// through to a new search. Bindings count only for the track's own path; another path named by a
// signal goes straight to the scene and child search. Failures are not cached, so an object
// created later is found on a following frame.
GameObject* TimelinePlayer::Resolve(const TimelineTrack& track, const std::string& path) {
    // The track's own object is looked up by track (no key string per frame); signals that
    // name another object go by name.
    const bool own = path == track.object;
    if (own && trackCacheFor_ != timeline) {
        trackCache_.clear();
        trackCacheFor_ = timeline;  // held: a freed timeline's tracks cannot alias new ones
    }
    if (own)
        if (auto it = trackCache_.find(&track); it != trackCache_.end())
            if (GameObject* o = it->second.TryGet()) return o;
    std::string key = own ? std::string() : track.name + "|" + path;
    if (!own)
        if (auto it = cache_.find(key); it != cache_.end())
            if (GameObject* o = it->second.TryGet()) return o;
    GameObject* found = nullptr;
    if (!track.name.empty() && path == track.object) {
        auto b = bindings.objects.find(track.name);
        if (b != bindings.objects.end()) found = b->second.TryGet();
    }
    if (!found && !path.empty()) {
        LoadContext ctx;
        ctx.world = &GetWorld();
        found = ctx.ResolvePath(path);
        if (!found) found = Object().FindChild(path);
    }
    if (found && own)
        trackCache_[&track] = ObjectHandle(found);
    else if (found)
        cache_[key] = ObjectHandle(found);
    return found;
}

// Activation, position and clip tracks depend only on to, which is why Evaluate can pass the same
// time twice; from and inclusive matter just to keys and signals. Tracks run in file order, so a
// signal sees the changes made by tracks before it but not by those after it.
void TimelinePlayer::Apply(double from, double to, bool inclusive, bool events) {
    TimelineRef keep = timeline;  // a signal may swap the timeline
    // Reached in the first frame whose time is within the waits' tolerance of it.
    auto reached = [&](double at) {
        // Successive windows meet without gap or overlap because both bounds are shifted by
        // kTimeEpsilon. With steps of 0.25, a key at 0.5 fires in the step from 0.25 to 0.5 and is
        // left out of the one from 0.5 to 0.75.
        return (inclusive ? at >= from : at > from + kTimeEpsilon) && at <= to + kTimeEpsilon;
    };
    for (const TimelineTrack& tr : keep->tracks) {
        using T = TimelineTrack::Type;
        if (tr.type == T::Signal) {
            if (!events) continue;
            for (auto& s : tr.signals) {
                if (!reached(s.time)) continue;
                GameObject* o = Resolve(tr, s.object.empty() ? tr.object : s.object);
                Component* target = o ? GetWorld().Registry().FindOn(*o, s.component) : nullptr;
                if (!target) {
                    Log::Line("TimelinePlayer on '", Object().Name(), "': signal at ", s.time,
                              ": no ", s.component, " on '",
                              s.object.empty() ? tr.object : s.object, "'");
                    continue;
                }
                GetWorld().Invoke(*target, s.operation.c_str(), [&] {
                    GetWorld().Registry().Require(s.component).Call(*target, s.operation);
                });
                // The remaining tracks are dropped for this frame, so a stopped player or a
                // replaced timeline moves nothing more. Pause does not end the pass, since
                // playing_ stays true.
                if (!playing_ || timeline != keep) return;  // the signal stopped or swapped us
            }
            continue;
        }
        GameObject* o = Resolve(tr, tr.object);
        if (!o) {
            // emplace succeeds only the first time, so this marker entry limits the message to one
            // per track instead of one per frame.
            if (cache_.emplace("missing|" + tr.name + "|" + tr.object, ObjectHandle()).second)
                Log::Line("TimelinePlayer on '", Object().Name(), "': no object '",
                          tr.object.empty() ? tr.name : tr.object, "' for a ",
                          tr.type == T::Activation ? "activation" : "track", " track");
            continue;
        }
        switch (tr.type) {
            case T::Activation: {
                // With spans [0, 2.5] and [4, 6] the object is off at 2.5, on at 4 and off again
                // at 6. A span that reaches the timeline's end therefore leaves the object
                // inactive after the last frame.
                bool on = std::any_of(tr.spans.begin(), tr.spans.end(),
                                      [&](auto& s) { return to >= s.start && to < s.end; });
                if (o->ActiveSelf() != on) o->SetActive(on);
                break;
            }
            case T::Position: {
                if (tr.keys.empty()) break;
                // next is strictly after the playhead and the key before it is not, so b.time >
                // a.time holds below and the division is never by zero, even where keys share a
                // time.
                auto next = std::find_if(tr.keys.begin(), tr.keys.end(),
                                         [&](auto& k) { return k.time > to; });
                Vec3 p;
                bool hasZ;
                if (next == tr.keys.begin()) {
                    p = next->position;
                    hasZ = next->hasZ;
                } else if (next == tr.keys.end()) {
                    p = tr.keys.back().position;
                    hasZ = tr.keys.back().hasZ;
                } else {
                    auto& a = *(next - 1);
                    auto& b = *next;
                    // Keys (0, 0) at 0 s and (3, 1) at 2 s give f = 0.25 at 0.5 s, hence (0.75,
                    // 0.25).
                    float f = static_cast<float>((to - a.time) / (b.time - a.time));
                    p = a.position + (b.position - a.position) * f;
                    // A key without z stores 0. Blending it with a key at z -10 would drag the
                    // object through depths nobody gave, so z is used only when both keys have
                    // one.
                    hasZ = a.hasZ && b.hasZ;
                }
                if (!hasZ) p.z = o->Position().z;
                o->SetPosition(p);
                break;
            }
            case T::Parameter: {
                if (!events) break;
                auto* anim = o->GetComponent<Animator>();
                for (auto& k : tr.keys)
                    if (reached(k.time)) {
                        if (anim)
                            anim->SetParameter(tr.parameter, k.value);
                        else if (cache_.emplace("noanim|" + tr.object, ObjectHandle()).second)
                            Log::Line("TimelinePlayer on '", Object().Name(), "': '", o->Name(),
                                      "' has no Animator");
                    }
                break;
            }
            case T::Clip: {
                // Where spans overlap, the first one listed wins. The clip is read at the time
                // since its span began: at 3 s, a span from 2 s asks for the sprite at 1 s.
                // Outside the spans nothing is set, so the last sprite stays.
                for (auto& s : tr.spans) {
                    if (to < s.start || to >= s.end) continue;
                    if (const std::string* sprite = s.clip->SpriteAt(to - s.start))
                        if (auto* target = o->GetComponent<SpriteFrameTarget>())
                            target->SetSpriteFrame(*sprite);
                    break;
                }
                break;
            }
            case T::Signal:
                break;
        }
    }
}

// ---- service ----

Timelines& Timelines::Get() {
    auto* s = World::Get().GetService<Timelines>();
    if (!s) throw Error("no Timelines service in this world");
    return *s;
}

// A name given to Add is returned without reading a file. The name is checked before it becomes
// part of a path. A failed read throws before the cache is written, so a later call tries again.
TimelineRef Timelines::Load(std::string_view name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    if (!World::SafeAssetName(name)) throw Error("bad timeline name '" + std::string(name) + "'");
    std::string path = world_.AssetPath("timelines/" + std::string(name) + ".json");
    auto t = Timeline::FromJson(LevelData::ReadJsonFile(path), std::string(name), path, world_);
    cache_[std::string(name)] = t;
    return t;
}

// Replaces an earlier entry of the same name; players that hold the earlier timeline go on with
// it, as their reference keeps it alive.
TimelineRef Timelines::Add(const std::string& name, const Json& j) {
    auto t = Timeline::FromJson(j, name, "timeline '" + name + "'", world_);
    cache_[name] = t;
    return t;
}

void Timelines::Animate(World& world, double dt) {
    // What is listed when the pass begins; nothing is freed before the frame's end, so an
    // event that hides or destroys others leaves no dangling entry.
    world.Live<TimelinePlayer>().ForEachSnapshot([&](Component& c) {
        // Tested here and not when the snapshot is taken, so a player that was stopped or disabled
        // by an earlier player's signal in this pass is skipped.
        auto* p = static_cast<TimelinePlayer*>(&c);
        if (p->IsActiveAndEnabled() && p->IsPlaying())
            world.Invoke(*p, "Animate", [&] { p->Advance(dt); });
    });
}

void FieldIO<TimelineRef>::Load(TimelineRef& v, const Json& j, const LoadContext& ctx) {
    LoadAssetByName(v, j, ctx, "a timeline",
                    ctx.world ? ctx.world->GetService<Timelines>() : nullptr,
                    [](Timelines& s, const std::string& name) { return s.Load(name); });
}

void FieldIO<TimelineBindings>::Load(TimelineBindings& v, const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {\"track\": \"object path\"}, got " + Excerpt(j));
    v.objects.clear();
    for (auto& [track, path] : j.items())
        FieldIO<ObjectHandle>::Load(v.objects[track], path, ctx);
}

// The operations make playback callable by name, for instance from a signal in another timeline.
// Field names are the keys used in data, so renaming one breaks data that uses it.
void RegisterTimelineComponents(ComponentRegistry& registry) {
    registry.Add<TimelinePlayer>()
        .Field("timeline", &TimelinePlayer::timeline)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Field("bindings", &TimelinePlayer::bindings)
        .Op("Play", &TimelinePlayer::Play)
        .Op("Pause", &TimelinePlayer::Pause)
        .Op("Resume", &TimelinePlayer::Resume)
        .Op("Stop", &TimelinePlayer::Stop);
}

}  // namespace engine
