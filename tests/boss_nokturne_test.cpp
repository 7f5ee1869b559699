// The Nokturne fight on a small arena with three pillars: the attack choices over whole cycles
// with their lines and slime calls, the chain volleys' draws, the pillars' orbit, flings and
// call-backs, the chains, the hit reactions and the endings in the story and in a rush.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_fight_scene.h"
#include "bosses/boss_checks.h"
#include "bosses/nokturne.h"
#include "hero/character1.h"
#include "platform/random.h"
#include "state/event_saving_system.h"

using boss_test::FightArena;
using boss_test::FightOptions;
using boss_test::LogCount;
using engine::Vec2;
using world_test::FramesFor;

namespace {

// Registers two controllers with one state and no transitions, so a parameter the fight sets
// simply stays set and a test can read it back with GetBool. It is passed as the `before` hook,
// which runs ahead of the templates and the scene that name these controllers.
void AddNokturneControllers() {
    engine::Animations::Get().AddController("nokturne_test", engine::Json::parse(R"({
        "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                       "Death": {"type": "bool"}, "Attack": {"type": "int"},
                       "Shift": {"type": "bool"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
    // Shared by the pillars and the chain templates: the tests read Active on a pillar and
    // Disappear on a chain.
    engine::Animations::Get().AddController("pillar_test", engine::Json::parse(R"({
        "parameters": {"Active": {"type": "bool"}, "Rotate": {"type": "bool"},
                       "Disappear": {"type": "bool"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

// Returns one pillar as scene JSON with a leading comma, ready to append to `extra`. The fling
// tests depend on its numbers: on mass 1, Force 2 gives a speed of 2, or 6 for a fling three times
// as hard, and Duration 0.5 is the length of a fling in seconds. Drag 100 is the resting value
// that the end of a fling must restore.
std::string PillarJson(int i, Vec2 at) {
    return R"(,
        {"name": "Pillar)" +
           std::to_string(i) + R"(", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + R"(], "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 1,
             "linearDrag": 100},
            {"type": "BoxCollider2D", "size": [0.5, 0.5]},
            {"type": "Animator", "controller": "pillar_test"},
            {"type": "NocturnePillar", "Master": "Boss", "Force": 2, "Duration": 0.5}]})";
}

// `vec` is pasted in as raw JSON, so it must be an array such as [0, -1], the direction in which
// the chain is pushed.
std::string ChainTemplate(const std::string& name, const std::string& vec) {
    return R"({"name": ")" + name + R"(", "tag": "bullets", "layer": "MonsterProjectile",
        "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 1,
         "linearDrag": 5},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
        {"type": "Animator", "controller": "pillar_test"},
        {"type": "NocturneChains", "Vec": )" +
           vec + "}]}";
}

// Builds the arena options shared by these tests. With `pillars` at 0 the list stays empty, which
// also takes the 0.6 s call-back out of the waits. Both default spawn points lie 4 units from the
// hero at (0, -3), beyond the 3.5 within which no slime appears.
FightOptions NokturneOptions(int lifes, bool rush = false, int pillars = 3,
                             const std::string& spawnPoints = "[[4, -3], [-4, -3]]") {
    FightOptions o;
    o.bossType = "Nokturne";
    // The tag and the object name serve different ends: a pillar finds its master by the name Boss
    // but stops at a collider tagged Duke.
    o.bossTag = "Duke";
    o.lifes = lifes;
    o.rush = rush;
    // One line for each odd number of lives from 9 down to 1, at indices 0 to 4.
    o.phrases = 5;
    o.walls = 1;
    o.controller = "nokturne_test";
    o.before = AddNokturneControllers;
    // The slime is a bare object without components: it stays where it is put, and the recorder
    // finds it by its name.
    o.templates = {{"TChainDown", ChainTemplate("TChainDown", "[0, -1]")},
                   {"TSlime", R"({"name": "TSlime"})"},
                   {"TChainUp", ChainTemplate("TChainUp", "[0, 1]")}};
    // The position in this list selects the projectile: 0 is the falling chain, 1 the slime, 2 the
    // rising chain.
    o.bullets = {"TChainDown", "TSlime", "TChainUp"};
    std::string pillars_;
    for (int i = 0; i < pillars; ++i) {
        pillars_ += (i ? ", " : "") + std::string("\"Pillar") + std::to_string(i) + "\"";
        // Three pillars stand at x = -2, 0 and 2, all 1.5 below the boss's height; the orbit and
        // fling tests compute with these places.
        o.extra += PillarJson(i, Vec2{-2.f + 2.f * i, 0.5f});
    }
    // Starts with a comma because it is pasted after the boss's other fields; `spawnPoints` goes
    // in as raw JSON.
    o.bossFields = R"(, "Pillars": [)" + pillars_ + R"(], "SpawnPoints": )" + spawnPoints;
    return o;
}

struct NokturneArena : FightArena {
    explicit NokturneArena(const FightOptions& o) : FightArena(o) {}
    explicit NokturneArena(int lifes, bool rush = false)
        : NokturneArena(NokturneOptions(lifes, rush)) {}
    Nokturne& boss() { return BossAs<Nokturne>(); }
    // The index must be that of a pillar in the scene, since Named returns null for an unknown
    // name. Classify asks for pillar 0, so it needs an arena with at least one.
    NocturnePillar& Pillar(int i) {
        return Named("Pillar" + std::to_string(i))->RequireComponent<NocturnePillar>();
    }
    int PillarCount() { return static_cast<int>(boss().Pillars.size()); }
    // Calls the selector as the driver would, after stopping what ran.
    void Choose() {
        // Ends the waits of the previous choice, which could otherwise set Active or create a
        // chain in the middle of the next one. Flings already under way go on, because they run on
        // the pillars.
        boss().StopAllCoroutines();
        boss().Active = true;
        boss().BossAttack();
    }
};

// What a started choice is, from what it does in its first 0.7 s: 'F' the opening (the call
// back, then the orbit at 3 s), 'M' the call back alone, 'R' the orbit, 'H' the flings at the
// hero, 'C' falling chains, 'U' rising chains, 'T' a line, 'W' the rest.
char Classify(NokturneArena& a) {
    Nokturne& boss = a.boss();
    // The checks that need no stepping come first, so a rest, a line, an orbit or a fling at the
    // hero is recognised without using up any time. The other kinds cost 0.7 s, which callers that
    // measure time must add back.
    if (a.Heart().ActiveSelf()) return 'W';
    if (!a.ShownPhrases().empty()) return 'T';
    if (a.Pillar(0).Rotate) return 'R';
    // A fling at the hero and a call back both set Danger; GoToBoss tells them apart.
    if (!a.Pillar(0).GoToBoss && a.Pillar(0).Danger) return 'H';
    // Clear drops the records but not the set of seen objects. A rising chain created inside the
    // choice has not been polled yet, so the first step below still records it, while older chains
    // stay out.
    a.spawns.Clear();
    // 0.7 s is just long enough for a falling volley, whose first chain waits for the 0.6 s call
    // back of the pillars.
    a.spawns.Step(FramesFor(0.7));
    if (!a.spawns.Of("TChainUp").empty()) return 'U';
    if (!a.spawns.Of("TChainDown").empty()) return 'C';
    (void)boss;
    return 'M';
}

}  // namespace

// Walks the counter through two cycles. It goes to -1 with the opening, then 0 to 5 with six
// choices, and the rest puts it back to 0. The alert rises by one with the opening and with each
// of the six, hence 7 in all.
TEST(NokturneSelector, ChoicesOverCyclesWithLinesAtOddLivesAndARisingAlert) {
    NokturneArena a(9);
    Nokturne& boss = a.boss();
    int alert = Character1::AlertCount();
    // The opening, then six choices, then a rest; the rest makes her ready to talk.
    a.Choose();
    EXPECT_EQ(boss.Attacks(), -1);
    EXPECT_TRUE(a.Pillar(0).GoToBoss);  // the opening calls the pillars back first
    EXPECT_EQ(Character1::AlertCount(), alert + 1);
    for (int i = 0; i < 6; ++i) {
        a.Choose();
        EXPECT_EQ(boss.Attacks(), i);
        // Only a rest and a line are ruled out here, because the attack itself is a random draw.
        EXPECT_NE(Classify(a), 'W');
        EXPECT_NE(Classify(a), 'T');
    }
    EXPECT_EQ(Character1::AlertCount(), alert + 7);
    a.Choose();
    EXPECT_EQ(Classify(a), 'W');
    EXPECT_EQ(boss.Attacks(), 0);
    EXPECT_TRUE(boss.WantsToTalk());
    EXPECT_EQ(Character1::AlertCount(), alert + 7);  // a rest raises nothing
    // The draws before the rest may have left pillars orbiting or dangerous; during a rest they
    // must be neither.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(a.Pillar(i).Rotate);
        EXPECT_FALSE(a.Pillar(i).Danger);
    }
    // At 9 lives the next choice speaks and counts as an attack; at 8 it clears the wish only.
    a.HidePhrases();
    a.Choose();
    EXPECT_EQ(a.ShownPhrases(), std::vector<int>{0});
    EXPECT_EQ(boss.Attacks(), 1);
    EXPECT_FALSE(boss.WantsToTalk());
    // The second cycle starts from 0 instead of -1, so it holds five choices, not six: the line
    // made the counter 1, these four bring it to 5, and the next choice is the rest.
    for (int i = 0; i < 4; ++i)
        a.Choose();
    a.Choose();  // the rest
    EXPECT_EQ(boss.Attacks(), 0);
    boss.Lifes = 8;
    a.HidePhrases();
    a.Choose();
    EXPECT_TRUE(a.ShownPhrases().empty());
    EXPECT_FALSE(boss.WantsToTalk());
    EXPECT_EQ(boss.Attacks(), 1);
}

// Forces each of the five draws by seed and checks the attack it starts and when the boss is ready
// again. A negative `back` skips the timing, which for the chains is measured in the volley test.
TEST(NokturneSelector, EachDrawStartsItsAttack) {
    struct Case {
        int draw;
        char kind;
        double back;  // Active again, seconds after the choice
    };
    // Three pillars: a call back takes 0.6 s.
    for (Case c : {Case{0, 'M', 0.6 + 1}, Case{1, 'R', 1}, Case{2, 'H', 3 * 0.6 + 1},
                   Case{3, 'C', -1}, Case{4, 'U', -1}}) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        // With an even number of lives no line can take the place of the drawn attack.
        NokturneArena a(8);
        a.Choose();  // the opening
        // Looks for a seed whose first R(0, 5) is the wanted draw, then seeds again so that the
        // selector meets the same number. This holds as long as the selector draws nothing before
        // it; the upper bound is exclusive, giving 0 to 4.
        unsigned seed = 1;
        for (; seed < 200; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::R(0, 5) == c.draw) break;
        }
        engine::Random::Seed(seed);
        a.Choose();
        EXPECT_EQ(Classify(a), c.kind);
        if (c.back > 0) {
            // Recognising a call back has already used 0.7 s, so those frames are added to the
            // count. Its 1.6 s therefore shows up as about 0.9 s of stepping here.
            int back = a.FramesUntil([&] { return a.boss().Active; }, FramesFor(5)) +
                       (c.kind == 'M' ? FramesFor(0.7) : 0);
            EXPECT_NEAR(back, FramesFor(c.back), 2);
        }
    }
}

// Predicts a whole volley by replaying the random sequence with the same seed, then compares
// number, place and time of the chains. An extra, missing or reordered draw in the volley shifts
// the numbers after it and fails the test.
TEST(NokturneChains, EachVolleyDrawsItsLimitAnewBeforeEveryChain) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (bool rising : {false, true}) {
            NokturneArena a(NokturneOptions(8, false, 0));  // no pillars: the volley starts at once
            a.Choose();                                     // the opening
            a.spawns.Step(3);
            int kind = rising ? 4 : 3;
            unsigned s = 1;
            for (; s < 500; ++s) {
                engine::Random::Seed(s * 97 + seed);
                if (engine::Random::R(0, 5) == kind) break;
            }
            // Replay: the pool, then per chain the limit and the offset.
            engine::Random::Seed(s * 97 + seed);
            engine::Random::R(0, 5);
            std::vector<float> offsets;
            // The limit is drawn again in the loop condition on purpose. Drawing 7 before chain 6
            // lets it through, and drawing 7 again before chain 7 ends the volley at seven. Limits
            // run from 6 to 8, so the first six chains always come and a ninth never does.
            for (int i = 0; i < engine::Random::R(6, 9); ++i)
                offsets.push_back(engine::Random::U(-2, 2));
            // Back to the same seed, so that the selector consumes the numbers just replayed.
            engine::Random::Seed(s * 97 + seed);
            a.spawns.Clear();
            long long start = a.spawns.Frame();
            a.Choose();
            std::vector<float> heroX;
            int back = a.FramesUntil(
                [&] {
                    // The condition runs before every step, so the hero moves half a unit to the
                    // right for each chain recorded so far. The chain with index 3 should thus
                    // find him at -0.5, which shows that his place is read anew per chain.
                    a.MoveHero({static_cast<float>(a.spawns.Of("TChain").size()) * 0.5f - 2, -3});
                    return a.boss().Active;
                },
                FramesFor(15));
            auto chains = a.spawns.Of(rising ? "TChainUp" : "TChainDown");
            // Must stop the test on a mismatch, since the loop below indexes `offsets` by chain.
            ASSERT_EQ(chains.size(), offsets.size());
            EXPECT_GE(chains.size(), 6u);
            EXPECT_LE(chains.size(), 8u);
            for (std::size_t i = 0; i < chains.size(); ++i) {
                // Where the hero stood then. A rising volley's first chain comes inside the
                // choice; a falling one waits a frame for its (empty) call-back.
                float hx = i == 0 && rising ? 0.f : static_cast<float>(i) * 0.5f - 2;
                EXPECT_NEAR(chains[i].at.x, hx + offsets[i], 1e-3) << i;
                // A rising chain starts at the hero's height, a falling one 10 units above it.
                EXPECT_NEAR(chains[i].at.y, rising ? -3 : 7, 1e-3) << i;
                // A chain created inside the choice is noted only after the following step; the
                // tolerance of one frame covers that.
                EXPECT_NEAR(chains[i].frame - start, FramesFor(1.2 * i) + (rising ? 0 : 1), 1) << i;
            }
            // The 1.2 s gap follows the last chain too, then come 2 s more: six chains take 9.2 s,
            // eight take 11.6 s.
            EXPECT_NEAR(back, FramesFor(1.2 * chains.size() + 2), 3);
        }
    }
}

