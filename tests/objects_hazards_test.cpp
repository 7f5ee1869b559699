// Spike traps, damaging solids, heals, alert zones and vases.
#include <gtest/gtest.h>

#include <climits>

#include "objects_scene.h"
#include "platform/sprite.h"
#include "world/base_monster_class.h"
#include "world/hazards.h"
#include "world_test_support.h"

namespace {

using objects_test::ObjectWorld;

// There is no Animator here, so the Damage flag changes when the test sets it and at no other
// time.
const char* kSpikes = R"(
    {"name": "Spikes", "layer": "Zone", "position": [3, 0], "components": [
      {"type": "SpriteRenderer"},
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "spikes"}]})";

TEST(Spikes, HurtOnlyWhileTheFlagIsUpAndHoldTheAlert) {
    ObjectWorld w(kSpikes);
    Character1::HP = 100;
    auto& trap = w.tw.Require("Spikes").RequireComponent<spikes>();
    w.MoveHero({3, 0});
    EXPECT_TRUE(trap.HeroIsHere);
    EXPECT_EQ(Character1::AlertCount(), 1);
    // Standing on the trap for 30 frames costs nothing. The hero's presence alone raises the
    // alert, not damage.
    w.tw.Step(30);
    EXPECT_EQ(Character1::HP, 100);  // flag down
    trap.Damage = true;
    // The hero was already inside when the flag rose, so the hit can't depend on a new entry into
    // the trigger. One hit costs 15: 100 - 15 = 85.
    w.tw.Step();
    EXPECT_EQ(Character1::HP, 85);  // in the frame it comes up
    w.tw.Step(20);
    EXPECT_EQ(Character1::HP, 85);  // one hit per invulnerability window
    trap.Damage = false;
    w.MoveHero({-3, 0});
    EXPECT_FALSE(trap.HeroIsHere);
    EXPECT_EQ(Character1::AlertCount(), 0);
    // The flag is up again with the hero outside, so HP must stay at 85. Damage needs both the
    // flag and HeroIsHere.
    trap.Damage = true;
    w.tw.Step(5);
    EXPECT_EQ(Character1::HP, 85);
}

TEST(Spikes, TheirAnimationTogglesTheDamage) {
    ObjectWorld w(R"(
    {"name": "Spikes", "layer": "Zone", "position": [3, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "spikes"},
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "spikes", "Speed": 2}]})");
    auto& trap = w.tw.Require("Spikes").RequireComponent<spikes>();
    // The component hands its own Speed to the Animator on the same object, which is what shortens
    // the cycle below.
    EXPECT_FLOAT_EQ(w.tw.Require("Spikes").RequireComponent<engine::Animator>().Speed(), 2);
    // At speed 2 the clip (down 1 s, up 1 s) is down for 0.5 s, then up for 0.5 s.
    int up = 0, down = 0;
    // At 60 frames a second, 120 frames are 2 s, or two whole cycles of 1 s. The totals are
    // therefore 60 and 60 whatever phase the clip starts in, and the tolerance of 3 covers the
    // frames at the switches.
    for (int i = 0; i < 120; ++i) {
        w.tw.Step();
        (trap.Damage ? up : down) += 1;
    }
    EXPECT_NEAR(up, 60, 3);
    EXPECT_NEAR(down, 60, 3);
}

// The box has no isTrigger, so this damage comes from a collision with a solid and not from
// standing in a zone. Its left face is at 1.2 - 0.5 = 0.7, which the hero's body reaches from x
// 0.4.
TEST(DamageOnStep, EachBumpHurtsAndRaisesTheAlert) {
    ObjectWorld w(R"(
    {"name": "Hot", "position": [1.2, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "DamageOnStep"}]})");
    Character1::HP = 50;
    w.MoveHero({0.4f, 0}, 4);  // bumps into it
    EXPECT_EQ(Character1::HP, 35);
    EXPECT_EQ(Character1::AlertCount(), 1);
    // The hero has to break contact as well as wait, because the second hit must come from a new
    // bump: 35 - 15 = 20.
    w.MoveHero({-2, 0}, world_test::FramesFor(2.6));  // past the invulnerability window
    w.MoveHero({0.4f, 0}, 4);
    EXPECT_EQ(Character1::HP, 20);
    EXPECT_EQ(Character1::AlertCount(), 2);  // nothing lowers it again
}

