// The level's stand-alone monsters: Bush, Slime, Penek, AngryPlant, Ghost and RLEnemy.
#include <gtest/gtest.h>

#include <string>

#include "objects_scene.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "world/bush_slime.h"
#include "world/monster_life.h"
#include "world/scene_utilities.h"
#include "world/walkers.h"
#include "world_test_support.h"

namespace {

using objects_test::ObjectWorld;
using world_test::FramesFor;

// A heart child for a monster named `owner`, and a far-away shot to copy.
std::string HeartAndPellet(const std::string& owner) {
    // The text starts inside the monster's JSON object. It adds the children, closes that object
    // and then adds Pellet as a sibling, so the caller must leave its object open after a comma.
    // Pellet waits at (40, 40), far from the fights.
    return R"("children": [{"name": "Heart", "layer": "Monster", "components": [
        {"type": "SpriteRenderer"},
        {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
        {"type": "MonsterLife", "MonsterPic": ")" +
           owner + R"("}]}]},
    {"name": "Pellet", "tag": "bullets", "position": [40, 40]})";
}

// The object is left open here and HeartAndPellet closes it. `extra` follows the last collider
// directly, so it must bring its own leading comma, as in BushRoom, while the comma before
// `behaviour` is supplied here.
std::string Monster(const std::string& name, const std::string& controller,
                    const std::string& behaviour, const std::string& at = "[0, 0]",
                    const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "layer": "Monster", "position": )" + at +
           R"(, "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "controller": ")" +
           controller + R"("},
        {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true},
        {"type": "BoxCollider2D", "size": [0.8, 0.8]})" +
           extra + R"(,
        )" +
           behaviour +
           R"(],
    )" + HeartAndPellet(name);
}

int Pellets(ObjectWorld& w) {
    // Shots are copies that keep the name, and the original is always among them: four objects
    // named Pellet mean three shots.
    return static_cast<int>(w.tw.World().FindAll("Pellet").size()) - 1;
}

bool HeartShown(ObjectWorld& w) {
    // Find passes over inactive objects, so a hidden heart and a missing one both read as not
    // shown.
    return w.tw.Find("Heart") != nullptr;
}

// The flag is set directly, so no shot has to be flown into the heart. The step then gives the
// monster a frame to act on it.
void HitHeart(ObjectWorld& w) {
    w.tw.Require("Heart").RequireComponent<MonsterLife>().Damaged = true;
    w.tw.Step();
}

std::string BushRoom() {
    return Monster("Bush", "bush",
                   R"({"type": "Bush", "Bullet": "Pellet", "MonsterLife": "Bush/Heart"})", "[0, 0]",
                   R"(, {"type": "State"}, {"type": "ChangeOrderOnly"})");
}

TEST(Bush, EngagesInsideThreeAndNotAtThree) {
    struct Case {
        float heroX;
        int alert;
    };
    // The limit itself is tested: at exactly 3.0 the bush must not engage, so the comparison for
    // starting is strict.
    const Case cases[] = {{2.9f, 1}, {3.0f, 0}, {3.2f, 0}};
    for (const Case& c : cases) {
        ObjectWorld w(BushRoom(), "[" + std::to_string(c.heroX) + ", 0]");
        w.tw.Step(3);
        EXPECT_EQ(Character1::AlertCount(), c.alert) << c.heroX;
    }
    // Engaged, then standing at exactly 3 keeps the engagement; beyond it ends once.
    ObjectWorld w(BushRoom(), "[2.5, 0]");
    w.tw.Step(2);
    // Starting needs a distance below 3 and stopping needs one above 3. At exactly 3 the bush
    // keeps the state it had, which prevents flicker at the edge.
    w.MoveHero({3, 0});
    EXPECT_EQ(Character1::AlertCount(), 1);
    w.MoveHero({3.5f, 0});
    EXPECT_EQ(Character1::AlertCount(), 0);
}

