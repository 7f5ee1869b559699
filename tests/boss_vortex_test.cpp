// The Vortex fight on a small arena: the pools and pauses of each band, the dashes, star bursts
// and sprays frame by frame, the final attack, the star bullets, the hit reactions and the
// endings in the story and in a rush.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "boss_fight_scene.h"
#include "bosses/boss_checks.h"
#include "bosses/vortex.h"
#include "hero/character1.h"
#include "platform/random.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

using boss_test::FightArena;
using boss_test::FightOptions;
using boss_test::LogCount;
using engine::Vec2;
using world_test::FramesFor;

namespace {

// Must stay equal to the mass written in StarTemplate's JSON: the burst test divides by it to
// predict velocities, while other tests use the resulting speed of 5 as a plain number.
constexpr float kStarMass = 1000;  // 5000 / 1000: stars fly at 5 units a second

// Zero drag lets a star keep its launch velocity, so the burst test can read it seconds after the
// spawn and still compare it with the launch value.
std::string StarTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "tag": "bullets", "layer": "MonsterProjectile",
        "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 1000,
         "linearDrag": 0},
        {"type": "CircleCollider2D", "radius": 0.15, "isTrigger": true},
        {"type": "VortexBullet"}]})";
}

// Sprays carry DefaultBullet and no body. Their TSpray prefix keeps them out of the TStar queries,
// which is how the tests tell the two kinds of shot apart.
std::string SprayTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "tag": "bullets", "layer": "MonsterProjectile",
        "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
                       {"type": "DefaultBullet"}]})";
}

