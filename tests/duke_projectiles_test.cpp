// The Duke's Kinetic projectiles and his sword: each course as a table of time and velocity,
// fades and removals, harm through the hero hit-box only, facing, and the sword's end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "boss_scene.h"
#include "bosses/duke/kinetic.h"
#include "hero/character1.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/random.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Registers the controller that the test objects name as kinetic_test. It has a single state with
// no transitions, so setting a parameter changes no state; the tests read the bool back to see
// that a fade began.
void AddKineticController() {
    engine::Animations::Get().AddController("kinetic_test", engine::Json::parse(R"({
        "parameters": {"Disappear": {"type": "bool"}, "Rotate": {"type": "bool"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

// One projectile "Shot" with `component` (JSON) at `at`; the hero stands at the origin. Times
// count from the frame in which the projectile started.
struct ShotWorld {
    // Must stay declared before t0: members initialise in declaration order, and t0 reads the
    // world clock from hw.
    boss_test::BossWorld hw;
    double t0;

    // `component` is spliced in as the last entry of the components array, so it must be one
    // complete JSON object. Drag is zero because the tables compare speeds to within 1e-3.
    explicit ShotWorld(const std::string& component, const std::string& at = "[20, 0]")
        : hw((R"({"name": "Shot", "tag": "bullets",
              "layer": "MonsterProjectile", "position": )" +
              at + R"(, "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true,
             "linearDrag": 0},
            {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
            {"type": "SpriteRenderer", "sprite": "shots/bolt"},
            {"type": "Animator", "controller": "kinetic_test"}, )" +
              component + "]}"),
             "[0, 0]", AddKineticController),
          t0(hw.tw.World().Time().time) {}

    // Looked up anew on each call, so it turns null once the shot is removed. Velocity and Fading
    // dereference it unchecked, so a test must know the shot still exists before calling them.
    GameObject* Shot() { return hw.tw.World().Find("Shot"); }
    double Age() { return hw.tw.World().Time().time - t0; }
    // Runs whole frames until the age is reached, and does nothing for an age already passed, so
    // the times given to one world must rise. The 1e-9 tolerance keeps rounding in the summed
    // frame times from costing an extra frame.
    void StepTo(double age) {
        while (Age() < age - 1e-9)
            hw.tw.Step();
    }
    Vec2 Velocity() { return Shot()->RequireComponent<engine::Rigidbody2D>().Velocity(); }
    bool Fading() { return Shot()->RequireComponent<engine::Animator>().GetBool("Disappear"); }
};

// `fields` is pasted directly behind the type's value, so it must be empty or begin with a comma:
// KineticWall with `, "x": 1, "y": 0` becomes {"type": "KineticWall", "x": 1, "y": 0}.
std::string Comp(const char* type, const std::string& fields = "") {
    return std::string(R"({"type": ")") + type + "\"" + fields + "}";
}

}  // namespace

// Hero at the origin, projectile at (20, 0): "toward the hero" is -x.
TEST(DukeProjectiles, CoursesOverTime) {
    struct Sample {
        double t;
        float vx, vy;
    };
    struct Case {
        const char* type;
        std::string fields;
        std::vector<Sample> samples;
    };
    // Sample times keep clear of the moments when a course changes, so a frame of shift does not
    // matter. For the rapier, the second 2.1 s cycle thrusts from 3.2 to 4.2 s, which covers 3.7;
    // the fifth starts at 8.4 and thrusts from 9.5 to 10.5, which covers 10. The wall's fields
    // give a direction, not a speed: y = 3 still moves at 2, and without CanMove they have no
    // effect.
    const std::vector<Case> cases = {
        {"KineticBullet1", "", {{0.5, 0, 0}, {1.5, -6, 0}, {4.5, -6, 0}}},
        {"KineticBullet1", R"(, "multiplier": 2)", {{0.9, 0, 0}, {1.2, -12, 0}}},
        // Out for 3 s from 1 s, back for 3 s, then still; CanMove is never read.
        {"KineticCrescent",
         R"(, "CanMove": false)",
         {{0.25, 0, 0}, {0.75, 0, 0}, {2, -3, 0}, {3.9, -3, 0}, {5, 3, 0}, {8, 0, 0}}},
        // Back-step 0.5-0.6, thrust 1.1-2.1, five cycles of 2.1 s; still while it fades.
        {"KineticRapier",
         "",
         {{0.25, 0, 0},
          {0.55, 2, 0},
          {0.85, 0, 0},
          {1.6, -2, 0},
          {2.3, 0, 0},
          {3.7, -2, 0},
          {10, -2, 0},
          {12, 0, 0}}},
        // One cycle, then it flies on along the thrust while it fades.
        {"KineticRapierDuke", "", {{0.55, 2, 0}, {1.6, -2, 0}, {3, -2, 0}, {5, -2, 0}}},
        // Dashes from 2, 4.7 and 7.4 s, one second each.
        {"KineticReaper",
         "",
         {{0.5, 0, 0},
          {1.5, 0, 0},
          {2.5, -2, 0},
          {3.2, 0, 0},
          {5.2, -2, 0},
          {6.5, 0, 0},
          {7.9, -2, 0},
          {10, 0, 0}}},
        {"KineticStar", "", {{0.5, -2, 0}, {9, -2, 0}, {11, -2, 0}}},
        {"KineticWall", "", {{0.5, 0, 0}, {4, 0, 0}}},
        {"KineticWall", R"(, "CanMove": true, "x": 0, "y": 3)", {{0.5, 0, 2}, {4, 0, 2}}},
        {"KineticWall", R"(, "x": 1, "y": 0)", {{2, 0, 0}}},
    };
    for (const Case& c : cases) {
        ShotWorld w(Comp(c.type, c.fields));
        // The samples of a case share one world and must be listed in rising time.
        for (const Sample& s : c.samples) {
            w.StepTo(s.t);
            ASSERT_NE(w.Shot(), nullptr) << c.type << " at " << s.t;
            Vec2 v = w.Velocity();
            EXPECT_NEAR(v.x, s.vx, 1e-3) << c.type << c.fields << " at " << s.t;
            EXPECT_NEAR(v.y, s.vy, 1e-3) << c.type << c.fields << " at " << s.t;
        }
    }
}

TEST(DukeProjectiles, FadeAndRemovalTimes) {
    struct Case {
        const char* type;
        double fade;  // below 0: never fades
        double gone;
    };
    const Case cases[] = {
        {"KineticBullet1", -1, 5},       {"KineticBullet2", 10, 13},
        {"KineticCrescent", 7, 10},      {"KineticRapier", 10.5, 13.5},
        {"KineticRapierDuke", 2.1, 5.1}, {"KineticReaper", 9.1, 12.1},
        {"KineticStar", 10, 12},         {"KineticWall", -1, 5},
    };
    for (const Case& c : cases) {
        ShotWorld w(Comp(c.type));
        // The margin of 0.05 s is three frames on either side of the expected moment.
        if (c.fade > 0) {
            w.StepTo(c.fade - 0.05);
            EXPECT_FALSE(w.Fading()) << c.type;
            w.StepTo(c.fade + 0.05);
            EXPECT_TRUE(w.Fading()) << c.type;
        }
        w.StepTo(c.gone - 0.05);
        ASSERT_NE(w.Shot(), nullptr) << c.type;
        // Types that never fade are checked just before removal, the last moment at which the flag
        // can still be read.
        if (c.fade < 0) {
            EXPECT_FALSE(w.Fading()) << c.type;
        }
        w.StepTo(c.gone + 0.05);
        EXPECT_EQ(w.Shot(), nullptr) << c.type;
    }
}

TEST(DukeProjectiles, HurtOnlyThroughTheShownHitBoxAndStay) {
    const std::pair<const char*, int> cases[] = {
        {"KineticBullet1", 10}, {"KineticBullet2", 25},    {"KineticCrescent", 20},
        {"KineticRapier", 25},  {"KineticRapierDuke", 25}, {"KineticReaper", 25},
        {"KineticStar", 10},    {"KineticWall", 25},
    };
    for (auto [type, dmg] : cases) {
        for (bool alert : {false, true}) {
            // The alert is raised before the shot is made, as an arena raises it.
            hero_test::HeroWorld hw;
            // HP is static, so it is set here to give the 100 - dmg below a known start.
            Character1::HP = 100;
            if (alert) Character1::Alert();
            AddKineticController();
            hw.tw.LoadJson(R"({"objects": [{"name": "Shot", "layer": "MonsterProjectile",
                "components": [{"type": "Rigidbody2D", "bodyType": "dynamic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}, )" +
                           Comp(type) + "]}]}");
            // Four frames of contact must cost the damage exactly once: a 10-point shot leaves 90,
            // where a hit in each frame would leave 60. The frames are also too few for a shot to
            // travel far; the star at speed 2 covers about 0.13 units.
            hw.tw.Step(4);
            EXPECT_EQ(Character1::HP, alert ? 100 - dmg : 100) << type << " alert " << alert;
            EXPECT_NE(hw.tw.World().Find("Shot"), nullptr) << type << ": a hit never removes it";
        }
    }
}

TEST(DukeProjectiles, WandererDrawsOnlyLeftDownOrNoneEveryTwoSeconds) {
    const std::set<std::pair<int, int>> allowed = {{-1, 0}, {0, -1}, {-1, -1}, {0, 0}};
    // Collected over all seeds, because a single run has just six directions and may miss one of
    // the four.
    std::set<std::pair<int, int>> seen;
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull}) {
        ShotWorld w(Comp("KineticBullet2"));
        // The first direction is drawn before this call, so the seed fixes just the later ones.
        // Another order or number of draws can change which directions turn up and so break the
        // final comparison.
        engine::Random::Seed(seed);  // the changes after the first direction
        auto& comp = w.Shot()->RequireComponent<KineticBullet2>();
        // The dead zone keeps a rounding remainder on an axis from counting as a direction.
        auto sign = [](float f) { return f < -1e-4f ? -1 : (f > 1e-4f ? 1 : 0); };
        // The last window runs from 10.1 to 11.9 s, when the shot is already fading but not yet
        // removed at 13 s, so `comp` stays valid throughout.
        for (int change = 0; change <= 5; ++change) {
            // Constant between the changes at 2, 4, 6, 8 and 10 s.
            w.StepTo(change * 2 + 0.1);
            Vec2 first = comp.Heading();
            w.StepTo(change * 2 + 1.9);
            EXPECT_EQ(comp.Heading(), first) << "seed " << seed << " change " << change;
            std::pair<int, int> d{sign(first.x), sign(first.y)};
            EXPECT_TRUE(allowed.count(d)) << d.first << "," << d.second;
            seen.insert(d);
            EXPECT_NEAR(w.Velocity().Length(), first.Length() * 2, 1e-3);
            // A diagonal must be normalised, about (-0.71, -0.71); a raw (-1, -1) would have
            // length 1.41 and fly faster than the straight courses.
            if (d.first && d.second) {
                EXPECT_NEAR(first.Length(), 1, 1e-4);
            }
        }
    }
    // Equality also demands that each allowed direction was drawn at least once, which the check
    // inside the loop cannot show.
    EXPECT_EQ(seen, allowed);
}

// The direction is fixed at the start, not at the launch after 1 s. The hero moves to the shot's
// right at 0.9 s, still within the wait, yet the shot flies straight down to where he first stood.
TEST(DukeProjectiles, AimedShotWaitsTurnedTowardTheHeroThenKeepsItsLine) {
    ShotWorld w(Comp("KineticBullet1"), "[0, 5]");
    auto& comp = w.Shot()->RequireComponent<KineticBullet1>();
    // The hero is below: the up side faces down.
    EXPECT_NEAR(std::fmod(w.Shot()->Rotation() + 360, 360), 180, 1e-3);
    w.StepTo(0.9);
    EXPECT_FALSE(comp.Started());
    EXPECT_NEAR(w.Shot()->Position().y, 5, 1e-4);
    w.hw.hero->SetPosition(Vec2{8, 5});
    w.StepTo(1.5);
    EXPECT_NEAR(w.Velocity().x, 0, 1e-3);
    EXPECT_NEAR(w.Velocity().y, -6, 1e-3);
}

TEST(DukeProjectiles, CrescentReturnsAlongItsLineWhateverTheHeroDoes) {
    ShotWorld w(Comp("KineticCrescent"));
    w.StepTo(2);
    Vec2 out = w.Velocity();
    // Well off the line, so a return aimed at the hero would gain a vertical part and fail the
    // check on y.
    w.hw.hero->SetPosition(Vec2{20, 15});
    w.StepTo(5);
    EXPECT_NEAR(w.Velocity().x, -out.x, 1e-3);
    EXPECT_NEAR(w.Velocity().y, -out.y, 1e-3);
}

// Rotation 0 points up and angles grow counter-clockwise, so 90 faces -x. The first two checks
// fall before the back-step at 0.5 s, the last two within the thrust from 1.1 to 2.1 s.
TEST(DukeProjectiles, RapierFacesTheHeroOnlyWhileStill) {
    ShotWorld w(Comp("KineticRapier"));
    w.StepTo(0.3);
    EXPECT_NEAR(w.Shot()->Rotation(), 90, 1e-3);  // hero along -x
    w.hw.hero->SetPosition(Vec2{w.Shot()->Position().x, 10});
    w.StepTo(0.4);
    EXPECT_NEAR(w.Shot()->Rotation(), 0, 1e-3);  // hero above
    w.StepTo(1.3);                               // thrusting
    float during = w.Shot()->Rotation();
    // Facing this new place would turn the shot from about 0 to nearly 90 degrees, so a rapier
    // that kept tracking would be noticed.
    w.hw.hero->SetPosition(Vec2{-30, 0});
    w.StepTo(1.8);
    EXPECT_NEAR(w.Shot()->Rotation(), during, 1e-3);
}

// With shot and hero on the same point the offset has no length, and dividing by it would spread
// NaN into rotation and position. Two seconds take the aimed shot past its launch and the rapier
// into its first thrust.
TEST(DukeProjectiles, OnTheHeroTheDirectionIsZeroAndTheFacingStays) {
    for (const char* type : {"KineticBullet1", "KineticRapier", "KineticStar"}) {
        ShotWorld w(Comp(type), "[0, 0]");
        w.hw.hero->SetPosition(Vec2{0, 0});
        w.StepTo(2);
        ASSERT_NE(w.Shot(), nullptr);
        EXPECT_TRUE(std::isfinite(w.Shot()->Rotation())) << type;
        EXPECT_TRUE(std::isfinite(w.Shot()->Position().x)) << type;
    }
}

TEST(DukeSword, PointsAtTheHeroAndGoesOnlyThroughDestroyBullet) {
    // The text holds two objects, closing the first and opening the second: a sword whose animator
    // sits on a child, and one without any animator for the error case at the end.
    boss_test::BossWorld hw(R"({"name": "Sword", "position": [3, 0], "components": [
        {"type": "DukeSwordEpic"}], "children": [{"name": "Blade", "components": [
        {"type": "SpriteRenderer", "sprite": "shots/bolt"},
        {"type": "Animator", "controller": "kinetic_test"}]}]},
        {"name": "Bare", "position": [-3, 0], "components": [{"type": "DukeSwordEpic"}]})",
                            "[0, 0]", AddKineticController);
    GameObject& sword = hw.tw.Require("Sword");
    hw.tw.Step(2);
    EXPECT_NEAR(sword.Rotation(), 90, 1e-3);  // hero along -x
    hw.hero->SetPosition(Vec2{3, -4});
    hw.tw.Step();
    EXPECT_NEAR(std::fmod(sword.Rotation() + 360, 360), 180, 1e-3);
    hw.tw.Step(60 * 20);
    ASSERT_NE(hw.tw.Find("Sword"), nullptr) << "no timer of its own";
    // What level data calls: the blade fades, the sword goes a second later.
    const auto* type = hw.tw.Registry().Find("DukeSwordEpic");
    ASSERT_NE(type, nullptr);
    // Called through the type registry by name, as level data does, so the registration is tested
    // along with the method.
    type->operations.at("DestroyBullet")(sword.RequireComponent<DukeSwordEpic>());
    auto& blade = sword.FindChild("Blade")->RequireComponent<engine::Animator>();
    EXPECT_TRUE(blade.GetBool("Disappear"));
    // 55 frames are about 0.92 s and the 10 that follow bring it to 1.08 s, which brackets the
    // one-second delay. The references to the sword and its blade must not be used after that.
    hw.tw.Step(55);
    EXPECT_NE(hw.tw.Find("Sword"), nullptr);
    hw.tw.Step(10);
    EXPECT_EQ(hw.tw.Find("Sword"), nullptr);
    // Without a controller the end is an error in the log and the sword stays.
    GameObject& bare = hw.tw.Require("Bare");
    type->operations.at("DestroyBullet")(bare.RequireComponent<DukeSwordEpic>());
    // Twice the normal delay, so a removal that was merely scheduled would have happened by now.
    hw.tw.Step(120);
    EXPECT_NE(hw.tw.Find("Bare"), nullptr);
    EXPECT_TRUE(hw.tw.LogHas("no animation controller"));
}
