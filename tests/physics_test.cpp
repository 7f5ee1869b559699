// Physics: push modes, drag, contact entries and their receivers, touching, layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fixture.h"
#include "platform/physics.h"
#include "platform/tile_grid.h"

using namespace engine;
using testing_support::FixtureOptions;
using testing_support::TestWorld;

namespace {

// Records every contact entry as "TriggerEnter Other" with the physics step it came in.
struct Recorder : Component {
    ENGINE_COMPONENT(Recorder)
    std::vector<std::string> entries;
    // Runs parallel to entries: steps[i] is the step in which entries[i] came. Add is the one
    // place that appends, and it appends to both.
    std::vector<long long> steps;
    bool touchingOnEnter = false;

    // The name written is that of the object holding the other collider, not of the body it is
    // attached to. A collider on the child Feet of Hero is therefore recorded as "Feet".
    void Add(const char* what, Collider& other) {
        entries.push_back(std::string(what) + " " + other.Object().Name());
        steps.push_back(GetWorld().Time().physicsStepCount);
    }
    // Matches whole entries, so the other object's name must be given too, as in "TriggerEnter
    // Feet".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    // Matches by prefix: "TriggerStay" counts one kind for every partner, while "Trigger" counts
    // enter, stay and exit together. An entry shorter than the prefix simply does not match, since
    // substr stops at its end.
    int CountKind(std::string_view kind) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](auto& e) {
            return std::string_view(e).substr(0, kind.size()) == kind;
        }));
    }
    void OnTriggerEnter(Collider& o) override {
        Add("TriggerEnter", o);
        // Asked from inside the entry itself, to show that IsTouching already holds while the
        // enter entry is being delivered. A recorder whose object has no collider, such as a body
        // with its collider on a child, keeps false.
        if (auto* mine = Object().GetComponent<Collider>()) touchingOnEnter = mine->IsTouching(o);
    }
    bool hideOtherOnStay = false;
    void OnTriggerStay(Collider& o) override {
        Add("TriggerStay", o);
        // The stay is recorded before the other object is hidden, so it stands ahead of the exit
        // that hiding brings about.
        if (hideOtherOnStay) o.Object().SetActive(false);
    }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(Collider& o) override { Add("CollisionEnter", o); }
    void OnCollisionStay(Collider& o) override { Add("CollisionStay", o); }
    void OnCollisionExit(Collider& o) override { Add("CollisionExit", o); }
};

// Rows listed bottom-up: rows[0] is y = 0; '#' is solid.
struct TestGrid : Component, TileGrid {
    ENGINE_COMPONENT(TestGrid)
    std::vector<std::string> rows;
    // The width comes from the first row alone, so all rows must have the same length. No rows at
    // all give a 0 by 0 grid.
    int Width() const override { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Height() const override { return static_cast<int>(rows.size()); }
    // There is no bounds check: x must lie in 0 to Width() - 1 and y in 0 to Height() - 1.
    bool Solid(int x, int y) const override { return rows[size_t(y)][size_t(x)] == '#'; }
    Vec2 CellSize() const override { return {1, 1}; }
    Vec2 Origin() const override { return {0, 0}; }
};

// A headless world with one physics step per frame.
struct Scene {
    TestWorld tw;
    // The frame time is divided by the time scale so that one scaled frame is exactly one physics
    // step. With step 0.004 and scale 0.2 a frame lasts 0.02, and 0.02 * 0.2 is 0.004 again. The
    // scale must not be 0.
    explicit Scene(double step = 0.02, double timeScale = 1)
        : tw(FixtureOptions{.frameTime = step / timeScale}) {
        // JSON scenes below name Recorder as a component type, so the types are registered before
        // a test can load one.
        tw.Registry().Add<Recorder>();
        tw.Registry().Add<TestGrid>();
        tw.Time().fixedDeltaTime = step;
        tw.Time().timeScale = timeScale;
    }
    World& W() { return tw.World(); }

    // A trigger box without a body of its own. With the default size it reaches 1 to each side of
    // pos, so a Body from below touches it along x once their centres are about 1.5 apart.
    GameObject& Zone(const char* name, Vec2 pos, Vec2 size = {2, 2}) {
        auto& o = W().CreateObject(name);
        o.SetPosition(pos);
        auto& c = o.AddComponent<BoxCollider2D>();
        c.SetSize(size);
        c.SetTrigger(true);
        o.AddComponent<Recorder>();
        return o;
    }
    // A solid circle of radius 0.5 that cannot turn. It is no trigger, so the Zone's flag is what
    // makes their contact a trigger contact.
    GameObject& Body(const char* name, Vec2 pos, Vec2 velocity = {}) {
        auto& o = W().CreateObject(name);
        o.SetPosition(pos);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetFixedRotation(true);
        rb.SetVelocity(velocity);
        o.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        o.AddComponent<Recorder>();
        return o;
    }
    static Recorder& Rec(GameObject& o) { return o.RequireComponent<Recorder>(); }
    static Rigidbody2D& Rb(GameObject& o) { return o.RequireComponent<Rigidbody2D>(); }
    static Collider& Col(GameObject& o) { return o.RequireComponent<Collider>(); }
};

}  // namespace