// Follows a line to its end: the phrase, its wait, the call back, the slimes and the return to
// Active. At 9 lives that means the call back at 4 s, slimes at 5.6 s and Active at 10.6 s.
TEST(NokturneTalk, LinesWaitsAndSlimeCallsByLives) {
    struct Case {
        int lifes;
        int phrase;
        double wait;
    };
    for (Case c : {Case{9, 0, 4}, Case{7, 1, 7}, Case{5, 2, 6}, Case{3, 3, 5}, Case{1, 4, 5}}) {
        SCOPED_TRACE("lifes " + std::to_string(c.lifes));
        // Spawn points: exactly 3.5 from the hero, just beyond, far, and on him.
        NokturneArena a(
            NokturneOptions(c.lifes, false, 3, "[[3.5, -3], [0, 0.51], [-5, 2], [0, -3]]"));
        Nokturne& boss = a.boss();
        a.Choose();  // the opening
        // The wish to talk comes with the rest, so a full first cycle has to pass even at an odd
        // number of lives.
        for (int i = 0; i < 6; ++i)
            a.Choose();
        a.Choose();  // the rest: ready to talk
        a.HidePhrases();
        // Earlier draws may have left GoToBoss set, which would end the wait below at once.
        // Setting Rotate as well lets the test see the call back clear it.
        for (int i = 0; i < 3; ++i) {
            a.Pillar(i).Rotate = true;
            a.Pillar(i).GoToBoss = false;
        }
        long long start = a.spawns.Frame();
        a.Choose();
        EXPECT_EQ(a.ShownPhrases(), std::vector<int>{c.phrase});
        int slimeCall = a.FramesUntil([&] { return a.Pillar(0).GoToBoss; }, FramesFor(10));
        EXPECT_NEAR(slimeCall, FramesFor(c.wait), 1);
        EXPECT_FALSE(a.Pillar(0).Rotate);  // each pillar sent back also stops orbiting
        int back = a.FramesUntil([&] { return boss.Active; }, FramesFor(10));
        EXPECT_NEAR(back, FramesFor(0.6 + 1 + 5), 2);
        auto slimes = a.spawns.Of("TSlime");
        // A slime needs more than 3.5 units to the hero: (0, 0.51) is 3.51 away and (-5, 2) about
        // 7.07, while the point at exactly 3.5 and the one on him are left out. The rest keep
        // their order in the list.
        ASSERT_EQ(slimes.size(), 2u);
        EXPECT_EQ(slimes[0].at, (Vec2{0, 0.51f}));
        EXPECT_EQ(slimes[1].at, (Vec2{-5, 2}));
        EXPECT_NEAR(slimes[0].frame - start, FramesFor(c.wait + 0.6 + 1), 2);
        EXPECT_EQ(a.ShownPhrases(), std::vector<int>{c.phrase});  // she never hides it herself
    }
}

