// Dressing of the first field and of Millbrook on the real level data and frame loop: the hero
// wakes under his blanket in the field, a villager walks up through the gate while Millbrook
// greets the hero, and a cat comes out of its portal in Mill Lane when the hero comes near.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "e2e_script.h"
#include "fixture.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tilemap.h"
#include "state/event_saving_system.h"
#include "world/scene_utilities.h"

namespace {

engine::GameObject* AnyObject(engine::World& w, const char* name) {
    for (auto& o : w.AllObjects())
        if (o->Name() == name && o->Alive()) return o.get();
    return nullptr;
}

void Play(testing_support::TestWorld& tw, const std::function<void(e2e::Script&)>& fill) {
    e2e::Script s;
    s.frame = tw.Time().frameCount + 2;
    fill(s);
    engine::Input::Get().Script(s.Text(), "field and village script");
}

int Order(engine::GameObject& o) {
    return o.RequireComponent<engine::SpriteRenderer>().sortingOrder;
}

}  // namespace

// Until the first press the blanket lies over the hero and the cold campfire shows nothing; the
// first press (here the movement stick) puts the blanket under him as a bedroll and lights the
// fire, once.
TEST(FieldAndVillage, TheHeroWakesUnderHisBlanketAtTheFirstPress) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 1;
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step(30);
    engine::GameObject& hero = *tw.World().FindWithTag("Player");
    engine::GameObject& blanket = tw.Require("Bedroll");
    engine::GameObject& fire = tw.Require("Campfire");
    const int heroOrder = Order(hero);
    const int groundOrder = tw.Require("Ground").RequireComponent<engine::Tilemap>().sortingOrder;
    EXPECT_LT(std::abs(blanket.Position().x - hero.Position().x), 0.3f) << "over the hero";
    EXPECT_GT(Order(blanket), heroOrder);
    EXPECT_LT(Order(fire), groundOrder) << "unlit: the floor hides it";

    Play(tw, [](e2e::Script& s) { s.Walk(1, 0, 20); });
    tw.Step(30);
    EXPECT_LT(Order(blanket), heroOrder);
    EXPECT_GT(Order(blanket), groundOrder) << "the bedroll stays on the ground";
    EXPECT_GT(Order(fire), groundOrder);
    EXPECT_LT(Order(fire), heroOrder);
    EXPECT_EQ(blanket.GetComponent<wakeup>(), nullptr);
    EXPECT_GT(hero.Position().x, -4.5f) << "the press that woke him also walked him";
}

// The villager walks up the lane and out through the north gap while Millbrook greets the hero,
// stepping all the way, and is removed only once the cutscene's camera no longer shows him; a
// return to the gate does not send him walking again.
TEST(FieldAndVillage, AVillagerWalksUpThroughTheGateDuringTheArrival) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 13;
    ASSERT_TRUE(tw.LoadScene(13));
    auto* arrival = AnyObject(tw.World(), "Arrival");
    ASSERT_NE(arrival, nullptr);
    ASSERT_TRUE(tw.StepUntil([&] { return arrival->ActiveSelf(); }, 10));
    engine::GameObject* walker = AnyObject(tw.World(), "Walker");
    ASSERT_NE(walker, nullptr);
    engine::GameObject& cam = tw.Require("CutsceneCamera");
    const float startY = walker->Position().y;
    float lastY = startY;
    int frames = 0, walking = 0;
    while (frames < 60 * 40) {
        tw.Step();
        ++frames;
        if (!AnyObject(tw.World(), "Walker")) break;
        EXPECT_GE(walker->Position().y, lastY);
        lastY = walker->Position().y;
        if (walker->RequireComponent<engine::Animator>().IsInState("WalkUp")) ++walking;
    }
    EXPECT_EQ(AnyObject(tw.World(), "Walker"), nullptr) << "still there after 40 s";
    EXPECT_TRUE(arrival->ActiveSelf()) << "removed before the cutscene's end";
    const float top = cam.Position().y + cam.RequireComponent<engine::Camera>().orthographicSize;
    EXPECT_GT(lastY - 0.5f, top) << "removed in sight";
    EXPECT_GT(walking, frames * 9 / 10);
    ASSERT_TRUE(tw.StepUntil([&] { return !arrival->ActiveSelf(); }, 60 * 20));

    // Back from the square: the arrival does not play and no villager walks.
    tw.World().FindWithTag("Player")->SetPosition(engine::Vec2{-6, 0});
    Play(tw, [](e2e::Script& s) { s.Walk(-1, 0, 60); });
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 14; }, 300));
    tw.Step(30);
    tw.World().FindWithTag("Player")->SetPosition(engine::Vec2{6, 0});
    Play(tw, [](e2e::Script& s) { s.Walk(1, 0, 60); });
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 13; }, 300));
    tw.Step(120);
    EXPECT_EQ(AnyObject(tw.World(), "Walker"), nullptr);
}

// Mill Lane's cat: hidden until the hero comes near, then out of its portal and facing him as he
// moves round it; it goes away once he has left, and not before its coming out has finished.
TEST(FieldAndVillage, TheMillLaneCatComesOutFacesTheHeroAndGoesAway) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 15;
    ASSERT_TRUE(tw.LoadScene(15));
    tw.Step(30);
    engine::GameObject& hero = *tw.World().FindWithTag("Player");
    engine::GameObject& cat = tw.Require("Cat");
    auto& sprite = cat.RequireComponent<engine::SpriteRenderer>();
    auto& portal = tw.Require("CatPortal").RequireComponent<CatDissapear>();
    EXPECT_FALSE(sprite.Enabled());

    const engine::Vec2 catAt = cat.Position().XY();
    hero.SetPosition(catAt + engine::Vec2{1.2f, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return portal.CatOut(); }, 120));
    EXPECT_TRUE(sprite.Enabled());
    struct Case {
        engine::Vec2 off;
        int side;
    };
    for (Case c : {Case{{1.2f, 0.2f}, 3}, Case{{-1.2f, 0.3f}, 1}, Case{{0.2f, -1.f}, 4}}) {
        hero.SetPosition(catAt + c.off);
        tw.Step(3);
        EXPECT_EQ(cat.RequireComponent<engine::Animator>().GetInteger("Side"), c.side)
            << "hero at " << c.off.x << ", " << c.off.y;
    }
    EXPECT_TRUE(cat.RequireComponent<engine::Animator>().IsInState("Down"));

    // Walking off while it is still coming out does not send it away; coming back and leaving
    // once it has settled does.
    const engine::Vec2 away{4, -1.5f};
    hero.SetPosition(away);
    tw.Step(60 * 6);
    EXPECT_TRUE(portal.CatOut());
    EXPECT_TRUE(sprite.Enabled());
    ASSERT_TRUE(portal.Free());
    hero.SetPosition(catAt + engine::Vec2{1.2f, 0});
    tw.Step(5);
    hero.SetPosition(away);
    ASSERT_TRUE(tw.StepUntil([&] { return !sprite.Enabled(); }, 90));
    EXPECT_TRUE(tw.StepUntil([&] { return !portal.CatOut(); }, 60));
}
