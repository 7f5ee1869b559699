// The Silvia fight on a small arena: the pools and pauses of each band, the ring, cross and
// diagonal placements around the hero frame by frame, the final attack and its heals, the
// hit reactions, the endings in the story and in a rush, and her three projectiles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "boss_fight_scene.h"
#include "bosses/boss_checks.h"
#include "bosses/silvia.h"
#include "hero/character1.h"
#include "platform/random.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

using boss_test::FightArena;
using boss_test::FightOptions;
using boss_test::LogCount;
using boss_test::Spawn;
using engine::Vec2;
using world_test::FramesFor;

namespace {

// Builds the JSON of an object that has a name and nothing else, so a spawn can be told by its
// name alone. The name is pasted in unescaped and must hold no quotes or backslashes.
std::string Marker(const std::string& name) {
    return R"({"name": ")" + name + R"("})";
}

// Each controller has one state on a one-frame clip and no transitions, so setting a parameter
// moves nothing. The tests read the parameters back as the record of what the boss or the shot
// asked for.
void AddSilviaControllers() {
    engine::Animations::Get().AddController("silvia_test", engine::Json::parse(R"({
        "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                       "Death": {"type": "bool"}, "Attack": {"type": "int"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
    engine::Animations::Get().AddController("silvia_shot_test", engine::Json::parse(R"({
        "parameters": {"Rotate": {"type": "bool"}, "Disappear": {"type": "bool"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

FightOptions SilviaOptions(int lifes, bool rush = false, bool active = false) {
    FightOptions o;
    o.bossType = "Silvia";
    o.lifes = lifes;
    o.rush = rush;
    o.active = active;
    // Gives phrases 0 to 10. The endings reach up to 10, and the level-data test cuts the count to
    // 8 to provoke a complaint.
    o.phrases = 11;
    o.walls = 1;
    o.controller = "silvia_test";
    o.before = AddSilviaControllers;
    for (const char* n : {"TRing0", "TRing1", "TRing2", "TRing3", "TCross", "TFinal"})
        o.templates[n] = Marker(n);
    // The position in this list carries the meaning: the level-data check demands entry 6 and does
    // without entry 5, so TFinal has to stay seventh.
    o.bullets = {"TRing0", "TRing1", "TRing2", "TRing3", "TCross", "", "TFinal"};
    return o;
}

struct SilviaArena : FightArena {
    explicit SilviaArena(const FightOptions& o) : FightArena(o) {}
    explicit SilviaArena(int lifes, bool rush = false, bool active = false)
        : SilviaArena(SilviaOptions(lifes, rush, active)) {}
    Silvia& boss() { return BossAs<Silvia>(); }
    // Reads the position at the time of the call. Compare a spawn with it only while the hero has
    // not moved since that spawn.
    Vec2 Hero() { return hero->Position().XY(); }
    // Starts the attack that the draw `value` of R(lo, hi) selects, with a seed that gives it.
    void StartByDraw(int lo, int hi, int value) {
        // Searches for a seed whose first draw is the wanted one. The upper bound of R is
        // exclusive, so `value` must lie in [lo, hi): with 1 and 5 the draws are 1 to 4.
        unsigned seed = 1;
        for (; seed < 200; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::R(lo, hi) == value) break;
        }
        // The trial draw has used up the first number, so the generator is seeded again. The boss
        // then draws the same value, provided that R(lo, hi) is the first draw BossAttack makes.
        engine::Random::Seed(seed);
        boss().Active = true;
        boss().BossAttack();
    }
};

}  // namespace

// Walks through every draw of each band and looks at the boss right after BossAttack, with no
// frame stepped in between. Pose, pause and ending must therefore be set within the call itself.
TEST(SilviaSelector, EachBandDrawsItsPoolAndSetsItsPause) {
    struct Band {
        int lifes, lo, hi;
        // Indexed by draw minus `lo`. A band with both bounds 0 makes no draw and has a single
        // entry.
        std::vector<int> attacks;  // "Attack" pose by draw value; -1 nothing, 6 the end
        float pause;
    };
    // For example, 7 lives with draw 3 reads attacks[3 - 1], which is pose 3, and expects a pause
    // of 1 second. Draws 3 and 4 share that pose; the placement test tells them apart.
    const std::vector<Band> bands = {
        {9, 1, 3, {2, 4}, 1.5f},    {8, 1, 3, {2, 4}, 1.5f},       {7, 1, 5, {2, 4, 3, 3}, 1},
        {6, 1, 5, {2, 4, 3, 3}, 1}, {5, 1, 5, {2, 4, 3, 3}, 0.5f}, {3, 1, 5, {2, 4, 3, 3}, 0.5f},
        {2, 0, 0, {5}, 1.5f},       {1, 0, 0, {6}, 1.5f},          {0, 0, 0, {-1}, 1.5f},
    };
    for (const Band& b : bands) {
        // For a band without a draw the bounds are 0 and 0, and the max raises the end to 1, so
        // the body still runs once with v = 0.
        for (int v = b.lo; v < std::max(b.hi, b.lo + 1); ++v) {
            SCOPED_TRACE("lifes " + std::to_string(b.lifes) + ", draw " + std::to_string(v));
            // A new arena for each draw keeps running attacks, counters and shown phrases of the
            // previous draw out of the checks.
            SilviaArena a(b.lifes);
            Silvia& boss = a.boss();
            // Starts at the value that the bands of 9, 8, 2, 1 and 0 lives expect to find
            // afterwards; 7 and 6 must bring it to 1, and 5 and 3 to 0.5.
            boss.WaitBetweenAttacks = 1.5f;
            if (b.hi) {
                a.StartByDraw(b.lo, b.hi, v);
            } else {
                boss.Active = true;
                boss.BossAttack();
            }
            EXPECT_FLOAT_EQ(boss.WaitBetweenAttacks, b.pause);
            int want = b.attacks[v - b.lo];
            // At zero lives nothing may start, which shows in the boss staying ready. An attack
            // would have cleared Active at once.
            if (want == -1) {
                EXPECT_TRUE(boss.Active);
            } else if (want == 6) {
                EXPECT_TRUE(a.Phrase(8).ActiveSelf());
                EXPECT_TRUE(boss.Defeated);
            } else {
                EXPECT_FALSE(boss.Active);
                EXPECT_EQ(a.Anim().GetInteger("Attack"), want);
            }
        }
    }
}

TEST(SilviaSelector, AHeartWindowAfterFourAttacksDropsAHealNearTheHero) {
    SilviaArena a(9);
    Silvia& boss = a.boss();
    for (unsigned seed : {3u, 4u, 5u}) {
        // Ends the heart window of the previous seed, so that it cannot hide the heart or set
        // Active while the next one is examined.
        boss.StopAllCoroutines();
        // Presets the state after four attacks instead of playing them. The pose is set to 2 below
        // so that its return to 0 is a visible change.
        boss.AttackCounter = 4;
        a.Anim().SetInteger("Attack", 2);
        engine::Random::Seed(seed);
        // Predicts the heal's offset by making the same two draws, x first and then y. Declarators
        // are evaluated from left to right, so the order is fixed; swapping them would exchange
        // the expected coordinates.
        float dx = engine::Random::U(-0.5f, 0.5f), dy = engine::Random::U(-0.5f, 0.5f);
        engine::Random::Seed(seed);
        // Forgets the spawns of earlier seeds; otherwise the check for exactly one heal would
        // count theirs as well.
        a.spawns.Clear();
        boss.Active = true;
        boss.BossAttack();
        a.spawns.Look();
        EXPECT_EQ(boss.AttackCounter, 0);
        EXPECT_EQ(a.Anim().GetInteger("Attack"), 0);
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_TRUE(a.BossLife().ActiveSelf());
        auto heals = a.spawns.Of("THeal");
        ASSERT_EQ(heals.size(), 1u);
        EXPECT_NEAR(heals[0].at.x, a.Hero().x + dx, 1e-4);
        EXPECT_NEAR(heals[0].at.y, a.Hero().y + dy, 1e-4);
    }
    // Times only the window of the last seed. It lasts about 4 seconds, after which the boss must
    // be ready again.
    int shown = a.FramesUntil([&] { return !a.Heart().ActiveSelf(); }, 400);
    EXPECT_NEAR(shown, FramesFor(4) - 1, 1);
    EXPECT_TRUE(boss.Active);
}

TEST(SilviaAttacks, PlacementsAroundTheHeroWithTheirWaits) {
    struct Case {
        const char* what;
        int lifes, lo, hi, draw;
        int pose;
        // Offsets are relative to the hero, and entry i belongs to entry i of `times`.
        std::vector<std::pair<std::string, Vec2>> spawns;  // in order
        std::vector<double> times;                         // seconds after the start
        double back;                                       // Active again, seconds
        int counted;                                       // AttackCounter afterwards
    };
    using P = std::pair<std::string, Vec2>;
    // Clockwise from the left: left, top, right, bottom. The top and bottom points sit 0.8 to the
    // left of the hero rather than straight above and below him.
    const std::vector<P> ring = {
        {"TRing0", {-4, 0}}, {"TRing1", {-0.8f, 4}}, {"TRing2", {4, 0}}, {"TRing3", {-0.8f, -4}}};
    std::vector<P> ring2 = ring;
    ring2.insert(ring2.end(), ring.begin(), ring.end());
    // In `back` the 1.5, 0.5 or 1 is the pause of the band. The two attacks with pose 3 thus
    // differ: 0.5 + 4 = 4.5 seconds at 5 lives, 1 + 4 = 5 at 7 lives. The double ring counts as
    // two attacks, the others as one.
    const std::vector<Case> cases = {
        {"ring twice", 9, 1, 3, 1, 2, ring2, {0, 1, 2, 3, 4, 5, 6, 7}, 8 + 1.5 + 2, 2},
        {"cross one by one",
         9,
         1,
         3,
         2,
         4,
         {{"TCross", {-3, 0}}, {"TCross", {0, 3}}, {"TCross", {3, 0}}, {"TCross", {0, -3}}},
         {0, 1, 2, 3},
         3 + 1.5 + 4,
         1},
        {"cross at once",
         5,
         1,
         5,
         3,
         3,
         {{"TCross", {-3, 0}}, {"TCross", {3, 0}}, {"TCross", {0, 3}}, {"TCross", {0, -3}}},
         {0, 0, 0, 0},
         0.5 + 4,
         1},
        {"diagonals at once",
         7,
         1,
         5,
         4,
         3,
         {{"TCross", {-3, 3}}, {"TCross", {3, -3}}, {"TCross", {3, 3}}, {"TCross", {-3, -3}}},
         {0, 0, 0, 0},
         1 + 4,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SilviaArena a(c.lifes);
        Silvia& boss = a.boss();
        boss.WaitBetweenAttacks = 1.5f;
        // Taken before the attack starts, because the first spawn comes in the starting call and
        // has to be at time 0.
        long long start = a.spawns.Frame();
        a.StartByDraw(c.lo, c.hi, c.draw);
        EXPECT_EQ(a.Anim().GetInteger("Attack"), c.pose);
        // The limit of 20 seconds leaves room above the longest case, 8 + 1.5 + 2 = 11.5 seconds.
        int back = a.FramesUntil([&] { return boss.Active; }, FramesFor(20));
        auto all = a.spawns.all;
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(all.size(), c.spawns.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE("spawn " + std::to_string(i));
            EXPECT_TRUE(all[i].name.starts_with(c.spawns[i].first)) << all[i].name;
            // The hero stands still throughout this test, so his position now is also the one he
            // had at every spawn.
            EXPECT_EQ(all[i].at, a.Hero() + c.spawns[i].second);
            EXPECT_NEAR(all[i].frame - start, FramesFor(c.times[i]), 1);
        }
        EXPECT_NEAR(back, FramesFor(c.back), 2);
        EXPECT_EQ(boss.AttackCounter, c.counted);
    }
}

TEST(SilviaAttacks, EachSpawnReadsTheHeroWhereHeIsThen) {
    SilviaArena a(9);
    a.StartByDraw(1, 3, 1);  // the ring
    std::vector<Vec2> heroAt{a.Hero()};
    for (int k = 1; k < 4; ++k) {
        // Stops one frame short of the next spawn, moves the hero and steps the last frame. A
        // position remembered from the start of the ring, or from the previous spawn, would give a
        // wrong point. For k = 1 the hero is at (1, -2) and the offset (-0.8, 4) leads to (0.2,
        // 2).
        a.spawns.Step(FramesFor(1) - 1);
        a.MoveHero(Vec2{static_cast<float>(k), -2});
        heroAt.push_back(a.Hero());
        a.spawns.Step();
    }
    auto rings = a.spawns.Of("TRing");
    ASSERT_GE(rings.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        Vec2 want = heroAt[k] + Silvia::kRing[k];
        EXPECT_NEAR(rings[k].at.x, want.x, 1e-4) << k;
        EXPECT_NEAR(rings[k].at.y, want.y, 1e-4) << k;
    }
}

TEST(SilviaAttacks, TheFinalAttackRingsFourTimesHealsTwiceAndWaitsWithTheBareHeart) {
    for (unsigned seed : {1u, 2u, 9u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SilviaArena a(2);
        Silvia& boss = a.boss();
        engine::Random::Seed(seed);
        std::vector<Vec2> healOffsets;
        for (int h = 0; h < 2; ++h) {
            // Repeats the draws of the two heals, x before y. This holds only while the attack
            // makes no other random draw before or between them. R(-1, 1) yields -1 or 0, never 1,
            // so a heal lands at the hero or to his left and below.
            int i = engine::Random::R(-1, 1), k = engine::Random::R(-1, 1);
            healOffsets.push_back({static_cast<float>(i), static_cast<float>(k)});
        }
        engine::Random::Seed(seed);
        long long start = a.spawns.Frame();
        boss.Active = true;
        boss.BossAttack();
        EXPECT_EQ(a.Anim().GetInteger("Attack"), 5);
        // The bare heart marks the end of the attack: 8 + 2 + 2 + 5 + 1 = 18 seconds after the
        // start.
        int end = a.FramesUntil([&] { return a.Heart().ActiveSelf(); }, FramesFor(25));
        // 16 x 0.5 s, 2, 2, 5, 1
        EXPECT_NEAR(end, FramesFor(18), 3);
        auto rings = a.spawns.Of("TRing");
        ASSERT_EQ(rings.size(), 16u);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(rings[i].name.starts_with("TRing" + std::to_string(i % 4)));
            EXPECT_NEAR(rings[i].frame - start, FramesFor(0.5 * i), 1);
        }
        auto heals = a.spawns.Of("THeal");
        ASSERT_EQ(heals.size(), 2u);
        // In the second and fourth rings, between their second and third points.
        EXPECT_EQ(heals[0].frame, rings[6].frame);
        // The third point of ring r, counted from 0, has index 4 * r + 2: 6 for the second ring
        // and 14 for the fourth. Equal frames mean that no wait lies between heal and point.
        EXPECT_EQ(heals[1].frame, rings[14].frame);
        for (int h = 0; h < 2; ++h) {
            Vec2 off = heals[h].at - Vec2{0, -3};
            EXPECT_EQ(off, healOffsets[h]);
            EXPECT_TRUE(off.x == -1 || off.x == 0);
            EXPECT_TRUE(off.y == -1 || off.y == 0);
        }
        auto cross = a.spawns.Of("TCross");
        ASSERT_EQ(cross.size(), 8u);
        // The sixteen ring points take 8 seconds and a wait of 2 follows, so the straight cross
        // comes at 10 and the diagonals at 12.
        EXPECT_NEAR(cross[0].frame - start, FramesFor(10), 2);
        EXPECT_EQ(cross[0].frame, cross[3].frame);
        EXPECT_NEAR(cross[4].frame - start, FramesFor(12), 2);
        EXPECT_EQ(cross[4].at, (Vec2{-3, 0}));  // the diagonals start top left of the hero
        EXPECT_TRUE(a.Phrase(7).ActiveSelf());
        auto last = a.spawns.Of("TFinal");
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].at, (Vec2{0, 0}));  // three above the hero at (0, -3)
        EXPECT_EQ(a.Anim().GetInteger("Attack"), 0);
        // Unlike an ordinary heart window, which closes after 4 seconds and shows the health bar,
        // this one keeps the bar hidden and the boss inactive while it waits.
        a.spawns.Step(FramesFor(3));
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_FALSE(a.BossLife().ActiveSelf());
        EXPECT_FALSE(boss.Active);
    }
}

TEST(SilviaReaction, LinesAndHoldsByLivesLeft) {
    struct Case {
        // Lives after the hit; the arena is built with one more. A phrase of -1 means that no line
        // may be shown.
        int left;
        bool rush;
        int phrase;
        double ready;  // seconds from the hit
    };
    // A hit without a line holds the boss for 1.5 seconds, and most lines make it 4.5. The line at
    // 2 lives holds longer, 9.5, while the offer at 1 life adds nothing, and in a rush it is not
    // shown at all.
    const std::vector<Case> cases = {
        {9, false, -1, 1.5}, {8, false, 0, 4.5}, {7, false, 1, 4.5}, {6, false, 2, 4.5},
        {5, false, 3, 4.5},  {4, false, 4, 4.5}, {3, false, 5, 4.5}, {2, false, 6, 9.5},
        {1, false, 8, 1.5},  {1, true, -1, 1.5},
    };
    for (Case c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + (c.rush ? " rush" : ""));
        SilviaArena a(c.left + 1, c.rush);
        Silvia& boss = a.boss();
        a.HitHeart();
        a.spawns.Step();
        EXPECT_EQ(boss.Lifes, c.left);
        EXPECT_TRUE(a.Anim().GetBool("Damaged"));
        EXPECT_EQ(a.BossLife().RequireComponent<engine::Slider>().Value(), c.left);
        // The added 1 is the frame already stepped after the hit, so that the time counts from the
        // hit itself.
        int ready = a.FramesUntil([&] { return boss.Active; }, FramesFor(12)) + 1;
        EXPECT_NEAR(ready, FramesFor(c.ready), 2);
        EXPECT_FALSE(a.Anim().GetBool("Damaged"));
        if (c.phrase < 0) {
            EXPECT_TRUE(a.ShownPhrases().empty());
        } else {
            EXPECT_EQ(a.ShownPhrases(), std::vector<int>{c.phrase});
        }
    }
}

// Either way the arena opens to its end: the after-fight object shows (a kill hit during the
// opening once stopped it).
TEST(SilviaEnd, TheLastHitShowsTheOfferLineTwiceThenKillOrSpare) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill" : "spare");
        FightOptions o = SilviaOptions(2);
        // Both this text and `extra` are spliced behind existing JSON entries, hence the leading
        // commas.
        o.bossFields = R"(, "CutsceneObj": "AfterFight")";
        o.extra = R"(, {"name": "AfterFight", "active": false})";
        SilviaArena a(o);
        Silvia& boss = a.boss();
        a.HitHeart();
        a.spawns.Step(FramesFor(1.5) + 1);
        EXPECT_EQ(boss.Lifes, 1);
        EXPECT_TRUE(a.Phrase(8).ActiveSelf());
        // Phrase 8 is already showing from the hit. Only by hiding it can the next check prove
        // that BossAttack shows it a second time.
        a.HidePhrases();
        a.spawns.Step(2);  // ready: the next choice is Spare, which shows it again
        EXPECT_TRUE(a.Phrase(8).ActiveSelf());
        EXPECT_EQ(AudioSystem::indexMusicNow, 9);
        EXPECT_FALSE(a.Wall(0).ActiveSelf());
        EXPECT_TRUE(boss.Defeated);
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_EQ(LogCount("achiv test_boss"), 2);
        if (kill) {
            // The kill is one more hit on the offered heart; sparing is done by walking down and
            // away. Each sets its own event, 40 or 41, and both move the music index from 9 to 16.
            a.HitHeart();
            a.spawns.Step(2);
            EXPECT_FALSE(boss.Alive);
            EXPECT_EQ(AudioSystem::indexMusicNow, 16);
            a.spawns.Step(FramesFor(1));
            EXPECT_TRUE(a.Phrase(10).ActiveSelf());
            EXPECT_TRUE(EventSavingSystem::UsedEvents[40]);
            EXPECT_FALSE(EventSavingSystem::UsedEvents[41]);
            // Still 2, as before the kill: the death itself adds no such log line.
            EXPECT_EQ(LogCount("achiv test_boss"), 2);
            a.spawns.Step(FramesFor(2));
            EXPECT_TRUE(a.Named("AfterFight")->ActiveSelf());
        } else {
            a.MoveHero({0, -8});
            a.spawns.Step();
            EXPECT_EQ(AudioSystem::indexMusicNow, 16);
            EXPECT_TRUE(a.Phrase(9).ActiveSelf());
            EXPECT_TRUE(EventSavingSystem::UsedEvents[41]);
            a.spawns.Step(FramesFor(3));
            EXPECT_FALSE(a.Named("Boss")->ActiveSelf());
            EXPECT_TRUE(a.Named("AfterFight")->ActiveSelf());
        }
    }
}

TEST(SilviaEnd, RushWinWithoutTheOfferLine) {
    SilviaArena a(2, true);
    Silvia& boss = a.boss();
    BossMode& rush = a.tw.Require("BossMode").RequireComponent<BossMode>();
    a.MoveHero({4, -3});
    a.spawns.Step(3);
    // Ends whatever the opening frames started, so that only the reaction to the hit decides what
    // follows.
    boss.StopAllCoroutines();
    a.HitHeart();
    a.spawns.Step();
    EXPECT_EQ(boss.Lifes, 1);
    ASSERT_GT(a.FramesUntil([&] { return a.Phrase(9).ActiveSelf(); }, FramesFor(3)), 0);
    EXPECT_FALSE(a.Phrase(8).ActiveSelf());
    EXPECT_FALSE(boss.Defeated);
    // The win comes about 2 seconds after the line, and the story events of killing and sparing
    // both stay unset.
    int won = a.FramesUntil([&] { return rush.win; }, FramesFor(3));
    EXPECT_NEAR(won, FramesFor(2), 1);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[40]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[41]);
}

namespace {

// Appended to the arena's object list, hence the leading comma. The templates are inactive, so
// each test has to activate its own copy. Without drag, a pushed body keeps its speed and can be
// compared with impulse divided by mass.
const char* kShots = R"(,
    {"name": "Dasher", "active": false, "tag": "bullets", "layer": "MonsterProjectile", "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 0.01,
         "linearDrag": 0},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
        {"type": "Animator", "controller": "silvia_shot_test"},
        {"type": "SilviaBullet1"}]},
    {"name": "Knife", "active": false, "tag": "bullets", "layer": "MonsterProjectile", "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 0.5,
         "linearDrag": 0},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
        {"type": "SilviaKnifeBullet"}]},
    {"name": "Royale", "active": false, "tag": "bullets", "layer": "MonsterProjectile", "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 1,
         "linearDrag": 0},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
        {"type": "Animator", "controller": "silvia_shot_test"},
        {"type": "SilviaRoyale"}]})";

}  // namespace

