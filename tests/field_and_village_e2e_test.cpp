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