TEST(PhysicsPush, ForceImpulseAndDragChangeVelocityByTheStep) {
    struct Case {
        const char* name;
        ForceMode mode;
        float push, mass, drag, v0;
        double step, timeScale;
        float atOnce;     // velocity right after the push, before any step
        float afterStep;  // after one step
        float afterNext;  // after a second step without a push
    };
    const Case cases[] = {
        // F * dt / m = 10 * 0.02 / 2; the force is gone in the next step.
        {"force", ForceMode::Force, 10, 2, 0, 0, 0.02, 1, 0, 0.1f, 0.1f},
        // impulse / m at once, unchanged by the step.
        {"impulse", ForceMode::Impulse, 10, 2, 0, 0, 0.02, 1, 5, 5, 5},
        // The time stop: step 0.004 at time scale 0.2: 10 * 0.004 / 2.
        {"force in a shortened step", ForceMode::Force, 10, 2, 0, 0, 0.004, 0.2, 0, 0.02f, 0.02f},
        // v / (1 + dt * drag) per step.
        {"drag 20", ForceMode::Force, 0, 1, 20, 4, 0.02, 1, 4, 4 / 1.4f, 4 / 1.4f / 1.4f},
        {"drag 100", ForceMode::Force, 0, 1, 100, 4, 0.02, 1, 4, 4 / 3.f, 4 / 9.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(c.step, c.timeScale);
        auto& rb = Scene::Rb(s.Body("body", {0, 0}, {c.v0, 0}));
        rb.SetMass(c.mass);
        rb.SetLinearDrag(c.drag);
        rb.AddForce({c.push, 0}, c.mode);
        // A force must leave the velocity alone until the step, while an impulse shows at once: 10
        // / 2 = 5.
        EXPECT_NEAR(rb.Velocity().x, c.atOnce, 1e-5);
        long long steps = s.tw.Time().physicsStepCount;
        s.tw.Step();
        // The expected numbers hold for one step per frame. If a frame ran none or two, this stops
        // the test before the velocities mislead.
        ASSERT_EQ(s.tw.Time().physicsStepCount, steps + 1);
        // With drag 20 the divisor is 1 + 0.02 * 20 = 1.4, so 4 falls to about 2.857 and then to
        // about 2.041. With drag 100 it is 3, giving about 1.333 and 0.444.
        EXPECT_NEAR(rb.Velocity().x, c.afterStep, 1e-4);
        s.tw.Step();
        EXPECT_NEAR(rb.Velocity().x, c.afterNext, 1e-4);
        EXPECT_EQ(rb.Velocity().y, 0);
    }
}

TEST(PhysicsContacts, RestingBodyInAZoneGetsAStayEveryStep) {
    Scene s;
    auto& zone = s.Zone("Zone", {0, 0});
    auto& hero = s.Body("Hero", {0.2f, 0});
    s.tw.Step(30);
    for (GameObject* o : {&zone, &hero}) {
        auto& r = Scene::Rec(*o);
        // One enter and 30 stays make 31 entries; ASSERT because the entries are read by index
        // below.
        ASSERT_EQ(r.entries.size(), 31u) << o->Name();
        EXPECT_EQ(r.CountKind("TriggerEnter"), 1);
        // The first step too, after its begin entry.
        EXPECT_EQ(r.CountKind("TriggerStay"), 30);
        // Entry 0 is the enter of step 1 and entry i is the stay of step i, so step 1 appears
        // twice and no later step is skipped or doubled.
        EXPECT_EQ(r.steps[0], 1);
        for (size_t i = 1; i < r.steps.size(); ++i)
            EXPECT_EQ(r.steps[i], static_cast<long long>(i));
    }
    EXPECT_EQ(Scene::Rec(zone).entries[0], "TriggerEnter Hero");
    EXPECT_EQ(Scene::Rec(zone).entries[1], "TriggerStay Hero");
    EXPECT_EQ(Scene::Rec(hero).entries[1], "TriggerStay Zone");
    // A trigger reports the overlap but does not push: the hero rests 0.2 off the centre all the
    // while.
    EXPECT_NEAR(hero.Position().x, 0.2f, 1e-6);
}

// Objects whose components have no stay entry are passed over; one added during the contact
// must still get its stays from the next step on.
TEST(PhysicsContacts, StayReceiverAddedDuringAContactGetsStays) {
    Scene s;
    auto& zone = s.W().CreateObject("Zone");
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({2, 2});
    box.SetTrigger(true);
    s.Body("Hero", {0.2f, 0});
    s.tw.Step(3);
    // The pair has been touching for three steps by now, so its enter is over and is not repeated
    // for the newcomer. The four steps that follow give it four stays.
    auto& late = zone.AddComponent<Recorder>();
    s.tw.Step(4);
    EXPECT_EQ(late.CountKind("TriggerEnter"), 0);
    EXPECT_EQ(late.CountKind("TriggerStay"), 4);
}

TEST(PhysicsContacts, StayComesInTheStepAPairBegins) {
    using Lines = std::vector<std::string>;
    // One step inside, then moved away by code: begin and stay in that step, end in the next.
    {
        // Step 1 runs with the hero 5 away, step 2 with him inside and step 3 with him away again,
        // hence steps 2, 2, 3. The fourth step shows that the exit does not come twice.
        Scene s;
        auto& zone = s.Zone("Zone", {0, 0});
        auto& hero = s.Body("Hero", {5, 0});
        s.tw.Step();
        hero.SetPosition(Vec2{0, 0});
        s.tw.Step();
        hero.SetPosition(Vec2{5, 0});
        s.tw.Step(2);
        EXPECT_EQ(Scene::Rec(zone).entries,
                  (Lines{"TriggerEnter Hero", "TriggerStay Hero", "TriggerExit Hero"}));
        EXPECT_EQ(Scene::Rec(zone).steps, (std::vector<long long>{2, 2, 3}));
    }
    // A zone shown around a resting body: both entries at the next step.
    {
        Scene s;
        auto& zone = s.Zone("Zone", {0, 0});
        // Hidden before the first step, so the three steps below pass without a contact although
        // the hero already stands there.
        zone.SetActive(false);
        auto& hero = s.Body("Hero", {0, 0});
        s.tw.Step(3);
        zone.SetActive(true);
        s.tw.Step();
        EXPECT_EQ(Scene::Rec(zone).entries, (Lines{"TriggerEnter Hero", "TriggerStay Hero"}));
        EXPECT_EQ(Scene::Rec(hero).entries, (Lines{"TriggerEnter Zone", "TriggerStay Zone"}));
    }
}

TEST(PhysicsContacts, ChildColliderMovedByCodeFollowsAtTheNextStep) {
    struct Case {
        const char* name;
        void (*move)(GameObject& feet);
    };
    const Case cases[] = {
        {"local position",
         [](GameObject& f) {
             f.SetLocalPosition({6, 0, 0});
         }},
        {"world position",
         [](GameObject& f) {
             f.SetPosition(Vec2{6, 0});
         }},
        // The holder between the body and the collider moves.
        {"parent of the collider",
         [](GameObject& f) {
             f.Parent()->SetLocalPosition({6, 0, 0});
         }},
        // Scaled up around the body's centre until it reaches the zone.
        {"scale",
         [](GameObject& f) {
             // Half of the 0.5 box is 0.25, and 24 times that reaches x = 6, past the zone's left
             // edge at 5.
             f.SetLocalScale({24, 24});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Feet has a collider but no body; the body is two levels up on Hero. A move of Feet or
        // Holder leaves Hero's own transform unchanged, so the physics side has to notice a change
        // below the body.
        s.tw.LoadJson(R"({"objects": [
          {"name": "Hero", "components": [
             {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true}],
           "children": [{"name": "Holder", "children": [{"name": "Feet", "components": [
             {"type": "BoxCollider2D", "size": [0.5, 0.5]}, {"type": "Recorder"}]}]}]},
          {"name": "Zone", "position": [6, 0], "components": [
             {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
             {"type": "Recorder"}]}]})");
        s.tw.Step(2);
        auto& feet = s.tw.Require("Feet");
        auto& zone = s.tw.Require("Zone");
        // The boxes start far apart, so an entry found later can only come from the row's move.
        ASSERT_TRUE(Scene::Rec(zone).entries.empty());
        c.move(feet);
        s.tw.Step();
        EXPECT_EQ(Scene::Rec(zone).Count("TriggerEnter Feet"), 1);
        EXPECT_TRUE(Scene::Col(feet).IsTouching(Scene::Col(zone)));
        // Back again: the contact ends.
        feet.SetLocalScale({1, 1});
        // The reset serves all four rows: it puts back scale, Feet and Holder, whichever of them
        // the row changed.
        feet.SetLocalPosition({0, 0, 0});
        feet.Parent()->SetLocalPosition({0, 0, 0});
        s.tw.Step();
        EXPECT_EQ(Scene::Rec(zone).Count("TriggerExit Feet"), 1);
        // The exit entry alone could hide a stale record, so the stored pairs must be gone too.
        EXPECT_EQ(Physics::Get().TouchingPairCount(), 0);
    }
}

TEST(PhysicsGuards, NonFiniteNumbersNeverReachTheWorld) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        void (*act)(GameObject& bad, float value);
        float value;
        bool throws;  // else put back by the next step
    };
    // Velocities, pushes, mass and drag are refused at the call with an Error. A position or
    // rotation is accepted by the object and is only caught, logged and put back in the next step.
    const Case cases[] = {
        {"NaN velocity",
         [](GameObject& o, float v) {
             Scene::Rb(o).SetVelocity({v, 0});
         },
         nan, true},
        {"infinite velocity",
         [](GameObject& o, float v) {
             Scene::Rb(o).SetVelocity({0, v});
         },
         inf, true},
        {"NaN force",
         [](GameObject& o, float v) {
             Scene::Rb(o).AddForce({v, v});
         },
         nan, true},
        {"infinite impulse",
         [](GameObject& o, float v) {
             Scene::Rb(o).AddImpulse({-v, 0});
         },
         inf, true},
        {"NaN mass", [](GameObject& o, float v) { Scene::Rb(o).SetMass(v); }, nan, true},
        {"infinite drag", [](GameObject& o, float v) { Scene::Rb(o).SetLinearDrag(v); }, inf, true},
        {"NaN position",
         [](GameObject& o, float v) {
             o.SetPosition(Vec2{v, 0});
         },
         nan, false},
        {"infinite rotation", [](GameObject& o, float v) { o.SetRotation(v); }, inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // The zone's left edge is at 1.5, so Good, with radius 0.5, meets it at x = 1. At 2 * 0.02
        // = 0.04 per step that is about 25 steps away. Bad moves at half that speed from -4 and
        // stays clear of both.
        auto& zone = s.Zone("Zone", {2.5f, 0});
        auto& bad = s.Body("Bad", {-4, 0}, {1, 0});
        auto& good = s.Body("Good", {0, 0}, {2, 0});
        s.tw.Step(2);
        // Taken after the two normal steps: this is the last good position, to which the next step
        // must return.
        const Vec2 badAt = bad.Position().XY();
        if (c.throws) {
            // Caught by hand because the text matters as well: the error has to name the object at
            // fault.
            try {
                c.act(bad, c.value);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find("'Bad'"), std::string::npos) << e.what();
            }
            // The refused call must leave the velocity as it was, not half changed.
            EXPECT_EQ(Scene::Rb(bad).Velocity(), (Vec2{1, 0}));
        } else {
            c.act(bad, c.value);
        }
        s.tw.Step();
        if (!c.throws) {
            // The infinite rotation is expected under this same message.
            EXPECT_TRUE(s.tw.LogHas("'Bad' was moved to a non-finite position"));
            // Bad keeps its velocity of 1, so from the restored place it still moves on by one
            // step, 1 * 0.02.
            EXPECT_NEAR(bad.Position().x, badAt.x + 0.02f, 1e-4);
        }
        s.tw.Step(60);
        for (GameObject* o : {&bad, &good}) {
            EXPECT_TRUE(std::isfinite(o->Position().x) && std::isfinite(o->Position().y))
                << o->Name();
            EXPECT_TRUE(std::isfinite(o->Rotation())) << o->Name();
        }
        // 2 + 1 + 60 = 63 steps at 0.04 each make 2.52, so the bad neighbour did not cost Good a
        // single step.
        EXPECT_NEAR(good.Position().x, 2 * 63 * 0.02f, 1e-3);
        // The good body still reaches the zone and is reported there.
        EXPECT_EQ(Scene::Rec(zone).Count("TriggerEnter Good"), 1);
    }
}

