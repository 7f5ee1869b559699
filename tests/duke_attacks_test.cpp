// The Duke's attacks on stand-in templates that record every creation: templates, places
// relative to the hero, order, waits and the hand-back of Active; the attack choices of both
// fights on a seeded random.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "duke_scene.h"
#include "platform/random.h"

using duke_test::CreationLog;
using duke_test::DukeArena;
using duke_test::DukeOptions;
using engine::Vec2;

namespace {

// Runs the boss's attack coroutines in a fresh arena and reads the creation log they leave behind.
// The first tests start one attack directly and compare what was made, where relative to the hero,
// and when, up to the moment Active comes back. The choice tests work the other way: SeedFor
// searches for a random seed whose first draws are the wanted ones, BossAttack then picks by those
// draws, and Started names the pick from the first entries of the log. The log and the random
// generator are shared by everything here, so a choice test seeds and clears right before the call
// it measures.
constexpr double kFrame = 1.0 / 60;
// Offsets are measured from here, so these numbers must match where the arena puts the hero.
const Vec2 kHero{1, -3};

// One sampled creation. The slack is (waits + 1) frames: a shot due at 1.8 s after 9 waits may
// come 10 frames, about 0.17 s, off.
struct Expect {
    int index;  // in the creation log
    const char* templ;
    float dx, dy;  // from the hero
    double t;      // game seconds from the start
    int waits;     // waits before it: each may round up by a frame
};

// One attack with its full tally and a few sampled creations. The counts must name every template
// the attack makes, because their sum is compared with the length of the whole log, while points
// may leave out as many as it likes.
struct AttackCase {
    const char* name;
    std::function<engine::Seq(Duke&)> start;
    std::map<std::string, int> counts;
    std::vector<Expect> points;
    // For a combo of ten shots this is 3.0 with 11 waits: the last shot comes at 1.8 s after 9
    // waits, which leaves 1.2 s and two waits before the hand-back.
    double ready;    // Active handed back; below 0: never
    int readyWaits;  // waits up to then
    bool teleports;  // a random teleport runs beside it
};

int Count(const std::string& templ) {
    int n = 0;
    for (const auto& r : CreationLog::records)
        n += r.templ == templ;
    return n;
}

}  // namespace