TEST(SilviaShots, TheDasherPushesFourTimesAtTheHeroAndGoesAfterSixSeconds) {
    FightOptions o = SilviaOptions(9);
    o.extra = kShots;
    SilviaArena a(o);
    engine::World& w = a.tw.World();
    // Level with the hero at (0, -3), so the first push has no vertical part.
    engine::GameObject& shot = w.Instantiate(*a.Named("Dasher"), engine::Vec3{3, -3, 0});
    shot.SetActive(true);
    // The handle can still be asked after the shot is destroyed, while the references taken below
    // may be used only as long as it is valid.
    engine::ObjectHandle h(&shot);
    auto& body = shot.RequireComponent<engine::Rigidbody2D>();
    auto& anim = shot.RequireComponent<engine::Animator>();
    auto& dash = shot.RequireComponent<SilviaBullet1>();
    a.tw.Step(FramesFor(0.2) + 2);
    // One push of 2 on mass 0.01 for a physics step: 4 units a second toward the hero.
    EXPECT_TRUE(dash.CanMove);
    EXPECT_TRUE(anim.GetBool("Rotate"));
    EXPECT_FLOAT_EQ(anim.Speed(), 2);
    EXPECT_NEAR(body.Velocity().x, -4, 0.05);
    EXPECT_NEAR(body.Velocity().y, 0, 0.05);
    // The first push has been seen above, so counting starts at 1 with `was` true. Each later
    // change of CanMove from false to true adds one.
    int dashes = 1;
    bool was = true;
    int gone = 0;
    for (int f = 0; f < FramesFor(7) && h.Valid(); ++f) {
        a.MoveHero({static_cast<float>(f % 200) / 100, -3});
        a.tw.Step();
        // Has to come before any use of `dash` or `body`, which belong to the shot that this step
        // may have removed.
        if (!h.Valid()) break;
        gone = f;
        if (dash.CanMove && !was) ++dashes;
        if (!dash.CanMove) {
            EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
        }
        was = dash.CanMove;
    }
    EXPECT_EQ(dashes, 4);
    EXPECT_FALSE(h.Valid());
    // Converts the loop index to frames since activation: the first wait took FramesFor(0.2) + 2
    // steps, and one more is added because f counts from 0.
    EXPECT_NEAR(gone + FramesFor(0.2) + 3, FramesFor(6), 3);
}

