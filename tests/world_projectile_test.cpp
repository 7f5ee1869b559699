// Enemy shots on their real templates: they hurt only through the shown hero hit-box, never go
// on a hit, and leave after their lifetimes; the homing leaf and the random slime drops.
#include <gtest/gtest.h>

#include <cmath>

#include "hero_scene.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "world/enemy_projectiles.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::Vec2;
using world_test::FramesFor;

namespace {

struct ShotWorld {
    hero_test::HeroWorld hw{hero_test::AudioSystemJson()};
    GameObject& Make(const std::string& templ, Vec2 at) {
        // The shot is made without a frame passing, so a test can still change its fields before
        // it first runs. The reference is good only while the shot lives; tests that wait for its
        // end keep a handle.
        return hw.tw.World().Instantiate(*hw.tw.World().GetTemplate(templ), at);
    }
};

}  // namespace

TEST(EnemyShots, HurtOnlyThroughTheShownHitBox) {
    for (const char* templ : {"EnemyBolt", "EnemyLeaf", "SlimeShot", "NautilusInk"}) {
        for (bool alert : {false, true}) {
            ShotWorld w;
            // A high starting value leaves room for whatever damage the four templates do.
            Character1::HP = 50;
            // Alert brings up the hero's hit-box. Without it the shot lies on the hero and must
            // neither cost HP nor start the hit time.
            if (alert) Character1::Alert();
            GameObject& shot = w.Make(templ, {0, 0});
            engine::ObjectHandle h(&shot);
            w.hw.tw.Step(3);
            EXPECT_EQ(Character1::HitTime, alert) << templ << " alert " << alert;
            EXPECT_EQ(Character1::HP < 50, alert) << templ << " alert " << alert;
            EXPECT_TRUE(h.Valid()) << templ << ": a hit never removes the shot";
        }
    }
}

TEST(EnemyShots, ZeroDamageStillCountsAsAHit) {
    ShotWorld w;
    Character1::Alert();
    int hp = Character1::HP;
    GameObject& ink = w.Make("NautilusInk", {0, 0});
    // Set before the first frame, so the ink never touches the hero with its usual damage.
    ink.RequireComponent<DamageDetail>().Dmg = 0;
    w.hw.tw.Step(3);
    EXPECT_EQ(Character1::HP, hp);
    // The hit time must depend on the contact, not on whether HP went down.
    EXPECT_TRUE(Character1::HitTime);
}

TEST(EnemyShots, Lifetimes) {
    struct Case {
        const char* templ;
        double life;
    };
    // Two of the shots live through two stages: the leaf's lifetime starts only when its chase is
    // over, and the ink fades after its lifetime has ended.
    const Case cases[] = {
        {"EnemyBolt", BulletTransform::kLifetime},
        {"SlimeShot", SlimeBullet::kLifetime},
        {"EnemyLeaf", LeavesBullet::kChase + LeavesBullet::kLifetime},
        {"NautilusInk", DamageDetail::kLifetime + DamageDetail::kFade},
    };
    for (const Case& c : cases) {
        ShotWorld w;
        engine::ObjectHandle h(&w.Make(c.templ, {20, 20}));
        // One frame before the end the shot must still exist, and two frames after it (-1 + 3 =
        // +2) it must be gone.
        w.hw.tw.Step(FramesFor(c.life) - 1);
        EXPECT_TRUE(h.Valid()) << c.templ;
        w.hw.tw.Step(3);
        EXPECT_FALSE(h.Valid()) << c.templ;
    }
}

TEST(EnemyShots, InkFadesForItsLastTwoSecondsAndStillHurts) {
    ShotWorld w;
    GameObject& ink = w.Make("NautilusInk", {20, 0});
    auto& anim = ink.RequireComponent<engine::Animator>();
    w.hw.tw.Step(FramesFor(DamageDetail::kLifetime) - 1);
    EXPECT_FALSE(anim.GetBool("Disappear"));
    w.hw.tw.Step(2);
    EXPECT_TRUE(anim.GetBool("Disappear"));
    Character1::Alert();
    int hp = Character1::HP;
    // The ink is moved onto the hero after the fade has begun, which shows that Disappear changes
    // its look but not its damage.
    ink.SetPosition(Vec2{0, 0});
    w.hw.tw.Step(3);
    EXPECT_LT(Character1::HP, hp);
}