TEST(DukeAttacks, TemplatesPlacesOrderAndWaits) {
    // In the cornered combos each shot moves 0.3 further out sideways and 0.2 towards the hero's
    // line: 1.5 + 0.3 * 8 = 3.9 and 1.5 - 0.2 * 8 = -0.1 for i = 8. The volley attacks are indexed
    // by volley: FirstAttack makes 8 volleys of six (0 to 47), 8 wide ones of four (48 to 79) and
    // 4 of rapiers (80 to 95), 96 in all. FinalAttack has 72 + 24 + 24 = 120.
    const std::vector<AttackCase> cases = {
        {"PyroblastAttackCombo0a",
         [](Duke& d) { return d.PyroblastAttackCombo0a(10, 0); },
         {{"Pyro", 10}},
         {{0, "Pyro", 1.5f, 1.5f, 0, 0},
          {1, "Pyro", 1.8f, 1.3f, 0.2, 1},
          // Past the hero's line from i = 8.
          {8, "Pyro", 3.9f, -0.1f, 1.6, 8},
          {9, "Pyro", 4.2f, -0.3f, 1.8, 9}},
         3.0,
         11,
         true},
        {"PyroblastAttackCombo0b",
         [](Duke& d) { return d.PyroblastAttackCombo0b(10, 0); },
         {{"Pyro", 10}},
         {{0, "Pyro", -1.5f, 1.5f, 0, 0}, {9, "Pyro", -4.2f, -0.3f, 1.8, 9}},
         3.0,
         11,
         true},
        {"PyroblastAttackCombo0c",
         [](Duke& d) { return d.PyroblastAttackCombo0c(10, 5); },
         {{"Pyro", 10}},
         {{0, "Pyro", 1.5f, -1.5f, 0, 0}, {9, "Pyro", 4.2f, 0.3f, 1.8, 9}},
         3.0,
         11,
         true},
        {"PyroblastAttackCombo0d",
         [](Duke& d) { return d.PyroblastAttackCombo0d(10, 0); },
         {{"Pyro", 10}},
         {{0, "Pyro", -1.5f, -1.5f, 0, 0}, {8, "Pyro", -3.9f, 0.1f, 1.6, 8}},
         3.0,
         11,
         true},
        {"CrescentCombo1b",
         [](Duke& d) { return d.CrescentCombo1b(6); },
         {{"Crescent", 6}},
         {{0, "Crescent", -1, 1.5f, 0, 0}, {5, "Crescent", -2.5f, 0.5f, 1.0, 5}},
         5.2,
         7,
         false},
        {"CrescentCombo1c",
         [](Duke& d) { return d.CrescentCombo1c(6); },
         {{"Crescent", 6}},
         {{0, "Crescent", 1, -1.5f, 0, 0}},
         5.2,
         7,
         false},
        {"RapierCombo2d",
         [](Duke& d) { return d.RapierCombo2d(5); },
         {{"Rapier", 5}},
         {{0, "Rapier", -1, -1.5f, 0, 0}, {4, "Rapier", -2.2f, -0.7f, 0.8, 4}},
         3.0,
         6,
         false},
        {"RapierCombo2a",
         [](Duke& d) { return d.RapierCombo2a(5); },
         {{"Rapier", 5}},
         {{0, "Rapier", 1, 1.5f, 0, 0}},
         3.0,
         6,
         false},
        {"ScytcheAttackCombo3a",
         [](Duke& d) { return d.ScytcheAttackCombo3a(); },
         {{"Scythe", 2}, {"Pyro", 6}},
         {{0, "Scythe", -2, 0, 0, 0},
          {1, "Scythe", 2, 0, 0, 0},
          {2, "Pyro", -0.3f, 1, 0.2, 1},
          {3, "Pyro", -0.3f, -1, 0.2, 1},
          {4, "Pyro", 0, 1, 0.2, 1},
          {7, "Pyro", 0.3f, -1, 0.2, 1}},
         10.2,
         2,
         true},
        {"ScytcheAttackCombo3b",
         [](Duke& d) { return d.ScytcheAttackCombo3b(); },
         {{"Scythe", 2}, {"Crescent", 2}},
         {{0, "Scythe", 0, 2, 0, 0},
          {1, "Scythe", 0, -2, 0, 0},
          {2, "Crescent", 2, 0, 0.2, 1},
          {3, "Crescent", -2, 0, 0.2, 1}},
         10.2,
         2,
         true},
        {"BigPyroblastAttackCombo0 (5, 3, 1)",
         [](Duke& d) { return d.BigPyroblastAttackCombo0(5, 3, 1); },
         {{"Pyro", 15}},
         {},
         2.5,
         16,
         true},
        {"BigPyroblastAttackCombo0 (3, 3, 0.3)",
         [](Duke& d) { return d.BigPyroblastAttackCombo0(3, 3, 0.3f); },
         {{"Pyro", 9}},
         {},
         1.9,
         10,
         true},
        {"FirstAttack",
         [](Duke& d) { return d.FirstAttack(8); },
         {{"Pyro", 64}, {"Crescent", 16}, {"Rapier", 16}},
         {{0, "Pyro", 1.5f, 1.5f, 0, 0},
          {1, "Pyro", -1.5f, 1.5f, 0, 0},
          {2, "Pyro", 1.5f, -1.5f, 0, 0},
          {3, "Pyro", -1.5f, -1.5f, 0, 0},
          {4, "Crescent", 1.5f, 0, 0, 0},
          {5, "Crescent", -1.5f, 0, 0, 0},
          {47, "Crescent", -3.6f, 0, 0.7, 7},
          // Wide points from 0.8 s, rapiers from 1.6 s, four volleys (8 / 2).
          {48, "Pyro", 2, 2, 0.8, 8},
          {80, "Rapier", 2, 2, 1.6, 16},
          {95, "Rapier", -2.3f, -1.7f, 1.9, 19}},
         2.0,
         20,
         false},
        {"FinalAttack",
         [](Duke& d) { return d.FinalAttack(12); },
         {{"Pyro", 72}, {"Rapier", 48}},
         {{4, "Rapier", 1.5f, 0, 0, 0},
          {66, "Pyro", 4.8f, -0.7f, 1.1, 11},
          {72, "Pyro", 2, 2, 1.2, 12},
          // Six wide volleys, then 1 s, then six rapier volleys (12 / 2).
          {95, "Pyro", -2.5f, -1.5f, 1.7, 17},
          {96, "Rapier", 2, 2, 2.8, 19},
          {119, "Rapier", -2.5f, -1.5f, 3.3, 24}},
         -1,
         0,
         false},
    };
    for (const AttackCase& c : cases) {
        // Active begins false, so when it turns true below, the attack itself has handed it back.
        DukeArena a({.active = false});
        Duke& duke = a.Boss();
        // Any value but 0 would do: a teleport sets Attack to 0 at once, so a 9 that survives the
        // start shows that none was begun.
        a.Anim().SetInteger("Attack", 9);
        double t0 = a.Run(c.start(duke));
        EXPECT_FALSE(duke.Active) << c.name;
        EXPECT_EQ(a.Anim().GetInteger("Attack") == 0, c.teleports) << c.name;
        // An attack that never hands Active back is watched for 3.4 s plus the spare second, 264
        // frames, which reaches past FinalAttack's last volley at 3.3 s. Without that its counts
        // would be taken too early.
        double until = c.ready > 0 ? c.ready : 3.4;
        bool ready = a.tw.StepUntil([&] { return duke.Active; }, static_cast<int>(until * 60 + 60));
        EXPECT_EQ(ready, c.ready > 0) << c.name;
        if (ready) {
            double took = a.tw.World().Time().time - t0;
            EXPECT_NEAR(took, c.ready, (c.readyWaits + 1) * kFrame) << c.name;
        }
        int total = 0;
        for (const auto& [templ, n] : c.counts) {
            EXPECT_EQ(Count(templ), n) << c.name << " " << templ;
            total += n;
        }
        // Catches creations of a template that counts doesn't name, and stops the case before a
        // short log is indexed below.
        ASSERT_EQ(static_cast<int>(CreationLog::records.size()), total) << c.name;
        for (const Expect& e : c.points) {
            const auto& r = CreationLog::records[e.index];
            EXPECT_EQ(r.templ, e.templ) << c.name << " #" << e.index;
            EXPECT_NEAR(r.at.x - kHero.x, e.dx, 1e-4) << c.name << " #" << e.index;
            EXPECT_NEAR(r.at.y - kHero.y, e.dy, 1e-4) << c.name << " #" << e.index;
            EXPECT_NEAR(r.time - t0, e.t, (e.waits + 1) * kFrame) << c.name << " #" << e.index;
        }
    }
}