TEST(NokturneTalk, EmptyPillarsAndSpawnPointsKeepTheWaits) {
    NokturneArena a(NokturneOptions(9, false, 0, "[]"));
    Nokturne& boss = a.boss();
    a.Choose();
    for (int i = 0; i < 6; ++i)
        a.Choose();
    a.Choose();
    a.Choose();  // the line at 9 lives, then the slime call
    int back = a.FramesUntil([&] { return boss.Active; }, FramesFor(15));
    // Without pillars the 0.6 s call back drops out, but the 1 s and 5 s waits around the slimes
    // remain, giving 10 s in all.
    EXPECT_NEAR(back, FramesFor(4 + 1 + 5), 3);
    EXPECT_TRUE(a.spawns.Of("TSlime").empty());
}

TEST(NokturnePillar, OrbitsItsMasterKeepingItsOrientation) {
    NokturneArena a(9);
    NocturnePillar& p = a.Pillar(2);  // at (2, 0.5): 2 units right of the boss at (0, 2)... below
    engine::GameObject& o = p.Object();
    o.SetRotation(30);
    Vec2 c{0, 2};
    Vec2 r0 = o.Position().XY() - c;
    p.Rotate = true;
    a.tw.Step(60);
    EXPECT_TRUE(p.Danger);
    EXPECT_TRUE(o.RequireComponent<engine::Animator>().GetBool("Active"));
    Vec2 r1 = o.Position().XY() - c;
    float turned = std::atan2(r1.y, r1.x) - std::atan2(r0.y, r0.x);
    // The pillar starts at (2, -1.5) from the centre, about -36.9 degrees at radius 2.5, and 60
    // frames take it 20 degrees counter-clockwise to about -16.9. The remainder keeps the
    // difference right should the angles fall on either side of 180 degrees.
    EXPECT_NEAR(std::remainder(turned * 180 / 3.14159265f, 360.f), 20, 0.2);
    EXPECT_NEAR(r1.Length(), r0.Length(), 1e-3);
    EXPECT_FLOAT_EQ(o.Rotation(), 30);
    // About the master's current position: the boss moves, the pillar follows its centre.
    a.BossObject().SetPosition(Vec2{1, 2});
    // Measured after the boss has moved but before any step: the pillar is not carried along, and
    // its distance to the new centre becomes the radius it keeps.
    Vec2 before = o.Position().XY() - Vec2{1, 2};
    a.tw.Step(30);
    Vec2 after = o.Position().XY() - Vec2{1, 2};
    EXPECT_NEAR(after.Length(), before.Length(), 1e-3);
    p.Rotate = false;
    p.Danger = false;
    a.tw.Step();
    EXPECT_FALSE(o.RequireComponent<engine::Animator>().GetBool("Active"));
}