// The one state has no transitions, so the parameters simply hold what was last written to them,
// and the tests can read them as a record of the boss's own calls.
void AddVortexController() {
    engine::Animations::Get().AddController("vortex_test", engine::Json::parse(R"({
        "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                       "Death": {"type": "bool"}, "Tornado": {"type": "bool"},
                       "Pose": {"type": "int"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

// A band is picked by the lives passed in. The bossFields text begins with a comma because it is a
// fragment that continues a JSON object, not an object of its own.
FightOptions VortexOptions(int lifes, bool rush = false, bool active = false) {
    FightOptions o;
    o.bossType = "Vortex";
    o.bossFields = R"(, "endX": 3, "endY": 2)";
    o.lifes = lifes;
    o.rush = rush;
    o.active = active;
    o.controller = "vortex_test";
    o.before = AddVortexController;
    o.templates = {{"TStarA", StarTemplate("TStarA")},
                   {"TStarB", StarTemplate("TStarB")},
                   {"TSprayA", SprayTemplate("TSprayA")},
                   {"TSprayB", SprayTemplate("TSprayB")},
                   {"TStarR", StarTemplate("TStarR")}};
    // The order matters, not the names: the boss reads bullets by index. Slots 0 and 1 serve the
    // alternating star bursts, 2 and 3 the spray, and 4 the randomly aimed stars.
    o.bullets = {"TStarA", "TStarB", "TSprayA", "TSprayB", "TStarR"};
    return o;
}

struct VortexArena : FightArena {
    explicit VortexArena(const FightOptions& o) : FightArena(o) {}
    explicit VortexArena(int lifes, bool rush = false, bool active = false)
        : VortexArena(VortexOptions(lifes, rush, active)) {}

    Vortex& boss() { return BossAs<Vortex>(); }
    // The name is matched as a prefix, so TStarA, TStarB and TStarR all come back. The result is a
    // copy and outlives a later Clear() of the record.
    std::vector<boss_test::Spawn> Stars() {
        auto out = spawns.Of("TStar");
        return out;
    }
};

// What a started attack shows within its first 1.2 s: 0 a heart window, 1 a dash, 2 star bursts
// from the spot, 3 a dash ending in a burst, 4 a spray, 5 the final attack, 6 the end (Spare),
// -1 nothing.
int Classify(VortexArena& a) {
    Vortex& boss = a.boss();
    // The checks up to the first step read what BossAttack() did within the call itself. Their
    // order matters, since the later cases need frames to pass and would change this state.
    if (boss.Active) return -1;
    if (a.Heart().ActiveSelf() && a.BossLife().ActiveSelf()) return 0;
    if (a.Phrase(8).ActiveSelf()) return 5;
    if (a.Phrase(10).ActiveSelf() || a.Phrase(14).ActiveSelf()) return 6;
    // Read before stepping: both kinds of dash turn the collider into a trigger at once, whereas
    // the star bursts and the spray leave it solid.
    bool dashed = a.Collider().IsTrigger();
    long long start = a.spawns.Frame();
    // 1.2 s covers the latest sign needed: a spray fires at once, a standing burst at 0.2 s, and a
    // dash that ends in a burst at 1 s.
    a.spawns.Step(FramesFor(1.2));
    if (!a.spawns.Of("TSpray").empty()) return 4;
    auto stars = a.spawns.Of("TStar");
    if (stars.empty()) return dashed ? 1 : -1;
    // The half second separates a first star at 0.2 s (result 2) from one at 1 s (result 3).
    return stars.front().frame - start < FramesFor(0.5) ? 2 : 3;
}

}  // namespace

TEST(VortexSelector, EachBandDrawsItsPoolAndSetsItsPause) {
    struct Band {
        int lifes;
        // The upper bound is exclusive, so R(1, 3) gives 1 or 2. A hi of 0 marks a band that makes
        // no draw and has a single expected result.
        int lo, hi;                // the draw R(lo, hi)
        std::vector<int> attacks;  // attack by draw value lo, lo + 1, ...
        float pause;               // WaitBetweenAttacks afterwards, from a level value of 1
    };
    // Both edges of the drawn bands are listed (12 and 10, 9 and 8, 7 and 3), so a boundary moved
    // by one life shows up. Example: at 7 lives a draw of 3 selects attacks[3 - 2], which is
    // attack 3.
    const std::vector<Band> bands = {
        {12, 1, 3, {1, 2}, 1},      {10, 1, 3, {1, 2}, 1},   {9, 1, 4, {1, 2, 3}, 0.5f},
        {8, 1, 4, {1, 2, 3}, 0.5f}, {7, 2, 5, {2, 3, 4}, 0}, {3, 2, 5, {2, 3, 4}, 0},
        {2, 0, 0, {5}, 1},          {1, 0, 0, {6}, 1},       {0, 0, 0, {-1}, 1},
    };
    for (const Band& b : bands) {
        std::set<int> seen;
        // Eight seeds have to reach every attack of a pool between them, as the set comparison
        // after the loop demands. A band without a draw needs one pass.
        for (unsigned seed = 1; seed <= (b.hi ? 8u : 1u); ++seed) {
            SCOPED_TRACE("lifes " + std::to_string(b.lifes) + ", seed " + std::to_string(seed));
            VortexArena a(b.lifes);
            Vortex& boss = a.boss();
            int expected = b.attacks[0];
            if (b.hi) {
                // The seed is set twice: first to peek at the coming draw, then again so that the
                // boss draws the same value. This holds as long as the selection is the first
                // random draw in BossAttack(). The arena is built earlier, so its own draws cannot
                // shift the result.
                engine::Random::Seed(seed);
                expected = b.attacks[engine::Random::R(b.lo, b.hi) - b.lo];
            }
            engine::Random::Seed(seed);
            boss.Active = true;
            boss.BossAttack();
            EXPECT_FLOAT_EQ(boss.WaitBetweenAttacks, b.pause);
            EXPECT_EQ(boss.AttackCounter, 1);
            int got = Classify(a);
            EXPECT_EQ(got, expected);
            seen.insert(got);
        }
        // Catches an attack that is in the pool but did not turn up under any of the seeds, which
        // the comparison per seed cannot see.
        EXPECT_EQ(seen, std::set<int>(b.attacks.begin(), b.attacks.end())) << b.lifes;
    }
}

TEST(VortexSelector, ThePauseKeepsItsLastValueAndEightAttacksComeBetweenWindows) {
    VortexArena a(12);
    Vortex& boss = a.boss();
    // A value that no band writes, so finding 1.5 after the first call proves that 12 lives leaves
    // the pause alone. Later, 10 lives keeps the 0 written at 5, and 2 lives keeps the 0.5 written
    // at 8.
    boss.WaitBetweenAttacks = 1.5f;  // the level's value
    struct Call {
        int lifes;
        float pause;
    };
    // Lives only fall in a fight, but the rule is the value written last.
    for (Call c : {Call{12, 1.5f}, {9, 0.5f}, {12, 0.5f}, {5, 0}, {10, 0}, {8, 0.5f}, {2, 0.5f}}) {
        boss.Lifes = c.lifes;
        // Zeroing the counter keeps the heart window from taking the place of an attack, and
        // stopping the coroutines keeps one call's attack from running into the next.
        boss.AttackCounter = 0;
        boss.BossAttack();
        boss.StopAllCoroutines();
        EXPECT_FLOAT_EQ(boss.WaitBetweenAttacks, c.pause) << c.lifes;
    }
    // The last call of the loop, at 2 lives, started the final attack, which shows a phrase at
    // once.
    a.HidePhrases();
    boss.Lifes = 12;
    // At 7 the call still attacks and raises the counter to 8. The call that finds 8 opens the
    // heart window instead and starts the count again from 0.
    boss.AttackCounter = 7;
    boss.BossAttack();  // the eighth attack
    EXPECT_EQ(boss.AttackCounter, 8);
    EXPECT_FALSE(a.Heart().ActiveSelf());
    boss.StopAllCoroutines();
    // A planted pose, so that the 0 read after the window opens must have been written by the
    // boss.
    a.Anim().SetInteger("Pose", 3);
    boss.BossAttack();  // then the heart window
    EXPECT_EQ(boss.AttackCounter, 0);
    EXPECT_FALSE(boss.Active);
    EXPECT_EQ(a.Anim().GetInteger("Pose"), 0);
    EXPECT_TRUE(a.Heart().ActiveSelf());
    EXPECT_TRUE(a.BossLife().ActiveSelf());
    int shown = a.FramesUntil([&] { return !a.Heart().ActiveSelf(); }, 400);
    EXPECT_NEAR(shown, FramesFor(4), 1);
    EXPECT_TRUE(boss.Active);
}

TEST(VortexAttacks, StarBurstsAlternateTemplatesAndDrawEachPattern) {
    VortexArena a(12);
    Vortex& boss = a.boss();
    // The draws of Attack2 (R(1, 3) = 2 first), replayed: a pattern, then poses until new.
    unsigned seed = 0;
    // The replay must consume random values in the boss's order: one for the attack, then for each
    // burst a pattern and as many poses as it takes to get a new one. An extra or missing draw
    // would shift the patterns after it.
    std::vector<int> patterns;
    for (unsigned s = 1; s < 50 && patterns.empty(); ++s) {
        engine::Random::Seed(s);
        if (engine::Random::R(1, 3) != 2) continue;
        seed = s;
        // Pose draws run from 1 to 5, so 0 matches none of them and the first draw is accepted.
        int pose = 0;
        for (int j = 0; j < 5; ++j) {
            patterns.push_back(engine::Random::R(0, 2));
            int next = engine::Random::R(1, 6);
            while (next == pose)
                next = engine::Random::R(1, 6);
            pose = next;
        }
    }
    ASSERT_EQ(patterns.size(), 5u);
    engine::Log::ClearCapture();
    engine::Random::Seed(seed);
    long long start = a.spawns.Frame();
    boss.Active = true;
    boss.BossAttack();
    EXPECT_TRUE(a.Anim().GetBool("Tornado"));
    int back = a.FramesUntil([&] { return boss.Active; }, 600);
    // The copy is needed because the record is cleared before the velocities are checked.
    auto stars = a.Stars();
    ASSERT_EQ(stars.size(), 25u);
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE("burst " + std::to_string(j));
        const std::string tpl = j % 2 == 0 ? "TStarA" : "TStarB";
        for (int k = 0; k < 5; ++k) {
            // The index relies on spawn order: burst by burst, and within a burst point by point.
            // Burst 2, point 3 is entry 13.
            const boss_test::Spawn& s = stars[j * 5 + k];
            EXPECT_TRUE(s.name.starts_with(tpl));
            // 0.2 s, then every 0.6 s (the frame counts from the engine's wait rule)
            EXPECT_NEAR(s.frame - start, FramesFor(0.2 + 0.6 * j), 1);
            EXPECT_EQ(s.at, (Vec2{0, 2}));
        }
    }
    // Launch velocities follow the drawn star, point by point.
    a.spawns.Clear();
    for (int j = 0; j < 5; ++j) {
        for (int k = 0; k < 5; ++k) {
            // The handle still resolves because a launched star lives for 6 s and the oldest here
            // is a little under 4 s old.
            engine::GameObject* star = stars[j * 5 + k].obj.TryGet();
            ASSERT_TRUE(star);
            Vec2 v = star->RequireComponent<engine::Rigidbody2D>().Velocity();
            // The table holds unit directions, so the speed is 5000 / 1000 = 5. A point straight
            // down, (0, -1), becomes (0, -5).
            Vec2 want = VortexBullet::kPatterns[patterns[j]][k] * (5000 / kStarMass);
            EXPECT_NEAR(v.x, want.x, 1e-3) << j << "/" << k;
            EXPECT_NEAR(v.y, want.y, 1e-3) << j << "/" << k;
            EXPECT_EQ(star->Rotation(), 0);  // star launches are not turned
        }
    }
    // Each star logs its point as a bare number.
    for (const char* k : {"0", "1", "2", "3", "4"})
        EXPECT_EQ(LogCount(k), 5) << k;
    EXPECT_NEAR(back, FramesFor(3.0 + 1), 2);  // five bursts, then the level's pause of 1 s
    EXPECT_EQ(boss.Object().Position().XY(), (Vec2{0, 2}));  // it does not move
}

TEST(VortexAttacks, DashesAreOneForceOnAFreeBodyAndStopHeavy) {
    struct Case {
        const char* what;
        int draw;  // the attack the seed must select
        int lifes;
        bool burstAtStop;
    };
    // 12 lives is enough for draw 1, but draw 3 needs the wider pool that starts at 9 lives.
    for (Case c : {Case{"dash", 1, 12, false}, Case{"dash and burst", 3, 9, true}}) {
        SCOPED_TRACE(c.what);
        VortexArena a(c.lifes);
        Vortex& boss = a.boss();
        unsigned seed = 1;
        for (; seed < 100; ++seed) {
            engine::Random::Seed(seed);
            // The bound has to follow the band, because the same seed can give another value when
            // the range differs.
            if (engine::Random::R(1, c.lifes >= 10 ? 3 : 4) == c.draw) break;
        }
        engine::Random::Seed(seed);
        long long start = a.spawns.Frame();
        boss.Active = true;
        boss.BossAttack();
        auto& body = a.Body();
        EXPECT_TRUE(a.Anim().GetBool("Tornado"));
        EXPECT_TRUE(a.Collider().IsTrigger());
        EXPECT_FLOAT_EQ(body.LinearDrag(), 0);
        EXPECT_FLOAT_EQ(body.Mass(), 1);
        // One physics step of 150 on mass 1 toward the hero below, then free flight.
        a.spawns.Step(2);
        // The force acts for one 0.02 s step: 150 * 0.02 / 1 = 3 units a second, downward. Without
        // drag it stays there, which is why the reading five frames later must match.
        Vec2 v1 = body.Velocity();
        EXPECT_NEAR(v1.x, 0, 1e-3);
        EXPECT_NEAR(v1.y, -150 * 0.02f, 0.05);
        a.spawns.Step(5);
        EXPECT_NEAR(body.Velocity().y, v1.y, 1e-3);  // no further force
        // The 7 adds back the 2 + 5 frames already stepped, so that the total counts from the
        // start of the dash.
        int stop = a.FramesUntil([&] { return !a.Anim().GetBool("Tornado"); }, 100) + 7;
        EXPECT_NEAR(stop, FramesFor(1), 1);
        EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
        // High drag and mass 10 are the resting state of the body. The dash replaces them and must
        // restore them, or the boss would keep drifting.
        EXPECT_FLOAT_EQ(body.LinearDrag(), 100);
        EXPECT_FLOAT_EQ(body.Mass(), 10);
        EXPECT_TRUE(a.Collider().IsTrigger());  // solid only a second later
        auto stars = a.Stars();
        EXPECT_EQ(stars.size(), c.burstAtStop ? 5u : 0u);
        for (auto& s : stars) {
            EXPECT_TRUE(s.name.starts_with("TStarA"));
            EXPECT_EQ(s.frame - start, FramesFor(1));
        }
        if (c.burstAtStop) {
            // Point 2 of pattern 1 lies 2 * 72 + 36 = 180 degrees clockwise from up, hence a
            // velocity of (0, -5).
            EXPECT_NEAR(stars[2].obj->RequireComponent<engine::Rigidbody2D>().Velocity().y, -5,
                        1e-3);  // pattern 1: its third point is straight down
        }
        a.spawns.Step(FramesFor(1));
        EXPECT_FALSE(a.Collider().IsTrigger());
        EXPECT_FALSE(boss.Active);
        // The pause is counted from the moment the body turns solid: 1 s at 12 lives, 0.5 s at 9.
        int back = a.FramesUntil([&] { return boss.Active; }, 200);
        EXPECT_NEAR(back, FramesFor(boss.WaitBetweenAttacks), 1);
    }
}

TEST(VortexAttacks, SprayLeavesTheBodyAsItIsAndDropsTenShots) {
    VortexArena a(5);
    Vortex& boss = a.boss();
    unsigned seed = 1;
    for (; seed < 100; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::R(2, 5) == 4) break;
    }
    engine::Random::Seed(seed);
    long long start = a.spawns.Frame();
    boss.Active = true;
    boss.BossAttack();
    EXPECT_TRUE(a.Anim().GetBool("Tornado"));
    // Unlike a dash, the spray must not touch the collider, drag or mass; these are the resting
    // values.
    EXPECT_FALSE(a.Collider().IsTrigger());
    EXPECT_FLOAT_EQ(a.Body().LinearDrag(), 100);
    EXPECT_FLOAT_EQ(a.Body().Mass(), 10);
    int back = a.FramesUntil([&] { return boss.Active; }, 400);
    auto shots = a.spawns.Of("TSpray");
    ASSERT_EQ(shots.size(), 10u);
    // Replayed draws: the pool, then per shot the template and the offset.
    engine::Random::Seed(seed);
    // Discards the draw that chose the attack, so the next values line up with the first shot.
    engine::Random::R(2, 5);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        bool first = engine::Random::R(0, 2) == 1;
        // Declarators in one declaration are initialised from left to right, so x is drawn before
        // y. Moving both draws into the arguments of one call would lose that guarantee.
        float dx = engine::Random::U(0, 0.5f), dy = engine::Random::U(0, 0.5f);
        EXPECT_NEAR(shots[i].frame - start, FramesFor(0.1 * i), 1);
        EXPECT_TRUE(shots[i].name.starts_with(first ? "TSprayA" : "TSprayB"));
        EXPECT_NEAR(shots[i].at.x, dx, 0.02);  // the boss hardly moves under its drag
        EXPECT_NEAR(shots[i].at.y, 2 + dy, 0.02);
    }
    // 10 x 0.1 s, 1 s, and no pause below 8 lives
    EXPECT_NEAR(back, FramesFor(2), 2);
    EXPECT_FALSE(a.Anim().GetBool("Tornado"));
}

