// Health, the invulnerability window, knock-back, the alert counter, the use hint, placement at
// creation and death.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "bosses/boss_mode.h"
#include "hero_scene.h"
#include "menus/quick_menu.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

using engine::Vec2;
using hero_test::HeroWorld;

namespace {
engine::GameObject& LifePoint(HeroWorld& w) {
    return *w.hero->FindChild("LifePoint");
}
}  // namespace

TEST(HeroHealth, MinusHpWindows) {
    struct Case {
        const char* what;
        int hp;
        std::vector<int> hits;  // in the same frame
        int hpAfter;
        float bossDmg;
    };
    const std::vector<Case> cases = {
        {"two hits in one frame: the second is ignored", 10, {3, 4}, 7, -3},
        {"zero damage still opens the window", 10, {0, 2}, 10, 0},
        {"no clamp below zero", 1, {15}, -14, -15},
        {"no damage at zero health", 0, {1}, 0, 0},
        {"a negative hit stops at the highest", 5, {INT_MIN}, INT_MAX, 2147483648.f},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        Character1::HP = c.hp;
        for (int x : c.hits)
            Character1::MinusHp(x);
        EXPECT_EQ(Character1::HP, c.hpAfter) << c.what;
        EXPECT_EQ(BossMode::BossDmg, c.bossDmg) << c.what;
        if (c.hp > 0) {
            EXPECT_EQ(EventSavingSystem::RealHp, c.hpAfter) << c.what;
        }
        EXPECT_EQ(Character1::HitTime, c.hp > 0) << c.what;
    }
}

TEST(HeroHealth, WindowLastsTwoAndAHalfRealSecondsEvenWhenTimeStops) {
    HeroWorld w;
    w.tw.Time().timeScale = 0;
    Character1::MinusHp(1);
    w.tw.Step();  // the flash starts
    EXPECT_TRUE(LifePoint(w).ActiveSelf());
    EXPECT_FLOAT_EQ(w.hero->RequireComponent<engine::SpriteRenderer>().color.a, 0.4f);
    Character1::MinusHp(1);
    EXPECT_EQ(Character1::HP, 9);
    w.tw.Step(148);
    EXPECT_TRUE(Character1::HitTime);
    w.tw.Step(2);
    EXPECT_FALSE(Character1::HitTime);
    EXPECT_FALSE(Character1::Pushed);
    // No threat engaged: the hit-box goes with the flash.
    EXPECT_FALSE(LifePoint(w).ActiveSelf());
    EXPECT_FLOAT_EQ(w.hero->RequireComponent<engine::SpriteRenderer>().color.a, 1);
    Character1::MinusHp(1);
    EXPECT_EQ(Character1::HP, 8);
}

TEST(HeroHealth, KnockBackOncePerWindow) {
    HeroWorld w;
    auto& c1 = w.hero->RequireComponent<Character1>();
    Character1::MinusHp(1);
    c1.DragStart({-1, 0});  // attacker on the left
    EXPECT_FALSE(Character1::CanWalk);
    EXPECT_TRUE(Character1::Pushed);
    // A request during the push does nothing.
    c1.DragStart({1, 0});
    w.tw.Step();
    // Pushed away from the attacker: 50 for one step, dv = 50 * 0.02 / mass.
    const float kick = 50 * static_cast<float>(w.tw.Time().fixedDeltaTime) / w.Body().Mass();
    EXPECT_NEAR(w.Body().Velocity().x, kick, 1e-4);
    EXPECT_NEAR(w.Body().Velocity().y, 0, 1e-6);
    w.tw.Step();
    EXPECT_TRUE(Character1::CanWalk);
    EXPECT_EQ(w.Body().LinearDrag(), 0);  // the body's own drag again
    // Later in the window: already pushed.
    c1.DragStart({1, 0});
    EXPECT_TRUE(Character1::CanWalk);
    // An attacker at the hero's own position: no push, but the window's knock-back is used.
    w.tw.Step(160);
    ASSERT_FALSE(Character1::Pushed);
    c1.DragStart(w.Pos());
    EXPECT_TRUE(Character1::Pushed);
    w.tw.Step(2);
    EXPECT_TRUE(Character1::CanWalk);
}

