// Weiss's projectiles and volleys: each one's flight, stop, harmless tail and removal; harm only
// through the hero hit-box while harmful; the pushes that add up; the heal and the level-data
// shuriken of the second teeth; the endless volleys of WeissAppears.
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/weiss.h"
#include "creation_log.h"
#include "hero/character1.h"
#include "hero_scene.h"
#include "platform/level_data.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "world_test_support.h"

namespace {

using testing_support::Made;
using world_test::FramesFor;

// Common ground for the shot tests: the creation log, a "Heal" and a "Star" template whose copies
// can be counted by name, and the hero at full life, so that damage can be read directly from HP.
struct ShotWorld : hero_test::HeroWorld {
    ShotWorld(const std::string& extra = "") : HeroWorld(extra, "[0, 0]") {
        Made::Register(tw.Registry());
        testing_support::MakeTemplate(tw.World(), "Heal", "Life");
        testing_support::MakeTemplate(tw.World(), "Star");
        // Fly reads the flight's stages from the "Stage" parameter. The controller's one state has
        // no transitions, so a change of the integer comes from the shot itself.
        engine::Animations::Get().AddController("weiss_shot", engine::Json::parse(R"({
            "parameters": {"Stage": {"type": "int"}}, "states": {"S": {}}})"));
        Character1::HP = 100;
        Character1::Alert();  // the hit-box shown, as in a fight
        tw.Step();
    }
    // A projectile `type` made from a template at `at`.
    engine::GameObject& Make(const std::string& type, engine::Vec2 at,
                             const std::string& fields = "") {
        // Only WeissTeeth2 is given a heal template, which is why the flight table expects one
        // heal for it and none for the others.
        const std::string heal = type == "WeissTeeth2" ? R"(, "Heal": "template:Heal")" : "";
        // With mass 1 and no drag, speed gained from a push is kept until the shot is stopped,
        // which the sum of nine pushes relies on. `fields` is pasted inside the component's
        // object, so it must begin with a comma.
        auto tpl = engine::LevelData::BuildTemplateJson(tw.World(), engine::Json::parse(R"({
            "name": "Shot", "tag": "bullets", "layer": "MonsterProjectile", "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 1,
             "linearDrag": 0},
            {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
            {"type": "Animator", "controller": "weiss_shot"},
            {"type": ")" + type + R"(", "ForceD": 2)" + heal + fields + "}]}"),
                                                        "templates/Shot.json");
        return tw.World().Instantiate(*tpl, at);
    }
};

// Frame numbers count from 1 at the first step made by Fly, and -1 means that the event was not
// seen.
struct Flight {
    int firstMove = -1, harmless = -1, stopped = -1, gone = -1;
    std::vector<int> stages;  // "Stage" at each change, in order
};

Flight Fly(ShotWorld& w, engine::GameObject& shot, int frames) {
    Flight f;
    // The shot can vanish during a step, leaving `body`, `proj` and `anim` dangling. The handle is
    // therefore checked after each step, before any of them is read.
    engine::ObjectHandle h(&shot);
    auto& body = shot.RequireComponent<engine::Rigidbody2D>();
    auto* proj = shot.GetComponent<WeissProjectile>();
    auto& anim = shot.RequireComponent<engine::Animator>();
    int stage = anim.GetInteger("Stage");
    bool moved = false;
    for (int i = 1; i <= frames && h.Valid() && !h->DestroyPending(); ++i) {
        w.tw.Step();
        if (!h.Valid() || h->DestroyPending()) {
            f.gone = i;
            break;
        }
        float speed = body.Velocity().Length();
        if (!moved && speed > 0) f.firstMove = i, moved = true;
        // The shot also stands still before its first push, so zero speed counts as a stop only
        // once it has moved.
        if (moved && speed == 0 && f.stopped < 0) f.stopped = i;
        if (f.harmless < 0 && !proj->Harmful()) f.harmless = i;
        // The assignment inside the call records the new stage and makes it the next reference, so
        // a stage that lasts many frames is listed once.
        if (anim.GetInteger("Stage") != stage) f.stages.push_back(stage = anim.GetInteger("Stage"));
    }
    return f;
}

}  // namespace