TEST(Bush, AttackThrowsTwoOrThreeThenShowsTheHeartForThreeSeconds) {
    for (unsigned long long seed = 1; seed <= 8; ++seed) {
        // Seeding comes before the world is built, so that draws made while loading repeat as
        // well. Eight seeds give both shot counts a chance to occur.
        engine::Random::Seed(seed);
        ObjectWorld w(BushRoom(), "[2.5, 0]");
        int frames = 0;
        ASSERT_TRUE(w.tw.StepUntil([&] { return HeartShown(w); }, FramesFor(3)));
        // The frame number is kept to measure how long the heart stays up: 3 s is 180 frames, give
        // or take 2.
        frames = static_cast<int>(w.tw.Time().frameCount);
        int shots = Pellets(w);
        EXPECT_GE(shots, 2) << seed;
        EXPECT_LE(shots, 3) << seed;
        ASSERT_TRUE(w.tw.StepUntil([&] { return !HeartShown(w); }, FramesFor(4)));
        int shown = static_cast<int>(w.tw.Time().frameCount) - frames;
        EXPECT_NEAR(shown, FramesFor(3), 2) << seed;
        // The next cycle has begun at once.
        EXPECT_EQ(w.tw.Require("Bush").RequireComponent<engine::Animator>().GetInteger("Vector"), 3)
            << seed;
    }
}

TEST(Bush, WandersInShortWalksWithRests) {
    engine::Random::Seed(3);
    // The hero stands far off at x -8, so that the bush wanders and doesn't engage.
    ObjectWorld w(BushRoom(), "[-8, 0]");
    auto& bush = w.tw.Require("Bush").RequireComponent<Bush>();
    auto& anim = w.tw.Require("Bush").RequireComponent<engine::Animator>();
    int walking = 0, standing = 0, walks = 0;
    bool was = false;
    for (int i = 0; i < FramesFor(20); ++i) {
        w.tw.Step();
        bool now = anim.GetInteger("Vector") != 0;
        // A walk is counted where Vector goes from zero to non-zero, so its length doesn't affect
        // the count.
        if (now && !was) ++walks;
        was = now;
        (now ? walking : standing) += 1;
        if (now) {
            // A unit direction keeps the walking speed the same at any angle. Vector 2 goes with
            // upward movement and 1 with the rest, including a purely level walk.
            EXPECT_NEAR(bush.Direction().Length(), 1, 1e-4);
            EXPECT_EQ(anim.GetInteger("Vector"), bush.Direction().y > 0 ? 2 : 1);
        }
    }
    // Each walk lasts 1 s and each rest 1 to 5 s.
    EXPECT_NEAR(walking, walks * 60, walks * 2);
    // A walk and its rest take 2 to 6 s. In 20 s that allows at most ten walks, and with the
    // longest rests the starts at 0, 6, 12 and 18 s still make four.
    EXPECT_GE(walks, 4);
    EXPECT_LE(walks, 10);
}

TEST(Bush, LeavingDuringTheHeartHidesItAndWandersAgain) {
    ObjectWorld w(BushRoom(), "[2.5, 0]");
    ASSERT_TRUE(w.tw.StepUntil([&] { return HeartShown(w); }, FramesFor(3)));
    // One frame is enough for the bush to notice: the heart, the alert and the attack animation
    // must all go at once.
    w.MoveHero({6, 0}, 1);
    EXPECT_FALSE(HeartShown(w));
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_NE(w.tw.Require("Bush").RequireComponent<engine::Animator>().GetInteger("Vector"), 3);
    // Back within 3: a new cycle from its first step.
    w.MoveHero({2.5f, 0}, 1);
    EXPECT_EQ(Character1::AlertCount(), 1);
    // Had the old cycle been resumed, the heart would be back now. It has to wait for a new throw.
    EXPECT_FALSE(HeartShown(w));
}