TEST(EnemyShots, LeafHomesForOneSecondThenFliesStraight) {
    ShotWorld w;
    GameObject& leaf = w.Make("EnemyLeaf", {-3, 0});
    auto& comp = leaf.RequireComponent<LeavesBullet>();
    w.hw.tw.Step(2);
    EXPECT_NEAR(comp.Heading().x, 1, 1e-3);
    // The hero moves past it within the first second: it turns after him.
    w.hw.hero->SetPosition(Vec2{-6, 0});
    w.hw.tw.Step(3);
    EXPECT_LT(comp.Heading().x, 0);
    // Heading left is 180 degrees, and the leaf's picture is turned a further 90, which makes 270.
    EXPECT_NEAR(leaf.Rotation(), 180 + 90, 1);
    // Some frames of the chase have already passed, so one more full second is sure to take the
    // leaf beyond it.
    w.hw.tw.Step(FramesFor(1));
    EXPECT_FALSE(comp.Chasing());
    Vec2 frozen = comp.Heading();
    w.hw.hero->SetPosition(Vec2{10, 10});
    w.hw.tw.Step(10);
    // The hero's last move must leave the heading exactly as it was, so the two are compared
    // without a tolerance.
    EXPECT_EQ(comp.Heading(), frozen);
    Vec2 v = leaf.RequireComponent<engine::Rigidbody2D>().Velocity();
    EXPECT_NEAR(v.Length(), comp.ForceD, 1e-3);
}

TEST(EnemyShots, LeafOnTheHeroKeepsAFiniteHeading) {
    ShotWorld w;
    // With leaf and hero on the same point the direction between them has no length. Dividing by
    // that length would give NaN, which would then spread to the rotation and position.
    GameObject& leaf = w.Make("EnemyLeaf", {0, 0});
    w.hw.tw.Step(3);
    EXPECT_TRUE(std::isfinite(leaf.Rotation()));
    EXPECT_TRUE(std::isfinite(leaf.Position().x));
}

TEST(EnemyShots, SlimeDropsFlyApartWithTheSameImpulse) {
    ShotWorld w;
    GameObject& a = w.Make("SlimeShot", {5, 5});
    GameObject& b = w.Make("SlimeShot", {5, 5});
    w.hw.tw.Step(2);
    Vec2 ha = a.RequireComponent<SlimeBullet>().Heading();
    Vec2 hb = b.RequireComponent<SlimeBullet>().Heading();
    // Both drops start from the same point, so only the random direction can tell them apart. The
    // speed must be 2.5 for both.
    EXPECT_NE(ha, hb);
    Vec2 va = a.RequireComponent<engine::Rigidbody2D>().Velocity();
    Vec2 vb = b.RequireComponent<engine::Rigidbody2D>().Velocity();
    EXPECT_NEAR(va.Length(), vb.Length(), 1e-3);
    EXPECT_NEAR(va.Length(), 2.5f, 1e-3);
}

TEST(EnemyShots, BoltFliesAtTheHero) {
    ShotWorld w;
    GameObject& bolt = w.Make("EnemyBolt", {0, -4});
    w.hw.tw.Step(2);
    Vec2 v = bolt.RequireComponent<engine::Rigidbody2D>().Velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    // The bolt starts 4 below the hero, so its whole speed of 3 points upwards and x stays at 0.
    EXPECT_NEAR(v.y, 3, 1e-3);
}

TEST(EnemyShots, DefaultBulletsHurtAndTheDeletingOneRemovesItsList) {
    ShotWorld w;
    // These objects are added to the world that already holds the hero. Both bullets wait at x 20,
    // out of his reach, until the test moves them onto him one at a time.
    w.hw.tw.LoadJson(R"({"objects": [
        {"name": "Marker"},
        {"name": "Plain", "position": [20, 0], "components": [
            {"type": "Rigidbody2D", "bodyType": "kinematic"},
            {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
            {"type": "DefaultBullet", "damage": 2}]},
        {"name": "Deleting", "position": [20, 5], "components": [
            {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
            {"type": "DefaultBulletDelete", "damage": 1, "DeleteObj": ["Marker", "Deleting"]}]}
    ]})",
                     "shots");
    w.hw.tw.Step();
    Character1::Alert();
    Character1::HP = 10;
    w.hw.tw.Require("Plain").SetPosition(Vec2{0, 0});
    w.hw.tw.Step(3);
    EXPECT_EQ(Character1::HP, 8);
    EXPECT_TRUE(Character1::Pushed);  // the knock-back was asked for
    // The hit time of the first bullet is ended by hand so that the second hit need not wait for
    // it.
    Character1::HitTime = false;
    // The first bullet is still alive and is taken away, so the drop from 8 to 7 can only come
    // from the deleting one.
    w.hw.tw.Require("Plain").SetPosition(Vec2{20, 0});
    engine::ObjectHandle marker(&w.hw.tw.Require("Marker"));
    engine::ObjectHandle self(&w.hw.tw.Require("Deleting"));
    self->SetPosition(Vec2{0, 0});
    w.hw.tw.Step(3);
    EXPECT_EQ(Character1::HP, 7);
    EXPECT_FALSE(marker.Valid());
    // The bullet names itself in its own DeleteObj list, so it has to deal its damage and then
    // remove both the marker and itself.
    EXPECT_FALSE(self.Valid());
}
