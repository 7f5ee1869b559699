// Scene utilities: sorting against the hero, death markers, showing and hiding, animation
// speeds, distance showing, the phone resolution, timers, lamps and cats.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "state/event_saving_system.h"
#include "world/puzzles.h"
#include "world/scene_utilities.h"
#include "world_test_support.h"

using engine::GameObject;
using world_test::FramesFor;

namespace {

// Walks all objects of the world, so it also finds one that has been switched off, which the tests
// below need after something was hidden. The first live match wins, so names in a test scene
// should be unique. It returns null when nothing live has the name, and most callers dereference
// the result at once, so a misspelt name crashes the test instead of failing it.
GameObject* AnyNamed(engine::World& w, const std::string& name) {
    for (auto& o : w.AllObjects())
        if (o->Name() == name && o->Alive()) return o.get();
    return nullptr;
}

}  // namespace

TEST(SceneUtilities, SortingAgainstTheHero) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Hero", "tag": "Player", "position": [0, 1]},
        {"name": "Prop", "components": [{"type": "SpriteRenderer"}, {"type": "ChangeOrderOnly"}]}
    ]})");
    // Two rules for the same field are compared here. The component writes sortingOrder during the
    // step, and the static ChangeLayerOrder writes it again when called. With the hero at y 1, a
    // prop at y 2 gets 3 from both, while one at y 1 or 0 gets 7 from the component and 8 from the
    // call.
    auto& prop = tw.Require("Prop");
    auto& rend = prop.RequireComponent<engine::SpriteRenderer>();
    struct Case {
        float y;
        int only, order;
    };
    // Exactly level with the hero counts as below.
    for (const Case& c : {Case{2, 3, 3}, Case{1, 7, 8}, Case{0, 7, 8}}) {
        // The move has to come before the step, because the step is what lets ChangeOrderOnly
        // compare the new height. The first expectation must also be read before the direct call
        // below overwrites the order.
        prop.SetPosition(engine::Vec2{0, c.y});
        tw.Step();
        EXPECT_EQ(rend.sortingOrder, c.only) << c.y;
        ChangeOrder::ChangeLayerOrder(rend, prop, tw.Require("Hero"));
        EXPECT_EQ(rend.sortingOrder, c.order) << c.y;
    }
}

TEST(SceneUtilities, DeathMarkers) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Gate"}, {"name": "Door"},
        {"name": "A", "components": [{"type": "State"}]},
        {"name": "B", "components": [{"type": "State"}]},
        {"name": "Empty", "components": [{"type": "DeactiveOnKill", "ObjectDeactive": "Door"}]},
        {"name": "Watch", "components": [
            {"type": "DeactiveOnKill", "States": ["A", "B"], "ObjectDeactive": "Gate"}]}
    ]})");
    // One step is enough for both watchers to look at their lists. Door is hidden at once by the
    // watcher with no States, while Gate waits because A and B both start alive.
    tw.Step();
    EXPECT_FALSE(AnyNamed(tw.World(), "Door")->ActiveSelf());  // an empty list counts
    EXPECT_TRUE(tw.Require("Gate").ActiveSelf());
    // One death of two must change nothing: Gate stays through the next step and goes only after B
    // is marked dead as well.
    tw.Require("A").RequireComponent<State>().dead = true;
    tw.Step();
    EXPECT_TRUE(tw.Require("Gate").ActiveSelf());
    tw.Require("B").RequireComponent<State>().dead = true;
    tw.Step();
    EXPECT_FALSE(AnyNamed(tw.World(), "Gate")->ActiveSelf());
}

TEST(SceneUtilities, ShowHideAndSpeedOnEnable) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Lit", "components": [{"type": "Animator", "controller": "lamp"}]},
        {"name": "Target"}, {"name": "Kept"},
        {"name": "Switch", "active": false, "components": [
            {"type": "DisableOnEnable", "ObjectDis": "Target"},
            {"type": "SpeedAnimation", "Animators": ["Lit"], "OnSpeed": 2, "OffSpeed": 0.5}]},
        {"name": "Switch2", "active": false, "components": [
            {"type": "DisableOnEnable", "ObjectDis": "Kept", "EnableOnDisable": false}]}
    ]})");
    tw.Step();
    GameObject* sw = AnyNamed(tw.World(), "Switch");
    GameObject* sw2 = AnyNamed(tw.World(), "Switch2");
    auto& anim = tw.Require("Lit").RequireComponent<engine::Animator>();
    // No step runs between these switches and the checks after them, so hiding the target and
    // setting the speed have to happen inside SetActive itself. Work put off to the next frame
    // would fail here.
    sw->SetActive(true);
    sw2->SetActive(true);
    EXPECT_FALSE(AnyNamed(tw.World(), "Target")->ActiveSelf());
    EXPECT_FALSE(AnyNamed(tw.World(), "Kept")->ActiveSelf());
    EXPECT_FLOAT_EQ(anim.Speed(), 2);
    sw->SetActive(false);
    sw2->SetActive(false);
    // Target returns because its switch leaves EnableOnDisable out, so the default has to be true.
    // Kept belongs to the switch that sets it to false and stays hidden. The lamp's speed goes
    // from 2 to OffSpeed, 0.5, and not back to 1.
    EXPECT_TRUE(AnyNamed(tw.World(), "Target")->ActiveSelf());
    EXPECT_FALSE(AnyNamed(tw.World(), "Kept")->ActiveSelf());
    EXPECT_FLOAT_EQ(anim.Speed(), 0.5f);
}