// A fling makes the collider a trigger and removes the drag, so the pillar passes through things
// at constant speed; its end undoes both. Two overlapping flings share that state, so the first
// end at 0.5 s also stops the one begun at 0.25 s.
TEST(NokturnePillar, FlingsRunOnThePillarAndTheEarlierEndStopsIt) {
    NokturneArena a(9);
    NocturnePillar& p = a.Pillar(0);  // at (-2, 0.5), the hero at (0, -3)
    engine::GameObject& o = p.Object();
    auto& body = o.RequireComponent<engine::Rigidbody2D>();
    auto& box = o.RequireComponent<engine::BoxCollider2D>();
    p.GoToHero();
    EXPECT_FALSE(p.GoToBoss);
    EXPECT_TRUE(p.Danger);
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_FLOAT_EQ(body.LinearDrag(), 0);
    // The hero is (2, -3.5) away, so the velocity is about (2.98, -5.21).
    Vec2 dir = (Vec2{0, -3} - Vec2{-2, 0.5f}).Normalized();
    EXPECT_NEAR(body.Velocity().x, dir.x * 6, 1e-3);  // Force 2 x 3 on mass 1
    EXPECT_NEAR(body.Velocity().y, dir.y * 6, 1e-3);
    a.boss().StopAllCoroutines();  // the boss's stop-all does not cancel it
    a.tw.Step(FramesFor(0.25));
    p.GoToMaster(1);  // a second fling on top
    EXPECT_TRUE(p.GoToBoss);
    a.tw.Step(FramesFor(0.25) + 1);
    // The first ends: the pillar stops, though the second still runs.
    EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
    EXPECT_FALSE(p.Danger);
    EXPECT_FALSE(box.IsTrigger());
    EXPECT_FLOAT_EQ(body.LinearDrag(), 100);
    a.tw.Step(FramesFor(0.25));
    EXPECT_FALSE(p.Danger);
    // Punch: away from the master.
    Vec2 away = (o.Position().XY() - Vec2{0, 2}).Normalized();
    // Uses Force without the factor 3. It must also clear GoToBoss, which the last fling had set,
    // or the pillar would count as arriving and stop at the boss it is leaving.
    p.Punch();
    EXPECT_FALSE(p.GoToBoss);
    EXPECT_NEAR(body.Velocity().x, away.x * 2, 1e-3);
    EXPECT_NEAR(body.Velocity().y, away.y * 2, 1e-3);
}