TEST(VortexAttacks, TheFinalAttackRunsItsScriptAndWaitsWithTheBareHeart) {
    VortexArena a(2);
    Vortex& boss = a.boss();
    boss.Active = true;
    boss.BossAttack();
    EXPECT_TRUE(a.Phrase(8).ActiveSelf());
    // The bare heart marks the end of the script. The limit of 40 s leaves ample room above the
    // expected 27.1 s.
    int end = a.FramesUntil([&] { return a.Heart().ActiveSelf(); }, FramesFor(40));
    ASSERT_GT(end, 0);
    // 4 + 3 wanders of 1 s + 0.2 + 1 + 4 + 20 x 0.4 + 1 + 3 x 1.3 + 1 + 1
    EXPECT_NEAR(end, FramesFor(27.1), 10);
    EXPECT_TRUE(a.Phrase(9).ActiveSelf());
    auto sprays = a.spawns.Of("TSpray");
    EXPECT_EQ(sprays.size(), 15u);
    auto random = a.spawns.Of("TStarR");
    ASSERT_EQ(random.size(), 120u);
    for (int i = 0; i < 20; ++i) {
        // The 120 stars come as 20 volleys of six. Equal frames for the first and last of a volley
        // show that all six left together; the check below spaces the volleys 0.4 s apart.
        EXPECT_EQ(random[i * 6].frame, random[i * 6 + 5].frame);
        if (i > 0) {
            EXPECT_NEAR(random[i * 6].frame - random[i * 6 - 6].frame, FramesFor(0.4), 1);
        }
    }
    auto last = a.spawns.Of("TStarA");
    ASSERT_EQ(last.size(), 10u);
    // The ten closing stars leave in the same frame in which the heart appears.
    EXPECT_EQ(last.front().frame, a.spawns.Frame());
    for (auto& s : last) {
        Vec2 v = s.obj->RequireComponent<engine::Rigidbody2D>().Velocity();
        EXPECT_NEAR(v.Length(), 5, 1e-3);
    }
    // It waits: the heart without its bar, no Active, the body still a trigger.
    a.spawns.Step(FramesFor(5));
    EXPECT_TRUE(a.Heart().ActiveSelf());
    EXPECT_FALSE(a.BossLife().ActiveSelf());
    EXPECT_FALSE(boss.Active);
    EXPECT_TRUE(a.Collider().IsTrigger());
    // 120 random stars plus the 10 closing ones. The prefix TStar counts both.
    EXPECT_EQ(a.spawns.Of("TStar").size(), 130u);  // nothing more
    // The hit that leaves one life makes it ready, and the next choice is the end.
    a.HitHeart();
    a.spawns.Step();
    EXPECT_EQ(boss.Lifes, 1);
    // With one life left the recoil has no phrase and takes about 2 s, so 3 s is enough to reach
    // the next choice.
    ASSERT_GT(a.FramesUntil([&] { return a.Phrase(10).ActiveSelf(); }, FramesFor(3)), 0);
    EXPECT_TRUE(boss.Defeated);
}