// The corner of each shot is random, so only the distances from the hero are fixed and the signs
// are gathered separately. Three volleys of five give 15 shots, and the distances start again at
// 1.5 with each volley.
TEST(DukeAttacks, BigPyroblastDrawsACornerPerShotAndRestartsIInEveryVolley) {
    for (unsigned long long seed : {3ull, 11ull}) {
        DukeArena a({.active = false});
        engine::Random::Seed(seed);
        a.Run(a.Boss().BigPyroblastAttackCombo0(5, 3, 1));
        ASSERT_TRUE(a.tw.StepUntil([&] { return a.Boss().Active; }, 60 * 3));
        ASSERT_EQ(CreationLog::records.size(), 15u);
        std::map<std::pair<int, int>, int> corners;
        for (int n = 0; n < 15; ++n) {
            const auto& r = CreationLog::records[n];
            int i = n % 5;
            float dx = r.at.x - kHero.x, dy = r.at.y - kHero.y;
            // The last shot of a volley, i = 4, lies 2.7 across and 0.7 up or down. The vertical
            // distance never reaches 0, so its sign still tells the corner.
            EXPECT_NEAR(std::fabs(dx), 1.5f + 0.3f * i, 1e-4) << n;
            EXPECT_NEAR(std::fabs(dy), 1.5f - 0.2f * i, 1e-4) << n;
            ++corners[{dx > 0, dy > 0}];
        }
        // One corner drawn for the whole attack would leave a single entry here.
        EXPECT_GT(corners.size(), 1u) << "seed " << seed;
    }
}

// Moves the hero in the wait between the second and third shots. The third has i = 2, so its
// offset is 1.6 and 1.1 and it must appear at (7.6, 1.1); from the hero's old place it would be at
// (2.6, -1.9).
TEST(DukeAttacks, EveryShotIsPlacedByTheHeroOfThatMoment) {
    DukeArena a({.active = false});
    a.Run(a.Boss().RapierCombo2a(5));
    a.tw.StepUntil([] { return CreationLog::records.size() == 2; }, 60);
    a.hero->SetPosition(Vec2{6, 0});
    a.tw.StepUntil([] { return CreationLog::records.size() == 3; }, 60);
    const auto& r = CreationLog::records[2];
    EXPECT_NEAR(r.at.x, 6 + 1 + 0.6f, 1e-3);
    EXPECT_NEAR(r.at.y, 0 + 1.5f - 0.4f, 1e-3);
}