// The flag is spliced in as a bare JSON boolean, without quotes.
std::string Heal(bool withoutAlert) {
    return std::string(R"(
    {"name": "Heal", "layer": "Zone", "position": [3, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
      {"type": "HpOnStep", "WithoutAlert": )") +
           (withoutAlert ? "true" : "false") + "}]}";
}

TEST(Heals, TakenTable) {
    // `alerts` is how many times the alert is raised before the hero moves, which decides whether
    // his hit-box is shown when he arrives.
    struct Case {
        bool withoutAlert;
        int alerts;
        int hpBefore, hpAfter;
        bool taken;
    };
    // A heal is worth 33 and stops at 100: 40 + 33 = 73, while 90 + 33 = 123 becomes 100. In the
    // last case adding 33 to INT_MAX - 10 would overflow an int, so the cap must hold without
    // forming that sum.
    const Case cases[] = {
        {false, 1, 90, 100, true},  // capped
        {false, 1, 40, 73, true},
        {false, 0, 40, 40, false},  // hit-box hidden: only the hit-box takes it
        {true, 0, 40, 73, true},
        {true, 1, 40, 73, true},             // body and hit-box together heal once
        {true, 0, INT_MAX - 10, 100, true},  // no wrap past the int range
    };
    for (const Case& c : cases) {
        // A new world for each case brings the pickup back and lets the alert count start from
        // none.
        ObjectWorld w(Heal(c.withoutAlert));
        for (int i = 0; i < c.alerts; ++i)
            Character1::Alert();
        Character1::HP = c.hpBefore;
        w.MoveHero({3, 0}, 4);
        EXPECT_EQ(Character1::HP, c.hpAfter) << c.hpBefore << " " << c.withoutAlert;
        // A heal that was taken is no longer shown, while a refused one stays for later.
        EXPECT_EQ(!w.Shown("Heal"), c.taken) << c.hpBefore << " " << c.withoutAlert;
    }
}

TEST(AlertZones, RaiseOrLowerOnTheHerosEntry) {
    ObjectWorld w(R"(
    {"name": "Up", "layer": "Zone", "position": [3, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "AlertPlayerTrigger"}]},
    {"name": "Down", "layer": "Zone", "position": [-3, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "AlertPlayerTrigger", "on": false}]})");
    w.MoveHero({3, 0});
    // Stepping back out makes the next move a second entry. The count reaches 2, so leaving the
    // zone doesn't lower it.
    w.MoveHero({0, 0});
    w.MoveHero({3, 0});
    EXPECT_EQ(Character1::AlertCount(), 2);
    EXPECT_NE(w.tw.World().FindWithTag("Lifepoint"), nullptr);
    // The zone with "on" false takes off one alert per entry, 2 - 1 = 1, and doesn't clear the
    // count.
    w.MoveHero({-3, 0});
    EXPECT_EQ(Character1::AlertCount(), 1);
}

std::string VaseJson(bool withTreasure) {
    // Without a treasure both keys are left out of the JSON, though the Coin and Glow children
    // still exist. That lets the test see what happens to children the vase doesn't refer to.
    std::string treasure = withTreasure ? R"(, "treasure": "Vase/Coin", "light": "Vase/Glow")" : "";
    return R"(
    {"name": "Vase", "position": [3, 0], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 7}, {"type": "Animator", "controller": "vase"},
      {"type": "Rigidbody2D", "bodyType": "static"},
      {"type": "BoxCollider2D", "size": [0.6, 0.6]},
      {"type": "Vase")" +
           treasure + R"(}],
     "children": [{"name": "Coin", "active": false}, {"name": "Glow"}]})";
}