TEST(VortexBullet, LaunchesFlyHurtThroughTheHitBoxAndExpire) {
    VortexArena a(12);
    engine::World& w = a.tw.World();
    // The star tables: unit vectors 72 degrees apart clockwise, the second turned by 36.
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 5; ++k) {
            Vec2 v = VortexBullet::kPatterns[p][k];
            EXPECT_NEAR(v.Length(), 1, 1e-6);
            // Swapping the usual atan2 arguments measures the angle clockwise from up instead of
            // counter-clockwise from the right.
            float deg = std::atan2(v.x, v.y) * 180 / 3.14159265f;  // clockwise from up
            float want = 72.f * k + 36.f * p;
            // The remainder folds the difference into -180 to 180, so that -72 and 288 degrees
            // count as the same heading.
            EXPECT_NEAR(std::remainder(deg - want, 360.f), 0, 1e-3) << p << "/" << k;
        }
    engine::GameObject& tpl = *w.GetTemplate("TStarR");
    engine::Random::Seed(7);
    // Two separate draws, x then y, as Init() without arguments makes them. Reseeding before the
    // launch gives the bullet the same pair.
    float x = engine::Random::U(-1, 1), y = engine::Random::U(-1, 1);
    Vec2 dir = Vec2{x, y}.Normalized();
    engine::Random::Seed(7);
    engine::GameObject& shot = w.Instantiate(tpl, engine::Vec3{2, -3, 0});
    shot.RequireComponent<VortexBullet>().Init();
    Vec2 v = shot.RequireComponent<engine::Rigidbody2D>().Velocity();
    EXPECT_NEAR(v.x, dir.x * 5, 1e-3);
    EXPECT_NEAR(v.y, dir.y * 5, 1e-3);
    float heading = std::atan2(dir.y, dir.x) * 180 / 3.14159265f;
    // The sprite is turned 90 degrees past its heading: a shot flying right, heading 0, has
    // rotation 90.
    EXPECT_NEAR(std::remainder(shot.Rotation() - heading - 90, 360.f), 0, 1e-2);
    // The arguments are point, then pattern. Points run from 0 to 4 and patterns from 0 to 1, so 5
    // and 2 are each the first value out of range.
    EXPECT_THROW(w.Instantiate(tpl, Vec2{0, 0}).RequireComponent<VortexBullet>().Init(5, 0),
                 engine::Error);
    EXPECT_THROW(w.Instantiate(tpl, Vec2{0, 0}).RequireComponent<VortexBullet>().Init(0, 2),
                 engine::Error);

    // Harm: through the hero hit-box only, and the bullet stays.
    engine::GameObject& still = w.Instantiate(tpl, engine::Vec3{5, 5, 0});  // never launched
    // Lifetime is checked through handles, since a plain reference to a destroyed object could not
    // be tested.
    engine::ObjectHandle stillH(&still);
    int hp = Character1::HP;
    still.SetPosition(a.hero->Position().XY());
    a.tw.Step(3);
    EXPECT_EQ(Character1::HP, hp);  // the hit-box is hidden: no threat engaged
    // The bullet is taken off the hero before the alert and put back after it, so the second
    // contact starts with the hit-box engaged.
    still.SetPosition(Vec2{5, 5});
    a.tw.Step(2);
    Character1::Alert();
    a.tw.Step();
    still.SetPosition(a.hero->Position().XY());
    a.tw.Step(3);
    EXPECT_EQ(Character1::HP, hp - 20);
    EXPECT_TRUE(stillH.Valid());
    // A launched bullet goes after 6 s; one never launched stays.
    engine::ObjectHandle shotH(&shot);
    // The 9 frames are the steps taken above, 3 + 2 + 1 + 3. The check lands 2 frames before the 6
    // s limit, and the next 4 steps carry it 2 frames past.
    a.tw.Step(FramesFor(6) - 9 - 2);  // 9 frames have passed since its launch
    EXPECT_TRUE(shotH.Valid());
    a.tw.Step(4);
    EXPECT_FALSE(shotH.Valid());
    a.tw.Step(FramesFor(10));
    EXPECT_TRUE(stillH.Valid());
}

