// The chest, both heart shrines and the use zone that shows objects once.
#include <gtest/gtest.h>

#include "objects_scene.h"
#include "world/interactables.h"

namespace {

using objects_test::ObjectWorld;

// A bare list of objects with no outer brackets. The chest and both shrines stand 3 from the
// origin on different sides, and so does the altar, so a hero placed at one is well away from the
// rest. Chest and Shrine have no collider here and are reached by nearness, while OldShrine and
// Altar have trigger boxes.
const char* kRoom = R"(
    {"name": "Chest", "position": [3, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "chest"},
      {"type": "chestopen"}]},
    {"name": "Shrine", "position": [-3, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "heart_shrine"},
      {"type": "Event_Heart_new"}]},
    {"name": "LifeDisplay", "position": [0, 4], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "life_display"}]},
    {"name": "OldShrine", "layer": "Zone", "position": [0, 3], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "heart_shrine"},
      {"type": "BoxCollider2D", "size": [0.8, 0.8], "isTrigger": true},
      {"type": "Event_Heart", "heart": "OldShrine", "Life": "LifeDisplay"}]},
    {"name": "Gift1", "active": false},
    {"name": "Gift2", "active": false},
    {"name": "Altar", "layer": "Zone", "position": [0, -3], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "EnableOnActivate", "Objects": ["Gift1", "Gift2"]}]})";

// Read from the animator, not from chestopen, because that component is gone once the chest has
// opened.
bool ChestOpen(ObjectWorld& w) {
    return w.tw.Require("Chest").RequireComponent<engine::Animator>().GetBool("Open");
}

TEST(Chest, OpensOnlyWithKeyENearby) {
    ObjectWorld w(kRoom);
    w.PressE();  // too far
    EXPECT_FALSE(ChestOpen(w));
    // 0.7 from the chest at x = 3.
    w.MoveHero({2.3f, 0});
    w.Use();  // the on-screen use control does not open it
    EXPECT_FALSE(ChestOpen(w));
    EXPECT_FALSE(Character1::Indicator->ActiveSelf());
    w.PressE();
    EXPECT_TRUE(ChestOpen(w));
    // With its component removed, the chest can't be opened a second time.
    EXPECT_EQ(w.tw.Require("Chest").GetComponent<chestopen>(), nullptr);
}

TEST(HeartShrine, SetsFullHealthOnce) {
    struct Case {
        int hpBefore;
        bool byKey;
    };
    // The value is set, not added: 3 and 99 rise to 100, 100 stays, and 140 comes down to 100. The
    // rows take turns between the two ways of using the shrine.
    const Case cases[] = {{3, false}, {99, true}, {100, false}, {140, true}};
    for (const Case& c : cases) {
        ObjectWorld w(kRoom);
        Character1::HP = c.hpBefore;
        w.MoveHero({-2.2f, 0});
        EXPECT_TRUE(Character1::Indicator->ActiveSelf());
        if (c.byKey)
            w.PressE();
        else
            w.Use();
        EXPECT_EQ(Character1::HP, 100) << c.hpBefore;
        auto& shrine = w.tw.Require("Shrine");
        EXPECT_TRUE(shrine.RequireComponent<Event_Heart_new>().Used());
        EXPECT_FALSE(shrine.RequireComponent<engine::Animator>().GetBool("Heart"));
        // Used: the hint still shows there, and using it again does nothing.
        w.tw.Step();
        EXPECT_TRUE(Character1::Indicator->ActiveSelf());
        // A marker no use would leave behind: if the used shrine still worked, the 7 would become
        // 100.
        Character1::HP = 7;
        w.Use();
        EXPECT_EQ(Character1::HP, 7);
    }
}

TEST(HeartShrine, UsedShrineKeepsItsLookWhenShownAgain) {
    ObjectWorld w(kRoom);
    w.MoveHero({-2.2f, 0});
    w.Use();
    auto& shrine = w.tw.Require("Shrine");
    // Switching the object off and on must not bring the unused look back, so Heart has to be
    // false after it as well.
    shrine.SetActive(false);
    shrine.SetActive(true);
    EXPECT_FALSE(shrine.RequireComponent<engine::Animator>().GetBool("Heart"));
}

TEST(OldHeartShrine, StageTable) {
    struct Case {
        int stageBefore, stageAfter;
    };
    // The result is the larger of the stage and 5, plus one: 0, 4 and 5 all give 6, while 6 gives
    // 7 and 9 gives 10.
    const Case cases[] = {{0, 6}, {4, 6}, {5, 6}, {6, 7}, {9, 10}};
    for (const Case& c : cases) {
        ObjectWorld w(kRoom);
        auto& life = w.tw.Require("LifeDisplay").RequireComponent<engine::Animator>();
        life.SetInteger("Stage", c.stageBefore);
        // Holding E before the hero ever entered does nothing.
        engine::Input::Get().SetKey(engine::Key::E, true);
        w.tw.Step(3);
        // Released before the hero walks in, so only the later hold can count as a use.
        engine::Input::Get().SetKey(engine::Key::E, false);
        EXPECT_EQ(life.GetInteger("Stage"), c.stageBefore);
        // Entered once and left: E held later, anywhere, uses it once.
        w.MoveHero({0, 3});
        w.MoveHero({0, -1});
        engine::Input::Get().SetKey(engine::Key::E, true);
        // E is down for all five frames, yet the stage rises once: 6 becomes 7, not 11.
        w.tw.Step(5);
        engine::Input::Get().SetKey(engine::Key::E, false);
        EXPECT_EQ(life.GetInteger("Stage"), c.stageAfter) << c.stageBefore;
        EXPECT_FALSE(
            w.tw.Require("OldShrine").RequireComponent<engine::Animator>().GetBool("Heart"));
    }
}

TEST(EnableOnActivate, ShowsOnceForTheHeroWithThePulse) {
    ObjectWorld w(kRoom);
    // Another collider in the zone and a pulse with the hero away: nothing.
    w.tw.LoadJson(R"({"objects": [{"name": "Crate", "position": [0, -3], "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic"},
        {"type": "BoxCollider2D", "size": [0.3, 0.3]}]}]})");
    w.tw.Step(2);
    w.Use();
    EXPECT_FALSE(w.Shown("Gift1"));
    // Cleared so the hero arrives without a pulse and the hint is checked by itself; the pulse set
    // below is what shows the gifts.
    moveScript::activate = false;
    w.MoveHero({0, -3});
    EXPECT_TRUE(Character1::Indicator->ActiveSelf());
    moveScript::activate = true;
    w.tw.Step(2);  // the zone reacts in a physics step
    EXPECT_TRUE(w.Shown("Gift1"));
    EXPECT_TRUE(w.Shown("Gift2"));
    EXPECT_TRUE(moveScript::activate);  // left set
    // The component is looked up one frame later. The hint must go with it, though the hero still
    // stands at the altar.
    w.tw.Step();
    EXPECT_EQ(w.tw.Require("Altar").GetComponent<EnableOnActivate>(), nullptr);
    EXPECT_FALSE(Character1::Indicator->ActiveSelf());
}

}  // namespace