TEST(Bush, FourHitsRecoilTheFifthKillsAndTheBodyStays) {
    ObjectWorld w(BushRoom(), "[2.5, 0]");
    ASSERT_TRUE(w.tw.StepUntil([&] { return HeartShown(w); }, FramesFor(3)));
    for (int i = 0; i < 4; ++i)
        HitHeart(w);
    auto& bush = w.tw.Require("Bush");
    EXPECT_TRUE(bush.RequireComponent<Bush>().IsAlive());
    EXPECT_TRUE(HeartShown(w));  // the running heart window goes on
    // The fifth kills it, also with the game paused: the death counts real time.
    w.tw.Time().timeScale = 0;
    // The heart window still open from before takes this hit. Time scale 0 stops scaled timers, so
    // a death timed by them would never finish.
    HitHeart(w);
    EXPECT_FALSE(bush.RequireComponent<Bush>().IsAlive());
    EXPECT_EQ(Character1::AlertCount(), 0);
    // The alert, the Vector value 99 and the dead flag all change in the frame of the hit, before
    // the delayed part of the death.
    EXPECT_EQ(bush.RequireComponent<engine::Animator>().GetInteger("Vector"), 99);
    EXPECT_TRUE(bush.RequireComponent<State>().dead);
    w.tw.Step(FramesFor(2.15));
    EXPECT_FALSE(bush.RequireComponent<ChangeOrderOnly>().Enabled());
    // The behaviour component is gone but the object stays, drawn at order 2 and with its collider
    // off, so the remains can't be bumped into.
    EXPECT_EQ(bush.GetComponent<Bush>(), nullptr);
    EXPECT_EQ(bush.RequireComponent<engine::SpriteRenderer>().sortingOrder, 2);
    EXPECT_FALSE(bush.RequireComponent<engine::Collider>().Enabled());
}

std::string SlimeRoom() {
    return Monster("Slime", "slime",
                   R"({"type": "Slime", "Force": 30, "Bullet": "Pellet",
                       "MonsterLife": "Slime/Heart"})");
}

TEST(Slime, TenJumpsHoldOneAlertAndLeavingLowersIt) {
    ObjectWorld w(SlimeRoom(), "[4.5, 0]");
    auto& slime = w.tw.Require("Slime");
    int landings = 0, before = 0;
    bool shownSeen = false;
    // Each jump: 1 s wind-up, 0.2 s, 0.5 s in the air, then a 2 s rest.
    for (int i = 0; i < FramesFor(10 * 3.7); ++i) {
        // Keep the hero within reach wherever the jumps take the slime.
        if (i % 30 == 0) w.hero->SetPosition(slime.Position().XY() + engine::Vec2{3, 0});
        w.tw.Step();
        int now = Pellets(w);
        // A landing is recognised by new shots, since this is when the slime throws its 3 to 5.
        if (now > before) {
            ++landings;
            EXPECT_GE(now - before, 3);
            EXPECT_LE(now - before, 5);
            // The heart comes with every second landing.
            EXPECT_EQ(HeartShown(w), landings % 2 == 0) << landings;
        }
        shownSeen |= HeartShown(w);
        before = now;
        // Checked in each frame, so an alert raised again by a later jump would show up at once.
        EXPECT_EQ(Character1::AlertCount(), 1);
    }
    // A full jump takes 1 + 0.2 + 0.5 + 2 = 3.7 s and the loop runs for ten of them. One landing
    // is left as slack for frame rounding.
    EXPECT_GE(landings, 9);
    EXPECT_TRUE(shownSeen);
    w.MoveHero(slime.Position().XY() + engine::Vec2{6, 0}, 1);
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FALSE(HeartShown(w));
}