TEST(VortexReaction, PhrasesByLivesLeftAfterTheHeavyRecoil) {
    struct Case {
        int left;
        int phrase;  // -1: none
    };
    // Lives 4 and 3 share phrase 6, while 12, 9, 2 and 1 have none. Phrases are chosen by the
    // lives left after the hit, not before it.
    const std::vector<Case> cases = {{12, -1}, {11, 0}, {10, 1}, {9, -1}, {8, 2},  {7, 3},
                                     {6, 4},   {5, 5},  {4, 6},  {3, 6},  {2, -1}, {1, -1}};
    for (Case c : cases) {
        SCOPED_TRACE("lives left " + std::to_string(c.left));
        // One life more than the case names, so that a single hit lands on it.
        VortexArena a(c.left + 1);
        Vortex& boss = a.boss();
        a.HitHeart();
        a.spawns.Step();
        EXPECT_EQ(boss.Lifes, c.left);
        EXPECT_TRUE(a.Anim().GetBool("Damaged"));
        EXPECT_FALSE(a.Heart().ActiveSelf());
        EXPECT_EQ(a.BossLife().RequireComponent<engine::Slider>().Value(), c.left);
        auto heals = a.spawns.Of("THeal");
        ASSERT_EQ(heals.size(), 1u);
        EXPECT_LE(std::fabs(heals[0].at.x), 1.f);
        EXPECT_LE(std::fabs(heals[0].at.y - 2), 1.f);
        // The body is light for the first half second so that the recoil can move it, then goes
        // back to its heavy resting state.
        EXPECT_FLOAT_EQ(a.Body().Mass(), 1);
        a.spawns.Step(FramesFor(0.5));
        EXPECT_FLOAT_EQ(a.Body().Mass(), 10);
        EXPECT_FLOAT_EQ(a.Body().LinearDrag(), 100);
        int ready = a.FramesUntil([&] { return boss.Active; }, FramesFor(6));
        // Adds the half second and the single step already spent since the hit. The total is about
        // 2 s without a phrase and 5 s with one.
        ready += FramesFor(0.5) + 1;
        EXPECT_FALSE(a.Anim().GetBool("Damaged"));
        if (c.phrase < 0) {
            EXPECT_TRUE(a.ShownPhrases().empty());
            EXPECT_NEAR(ready, FramesFor(2), 2);
        } else {
            EXPECT_EQ(a.ShownPhrases(), std::vector<int>{c.phrase});
            EXPECT_NEAR(ready, FramesFor(5), 2);
        }
    }
}

