// Step zones: ActiveOnStep fires once in its object's life, StepTrigger is raised while the hero
// stands inside and never lowered.
#include <gtest/gtest.h>

#include "world/step_trigger.h"
#include "world_test_support.h"

using engine::GameObject;

namespace {

// Builds a small scene around one trigger zone and checks what its two components do when objects
// enter it. ZoneWorld loads the scene from JSON, keeps pointers to the hero, the zone and the
// object it shows, places the hero and steps one frame. The tests then move objects, step a few
// frames and read the flags through Once and Stand. The pointers refer to objects of the world
// inside tw, so they are good only while the fixture lives.
struct ZoneWorld {
    testing_support::TestWorld tw;
    GameObject* hero = nullptr;
    GameObject* zone = nullptr;
    GameObject* shown = nullptr;

    explicit ZoneWorld(bool zoneActive = true, engine::Vec2 heroAt = {-5, 0}) {
        tw.LoadJson(R"({"objects": [
            {"name": "Shown", "active": false},
            {"name": "Zone", "active": )" +
                    std::string(zoneActive ? "true" : "false") + R"(, "components": [
                {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
                {"type": "ActiveOnStep", "Obj": "Shown", "Active": true},
                {"type": "StepTrigger"}]},
            {"name": "Walker", "tag": "Player", "components": [
                {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}]},
            {"name": "Other", "tag": "Lifepoint", "position": [-5, 3], "components": [
                {"type": "Rigidbody2D"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]}]})");
        hero = tw.Find("Walker");
        // Shown starts inactive, and Zone does too when zoneActive is false, so both are picked by
        // name from the full object list.
        for (auto& o : tw.World().AllObjects()) {
            if (o->Name() == "Shown") shown = o.get();
            if (o->Name() == "Zone") zone = o.get();
        }
        hero->SetPosition(heroAt);
        tw.Step();
    }
    ActiveOnStep& Once() { return zone->RequireComponent<ActiveOnStep>(); }
    StepTrigger& Stand() { return zone->RequireComponent<StepTrigger>(); }
    void MoveHero(engine::Vec2 p, int frames = 3) {
        hero->SetPosition(p);
        tw.Step(frames);
    }
};

}  // namespace

TEST(StepZones, ActiveOnStepFiresOnceInItsLife) {
    ZoneWorld w;
    EXPECT_FALSE(w.Once().Active);  // set in data, cleared before the first frame
    w.MoveHero({0, 0});
    EXPECT_TRUE(w.Once().Active);
    EXPECT_TRUE(w.shown->ActiveSelf());
    w.Once().Active = false;  // a reader consumes it
    w.shown->SetActive(false);
    // A second visit after both results were reset by hand: if the zone fired again, the checks
    // below would fail.
    w.MoveHero({-5, 0});
    w.MoveHero({0, 0});
    EXPECT_FALSE(w.Once().Active);
    EXPECT_FALSE(w.shown->ActiveSelf());
}

TEST(StepZones, OtherTagsAreIgnored) {
    ZoneWorld w;
    // Other has a body and a collider and lands at the centre of the zone, but its tag is not
    // Player.
    w.tw.Find("Other")->SetPosition(engine::Vec2{0, 0});
    w.tw.Step(5);
    EXPECT_FALSE(w.Once().Active);
    EXPECT_FALSE(w.Once().WasActive());
    EXPECT_FALSE(w.Stand().Step);
}

TEST(StepZones, StepStaysRaisedAfterTheHeroLeaves) {
    ZoneWorld w;
    EXPECT_FALSE(w.Stand().Step);
    w.MoveHero({0, 0}, 4);
    EXPECT_TRUE(w.Stand().Step);
    w.MoveHero({-5, 0}, 10);
    EXPECT_TRUE(w.Stand().Step);
}

TEST(StepZones, StepRaisedForAHeroAlreadyInsideWhenEnabled) {
    ZoneWorld w(false, {0, 0});
    w.tw.Step(3);
    // The hero already stands at the zone's centre, so the zone is switched on around it and no
    // edge is crossed.
    w.zone->SetActive(true);
    w.tw.Step(4);
    EXPECT_TRUE(w.Stand().Step);
    // The one-shot zone sees that as its first entry.
    EXPECT_TRUE(w.Once().WasActive());
}

TEST(StepZones, OnePhysicsStepInsideIsEnough) {
    GTEST_SKIP() << "needs stay entries in the step a contact begins";
    ZoneWorld w;
    w.tw.Time().fixedDeltaTime = 1.0 / 60.0;  // one step per frame
    w.tw.Step();
    w.hero->SetPosition(engine::Vec2{0, 0});
    w.tw.Step();  // the step in which the stay begins
    w.hero->SetPosition(engine::Vec2{-5, 0});
    w.tw.Step(3);
    EXPECT_TRUE(w.Stand().Step);
}