// Calls the trigger handler directly and takes no step, so a change of velocity can come from
// nothing but the handler. Tiles recall the pillar whatever it was doing; a Duke collider stops it
// only on its way to the boss.
TEST(NokturnePillar, StaysInWallsCallItBackAndOnlyTheDukeTagStopsIt) {
    struct Case {
        const char* tag;
        bool goToBoss;
        bool stops;
        bool recalled;
    };
    for (Case c : {Case{"Tile", false, true, true}, Case{"Duke", true, true, false},
                   Case{"Duke", false, false, false}, Case{"Boss", true, false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.goToBoss ? ", going to the boss" : ""));
        NokturneArena a(9);
        NocturnePillar& p = a.Pillar(1);
        auto& body = p.Object().RequireComponent<engine::Rigidbody2D>();
        p.GoToBoss = c.goToBoss;
        body.SetLinearDrag(0);
        body.SetVelocity({1, 0});
        auto& other = a.tw.World().CreateObject("Other");
        other.SetTag(c.tag);
        auto& col = other.AddComponent<engine::CircleCollider2D>();
        p.OnTriggerStay(col);
        // A recalled pillar is already moving again when the handler returns, so a stop is visible
        // only in the case without a recall.
        EXPECT_EQ(body.Velocity() == (Vec2{0, 0}), c.stops && !c.recalled);
        if (c.recalled) {
            EXPECT_TRUE(p.GoToBoss);
            EXPECT_TRUE(p.Danger);  // a fresh fling at the boss, 3 times as hard
            // Pillar 1 stands straight below the boss, so the recall gives it a velocity of (0,
            // 6).
            Vec2 dir = (Vec2{0, 2} - p.Object().Position().XY()).Normalized();
            EXPECT_NEAR(body.Velocity().x, dir.x * 6, 1e-3);
            EXPECT_NEAR(body.Velocity().y, dir.y * 6, 1e-3);
        }
    }
}