TEST(VortexEnd, StorySpareOfferThenKillOrSpare) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill" : "spare");
        VortexArena a(1, false, true);  // shown ready at one life: the first choice is the end
        Vortex& boss = a.boss();
        a.spawns.Step(2);
        EXPECT_EQ(AudioSystem::indexMusicNow, 9);
        EXPECT_TRUE(a.Phrase(10).ActiveSelf());
        // Opening this wall belongs to the story offer; in a rush it stays closed.
        EXPECT_FALSE(a.Wall(1).ActiveSelf());
        EXPECT_TRUE(boss.Defeated);
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_EQ(LogCount("achiv test_boss"), 2);  // Spare's own and the offer's
        a.tw.Step(FramesFor(1));
        if (kill) {
            a.HitHeart();
            a.spawns.Step(2);  // 0: nothing (already defeated); then below 0: the death
            // Lifes goes from 1 through 0 to -1. Reaching 0 does nothing because Defeated is
            // already set, so the death depends on going below zero.
            EXPECT_EQ(boss.Lifes, -1);
            EXPECT_FALSE(boss.Alive);
            EXPECT_TRUE(a.Anim().GetBool("Death"));
            EXPECT_EQ(AudioSystem::indexMusicNow, 19);
            EXPECT_FALSE(a.Phrase(13).ActiveSelf());
            a.spawns.Step(FramesFor(1));
            EXPECT_TRUE(a.Phrase(13).ActiveSelf());
            EXPECT_TRUE(EventSavingSystem::UsedEvents[40]);
            EXPECT_FALSE(EventSavingSystem::UsedEvents[41]);
            EXPECT_EQ(LogCount("achiv test_boss"), 2);  // no second EndFight
            a.spawns.Step(FramesFor(4));
            EXPECT_TRUE(boss.Object().ActiveSelf());
        } else {
            // Moving away without striking the heart is what counts as sparing her; the choice is
            // recorded within one step.
            a.MoveHero({0, -8});
            a.spawns.Step();
            EXPECT_EQ(AudioSystem::indexMusicNow, 19);
            EXPECT_TRUE(a.Phrase(11).ActiveSelf());
            EXPECT_TRUE(EventSavingSystem::UsedEvents[41]);
            EXPECT_FALSE(EventSavingSystem::UsedEvents[40]);
            EXPECT_FALSE(a.Heart().ActiveSelf());
            // With the step above this stops one frame short of 3 s, and the next two steps go one
            // frame past it. She is hidden but stays Alive, unlike in the kill.
            a.spawns.Step(FramesFor(3) - 2);
            EXPECT_TRUE(boss.Object().ActiveSelf());
            a.spawns.Step(2);
            EXPECT_FALSE(boss.Object().ActiveSelf());
            EXPECT_TRUE(boss.Alive);
        }
    }
}