TEST(HeroHealth, DragBackTakesTheWindowsKnockBackWithoutAPush) {
    HeroWorld w;
    auto& c1 = w.hero->RequireComponent<Character1>();
    Character1::MinusHp(1);
    c1.DragBackStart();
    EXPECT_TRUE(Character1::Pushed);
    w.tw.Step(2);
    EXPECT_TRUE(Character1::CanWalk);
    EXPECT_EQ(w.Body().Velocity(), (Vec2{0, 0}));
    // The window's one knock-back is spent: a real push now does nothing.
    c1.DragStart({-1, 0});
    w.tw.Step();
    EXPECT_EQ(w.Body().Velocity(), (Vec2{0, 0}));
}

TEST(HeroHealth, HeroRemovedDuringAKnockBackDoesNotFreezeTheNextOne) {
    testing_support::TestWorld tw;
    tw.AddScene(50, hero_test::HeroScene());
    ASSERT_TRUE(tw.LoadScene(50));
    tw.Step();
    tw.World().FindWithTag("Player")->RequireComponent<Character1>().DragStart({-1, 0});
    ASSERT_FALSE(Character1::CanWalk);
    ASSERT_TRUE(tw.LoadScene(50));
    EXPECT_TRUE(Character1::CanWalk);
}

TEST(HeroHealth, HitJustBeforeASceneSwitchFlashesTheNewHero) {
    testing_support::TestWorld tw;
    tw.AddScene(50, hero_test::HeroScene());
    ASSERT_TRUE(tw.LoadScene(50));
    tw.Step(30);
    Character1::MinusHp(1);
    ASSERT_TRUE(tw.LoadScene(50));
    tw.Step();
    auto* hero = tw.World().FindWithTag("Player");
    EXPECT_TRUE(hero->FindChild("LifePoint")->ActiveSelf());
    Character1::MinusHp(1);
    EXPECT_EQ(Character1::HP, 9);  // invulnerable meanwhile
    tw.Step(140);
    EXPECT_TRUE(Character1::HitTime);
    EXPECT_TRUE(tw.StepUntil([] { return !Character1::HitTime; }, 20));
    EXPECT_FALSE(hero->FindChild("LifePoint")->ActiveSelf());
}

TEST(HeroHealth, AlertCounterShowsTheHitBox) {
    HeroWorld w;
    auto& box = LifePoint(w);
    EXPECT_FALSE(box.ActiveSelf());
    Character1::Alert();
    Character1::Alert();
    Character1::Alert();
    Character1::NoAlert();
    EXPECT_EQ(Character1::AlertCount(), 2);
    EXPECT_TRUE(box.ActiveSelf());
    Character1::NoAlert();
    Character1::NoAlert();
    EXPECT_FALSE(box.ActiveSelf());
    Character1::NoAlert();
    EXPECT_EQ(Character1::AlertCount(), 0);
    // Alerted during a flash: the hit-box stays after it.
    Character1::MinusHp(1);
    w.tw.Step();
    Character1::Alert();
    w.tw.Step(160);
    EXPECT_TRUE(box.ActiveSelf());
}