// Runs the same checks through both contact handlers, because a pillar is solid at rest and a
// trigger while flung. It hurts through the hero's body collider for 20, unlike the chains, which
// hurt through the LifePoint hit-box.
TEST(NokturnePillar, HurtsTheHerosBodyOnlyWhileDangerous) {
    for (bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "solid contact" : "trigger entry");
        NokturneArena a(9);
        NocturnePillar& p = a.Pillar(0);
        Character1::HP = 100;
        auto& hitBox = a.hero->FindChild("LifePoint")->RequireComponent<engine::CircleCollider2D>();
        auto& body = a.hero->RequireComponent<engine::CircleCollider2D>();
        auto touch = [&](engine::Collider& c) {
            if (solid)
                p.OnCollisionEnter(c);
            else
                p.OnTriggerEnter(c);
        };
        touch(body);
        EXPECT_EQ(Character1::HP, 100);  // resting: harmless
        p.Danger = true;
        touch(hitBox);
        EXPECT_EQ(Character1::HP, 100);  // never through the hit-box
        touch(body);
        EXPECT_EQ(Character1::HP, 80);
        EXPECT_TRUE(Character1::Pushed);
    }
}

TEST(NokturneChains, PushedForSixAndAHalfSecondsThenGoneAtSevenAndAHalf) {
    NokturneArena a(9);
    engine::GameObject& chain =
        a.tw.World().Instantiate(*a.tw.World().GetTemplate("TChainDown"), Vec2{5, 3});
    // The object is destroyed near the end of its life, so the handle is what may still be asked
    // afterwards; `chain`, `c` and `body` must not be touched from then on.
    engine::ObjectHandle h(&chain);
    auto& c = chain.RequireComponent<NocturneChains>();
    auto& body = chain.RequireComponent<engine::Rigidbody2D>();
    a.tw.Step(FramesFor(1));
    EXPECT_TRUE(c.Pushing());
    EXPECT_LT(body.Velocity().y, -0.1f);
    // The steps bracket each deadline: two frames before 6.5 s it is still pushed, two frames
    // after it is not, Disappear is set just past 7 s, and the object is gone just past 7.5 s.
    a.tw.Step(FramesFor(5.5) - 2);
    EXPECT_TRUE(c.Pushing());
    a.tw.Step(4);
    EXPECT_FALSE(c.Pushing());
    a.tw.Step(FramesFor(0.5) - 1);
    EXPECT_TRUE(chain.RequireComponent<engine::Animator>().GetBool("Disappear"));
    EXPECT_TRUE(h.Valid());
    a.tw.Step(FramesFor(0.5) + 1);
    EXPECT_FALSE(h.Valid());
    // Through the hit-box it hurts, and stays.
    engine::GameObject& next =
        a.tw.World().Instantiate(*a.tw.World().GetTemplate("TChainUp"), Vec2{5, 3});
    engine::ObjectHandle nh(&next);
    auto& hitBox = a.hero->FindChild("LifePoint")->RequireComponent<engine::CircleCollider2D>();
    int hp = Character1::HP;
    next.RequireComponent<NocturneChains>().OnTriggerEnter(
        a.hero->RequireComponent<engine::CircleCollider2D>());
    EXPECT_EQ(Character1::HP, hp);
    // The hit-box costs 25, while the body collider just above cost nothing.
    next.RequireComponent<NocturneChains>().OnTriggerEnter(hitBox);
    EXPECT_EQ(Character1::HP, hp - 25);
    EXPECT_TRUE(nh.Valid());
}