TEST(Slime, FifthHitKillsAndLeavesNineShots) {
    ObjectWorld w(SlimeRoom(), "[3, 0]");
    auto& slime = w.tw.Require("Slime");
    ASSERT_TRUE(w.tw.StepUntil(
        [&] {
            // The condition runs between steps, so it also serves to keep the hero in reach. The
            // heart is due at the second landing, about 3.7 + 1.7 = 5.4 s in, inside the 9 s
            // limit.
            w.hero->SetPosition(slime.Position().XY() + engine::Vec2{3, 0});
            return HeartShown(w);
        },
        FramesFor(9)));
    // Shots from the two landings are already lying about, so the nine from the death are measured
    // as a difference.
    int before = Pellets(w);
    for (int i = 0; i < 5; ++i)
        HitHeart(w);
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FALSE(w.tw.Require("Slime").RequireComponent<Slime>().IsAlive());
    w.tw.Step(FramesFor(2.0));
    // The dying slime stays for 2 s and is gone by 2.15 s. Unlike the bush, its whole object is
    // removed, so the old reference mustn't be used after this.
    EXPECT_NE(w.tw.Find("Slime"), nullptr);
    w.tw.Step(FramesFor(0.15));
    EXPECT_EQ(w.tw.Find("Slime"), nullptr);
    EXPECT_EQ(Pellets(w) - before, 9);
}

std::string PenekRoom(const std::string& at = "[0, 0]") {
    return Monster("Penek", "penek",
                   R"({"type": "Penek", "Force": 4, "MonsterLife": "Penek/Heart"})", at);
}

TEST(Penek, EngagesInsideThreeAndGivesUpBeyondFive) {
    ObjectWorld w(PenekRoom(), "[0, -2.5]");
    w.tw.Step();
    auto& penek = w.tw.Require("Penek");
    EXPECT_TRUE(penek.RequireComponent<Penek>().Engaged());
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_TRUE(penek.RequireComponent<engine::Animator>().GetBool("Attack"));
    EXPECT_FLOAT_EQ(penek.RequireComponent<engine::Animator>().Speed(), 0);  // winding up
    // In the charge, the hero steps beyond 5: stopped at once.
    w.tw.Step(FramesFor(1.1));
    EXPECT_TRUE(penek.RequireComponent<engine::Collider>().IsTrigger());
    // Distance 4 is too far to start an engagement but not far enough to end one, so the stump
    // goes on.
    w.hero->SetPosition(penek.Position().XY() + engine::Vec2{0, -4});
    w.tw.Step(2);
    EXPECT_TRUE(penek.RequireComponent<Penek>().Engaged());  // between 3 and 5
    w.hero->SetPosition(penek.Position().XY() + engine::Vec2{0, -5.5f});
    w.tw.Step();
    EXPECT_FALSE(penek.RequireComponent<Penek>().Engaged());
    EXPECT_EQ(Character1::AlertCount(), 0);
    // Giving up must also clear the velocity, or the stump would keep sliding with the speed of
    // its charge.
    EXPECT_EQ(penek.RequireComponent<engine::Rigidbody2D>().Velocity(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(HeartShown(w));
}

TEST(Penek, RestsWithItsHeartAndOneHitKills) {
    ObjectWorld w(PenekRoom(), "[0, -2.5]");
    ASSERT_TRUE(w.tw.StepUntil([&] { return HeartShown(w); }, FramesFor(2.2)));
    auto& penek = w.tw.Require("Penek");
    // The collider is solid again once the charge is over, and the heart is exposed in this rest.
    EXPECT_FALSE(penek.RequireComponent<engine::Collider>().IsTrigger());
    HitHeart(w);
    EXPECT_TRUE(penek.RequireComponent<Penek>().Dead());
    EXPECT_TRUE(penek.RequireComponent<engine::Animator>().GetBool("Break"));
    EXPECT_FALSE(HeartShown(w));
    w.tw.Step(FramesFor(1.05));
    // After about a second the behaviour is removed and the body leaves the simulation, while the
    // broken stump stays in the scene. The alert is read here because it is given back when the
    // death ends, not at the hit.
    EXPECT_EQ(penek.GetComponent<Penek>(), nullptr);
    EXPECT_FALSE(penek.RequireComponent<engine::Rigidbody2D>().Simulated());
    EXPECT_EQ(Character1::AlertCount(), 0);
}

TEST(Penek, ChargeEndsAtTheTileWalls) {
    // The wall row starts at y 2 and the stump at y 1.2, where its top edge is at 1.6. The hero at
    // y -1.5 is 2.7 away, just near enough to start the charge.
    ObjectWorld w(PenekRoom("[0, 1.2]") + R"(,
    {"name": "solidmiddle", "position": [-3, 2], "components": [
      {"type": "Tilemap", "rows": ["#######"], "legend": {"#": "tiles/wall"}, "solid": "#"},
      {"type": "TilemapCollider2D"}]})",
                  "[0, -1.5]");
    auto& penek = w.tw.Require("Penek");
    // Charging away from the hero is not how it goes; push it at the wall in its charge.
    w.tw.Step(FramesFor(1.05));
    ASSERT_TRUE(penek.RequireComponent<engine::Collider>().IsTrigger());
    penek.RequireComponent<engine::Rigidbody2D>().SetVelocity({0, 6});
    // A trigger isn't held back by the wall, so the stump has to stop itself on contact. The
    // collider turning solid marks the end of the charge, and at speed 6 the gap of 0.4 takes only
    // a few frames.
    ASSERT_TRUE(w.tw.StepUntil(
        [&] { return !penek.RequireComponent<engine::Collider>().IsTrigger(); }, 30));
    EXPECT_LT(penek.Position().y, 2.2f);
}

std::string PlantRoom(const std::string& at = "[0, 0]") {
    // The plant has no rigid body. Its circle of radius 2 is the zone in which it notices the
    // hero, so the distance checks of the other monsters don't apply.
    return R"({"name": "Plant", "layer": "Zone", "position": )" + at + R"(, "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "angry_plant"},
        {"type": "CircleCollider2D", "radius": 2, "isTrigger": true},
        {"type": "AngryPlant", "bullet": "Pellet", "MonsterLife": "Plant/Heart"}],
    )" + HeartAndPellet("Plant");
}