TEST(HeroHealth, UseHintShowsAndHides) {
    HeroWorld w;
    auto* hint = Character1::Indicator.TryGet();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveSelf());
    Character1::IndicatorOn();
    Character1::IndicatorOn();
    EXPECT_TRUE(hint->ActiveSelf());
    Character1::IndicatorOff();
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST(HeroSpawn, PlacementOrder) {
    struct Case {
        const char* what;
        Vec2 ret;
        Vec2 save;
        Vec2 expected;
        bool saveStays;
    };
    const std::vector<Case> cases = {
        {"return position, save needs both coordinates", {3, 4}, {10, 0}, {3, 4}, true},
        {"return x of 0 is none", {0, 7}, {0, 0}, {1, 1}, false},
        {"pending save wins and is used once", {3, 4}, {-2, 5}, {-2, 5}, false},
        // Damaged or absurd numbers from a save file are none.
        {"non-finite return position", {NAN, NAN}, {0, 0}, {1, 1}, false},
        {"infinite return y", {3, INFINITY}, {0, 0}, {1, 1}, false},
        {"absurd return position", {2e6f, 4}, {0, 0}, {1, 1}, false},
        {"non-finite save falls back to the return", {3, 4}, {NAN, 5}, {3, 4}, false},
        {"absurd save", {0, 0}, {-5, -1.5e6f}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        EventSavingSystem::ThisLvl = 5;
        EventSavingSystem::LevelCoordsX[5] = c.ret.x;
        EventSavingSystem::LevelCoordsY[5] = c.ret.y;
        EventSavingSystem::LastSaveX = c.save.x;
        EventSavingSystem::LastSaveY = c.save.y;
        tw.LoadJson(hero_test::HeroScene("", "[1, 1]"));
        auto* hero = tw.World().FindWithTag("Player");
        EXPECT_EQ(hero->Position().XY(), c.expected) << c.what;
        EXPECT_EQ(EventSavingSystem::LastSaveX != 0, c.saveStays) << c.what;
        EXPECT_TRUE(tw.LogHas("False")) << "event flags 12 and 14 are logged";
    }
}

TEST(HeroDeath, DiesOnceFadesAndShowsTheText) {
    HeroWorld w;
    auto* text = w.tw.Find("YouDead");
    EXPECT_EQ(text, nullptr);  // hidden at creation
    Character1::HP = 0;
    w.tw.Step();
    EXPECT_FALSE(QuickMenu::can_do_pause);
    EXPECT_TRUE(w.Anim().GetBool("Died"));
    // The death clip sets BlackImg at its end (one second).
    ASSERT_TRUE(w.tw.StepUntil([] { return Character1::Death; }, 90));
    EXPECT_FALSE(AudioSystem::enabled1);
    ASSERT_TRUE(w.tw.StepUntil([&] { return w.tw.Find("YouDead") != nullptr; }, 90));
    EXPECT_EQ(Character1::AlertCount(), 10);
    auto& image = w.tw.Require("DeathImage").RequireComponent<engine::Image>();
    EXPECT_GT(image.color.a, 0.95f);
    EXPECT_LT(image.color.a, 1.0f);
}

TEST(HeroHealth, BodyStopsWhenDeathOrAFreezeLeavesNoWalk) {
    struct Case {
        const char* what;
        bool die;     // else frozen by a dialogue or an exit and pushed
        bool push;    // knocked back at the same moment
        float moved;  // at most, over two seconds after the event
    };
    const Case cases[] = {
        // Walking at 6 to the right: at most one physics step's walk after the killing hit.
        {"dies while walking", true, false, 6 * 0.02f + 1e-3f},
        // The push's force may act after its end stopped the body (a frame with no step).
        {"dies while walking and knocked back", true, true, 0.2f},
        // A push of 1 per second for the hold and a frame or two.
        {"pushed while frozen", false, true, 0.05f},
    };
    // 60 frames run 50 steps: the hit lands at each place of the frames' step pattern.
    for (const Case& c : cases)
        for (int offset = 0; offset < 6; ++offset) {
            SCOPED_TRACE(testing::Message() << c.what << ", offset " << offset);
            HeroWorld w;
            auto& c1 = w.hero->RequireComponent<Character1>();
            w.MoveStick().input = c.die ? Vec2{1, 0} : Vec2{};
            w.tw.Step(10 + offset);
            if (c.die) {
                ASSERT_GT(w.Body().Velocity().x, 5);
                Character1::MinusHp(Character1::HP);
            } else {
                moveScript::moveyes = false;
                Character1::MinusHp(1);
            }
            if (c.push) c1.DragStart(w.Pos() - Vec2{1, 0});
            const Vec2 at = w.Pos();
            w.tw.Step(120);
            EXPECT_LT(engine::Distance(w.Pos(), at), c.moved);
            EXPECT_EQ(w.Body().Velocity(), (Vec2{0, 0}));
        }
}

TEST(HeroHealth, FlashFailingAtOnceStillClosesTheWindow) {
    // Bad level data: the hit-box has no sprite.
    HeroWorld w;
    auto& box = LifePoint(w);
    w.tw.World().RemoveComponent(box.RequireComponent<engine::SpriteRenderer>());
    w.tw.Step();
    Character1::MinusHp(1);
    w.tw.Step();
    EXPECT_TRUE(w.tw.LogHas("hit flash"));
    EXPECT_FALSE(Character1::HitTime);
    Character1::MinusHp(2);
    EXPECT_EQ(Character1::HP, 7);  // the next hit counts
    w.tw.Step();
    EXPECT_FALSE(Character1::HitTime);
}