// Uses the real templates, since the projectiles must live on and move by themselves once the
// coroutine that made them is gone.
TEST(DukeAttacks, AStoppedAttackLeavesItsProjectilesRunning) {
    DukeArena a({.active = false, .realTemplates = true});
    a.Boss().StartCoroutine(a.Boss().FirstAttack(8));
    // A third of a second is well inside the attack's 2 s, so more volleys would follow if the
    // stop didn't work.
    a.tw.Step(20);
    auto live = [&] { return a.tw.World().FindAllWithTag("bullets").size(); };
    size_t made = live();
    // With nothing made, the equality below would hold for no reason.
    ASSERT_GT(made, 0u);
    a.Boss().StopAllCoroutines();
    a.tw.Step(60 * 2);
    EXPECT_EQ(live(), made) << "no more are made, none is removed";
    // The aimed shots started flying after their first second.
    bool flying = false;
    for (auto* o : a.tw.World().FindAll("DukePyroblast"))
        flying |= o->RequireComponent<engine::Rigidbody2D>().Velocity().Length() > 1;
    EXPECT_TRUE(flying);
}

// ---- attack choices ----

namespace {

// What the Duke started, from the creations of its first 0.15 s.
std::string Started(DukeArena& a) {
    // Nine frames fall between two shot gaps: the big combo fires every 0.1 s and has a second
    // pyro by now, while a cornered combo waits 0.2 s and has just one. A longer run would make
    // the two look alike.
    a.tw.Step(9);
    const auto& rec = CreationLog::records;
    if (rec.empty()) return "nothing";
    Vec2 d = rec[0].at - kHero;
    // The letters follow the method suffixes: a is right and above the hero, b left and above, c
    // right and below, d left and below.
    const char corner = d.x > 0 ? (d.y > 0 ? 'a' : 'c') : (d.y > 0 ? 'b' : 'd');
    // The first scythe of variant a is level with the hero at (-2, 0), that of variant b straight
    // above at (0, 2), so a sideways offset tells them apart.
    if (rec[0].templ == "Scythe") return d.x != 0 ? "scythe a" : "scythe b";
    if (rec[0].templ == "Pyro") return rec.size() >= 2 ? "big" : std::string("pyro ") + corner;
    return (rec[0].templ == "Crescent" ? "crescent " : "rapier ") + std::string(1, corner);
}

// A seed whose first draws are `draws` (each R(0, bound)).
unsigned long long SeedFor(const std::vector<std::pair<int, int>>& draws) {
    // Plain search from seed 1. Two draws of 5 and 4 fit about one seed in 20, and the longest
    // list here, 3 * 2 * 4, one in 24, so the limit is ample. The search leaves the generator used
    // up to some point, so the caller must seed again with the result.
    for (unsigned long long seed = 1; seed < 100000; ++seed) {
        engine::Random::Seed(seed);
        bool ok = true;
        for (auto [bound, want] : draws)
            ok = ok && engine::Random::R(0, bound) == want;
        if (ok) return seed;
    }
    // No seed fits; callers assert against 0, which the search never tries.
    return 0;
}

}  // namespace