TEST(AngryPlant, ShootsAndShowsItsHeartWhileTheHeroStaysInside) {
    // The hero starts at distance 4, outside the circle, so that the move to 1.5 is a real entry.
    ObjectWorld w(PlantRoom(), "[0, -4]");
    w.MoveHero({0, -1.5f});
    EXPECT_EQ(Character1::AlertCount(), 1);
    w.tw.Step(FramesFor(1.4));
    EXPECT_EQ(Pellets(w), 0);
    EXPECT_FALSE(HeartShown(w));
    // This brings the total to 1.6 s. The first volley of three falls between 1.4 and 1.6 s, and
    // the next comes 1.5 s after it, making six.
    w.tw.Step(FramesFor(0.2));
    EXPECT_EQ(Pellets(w), 3);
    EXPECT_TRUE(HeartShown(w));
    auto pellets = w.tw.World().FindAll("Pellet");
    // Index 0 is the waiting original, so index 1 is the first shot, thrown from 0.3 left of the
    // plant and 1 above it.
    EXPECT_FLOAT_EQ(pellets[1]->Position().x, -0.3f);
    EXPECT_FLOAT_EQ(pellets[1]->Position().y, 1);
    w.tw.Step(FramesFor(1.5));
    EXPECT_EQ(Pellets(w), 6);
    // A single hit kills it; the alert goes back to where it was before the hero entered.
    HitHeart(w);
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_EQ(w.tw.Require("Plant").GetComponent<AngryPlant>(), nullptr);
    EXPECT_EQ(w.tw.Require("Plant").RequireComponent<engine::Animator>().GetInteger("Stage"), 5);
}