TEST(SilviaShots, TheKnifeFliesTurnedAtTheHeroAndAlwaysHurtsForTwenty) {
    FightOptions o = SilviaOptions(9);
    o.extra = kShots;
    SilviaArena a(o);
    engine::World& w = a.tw.World();
    // Set on the template before copying, so the copy starts with this force.
    a.Named("Knife")->RequireComponent<SilviaKnifeBullet>().ForceD = 2;
    engine::GameObject& knife = w.Instantiate(*a.Named("Knife"), engine::Vec3{0, 1, 0});
    knife.SetActive(true);
    engine::ObjectHandle h(&knife);
    a.tw.Step();
    Vec2 v = knife.RequireComponent<engine::Rigidbody2D>().Velocity();
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, -4, 1e-3);  // impulse 2 on mass 0.5, straight down at the hero
    // Straight down is 270 degrees and the picture is turned back by 90, which gives 180. The
    // remainder treats angles a full turn apart as equal, so -180 passes too.
    EXPECT_NEAR(std::remainder(knife.Rotation() - (270 - 90), 360.f), 0, 1e-3);
    Character1::Alert();
    a.tw.Step();
    int hp = Character1::HP;
    ASSERT_TRUE(a.tw.StepUntil([&] { return Character1::HP != hp; }, 60));
    EXPECT_EQ(Character1::HP, hp - 20);
    EXPECT_TRUE(h.Valid());  // it stays
    a.tw.Step(FramesFor(4));
    EXPECT_FALSE(h.Valid());
}