TEST(PhysicsGuards, NormalisingAZeroVectorGivesZero) {
    EXPECT_EQ((Vec2{0, 0}).Normalized(), (Vec2{0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec2 n = Vec2{nan, 0}.Normalized();
    // NaN is unequal even to itself, so this comparison also shows that neither part of n is NaN.
    EXPECT_EQ(n, (Vec2{0, 0}));
}

TEST(PhysicsContacts, PassingThroughBeginsAndEndsOnceEach) {
    struct Case {
        const char* name;
        bool byTransform;  // moved by code each frame instead of by its velocity
    };
    for (Case c : {Case{"velocity", false}, Case{"transform", true}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto& zone = s.Zone("Zone", {0, 0});
        // Both ways cover 0.1 per step, 5 * 0.02 or the fixed shift, so 60 steps lead from -3 to
        // about 3. Contact lasts roughly from x = -1.5 to 1.5, which leaves room to begin and to
        // end.
        auto& hero = s.Body("Hero", {-3, 0}, c.byTransform ? Vec2{} : Vec2{5, 0});
        for (int i = 0; i < 60; ++i) {
            if (c.byTransform) hero.SetPosition(hero.Position().XY() + Vec2{0.1f, 0});
            s.tw.Step();
        }
        EXPECT_GT(hero.Position().x, 2.f);
        for (GameObject* o : {&zone, &hero}) {
            auto& r = Scene::Rec(*o);
            EXPECT_EQ(r.CountKind("TriggerEnter"), 1) << o->Name();
            EXPECT_EQ(r.CountKind("TriggerExit"), 1) << o->Name();
            ASSERT_FALSE(r.entries.empty());
            // 12 and 11 are the lengths of "TriggerEnter" and "TriggerExit". With the enter first
            // and the exit last, no stay can lie outside the contact.
            EXPECT_EQ(r.entries.front().substr(0, 12), "TriggerEnter");
            EXPECT_EQ(r.entries.back().substr(0, 11), "TriggerExit");
        }
    }
}

TEST(PhysicsContacts, EntriesReachBothSidesAndTheBodyOfAChildCollider) {
    struct Case {
        bool zoneTrigger, feetTrigger;
        const char* kind;
    };
    // One trigger on either side is enough for trigger entries. Only two solid colliders give
    // collision entries.
    for (Case c : {Case{true, false, "Trigger"}, Case{false, true, "Trigger"},
                   Case{true, true, "Trigger"}, Case{false, false, "Collision"}}) {
        SCOPED_TRACE(std::string("zone trigger ") + (c.zoneTrigger ? "on" : "off") +
                     ", feet trigger " + (c.feetTrigger ? "on" : "off"));
        Scene s;
        auto flag = [](bool b) { return b ? "true" : "false"; };
        s.tw.LoadJson(std::string(R"({"objects": [
          {"name": "Hero", "position": [0, 0.8], "components": [
             {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true},
             {"type": "Recorder"}],
           "children": [{"name": "Feet", "position": [0, -0.5], "components": [
             {"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": )") +
                      flag(c.feetTrigger) + R"(}, {"type": "Recorder"}]}]},
          {"name": "Zone", "components": [
             {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": )" +
                      flag(c.zoneTrigger) + R"(}, {"type": "Recorder"}]}]})");
        s.tw.Step(3);
        auto& hero = s.tw.Require("Hero");
        auto& feet = *hero.FindChild("Feet");
        auto& zone = s.tw.Require("Zone");
        std::string enter = std::string(c.kind) + "Enter ";
        // The zone is told of Feet, the collider that touched it, and not of Hero, who owns the
        // body.
        EXPECT_EQ(Scene::Rec(zone).Count(enter + "Feet"), 1);
        EXPECT_EQ(Scene::Rec(feet).Count(enter + "Zone"), 1);
        // Hero has no collider. He gets the entry because Feet is attached to his body, as the
        // check below confirms.
        EXPECT_EQ(Scene::Rec(hero).Count(enter + "Zone"), 1);
        EXPECT_EQ(Scene::Col(feet).AttachedRigidbody(), &Scene::Rb(hero));
        // The bare word is a prefix of enter, stay and exit alike, so none of the three may turn
        // up in the other family.
        const char* wrong = std::string_view(c.kind) == "Trigger" ? "Collision" : "Trigger";
        for (GameObject* o : {&zone, &feet, &hero})
            EXPECT_EQ(Scene::Rec(*o).CountKind(wrong), 0) << o->Name();
    }
}

TEST(PhysicsContacts, SwitchingOffEndsContactsWithOneEndEntry) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        bool onZone;  // acted on the zone, else on the hero
        void (*act)(GameObject&);
        Lines zoneAfter, heroAfter;
    };
    // With the collider or the simulation off both objects stay active, and both get the exit. A
    // hidden or destroyed object gets none itself; only its partner is told. When the zone's stay
    // hides the hero, he also misses his own stay of that step.
    const Case cases[] = {
        {"collider disabled",
         false,
         [](GameObject& o) { o.RequireComponent<Collider>().SetEnabled(false); },
         {"TriggerExit Hero"},
         {"TriggerExit Zone"}},
        // Removed at the end of the frame: this frame's step still sees it.
        {"object destroyed",
         false,
         [](GameObject& o) { o.GetWorld().Destroy(o); },
         {"TriggerStay Hero", "TriggerExit Hero"},
         {"TriggerStay Zone"}},
        {"object hidden",
         false,
         [](GameObject& o) { o.SetActive(false); },
         {"TriggerExit Hero"},
         {}},
        {"simulation off",
         false,
         [](GameObject& o) { o.RequireComponent<Rigidbody2D>().SetSimulated(false); },
         {"TriggerExit Hero"},
         {"TriggerExit Zone"}},
        // From inside the dispatch: the end entry goes out in the same step.
        {"hidden by the zone's stay entry",
         true,
         [](GameObject& o) { o.RequireComponent<Recorder>().hideOtherOnStay = true; },
         {"TriggerStay Hero", "TriggerExit Hero"},
         {}},
        {"zone hidden", true, [](GameObject& o) { o.SetActive(false); }, {}, {"TriggerExit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto& zone = s.Zone("Zone", {0, 0});
        auto& hero = s.Body("Hero", {0, 0});
        s.tw.Step(3);
        Collider& zc = Scene::Col(zone);
        Collider& hc = Scene::Col(hero);
        // Holding a shared pointer keeps the collider's memory alive, so hc can still be asked
        // after its object is gone.
        auto keep = hc.shared_from_this();  // the hero may be destroyed
        ASSERT_TRUE(zc.IsTouching(hc));
        Recorder& zr = Scene::Rec(zone);
        // The recorder is held for the same reason: its entries are read after the hero may have
        // been destroyed. shared_from_this is taken as a Component, hence the cast back down.
        std::shared_ptr<Recorder> hr = std::static_pointer_cast<Recorder>(
            std::shared_ptr<Component>(Scene::Rec(hero).shared_from_this()));
        // Three steps have already left entries. Remembering the counts lets the comparison below
        // see only what the action caused.
        size_t zoneBefore = zr.entries.size(), heroBefore = hr->entries.size();
        c.act(c.onZone ? zone : hero);
        // More steps than the exit needs, so that a second exit or a late stay would show up in
        // the lists.
        s.tw.Step(5);
        EXPECT_EQ(Lines(zr.entries.begin() + long(zoneBefore), zr.entries.end()), c.zoneAfter);
        EXPECT_EQ(Lines(hr->entries.begin() + long(heroBefore), hr->entries.end()), c.heroAfter);
        EXPECT_FALSE(zc.IsTouching(hc));
        EXPECT_EQ(Physics::Get().TouchingPairCount(), 0);
    }
}

TEST(PhysicsContacts, BodyWithSimulationOffReportsNothingUntilSwitchedOn) {
    Scene s;
    s.tw.LoadJson(R"({"objects": [
      {"name": "Zone", "components": [
         {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "Recorder"}]},
      {"name": "Shot", "components": [
         {"type": "Rigidbody2D", "simulated": false, "velocity": [3, 0]},
         {"type": "CircleCollider2D", "radius": 0.25}, {"type": "Recorder"}]}]})");
    auto& zone = s.tw.Require("Zone");
    auto& shot = s.tw.Require("Shot");
    // The shot lies inside the zone and has a velocity, yet without simulation it must neither
    // move nor touch for ten steps.
    s.tw.Step(10);
    EXPECT_TRUE(Scene::Rec(zone).entries.empty());
    EXPECT_TRUE(Scene::Rec(shot).entries.empty());
    EXPECT_EQ(shot.Position().x, 0);
    EXPECT_FALSE(Scene::Col(shot).IsTouching(Scene::Col(zone)));
    Scene::Rb(shot).SetSimulated(true);
    s.tw.Step();
    // Switching on acts like an arrival: the next step brings enter and stay together, and the
    // shot moves 3 * 0.02 = 0.06, still inside the zone.
    EXPECT_EQ(Scene::Rec(zone).entries,
              (std::vector<std::string>{"TriggerEnter Shot", "TriggerStay Shot"}));
    EXPECT_GT(shot.Position().x, 0);
}

TEST(PhysicsContacts, TouchingFollowsTheLastStep) {
    Scene s;
    auto& zone = s.Zone("Zone", {0, 0});
    auto& far = s.Zone("Far", {10, 0});
    auto& hero = s.Body("Hero", {-3, 0}, {10, 0});
    auto& wall = s.W().CreateObject("Wall");
    wall.SetPosition(Vec2{20, -1});
    // The first string is the bottom row. Solid are columns 0 and 1 in both rows and column 3 in
    // the lower one, five cells in all.
    wall.AddComponent<TestGrid>().rows = {"##.#", "##.."};
    auto& walls = wall.AddComponent<TilemapCollider2D>();
    s.tw.Step();
    // The four neighbouring cells are joined into one shape, so five solid cells give two shapes
    // and not five.
    EXPECT_EQ(walls.ShapeCount(), 2);  // a 2 x 2 block and a single cell
    EXPECT_FALSE(Scene::Col(hero).IsTouching(Scene::Col(zone)));
    // The hero covers 10 * 0.02 = 0.2 per step and needs about 8 steps from -3 to -1.5. Leaving on
    // the far side takes about 15 more, so the limit of 30 is ample both times.
    ASSERT_TRUE(s.tw.StepUntil([&] { return Scene::Col(hero).IsTouching(Scene::Col(zone)); }, 30));
    EXPECT_TRUE(Scene::Col(zone).IsTouching(Scene::Col(hero)));
    EXPECT_TRUE(Scene::Rec(zone).touchingOnEnter);
    EXPECT_FALSE(Scene::Col(hero).IsTouching(Scene::Col(far)));
    ASSERT_TRUE(s.tw.StepUntil([&] { return !Scene::Col(hero).IsTouching(Scene::Col(zone)); }, 30));
    // Into the single cell at x 23 .. 24, y -1 .. 0, from the left.
    hero.SetPosition(Vec2{22.2f, -0.5f});
    // At 0.1 per step, three steps cover the 0.3 between his right edge at 22.7 and the cell at
    // 23.
    Scene::Rb(hero).SetVelocity({5, 0});
    s.tw.Step(3);
    EXPECT_TRUE(Scene::Col(hero).IsTouching(walls));
    // Entries are counted per pair of colliders, not per shape. At x = 22.2 his left edge is 21.7
    // and so overlaps the block that ends at 22, yet the wall reports a single enter.
    EXPECT_EQ(Scene::Rec(hero).Count("CollisionEnter Wall"), 1);
    EXPECT_LT(hero.Position().x, 22.6f);  // stopped by the wall
}

TEST(PhysicsLayers, MatrixDecidesWhoMeets) {
    // An index is the place in the list: Default 0, Hero 1, Zone 2, Ghost 3. Layers meet unless
    // their pair is under "ignore", and a layer can be set to ignore itself, as Ghost does.
    const char* table = R"({"layers": ["Default", "Hero", "Zone", "Ghost"],
                            "ignore": [["Hero", "Ghost"], ["Ghost", "Ghost"]]})";
    struct Case {
        const char *hero, *zone;
        bool meet;
    };
    for (Case c : {Case{"Hero", "Zone", true}, Case{"Hero", "Ghost", false},
                   Case{"Default", "Ghost", true}, Case{"Ghost", "Ghost", false}}) {
        SCOPED_TRACE(std::string(c.hero) + " / " + c.zone);
        Scene s;
        // The test world starts with the shipped table, so this one is loaded after the Scene
        // exists and before any object gets a layer.
        ASSERT_TRUE(Physics::Get().LoadLayers(Json::parse(table), "test"));
        EXPECT_EQ(s.W().LayerIndex("Ghost"), 3);
        EXPECT_EQ(Physics::Get().LayersMeet(1, 3), false);
        auto& zone = s.Zone("Zone", {0, 0});
        zone.SetLayer(s.W().LayerIndex(c.zone));
        auto& hero = s.Body("Hero", {0, 0});
        hero.SetLayer(s.W().LayerIndex(c.hero));
        s.tw.Step(2);
        EXPECT_EQ(Scene::Col(hero).IsTouching(Scene::Col(zone)), c.meet);
        EXPECT_EQ(Scene::Rec(zone).entries.empty(), !c.meet);
    }
    // A layer change at run time: the contact ends at the next step.
    Scene s;
    ASSERT_TRUE(Physics::Get().LoadLayers(Json::parse(table), "test"));
    auto& zone = s.Zone("Zone", {0, 0});
    zone.SetLayer(s.W().LayerIndex("Ghost"));
    auto& hero = s.Body("Hero", {0, 0});
    s.tw.Step(2);
    ASSERT_TRUE(Scene::Col(hero).IsTouching(Scene::Col(zone)));
    // Default and Ghost meet, Hero and Ghost do not. The change alone turns a standing contact
    // into a forbidden one, with neither object moving.
    hero.SetLayer(s.W().LayerIndex("Hero"));
    s.tw.Step(2);
    EXPECT_EQ(Scene::Rec(zone).Count("TriggerExit Hero"), 1);
    EXPECT_FALSE(Scene::Col(hero).IsTouching(Scene::Col(zone)));
}

TEST(PhysicsLayers, BadTablesAreLoggedAndKeepTheOldOne) {
    struct Case {
        const char* json;
        const char* log;
    };
    // Each table has one mistake: the wrong root type, a first layer other than Default, a
    // repeated name, an unlisted name in a pair and a pair with one member.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"layers": ["Hero", "Default"]})", "the first layer must be \"Default\""},
        {R"({"layers": ["Default", "Hero", "Hero"]})", "layer \"Hero\" is listed twice"},
        {R"({"layers": ["Default"], "ignore": [["Default", "Nope"]]})", "unknown layer \"Nope\""},
        {R"({"layers": ["Default"], "ignore": [["Default"]]})", "expected [layer, layer]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        TestWorld tw;
        // The shipped table loaded at start-up.
        int hero = tw.World().LayerIndex("Hero");
        // Default has index 0, so a higher one shows that Hero is a layer of its own in the table
        // already in force.
        ASSERT_GT(hero, 0);
        // A bad table is refused by the return value and a log line, not by an exception. The
        // second argument is the name that appears in that line.
        EXPECT_FALSE(Physics::Get().LoadLayers(Json::parse(c.json), "layers.json"));
        EXPECT_TRUE(tw.LogHas(std::string("Physics layers (layers.json): ") + c.log));
        // A refused table must not be applied in part. The last two rows list Default alone, so
        // taking over just their layers would lose Hero.
        EXPECT_EQ(tw.World().LayerIndex("Hero"), hero);
    }
}

// The physics only looks at objects that code moved: every way of moving a body's object, or
// something above it, reaches the body by the next step.
TEST(PhysicsMoves, BodyFollowsEveryMoveByCodeAtTheNextStep) {
    struct Case {
        const char* name;
        void (*move)(World& w, GameObject& hero);
    };
    const Case cases[] = {
        {"world position",
         [](World&, GameObject& h) {
             h.SetPosition(Vec2{6, 0});
         }},
        {"local position",
         [](World&, GameObject& h) {
             h.SetLocalPosition({6, 0, 0});
         }},
        {"holder moved",
         [](World&, GameObject& h) {
             h.Parent()->SetLocalPosition({4, 0, 0});
         }},
        // The hero at (2, 0) in the holder swings round to (0, -2) in it.
        {"holder turned",
         [](World&, GameObject& h) {
             h.Parent()->SetLocalPosition({6, 2, 0});
             h.Parent()->SetRotation(-90);
         }},
        {"moved under another holder",
         [](World& w, GameObject& h) {
             auto& other = w.CreateObject("Other");
             other.SetPosition(Vec2{4, 0});
             h.SetParent(&other, false);
         }},
        // Watches move with the object: the new holder moves it, the old one no longer does.
        {"new holder moved after reparenting",
         [](World& w, GameObject& h) {
             auto& other = w.CreateObject("Other");
             GameObject* old = h.Parent();
             h.SetParent(&other, false);
             other.SetLocalPosition({4, 0, 0});
             old->SetLocalPosition({-20, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.tw.LoadJson(R"({"objects": [
          {"name": "Holder", "children": [{"name": "Hero", "position": [2, 0], "components": [
             {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true},
             {"type": "CircleCollider2D", "radius": 0.25}, {"type": "Recorder"}]}]},
          {"name": "Zone", "position": [6, 0], "components": [
             {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
             {"type": "Recorder"}]}]})");
        s.tw.Step(2);
        auto& hero = s.tw.Require("Hero");
        auto& zone = s.tw.Require("Zone");
        c.move(s.W(), hero);
        s.tw.Step();
        EXPECT_NEAR(Scene::Rb(hero).Position().x, 6, 1e-4);
        EXPECT_NEAR(Scene::Rb(hero).Position().y, 0, 1e-4);
        EXPECT_EQ(Scene::Rec(zone).Count("TriggerEnter Hero"), 1);
        EXPECT_EQ(Scene::Rec(hero).Count("TriggerEnter Zone"), 1);
        // Left alone, the body stays where it was put (nothing was marked twice or lost).
        s.tw.Step(3);
        EXPECT_NEAR(hero.Position().x, 6, 1e-4);
        EXPECT_EQ(Scene::Rec(zone).Count("TriggerExit Hero"), 0);
    }
}

// A child body under a moving body: the parent's motion does not carry it, also when nothing
// else touches the child's object.
TEST(PhysicsMoves, ChildBodyKeepsItsOwnPlaceUnderAMovingBody) {
    Scene s;
    auto& parent = s.Body("Parent", {0, 0}, {5, 0});
    auto& child = s.Body("Child", {0, 3});
    child.SetParent(&parent, true);
    s.tw.Step(10);
    EXPECT_GT(parent.Position().x, 0.5f);
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    EXPECT_NEAR(Scene::Rb(child).Position().x, 0, 1e-4);
    // A still child body whose simulation is off is carried, as any moved object is.
    Scene::Rb(child).SetSimulated(false);
    float before = child.Position().x;
    s.tw.Step(5);
    EXPECT_GT(child.Position().x, before + 0.2f);
    // Its body follows at the start of each step: one step's motion behind.
    EXPECT_NEAR(Scene::Rb(child).Position().x, child.Position().x, 0.11f);
}

// Entries name colliders by plain reference: a collider, body or object removed before its end
// entry goes out stays readable until then (ASan reads every name below), and a record that
// was moved and removed in one frame leaves nothing behind.
TEST(PhysicsContacts, EndEntriesNameRemovedCollidersSafely) {
    struct Case {
        const char* name;
        void (*act)(World& w, GameObject& hero, GameObject& feet);
        int zoneExits;  // "TriggerExit Feet" on the zone
    };
    const Case cases[] = {
        {"hero destroyed", [](World& w, GameObject& h, GameObject&) { w.Destroy(h); }, 1},
        {"feet destroyed", [](World& w, GameObject&, GameObject& f) { w.Destroy(f); }, 1},
        // The feet get a static body of their own, which meets no static zone.
        {"body removed, then the hero destroyed",
         [](World& w, GameObject& h, GameObject&) {
             h.RequireComponent<Rigidbody2D>().SetEnabled(false);
             w.Destroy(h);
         },
         1},
        // Re-placing the feet in their body ends their contact and begins it anew.
        {"moved, then destroyed",
         [](World& w, GameObject& h, GameObject& f) {
             h.SetPosition(Vec2{0.5f, 0});
             f.SetLocalPosition({0.1f, 0, 0});
             w.Destroy(h);
         },
         2},
        {"moved, then switched off",
         [](World&, GameObject& h, GameObject& f) {
             h.SetPosition(Vec2{0.5f, 0});
             f.RequireComponent<Collider>().SetEnabled(false);
             h.RequireComponent<Rigidbody2D>().SetEnabled(false);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.tw.LoadJson(R"({"objects": [
          {"name": "Hero", "components": [
             {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true},
             {"type": "Recorder"}],
           "children": [{"name": "Feet", "components": [
             {"type": "CircleCollider2D", "radius": 0.5}, {"type": "Recorder"}]}]}]})");
        auto& zone = s.Zone("Zone", {0, 0});
        s.tw.Step(2);
        auto& hero = s.tw.Require("Hero");
        auto& feet = s.tw.Require("Feet");
        ASSERT_EQ(Scene::Rec(zone).Count("TriggerEnter Feet"), 1);
        c.act(s.W(), hero, feet);
        s.tw.Step(3);
        EXPECT_EQ(Scene::Rec(zone).Count("TriggerExit Feet"), c.zoneExits);
        EXPECT_EQ(Physics::Get().TouchingPairCount(), 0);
        // The world goes on: a new body meets the zone as usual.
        auto& next = s.Body("Next", {0, 0});
        s.tw.Step();
        EXPECT_EQ(Scene::Rec(next).Count("TriggerEnter Zone"), 1);
    }
}

// Many colliders leave in one frame, some of them moved, re-shaped or added in that frame: each
// ends its contact once, in the order it left, and the bodies that stay keep moving.
TEST(PhysicsContacts, ManyLeavingInOneFrameEndOnceInTheirOrder) {
    constexpr int kMany = 300;
    Scene s;
    auto& zone = s.Zone("Zone", {0, 0}, {40, 40});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < kMany; ++i) {
        std::string name = "B" + std::to_string(i);
        bodies.push_back(&s.Body(name.c_str(), {float(i % 20) - 10, float(i / 20) - 10}));
    }
    auto& stays = s.Body("Stays", {0, 15}, {1, 0});
    s.tw.Step(2);
    Recorder& zr = Scene::Rec(zone);
    ASSERT_EQ(zr.CountKind("TriggerEnter"), kMany + 1);
    const size_t before = zr.entries.size();

    // In one frame: B1 re-shaped (its end first), every body moved, a late one added and hidden,
    // the first half hidden (B1 after its new shape was asked for), the other half's colliders
    // switched off, B0 destroyed.
    Scene::Col(*bodies[1]).SetTrigger(true);
    for (GameObject* b : bodies)
        b->SetPosition(b->Position().XY() + Vec2{0.1f, 0});
    auto& late = s.Body("Late", {0, 0});
    late.SetActive(false);
    std::vector<std::string> expected{"TriggerExit B1"};
    for (int i = 1; i < kMany / 2; ++i) {
        bodies[size_t(i)]->SetActive(false);
        if (i != 1) expected.push_back("TriggerExit B" + std::to_string(i));
    }
    for (int i = kMany / 2; i < kMany; ++i) {
        Scene::Col(*bodies[size_t(i)]).SetEnabled(false);
        expected.push_back("TriggerExit B" + std::to_string(i));
    }
    s.W().Destroy(*bodies[0]);
    expected.push_back("TriggerStay Stays");
    const Vec2 from = stays.Position().XY();
    s.tw.Step();
    std::vector<std::string> got(zr.entries.begin() + long(before), zr.entries.end());
    std::erase_if(got, [](const std::string& e) { return e == "TriggerStay B0"; });
    EXPECT_EQ(got, expected);
    EXPECT_NEAR(stays.Position().x - from.x, 0.02f, 1e-4f);

    // B0 went at the end of that frame: its end comes with the next step.
    s.tw.Step();
    EXPECT_EQ(zr.Count("TriggerExit B0"), 1);
    EXPECT_EQ(Physics::Get().TouchingPairCount(), 1);

    // The world goes on: shown again, they begin anew; the one that stayed still moves.
    bodies[5]->SetActive(true);
    auto& next = s.Body("Next", {1, 1});
    s.tw.Step(2);
    EXPECT_EQ(zr.Count("TriggerEnter B5"), 2);
    EXPECT_EQ(zr.Count("TriggerEnter Next"), 1);
    EXPECT_EQ(zr.Count("TriggerEnter Late"), 0);
    EXPECT_EQ(Physics::Get().TouchingPairCount(), 3);
    EXPECT_NEAR(stays.Position().x - from.x, 0.08f, 1e-4f);
    EXPECT_TRUE(Scene::Col(next).IsTouching(Scene::Col(zone)));
}