TEST(Vases, BreakOnceAndReleaseTheirTreasure) {
    struct Case {
        bool treasure;
        std::vector<const char*> tags;  // entering in one step
        bool broken;
    };
    const Case cases[] = {
        {true, {"PlayerBullet1"}, true},
        {false, {"PlayerBullet1", "PlayerBullet4"}, true},  // two in one step: one break
        {false, {"PlayerBullet3", "PlayerBullet1"}, true},
        {true, {"PlayerBullet4"}, true},
        {true, {"enemy"}, true},
        {true, {"Untagged"}, false},
    };
    for (const Case& c : cases) {
        ObjectWorld w(VaseJson(c.treasure));
        // Handles are used because a shot may be destroyed during the steps. Valid() can still be
        // asked then, where a plain reference would dangle.
        std::vector<engine::ObjectHandle> shots;
        // The shots are all placed on the vase before the world steps, so their contacts arrive
        // together.
        for (const char* tag : c.tags)
            shots.push_back(&world_test::Shot(w.tw.World(), tag, {3, 0}));
        w.tw.Step(3);
        auto& vase = w.tw.Require("Vase");
        ASSERT_EQ(vase.RequireComponent<Vase>().Broken(), c.broken) << c.tags[0];
        // Only a fire blast is taken by the vase, and only by the break it causes.
        for (size_t i = 0; i < shots.size(); ++i) {
            // With two shots, which of them causes the break depends on contact order, so the fate
            // of a PlayerBullet1 is left unchecked here. Shots with other tags must survive in
            // either order.
            if (std::string_view(c.tags[i]) != "PlayerBullet1") {
                EXPECT_TRUE(shots[i].Valid()) << c.tags[i];
            }
        }
        // A lone PlayerBullet1 is certain to be the one that broke the vase, so here it must be
        // gone.
        if (shots.size() == 1) {
            EXPECT_EQ(shots[0].Valid(), std::string_view(c.tags[0]) != "PlayerBullet1");
        }
        if (!c.broken) continue;
        EXPECT_TRUE(vase.RequireComponent<engine::Animator>().GetBool("Break"));
        // As a trigger, the broken vase no longer blocks movement while its break animation plays.
        // It also drops from sorting order 7 to 3.
        EXPECT_TRUE(vase.RequireComponent<engine::Collider>().IsTrigger());
        EXPECT_EQ(vase.RequireComponent<engine::SpriteRenderer>().sortingOrder, 3);
        w.tw.Step(world_test::FramesFor(1.0));
        EXPECT_EQ(w.tw.Find("Vase"), nullptr);
        // The Coin began inactive and the vase is destroyed by now. To be shown it must have been
        // both activated and moved out from under the vase.
        EXPECT_EQ(w.Shown("Coin"), c.treasure);
        EXPECT_EQ(w.Shown("Glow"), c.treasure);  // kept under the treasure, or gone with the vase
    }
}

TEST(Vases, EnemyBodyBreaksItToo) {
    ObjectWorld w(VaseJson(false));
    w.tw.LoadJson(R"({"objects": [{"name": "Brute", "tag": "enemy", "position": [3, 1],
        "components": [{"type": "Rigidbody2D", "bodyType": "dynamic"},
                       {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})");
    // The gap between the boxes is 1 - 0.25 - 0.3 = 0.45, which speed 5 closes in 0.09 s, well
    // within the 10 steps.
    w.tw.Require("Brute").RequireComponent<engine::Rigidbody2D>().SetVelocity({0, -5});
    w.tw.Step(10);
    EXPECT_TRUE(w.tw.Require("Vase").RequireComponent<Vase>().Broken());
}

}  // namespace