TEST(NokturneReaction, AHitThatLeavesTwoOrMoreShiftsAndReadiesALine) {
    NokturneArena a(5);
    Nokturne& boss = a.boss();
    a.HitHeart();
    a.spawns.Step();
    EXPECT_EQ(boss.Lifes, 4);
    EXPECT_TRUE(boss.WantsToTalk());
    EXPECT_TRUE(a.Anim().GetBool("Shift"));
    EXPECT_FALSE(a.Heart().ActiveSelf());
    EXPECT_EQ(a.BossLife().RequireComponent<engine::Slider>().Value(), 4);
    // The extra frame is the one already stepped to let the boss notice the hit.
    int back = a.FramesUntil([&] { return boss.Active; }, FramesFor(3)) + 1;
    EXPECT_NEAR(back, FramesFor(1), 1);
    EXPECT_FALSE(a.Anim().GetBool("Shift"));
}

// Both endings start from the same hit, from 2 lives to 1, which ends the fight but keeps the
// heart shown. Another hit on it kills; walking away spares. Events 40 and 41 are the DeathId and
// SpareId of the arena's boss.
TEST(NokturneEnd, StoryTheHitToOneLifeOpensTheOfferThenKillOrSpare) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill" : "spare");
        NokturneArena a(2);
        Nokturne& boss = a.boss();
        a.HitHeart();
        a.spawns.Step();
        EXPECT_EQ(boss.Lifes, 1);
        EXPECT_TRUE(boss.Defeated);
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_EQ(LogCount("achiv test_boss"), 1);
        a.spawns.Step(FramesFor(3));
        EXPECT_FALSE(boss.Active);  // the reaction's 2 s wait never completes
        EXPECT_TRUE(a.Anim().GetBool("Shift"));
        if (kill) {
            a.HitHeart();
            a.spawns.Step(2);  // 0: nothing (defeated); below 0: the framework's death
            EXPECT_EQ(boss.Lifes, -1);
            EXPECT_FALSE(boss.Alive);
            a.spawns.Step(FramesFor(1) + 1);
            EXPECT_TRUE(EventSavingSystem::UsedEvents[40]);
            EXPECT_EQ(LogCount("achiv test_boss"), 2);  // the base death ends the fight again
        } else {
            // Ten units from the boss, far enough to count as leaving her.
            a.MoveHero({0, -8});
            a.spawns.Step(FramesFor(1) + 2);
            EXPECT_TRUE(EventSavingSystem::UsedEvents[41]);
            a.spawns.Step(FramesFor(3));
            EXPECT_TRUE(a.BossObject().ActiveSelf());  // the base spare never hides her
        }
    }
}