TEST(WeissProjectiles, EachFliesStopsTurnsHarmlessAndGoesOnTime) {
    struct Case {
        const char* type;
        double firstMove, harmless, stopped, gone;  // seconds; stopped < 0: never stopped
        std::vector<int> stages;
        int heals;
    };
    const std::vector<Case> cases = {
        {"WeissDoubleSwords", 1.1, 6.9, 6.9, 9.9, {}, 0},
        {"WeissTeeth2", 1.1, 6.9, 6.9, 9.9, {2, 3}, 1},
        {"WeissTeeth1", 0.6, 1.6, -1, 3.6, {2}, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case: WeissTeeth1 expects no heal although WeissTeeth2 made one
        // just before it.
        ShotWorld w;
        // Far from the hero: it flies for its whole life without reaching him.
        engine::GameObject& shot = w.Make(c.type, {40, 0}, R"(, "multiplier": 0.01)");
        const long long made = w.tw.World().Time().frameCount;
        // The limit must lie beyond the longest life, 9.9 s, or `gone` would stay at -1.
        Flight f = Fly(w, shot, 700);
        // Its start, and so its flight, comes with its first frame after the creation.
        auto at = [](double seconds) { return FramesFor(seconds) + 1; };
        // A push at a frame shows as motion after the next physics step.
        EXPECT_NEAR(f.firstMove, at(c.firstMove), 2) << c.type;
        EXPECT_EQ(f.harmless, at(c.harmless)) << c.type;
        if (c.stopped < 0)
            EXPECT_EQ(f.stopped, -1) << c.type << " flies on";
        else
            EXPECT_EQ(f.stopped, at(c.stopped)) << c.type;
        EXPECT_EQ(f.gone, at(c.gone)) << c.type;
        EXPECT_EQ(f.stages, c.stages) << c.type;
        auto heals = Made::Of("Heal");
        ASSERT_EQ(static_cast<int>(heals.size()), c.heals) << c.type;
        if (c.heals) {
            // The heal belongs to the moment of stopping: for WeissTeeth2 it is logged at frame
            // at(6.9), counted from the creation.
            EXPECT_EQ(heals[0].frame - made, at(c.stopped)) << c.type;
        }
    }
}

TEST(WeissProjectiles, TheNinePushesAddUpTowardTheHero) {
    ShotWorld w;
    engine::GameObject& shot = w.Make("WeissDoubleSwords", {30, 0}, R"(, "multiplier": 0.05)");
    auto& body = shot.RequireComponent<engine::Rigidbody2D>();
    std::vector<float> speeds;
    // The first push comes at 1.1 s, and the two extra frames let it show as velocity before the
    // first sample.
    w.tw.Step(FramesFor(1.1) + 2);
    // Samples are 0.6 s apart, one for each push. The ninth falls near 1.1 + 8 * 0.6 = 5.9 s,
    // still ahead of the stop at 6.9 s.
    for (int k = 0; k < 9; ++k) {
        speeds.push_back(body.Velocity().Length());
        EXPECT_LT(body.Velocity().x, 0) << "toward the hero at x 0";
        w.tw.Step(FramesFor(0.6));
    }
    for (std::size_t k = 1; k < speeds.size(); ++k)
        EXPECT_GT(speeds[k], speeds[k - 1] + 0.5f * speeds[0]) << "push " << k;
    // If one push gives speed v, the samples run v, 2v, up to 9v. The loop above asks for a gain
    // of more than half of v each time, and this line holds the total to within 5% of v.
    EXPECT_NEAR(speeds[8], 9 * speeds[0], 0.05f * speeds[0]);
}

TEST(WeissProjectiles, HurtOnlyTheShownHitBoxWhileHarmful) {
    struct Case {
        const char* type;
        // Each time lies between turning harmless and removal: 7.5 is within 6.9 to 9.9, and 2.0
        // within 1.6 to 3.6.
        double tail;  // seconds into the harmless tail
    };
    for (Case c : {Case{"WeissDoubleSwords", 7.5}, {"WeissTeeth2", 7.5}, {"WeissTeeth1", 2.0}}) {
        ShotWorld w;
        // On the hero at once: one hit.
        w.Make(c.type, {0, 0}, R"(, "damage": 7, "multiplier": 0)");
        w.tw.Step(3);
        EXPECT_EQ(Character1::HP, 93) << c.type;
        // Far away until harmless, then onto the hero: nothing.
        Character1::HP = 100;
        // A multiplier of 0 keeps the shot where it is put, so the test alone decides when it
        // touches the hero. The first shot is not removed here, so the final 100 also expects no
        // second hit from it.
        engine::GameObject& late = w.Make(c.type, {40, 0}, R"(, "damage": 7, "multiplier": 0)");
        w.tw.Step(FramesFor(c.tail));
        ASSERT_FALSE(late.GetComponent<WeissProjectile>()->Harmful()) << c.type;
        late.SetPosition(engine::Vec2{0, 0});
        w.tw.Step(3);
        EXPECT_EQ(Character1::HP, 100) << c.type;
    }
}

TEST(WeissProjectiles, AShotExactlyOnTheHeroGetsNoDirectionAndNoNaN) {
    ShotWorld w;
    engine::GameObject& shot = w.Make("WeissDoubleSwords", w.hero->Position().XY());
    // A static body keeps the hero from being moved off the shot. The distance then stays zero,
    // the case where normalizing the direction would divide zero by zero.
    w.hero->RequireComponent<engine::Rigidbody2D>().SetBodyType(engine::BodyType::Static);
    // Two seconds take in the pushes at 1.1 s and 1.7 s.
    w.tw.Step(FramesFor(2));
    engine::Vec2 v = shot.RequireComponent<engine::Rigidbody2D>().Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_TRUE(std::isfinite(shot.Position().x) && std::isfinite(shot.Position().y));
}

TEST(WeissProjectiles, SpawnShurikenMakesTheShurikenOnlyWhenThereIsOne) {
    for (bool withShuriken : {true, false}) {
        ShotWorld w;
        engine::GameObject& shot =
            w.Make("WeissTeeth2", {5, 5}, withShuriken ? R"(, "Shuriken": "template:Star")" : "");
        auto& teeth = shot.RequireComponent<WeissTeeth2>();
        w.tw.Registry().Require("WeissTeeth2").Call(teeth, "SpawnShuriken");  // as level data
        auto stars = Made::Of("Star");
        ASSERT_EQ(stars.size(), withShuriken ? 1u : 0u);
        if (withShuriken) {
            EXPECT_FLOAT_EQ(stars[0].at.x, 5);
        }
    }
}

TEST(WeissAppears, EndlessVolleysAboveBelowAndRightOfTheHero) {
    struct Case {
        float pause;
    };
    for (Case c : {Case{0}, Case{0.5f}}) {
        ShotWorld w;
        testing_support::MakeTemplate(w.tw.World(), "Tooth");
        // Loaded inactive, so the volleys start at the SetActive below and their frames can be
        // counted from `start`.
        w.tw.LoadJson(R"({"objects": [{"name": "Appears", "active": false, "components": [
            {"type": "WeissAppears", "Bullet": "template:Tooth", "TimeBetweenBullets": )" +
                      std::to_string(c.pause) + "}]}]}");
        engine::Random::Seed(5);
        const int alert = Character1::AlertCount();
        engine::GameObject& appears = *w.tw.World().AllObjects().back();
        const long long start = w.tw.World().Time().frameCount;
        appears.SetActive(true);
        EXPECT_EQ(Character1::AlertCount(), alert + 1);
        // Two rounds of both volleys.
        const double pause = c.pause;
        // Due times, 0.1 s apart within a volley. With a pause of 0.5 the second volley starts at
        // 0.5 + 0.5 = 1.0 s and the next round at 1.8 s. With no pause, the sixth and seventh
        // shots both fall due at 0.5 s.
        std::vector<double> times;
        double t = 0;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 6; ++i) {
                times.push_back(t);
                t += i < 5 ? 0.1 : pause;
            }
            for (int i = 0; i < 4; ++i) {
                times.push_back(t);
                t += i < 3 ? 0.1 : pause;
            }
        }
        w.tw.Step(FramesFor(times.back()) + 1);
        auto made = Made::Of("Tooth");
        // At least, not exactly, because the volleys never end and more shots may fall due by this
        // frame.
        ASSERT_GE(made.size(), times.size()) << c.pause;
        const engine::Vec2 hero = w.hero->Position().XY();
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(made[i].frame - start, FramesFor(times[i])) << c.pause << " shot " << i;
            // A round has ten shots: 0 to 2 above the hero, 3 to 5 below him, 6 to 9 on his right.
            const int inVolley = static_cast<int>(i % 10);
            const engine::Vec2 d = made[i].at - hero;
            if (inVolley < 6) {
                EXPECT_FLOAT_EQ(d.y, inVolley < 3 ? 1.f : -1.f) << i;
                EXPECT_LE(std::abs(d.x), 2.f) << i;
            } else {
                EXPECT_FLOAT_EQ(d.x, 2) << i;
                EXPECT_LE(std::abs(d.y), 1.f) << i;
            }
        }
        // Hiding stops the volleys; showing again starts over and raises the alert again.
        appears.SetActive(false);
        const std::size_t before = Made::log.size();
        w.tw.Step(FramesFor(2));
        EXPECT_EQ(Made::log.size(), before);
        appears.SetActive(true);
        EXPECT_EQ(Character1::AlertCount(), alert + 2);
        // No step lies between showing the object and this check, so the first shot must be made
        // within SetActive itself.
        EXPECT_EQ(Made::log.size(), before + 1);
        EXPECT_FLOAT_EQ(Made::log.back().at.y - hero.y, 1.f) << "starts with the upper row";
    }
}