TEST(AngryPlant, LeavingEarlyPreventsShotsAndHeart) {
    ObjectWorld w(PlantRoom(), "[0, -4]");
    w.MoveHero({0, -1.5f});
    // The hero leaves after 1 s, before the first volley is due at about 1.5 s.
    w.tw.Step(FramesFor(1.0));
    w.MoveHero({0, -4});
    EXPECT_EQ(Character1::AlertCount(), 0);
    // Two more seconds go past the moment when the volley would have come, so an attack that was
    // only delayed would be caught.
    w.tw.Step(FramesFor(2));
    EXPECT_EQ(Pellets(w), 0);
    EXPECT_FALSE(HeartShown(w));
    EXPECT_EQ(w.tw.Require("Plant").RequireComponent<engine::Animator>().GetInteger("Stage"), 2);
}

TEST(Ghost, MovesItsForceEveryFrame) {
    struct Case {
        double frameTime;
        float unitsPerSecond;
    };
    // Force is a distance per frame and isn't scaled by time: 0.05 at 60 frames a second gives 3
    // units a second, and at 30 frames a second 1.5.
    for (const Case& c : {Case{1.0 / 60, 3.0f}, Case{1.0 / 30, 1.5f}}) {
        testing_support::FixtureOptions o;
        o.frameTime = c.frameTime;
        testing_support::TestWorld tw(o);
        tw.LoadJson(R"({"objects": [{"name": "Ghost", "components": [
            {"type": "Ghost", "Force": 0.05}]}]})");
        auto& ghost = tw.Require("Ghost");
        // Direction stays 0 until the ghost sets off. The limit of 70 frames leaves some room past
        // the first second at the faster rate.
        ASSERT_TRUE(
            tw.StepUntil([&] { return ghost.RequireComponent<Ghost>().Direction() != 0; }, 70));
        EXPECT_EQ(ghost.Position().XY(), (engine::Vec2{0, 0}));  // still for its first second
        engine::Vec2 from = ghost.Position().XY();
        int frames = static_cast<int>(0.5 / c.frameTime);
        tw.Step(frames);
        // Half a second should cover 1.5 or 0.75 units. The tolerance is a little over one move of
        // 0.05, so a count that is one frame off still passes.
        EXPECT_NEAR(engine::Distance(from, ghost.Position().XY()), c.unitsPerSecond * 0.5f, 0.06f);
    }
}

TEST(RLEnemy, TurnsAtTheWallsAndFlipsOnlyWhenHorizontal) {
    for (bool topDown : {false, true}) {
        testing_support::TestWorld tw;
        // The same corridor is laid out as six rows of one tile or one row of six. Either way it
        // is centred on the walker, with the walls' inner faces 2 units from it.
        std::string rows = topDown ? R"(["#", ".", ".", ".", ".", "#"])" : R"(["#....#"])";
        std::string at = topDown ? "[-0.5, -3]" : "[-3, -0.5]";
        tw.LoadJson(R"({"objects": [
            {"name": "solidmiddle", "position": )" +
                    at + R"(, "components": [
              {"type": "Tilemap", "rows": )" +
                    rows + R"(, "legend": {"#": "tiles/wall"}, "solid": "#"},
              {"type": "TilemapCollider2D"}]},
            {"name": "Walker", "components": [
              {"type": "SpriteRenderer"},
              {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true},
              {"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true},
              {"type": "RLEnemy", "isTopDown": )" +
                    (topDown ? std::string("true") : std::string("false")) + "}]}]}");
        auto& walker = tw.Require("Walker");
        auto& sprite = walker.RequireComponent<engine::SpriteRenderer>();
        float lo = 0, hi = 0;
        int flips = 0;
        bool flip = sprite.flipX;
        // These 1200 frames are 20 s, in which the extremes reached on the moving axis are
        // collected.
        for (int i = 0; i < 1200; ++i) {
            tw.Step();
            float v = topDown ? walker.Position().y : walker.Position().x;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            if (sprite.flipX != flip) ++flips;
            flip = sprite.flipX;
        }
        // Goes back and forth between the walls, never far into them.
        EXPECT_GT(hi, 1.4f) << topDown;
        EXPECT_LT(lo, -1.4f) << topDown;
        EXPECT_LT(hi, 2.0f) << topDown;
        EXPECT_GT(lo, -2.0f) << topDown;
        // On the vertical path the sprite must never flip, not merely flip less often.
        EXPECT_EQ(flips > 0, !topDown);
    }
}

}  // namespace