// The first draw of five picks the kind (pyro, crescent, rapier, scythe, big) and a second one the
// variant. The draws must be listed in the order BossAttack makes them, or the found seed steers a
// different choice.
TEST(DukeAttackChoice, RandomCombosOfTheInvincibleFight) {
    struct Case {
        std::vector<std::pair<int, int>> draws;
        float counter;  // before the call
        const char* started;
    };
    // The counter is raised before it is compared: from 4 it becomes 5 and a draw of 3 still gives
    // a scythe, from 5 it becomes 6 and the same draw gives the big combo.
    const Case cases[] = {
        {{{5, 0}, {4, 0}}, 0, "pyro a"},
        {{{5, 0}, {4, 3}}, 2, "pyro d"},
        {{{5, 1}, {4, 1}}, 0, "crescent b"},
        {{{5, 1}, {4, 2}}, 0, "crescent c"},
        {{{5, 2}, {4, 0}}, 0, "rapier a"},
        {{{5, 2}, {4, 3}}, 0, "rapier d"},
        {{{5, 3}, {2, 0}}, 0, "scythe a"},
        {{{5, 3}, {2, 1}}, 4, "scythe b"},
        // A draw of 3 with the counter raised past 5 is the big combo.
        {{{5, 3}}, 5, "big"},
        {{{5, 3}}, 6, "big"},
        {{{5, 4}}, 0, "big"},
    };
    for (const Case& c : cases) {
        DukeArena a({.active = false});
        Duke& duke = a.Boss();
        duke.AttackCounter = c.counter;
        unsigned long long seed = SeedFor(c.draws);
        ASSERT_NE(seed, 0u);
        engine::Random::Seed(seed);
        // Started judges by the first entry, so the log must hold nothing from before this call.
        CreationLog::records.clear();
        duke.BossAttack();
        EXPECT_EQ(duke.AttackCounter, c.counter + 1);
        EXPECT_EQ(Started(a), c.started) << "counter " << c.counter;
    }
}

// A counter of 7 before the call brings the rest instead of an attack and starts the count again
// from 0. Active stays false until the heart closes, so the whole rest counts as one step.
TEST(DukeAttackChoice, RestAfterSevenStepsGoesHomeThenOpensTheHeartFor6s) {
    DukeArena a({.active = false});
    Duke& duke = a.Boss();
    // Away from home, so that the trip back can be seen.
    a.DukeObject().SetPosition(Vec2{3, 2});
    duke.AttackCounter = 7;
    duke.BossAttack();
    EXPECT_EQ(duke.AttackCounter, 0);
    EXPECT_FALSE(duke.Active);
    // The two checks close in on a wait of 1 s: still in place after 55 frames, home after 65.
    a.tw.Step(55);
    EXPECT_NEAR(a.DukeObject().Position().x, 3, 1e-4);
    a.tw.Step(10);
    EXPECT_NEAR(a.DukeObject().Position().x, 0, 1e-4) << "home is postions[0]";
    EXPECT_FALSE(a.Heart().ActiveInHierarchy());
    EXPECT_TRUE(a.WaitForHeart(70));
    EXPECT_TRUE(a.Shown("BossLife"));
    // Still open 355 frames after it appeared and shut within 10 more, which brackets the 6 s.
    a.tw.Step(60 * 6 - 5);
    EXPECT_TRUE(a.Heart().ActiveInHierarchy());
    EXPECT_FALSE(duke.Active);
    ASSERT_TRUE(a.tw.StepUntil([&] { return !a.Heart().ActiveInHierarchy(); }, 10));
    EXPECT_TRUE(duke.Active);
}

// Here the first draw of two picks the big combo or a rapier combo, and a rapier combo draws its
// corner next. Once the counter stands at 10 it is no longer raised, so each later call puts a
// teleport draw of three in front of these.
TEST(DukeAttackChoice, NormalFightCombosAndTheCounterThatStaysAtTen) {
    struct Case {
        std::vector<std::pair<int, int>> draws;
        float counter;
        const char* started;
        float counterAfter;
        bool heart;  // a heart window beside it
    };
    const Case cases[] = {
        {{{2, 1}, {4, 2}}, 0, "rapier c", 1, false},
        {{{2, 0}}, 3, "big", 4, false},
        {{{2, 1}, {4, 0}}, 9, "rapier a", 10, false},
        // From the eleventh call: a teleport (one draw) with the heart window, then the step.
        {{{3, 0}, {2, 0}}, 10, "big", 10, true},
        {{{3, 1}, {2, 1}, {4, 3}}, 10, "rapier d", 10, true},
    };
    for (const Case& c : cases) {
        DukeArena a({.invincible = false, .active = false});
        Duke& duke = a.Boss();
        duke.AttackCounter = c.counter;
        unsigned long long seed = SeedFor(c.draws);
        ASSERT_NE(seed, 0u);
        engine::Random::Seed(seed);
        CreationLog::records.clear();
        duke.BossAttack();
        EXPECT_EQ(duke.AttackCounter, c.counterAfter);
        // Read before any frame is stepped: the heart window opens within the call itself, unlike
        // in the invincible fight's rest.
        EXPECT_EQ(a.Heart().ActiveInHierarchy(), c.heart) << c.started;
        EXPECT_EQ(Started(a), c.started);
    }
}