namespace {

// `monsters` is a whole JSON array, brackets included, so a caller can also pass "[]". The trap's
// zone spans y 1.5 to 2.5, and the tests start the hero below it at y -1.
std::string TrapRoom(const std::string& monsters) {
    return R"(
    {"template": "NebulaSlime", "name": "Ambusher1", "position": [4, 3]},
    {"template": "NebulaSlime", "name": "Ambusher2", "position": [-4, 3]},
    {"name": "Bars", "position": [0, -3]},
    {"name": "Trap", "layer": "Zone", "position": [0, 2], "components": [
      {"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true},
      {"type": "MonsterTrap", "Monsters": )" +
           monsters + R"(, "Objects": ["Bars"]}]})";
}

const char* kTwo = R"(["Ambusher1", "Ambusher2"])";

TEST(MonsterTrap, HiddenUntilTheHeroEntersThenShown) {
    objects_test::ObjectWorld w(TrapRoom(kTwo), "[0, -1]");
    // The trap hides its monsters and objects at the start, before anything has touched it.
    EXPECT_FALSE(w.Shown("Ambusher1"));
    EXPECT_FALSE(w.Shown("Bars"));
    // Any collider raises the counter by three; only the hero springs the ambush.
    w.tw.LoadJson(R"({"objects": [{"name": "Crate", "position": [0, 2], "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic"},
        {"type": "BoxCollider2D", "size": [0.3, 0.3]}]}]})");
    w.tw.Step(2);
    EXPECT_EQ(Character1::AlertCount(), 3);
    EXPECT_FALSE(w.Shown("Ambusher1"));
    // The crate goes but its three alerts remain, which is why the total below starts from 3.
    w.tw.World().Destroy(w.tw.Require("Crate"));
    w.MoveHero({0, 2});
    // The hero's body and then his shown hit-box enter: three each; monsters that see him
    // engage.
    int engaged = 0;
    // Whether a monster has noticed the hero yet isn't fixed, so the engaged ones are counted. The
    // total is 3 for the crate, 3 for the body, 3 for the hit-box, plus one for each engaged
    // monster.
    for (const char* name : {"Ambusher1", "Ambusher2"})
        engaged += w.tw.Require(name).RequireComponent<BaseMonsterClass>().HoldsAlert() ? 1 : 0;
    EXPECT_EQ(Character1::AlertCount(), 9 + engaged);
    EXPECT_TRUE(w.Shown("Ambusher1"));
    EXPECT_TRUE(w.Shown("Ambusher2"));
    EXPECT_TRUE(w.Shown("Bars"));
}

TEST(MonsterTrap, EndsWhenEveryMonsterDiedOrWasRemoved) {
    objects_test::ObjectWorld w(TrapRoom(kTwo), "[0, -1]");
    w.MoveHero({0, 2});
    ASSERT_TRUE(w.Shown("Bars"));
    int alerts = Character1::AlertCount();
    auto& trapObject = w.tw.Require("Trap");
    // One death of two must not open the bars, since the trap waits for its whole list.
    w.tw.Require("Ambusher1").RequireComponent<BaseMonsterClass>().Died = true;
    w.tw.Step(2);
    EXPECT_TRUE(w.Shown("Bars"));
    // The capture is cleared so that the check for "missing" sees just what is logged after the
    // second monster is destroyed.
    engine::Log::ClearCapture();
    // A monster removed from the scene counts as died.
    w.tw.World().Destroy(w.tw.Require("Ambusher2"));
    w.tw.Step(2);
    EXPECT_FALSE(w.Shown("Bars"));
    // The trap removes its own component and leaves the object in place, so the reference taken
    // earlier still holds.
    EXPECT_EQ(trapObject.GetComponent<MonsterTrap>(), nullptr);
    EXPECT_FALSE(w.tw.LogHas("missing"));
    // An upper bound is used because monsters that die or vanish may give back alerts of their own
    // besides the trap's one.
    EXPECT_LE(Character1::AlertCount(), alerts - 1);
}

TEST(MonsterTrap, EmptyListEndsInItsFirstFrame) {
    testing_support::TestWorld tw;
    tw.LoadJson(hero_test::HeroScene(hero_test::AudioSystemJson() + "," + TrapRoom("[]")));
    // Two alerts are raised first so that the drop can be measured: ending the trap takes off one,
    // 2 - 1 = 1.
    Character1::Alert();
    Character1::Alert();
    tw.Step();
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_EQ(tw.Require("Trap").GetComponent<MonsterTrap>(), nullptr);
    // The active flag of Bars itself is read: a trap that ends with nothing to fight must leave
    // them hidden.
    for (const auto& o : tw.World().AllObjects()) {
        if (o->Name() == "Bars") {
            EXPECT_FALSE(o->ActiveSelf());
        }
    }
}

}  // namespace