namespace {

TEST(Penek, ADyingStumpLeftBehindLowersTheAlertOnce) {
    // The hero kills the stump and runs on into a plant's zone before the stump's death ends.
    ObjectWorld w(PenekRoom() + ",\n" + PlantRoom("[0, -10]"), "[0, -2.5]");
    auto& penek = w.tw.Require("Penek");
    // Both monsters have a child named Heart, so it is taken from the stump itself. HitHeart looks
    // it up by name and could strike the plant's.
    auto& heart = *penek.FindChild("Heart");
    ASSERT_TRUE(w.tw.StepUntil([&] { return heart.ActiveSelf(); }, FramesFor(2.5)));
    heart.RequireComponent<MonsterLife>().Damaged = true;
    w.tw.Step();
    ASSERT_TRUE(penek.RequireComponent<Penek>().Dead());
    w.MoveHero({0, -10}, 2);
    // Beyond 5 a living stump gives up and lowers the alert. A dying one must not do that as well
    // as lowering it when its death ends.
    ASSERT_GT(engine::Distance(penek.Position().XY(), w.Pos()), 5);
    EXPECT_EQ(Character1::AlertCount(), 2);  // the stump's, and the plant's
    // The stump's death ends in this time and takes off its one alert, 2 - 1 = 1. A second drop
    // would reach 0 and hide the hit-box while the plant is still attacking.
    w.tw.Step(FramesFor(1.1));
    // The plant still attacks: its count keeps the hit-box shown.
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_NE(w.tw.World().FindWithTag("Lifepoint"), nullptr);
}

}  // namespace

namespace {

TEST(Ghost, ItsTouchGoesWithIt) {
    ObjectWorld w(R"({"template": "Ghost", "name": "Ghost", "position": [0, 0]})", "[-6, -4]");
    Character1::Alert();  // the hit-box is shown
    Character1::HP = 100;
    auto& ghost = w.tw.Require("Ghost");
    w.tw.Step(FramesFor(2.5));
    // The ghost must be well away from where it started, so that a touch left behind at the origin
    // couldn't pass the test.
    ASSERT_GT(ghost.Position().XY().Length(), 1.0f);
    w.MoveHero(ghost.Position().XY(), 3);
    EXPECT_EQ(Character1::HP, 80);  // the template's touch costs 20
}

// The wisp is a ghost whose touch bursts it: the copy removes itself, not the template.
TEST(Ghost, TheWispBurstsOnTheHero) {
    ObjectWorld w(R"({"template": "Wisp", "name": "Wisp", "position": [0, 0]})", "[-6, -4]");
    Character1::Alert();
    Character1::HP = 100;
    auto& wisp = w.tw.Require("Wisp");
    w.tw.Step(FramesFor(1.5));
    w.MoveHero(wisp.Position().XY(), 3);
    EXPECT_EQ(Character1::HP, 85);
    EXPECT_EQ(w.tw.Find("Wisp"), nullptr);
    // The burst must destroy the copy alone. If it took the template too, no further wisp could be
    // made.
    ASSERT_NE(w.tw.World().GetTemplate("Wisp"), nullptr);
    auto& second = w.tw.World().Instantiate(*w.tw.World().GetTemplate("Wisp"), engine::Vec2{3, 3});
    w.tw.Step(2);
    // A second copy that lives on shows that the first one's burst left nothing behind in the
    // template.
    EXPECT_TRUE(second.Alive());
}

}  // namespace