TEST(SilviaShots, TheRoyaleHangsWhileHeldThenFallsToTheHerosHeightOnce) {
    FightOptions o = SilviaOptions(9);
    o.extra = kShots;
    SilviaArena a(o);
    engine::World& w = a.tw.World();
    engine::GameObject& held = w.Instantiate(*a.Named("Royale"), engine::Vec3{-3, 0, 0});
    held.SetActive(true);
    engine::ObjectHandle heldH(&held);
    // Twice the 4 seconds that a landed one lasts, so the removal time cannot be counting from
    // creation.
    a.tw.Step(FramesFor(8));
    EXPECT_TRUE(heldH.Valid());  // never falls, never goes
    EXPECT_EQ(held.Position().XY(), (Vec2{-3, 0}));

    engine::GameObject& drop = w.Instantiate(*a.Named("Royale"), engine::Vec3{2, 0, 0});
    drop.SetActive(true);
    engine::ObjectHandle dropH(&drop);
    auto& royale = drop.RequireComponent<SilviaRoyale>();
    royale.ForceD = 3;
    a.tw.Step();
    EXPECT_FLOAT_EQ(royale.Y, -3);  // the hero's height at its start
    a.MoveHero({-5, 2});            // later moves do not change it
    royale.CanMove = false;         // as level data would
    auto& body = drop.RequireComponent<engine::Rigidbody2D>();
    std::vector<float> speeds;
    int landed = a.FramesUntil(
        [&] {
            // Negated so that falling gives positive speeds. The condition runs once per check and
            // thereby also records the fall.
            speeds.push_back(-body.Velocity().y);
            return royale.Landed();
        },
        300);
    ASSERT_GT(landed, 0);
    while (!speeds.empty() && speeds.back() <= 0)
        speeds.pop_back();  // the landing frame
    ASSERT_GT(speeds.size(), 10u);
    EXPECT_TRUE(std::is_sorted(speeds.begin(), speeds.end()));  // faster and faster
    // The sorted check would also accept a constant speed; this one demands real acceleration
    // between the middle and the end of the fall.
    EXPECT_GT(speeds.back(), speeds[speeds.size() / 2] * 1.5f);
    EXPECT_LE(drop.Position().y, -3);
    // Landing is noticed once the target height is reached or passed, so it may end slightly below
    // -3, but by less than 0.3.
    EXPECT_GT(drop.Position().y, -3.3f);
    a.tw.Step(2);
    EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
    float rest = drop.Position().y;
    a.tw.Step(FramesFor(1));
    EXPECT_TRUE(drop.RequireComponent<engine::Animator>().GetBool("Disappear"));
    EXPECT_EQ(drop.Position().y, rest);
    // With the 2 frames and the second already stepped, this reaches 2 frames before the 4 second
    // mark. The next 3 steps go one frame past it.
    a.tw.Step(FramesFor(3) - 4);
    EXPECT_TRUE(dropH.Valid());
    a.tw.Step(3);
    EXPECT_FALSE(dropH.Valid());  // removed once, 4 s after landing
}

TEST(SilviaLevelData, MissingEntriesAreReportedButTheUnusedFifthBulletIsNot) {
    FightOptions o = SilviaOptions(9);
    // Leaves phrases 0 to 7, which makes 8 the first one missing.
    o.phrases = 8;
    o.walls = 0;
    o.bullets = {"TRing0", "TRing1", "TRing2", "TRing3", "TCross"};
    SilviaArena a(o);
    std::vector<std::string> p;
    a.boss().CheckLevelData(BossDataLimits{}, p);
    // Compares only the end of each message, so whatever the check puts in front of it does not
    // matter.
    auto has = [&](const std::string& s) {
        return std::any_of(p.begin(), p.end(),
                           [&](const std::string& l) { return l.ends_with(s); });
    };
    EXPECT_TRUE(has("Bullets[6] is required"));
    EXPECT_FALSE(has("Bullets[5] is required"));
    EXPECT_TRUE(has("Phrases[8] is required"));
    EXPECT_TRUE(has("TileMapSolid needs at least one wall"));
    // The full data has no complaint, with Bullets[5] left empty.
    SilviaArena full(9);
    std::vector<std::string> none;
    full.boss().CheckLevelData(BossDataLimits{}, none);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(none.empty()) << none.front();
}