TEST(VortexEnd, RushWinAfterTwoSecondsWithoutTheSpareOffer) {
    VortexArena a(1, true);
    Vortex& boss = a.boss();
    BossMode& rush = a.tw.Require("BossMode").RequireComponent<BossMode>();
    engine::Log::ClearCapture();
    a.MoveHero({4, -3});
    ASSERT_GT(a.FramesUntil([&] { return a.Phrase(14).ActiveSelf(); }, 10), 0);
    EXPECT_FALSE(a.Phrase(10).ActiveSelf());
    // In a rush Defeated stays false and the win is reported through BossMode, so code that waits
    // for the end must look at the right flag for its mode.
    EXPECT_FALSE(boss.Defeated);
    EXPECT_TRUE(a.Wall(1).ActiveSelf());
    EXPECT_EQ(LogCount("achiv test_boss"), 1);
    int won = a.FramesUntil([&] { return rush.win; }, FramesFor(3));
    EXPECT_NEAR(won, FramesFor(2), 1);
    ASSERT_TRUE(a.tw.StepUntil([&] { return a.Score().ActiveSelf(); }, FramesFor(2)));
    EXPECT_FALSE(a.Heart().ActiveSelf());
    EXPECT_TRUE(boss.Object().ActiveSelf());
    EXPECT_FALSE(EventSavingSystem::UsedEvents[40]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[41]);
}