// In a rush the win is set by the hit to 1 life, without an offer. The lives then fall by one per
// frame with no further hit: at 0 she is still alive, and below 0 the death runs. Defeated stays
// false throughout, unlike in the story.
TEST(NokturneEnd, RushWinsAtOnceAndTheFrameworkDeathFollowsTwoFramesLater) {
    NokturneArena a(2, true);
    Nokturne& boss = a.boss();
    BossMode& rush = a.tw.Require("BossMode").RequireComponent<BossMode>();
    a.HitHeart();
    a.spawns.Step();
    EXPECT_EQ(boss.Lifes, 1);
    EXPECT_TRUE(rush.win);
    EXPECT_TRUE(a.Heart().ActiveSelf());
    EXPECT_TRUE(boss.Alive);
    a.spawns.Step();
    EXPECT_EQ(boss.Lifes, 0);
    EXPECT_TRUE(boss.Alive);
    a.spawns.Step();
    EXPECT_EQ(boss.Lifes, -1);
    EXPECT_FALSE(boss.Alive);
    EXPECT_FALSE(a.Heart().ActiveSelf());
    EXPECT_FALSE(boss.Defeated);
}

TEST(NokturneLevelData, MissingEntriesPillarMastersAndTheTagAreReported) {
    FightOptions o = NokturneOptions(9, false, 2);
    o.phrases = 3;
    o.bullets = {"TChainDown"};
    o.bossTag = "Boss";
    o.extra += R"(,
        {"name": "Loose", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
            {"type": "Animator", "controller": "pillar_test"}, {"type": "NocturnePillar"}]})";
    // Replaces the fields built by NokturneOptions, so that the second entry is the pillar without
    // a Master. Pillar1 remains in the scene but is not in the list.
    o.bossFields = R"(, "Pillars": ["Pillar0", "Loose"], "SpawnPoints": [])";
    NokturneArena a(o);
    std::vector<std::string> p;
    a.boss().CheckLevelData(BossDataLimits{}, p);
    auto has = [&](const std::string& s) {
        // Compares the end of the message, so whatever stands before it does not matter.
        return std::any_of(p.begin(), p.end(),
                           [&](const std::string& l) { return l.ends_with(s); });
    };
    EXPECT_TRUE(has("Bullets[1] is required"));
    EXPECT_TRUE(has("Phrases[4] is required"));
    EXPECT_TRUE(has("Pillars[1] needs its Master"));
    EXPECT_FALSE(has("Pillars[0] needs its Master"));
    EXPECT_TRUE(has("the boss must be tagged \"Duke\" for its pillars to stop at it"));
    // At use, a missing phrase raises and the frame loop goes on.
    a.Choose();
    for (int i = 0; i < 6; ++i)
        a.Choose();
    a.Choose();
    a.boss().Lifes = 3;
    // Drops earlier messages, so the one found below comes from these two frames.
    engine::Log::ClearCapture();
    a.boss().StopAllCoroutines();
    a.boss().Active = true;  // the driver makes the choice in the frame
    a.spawns.Step(2);
    EXPECT_TRUE(a.tw.LogHas("index 3 out of range for Phrases"));
}

// Empty lists are valid data: the talk test runs a whole line and slime call with them.
TEST(NokturneLevelData, EmptyPillarsAndSpawnPointsAreNoComplaint) {
    NokturneArena bare(NokturneOptions(9, false, 0, "[]"));
    std::vector<std::string> none;
    bare.boss().CheckLevelData(BossDataLimits{}, none);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(none.empty()) << none.front();
}