TEST(SceneUtilities, StopAnimationWithATimerOfZeroEndsOneFrameLater) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Lit", "components": [{"type": "Animator", "controller": "lamp"}]},
        {"name": "Freeze", "active": false, "components": [
            {"type": "StopAnimationOnEnable", "Anim": "Lit", "Time": 0}]}
    ]})");
    tw.Step();
    GameObject* freeze = AnyNamed(tw.World(), "Freeze");
    auto& anim = tw.Require("Lit").RequireComponent<engine::Animator>();
    freeze->SetActive(true);
    // Switching on freezes the animator straight away, even with a Time of 0. The end comes in the
    // following step, which sets the speed back to 1 and makes the freezing object switch itself
    // off.
    EXPECT_FLOAT_EQ(anim.Speed(), 0);
    tw.Step();
    EXPECT_FLOAT_EQ(anim.Speed(), 1);
    EXPECT_FALSE(freeze->ActiveSelf());
}

TEST(SceneUtilities, DistanceShowing) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Near", "tag": "fov", "position": [3, 0]},
        {"name": "Far", "tag": "fov", "position": [30, 0]},
        {"name": "Asleep", "tag": "fov", "active": false, "position": [1, 0]},
        {"name": "Gone", "tag": "fov", "position": [2, 0]},
        {"name": "Eye", "components": [{"type": "LODDistance", "Dis": 10}]}
    ]})");
    // This step lets the zone collect the objects tagged fov. Gone is destroyed only afterwards,
    // so the zone is left with an entry whose object no longer exists and must pass over it.
    tw.Step();
    tw.World().Destroy(tw.Require("Gone"));  // a destroyed one is skipped
    // The zone checks about every half second, not every frame. FramesFor(0.5) is 30, so with the
    // first step 29 frames have run and Far, 30 units out against a Dis of 10, is still shown.
    // Three more frames make 32, past the check, and it is hidden.
    tw.Step(FramesFor(0.5) - 2);
    EXPECT_TRUE(tw.Require("Far").ActiveSelf());
    tw.Step(3);
    EXPECT_FALSE(AnyNamed(tw.World(), "Far")->ActiveSelf());
    EXPECT_TRUE(tw.Require("Near").ActiveSelf());
    // At 5 units Far is inside the distance again. The 36 frames that follow are longer than one
    // interval, so a check is bound to fall within them. A hidden object must therefore stay on
    // the zone's list.
    AnyNamed(tw.World(), "Far")->SetPosition(engine::Vec2{5, 0});
    tw.Step(FramesFor(0.6));
    EXPECT_TRUE(AnyNamed(tw.World(), "Far")->ActiveSelf());
    // Hidden when the zone started: never collected, never shown.
    EXPECT_FALSE(AnyNamed(tw.World(), "Asleep")->ActiveSelf());
}

TEST(SceneUtilities, PhoneResolution) {
    // Both sides shrink to two thirds and are rounded to the nearest whole pixel: 1280 gives
    // 853.33 and so 853, while 1081 gives 720.67 and so 721. The last case would fail if the
    // fraction were cut off.
    EXPECT_EQ(DynamicRess::Reduced({1920, 1080}), (engine::Resolution{1280, 720}));
    EXPECT_EQ(DynamicRess::Reduced({1280, 720}), (engine::Resolution{853, 480}));
    EXPECT_EQ(DynamicRess::Reduced({2340, 1081}), (engine::Resolution{1560, 721}));
}

TEST(SceneUtilities, SelfDestructTimer) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [{"name": "Puff", "components": [
        {"type": "WaitDelete", "time": 1.5}]}]})");
    // A handle is held instead of a reference, since it can still be asked about the object after
    // the timer has destroyed it. 89 frames must leave it alive; by frame 92 it must be gone,
    // which allows a little slack round the 90 frames of 1.5 s.
    engine::ObjectHandle puff(&tw.Require("Puff"));
    tw.Step(FramesFor(1.5) - 1);
    EXPECT_TRUE(puff.Valid());
    tw.Step(3);
    EXPECT_FALSE(puff.Valid());
}