TEST(VortexLevelData, MissingEntriesAreReportedAndRaiseAtUse) {
    // Nine lives, so that one hit leaves 8, the count whose reaction needs Phrases[2]. With two
    // phrases the valid indexes are 0 and 1.
    FightOptions o = VortexOptions(9);
    o.phrases = 2;
    o.walls = 1;
    // Slot 1 holds a spray on purpose: the entry exists but has no VortexBullet, which must be
    // reported differently from the absent slot 2.
    o.bullets = {"TStarA", "TSprayA"};
    VortexArena a(o);
    std::vector<std::string> problems;
    a.boss().CheckLevelData(BossDataLimits{}, problems);
    // Compares endings only, so the test does not depend on what precedes the message.
    auto has = [&](const std::string& s) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& l) { return l.ends_with(s); });
    };
    EXPECT_TRUE(has("Bullets[2] is required"));
    EXPECT_TRUE(has("Bullets[1] needs a VortexBullet"));
    EXPECT_TRUE(has("Phrases[14] is required"));
    EXPECT_FALSE(has("Phrases[1] is required"));
    EXPECT_TRUE(has("TileMapSolid needs at least two walls"));
    // At use: the reaction at 8 lives reads Phrases[2], which is not there.
    engine::Log::ClearCapture();
    a.HitHeart();
    a.spawns.Step(FramesFor(3));
    EXPECT_TRUE(a.tw.LogHas("index 2 out of range for Phrases"));
    // The failed lookup ends the reaction before it makes the boss ready again, so she stays
    // inactive while the world keeps stepping.
    EXPECT_FALSE(a.boss().Active);  // that reaction ended there
    a.spawns.Step(5);               // and the frame loop goes on
}