TEST(SceneUtilities, CatFacesTheHero) {
    struct Case {
        float x, y;
        int side;
    };
    // The larger offset picks the side: 1 for negative x, 3 for positive x, 2 for positive y and 4
    // for negative y. The last two cases are exact diagonals, where the y axis wins, so (2, 2)
    // gives 2 and not 3.
    const Case cases[] = {{3, 1, 3}, {-3, 1, 1}, {1, 3, 2}, {1, -3, 4}, {2, 2, 2}, {-2, -2, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(Cat360::SideOf(c.x, c.y), c.side) << c.x << "," << c.y;
}

TEST(SceneUtilities, LampsAndTheCatPortal) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Lamp", "components": [{"type": "Animator", "controller": "lamp"}]},
        {"name": "Torch", "components": [{"type": "Animator", "controller": "lamp"},
            {"type": "Lampon"}]},
        {"name": "Step", "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "LampOnStep", "Lamp": "Lamp"}]},
        {"name": "Portal", "position": [10, 0], "components": [
            {"type": "Animator", "controller": "lamp"},
            {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
            {"type": "CatDissapear", "Portal": "Portal", "Cat": "Cat", "CatObj": "Cat"}]},
        {"name": "Cat", "position": [10, 3], "components": [
            {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "lamp"},
            {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
        {"name": "Walker", "tag": "Player", "position": [-5, 0], "components": [
            {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}]}
    ]})");
    tw.Step();
    // Lampon sets a parameter called "on", while LampOnStep sets one called "On". The spelling
    // differs, so the two checks in this test read different parameters and cannot be merged.
    EXPECT_TRUE(tw.Require("Torch").RequireComponent<engine::Animator>().GetBool("on"));
    auto& walker = tw.Require("Walker");
    // The walker is placed straight onto the trigger rather than walked there. The steps after it
    // give physics time to notice the overlap and call the trigger handlers.
    walker.SetPosition(engine::Vec2{0, 0});
    tw.Step(3);
    EXPECT_TRUE(tw.Require("Lamp").RequireComponent<engine::Animator>().GetBool("On"));

    auto& portal = tw.Require("Portal").RequireComponent<CatDissapear>();
    auto& catSprite = tw.Require("Cat").RequireComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(catSprite.Enabled());
    walker.SetPosition(engine::Vec2{10, 0});
    tw.Step(3);
    // Not free means the portal is busy bringing the cat out. The walker leaves during that time,
    // and the checks below show that this exit is ignored: the cat is out after 96 frames and
    // still out 180 frames later, when the portal is free.
    EXPECT_FALSE(portal.Free());
    // Leaving while the cat is still coming out does not send it away.
    walker.SetPosition(engine::Vec2{-5, 0});
    tw.Step(FramesFor(1.6));
    EXPECT_TRUE(catSprite.Enabled());
    EXPECT_TRUE(portal.CatOut());
    tw.Step(FramesFor(3));
    EXPECT_TRUE(portal.Free());
    EXPECT_TRUE(portal.CatOut());
    // On the second visit the portal is free and the cat is already out, so stepping off now
    // counts. 96 frames after leaving, the sprite is hidden and CatOut is false again.
    walker.SetPosition(engine::Vec2{10, 0});
    tw.Step(3);
    walker.SetPosition(engine::Vec2{-5, 0});
    tw.Step(FramesFor(1.6));
    EXPECT_FALSE(catSprite.Enabled());
    EXPECT_FALSE(portal.CatOut());
}

// Scene 7 again after its gate opened for good: the bars are gone, and the spell switch that
// hides them is hit once more.
TEST(SceneUtilities, TheSpellSwitchOfAnOpenedGateIsANoOpOnAReturnVisit) {
    testing_support::TestWorld tw;
    // The flag has to be set before LoadScene, so that the scene is set up as one whose gate was
    // already opened. The null check on GateBars confirms this; without it the test could pass
    // with the bars still present.
    EventSavingSystem::UsedEvents[3] = true;
    ASSERT_TRUE(tw.LoadScene(7));
    tw.Step(2);
    ASSERT_EQ(AnyNamed(tw.World(), "GateBars"), nullptr);
    auto& button = tw.Require("SpellSwitch").RequireComponent<SpellButton>();
    GameObject& shot = tw.World().CreateObject("Blast");
    shot.SetTag("PlayerBullet1");
    auto& collider = shot.AddComponent<engine::CircleCollider2D>();
    // The captured log is emptied just before the hit, so messages from loading the scene cannot
    // fail the loop at the end. What remains is what the switch itself and the two steps after it
    // have logged.
    engine::Log::ClearCapture();
    // The handler is called directly, so the shot need not touch the switch. Its tag is set
    // beforehand, as the handler can tell from it what hit the switch.
    button.OnTriggerEnter(collider);
    tw.Step(2);
    EXPECT_TRUE(AnyNamed(tw.World(), "SwitchOpens")->ActiveSelf());
    for (const std::string& line : engine::Log::Captured())
        EXPECT_EQ(line.find("Error in"), std::string::npos) << line;
}
