// The monster framework and the three framework monsters over the real hero: engaging and
// calming with the alert counter, the frame order, attack choices with a seeded random, heart
// hits, recoils, deaths, dashes and the split.
#include <gtest/gtest.h>

#include <cmath>

#include "hero_scene.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "state/event_saving_system.h"
#include "world/framework_monsters.h"
#include "world/monster_common.h"
#include "world/monster_life.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::Vec2;
using world_test::FramesFor;

namespace {

// Builds one scene entry whose "fields" object is keyed by the template's own name, so `templ`
// must also name the component that takes the overrides. With "Enemy", {3, 0} and `"Active":
// false` the end reads `"fields": {"Enemy": {"Active": false}}`. `fields` goes in as raw JSON, so
// several overrides need their own commas, and an empty string overrides nothing.
std::string MonsterJson(const std::string& templ, const std::string& name, Vec2 at,
                        const std::string& fields = "") {
    return R"({"template": ")" + templ + R"(", "name": ")" + name + R"(", "position": [)" +
           std::to_string(at.x) + ", " + std::to_string(at.y) + R"(], "fields": {")" + templ +
           R"(": {)" + fields + "}}}";
}

// The real hero at the origin, the audio service and `monsters` (JSON, comma separated).
struct MonsterWorld {
    hero_test::HeroWorld hw;
    // `monsters` is appended after the audio entry and a comma, so it must hold at least one entry
    // and no leading or trailing comma. `heroAt` is JSON text too, not a Vec2.
    explicit MonsterWorld(const std::string& monsters, const std::string& heroAt = "[0, 0]")
        : hw(hero_test::AudioSystemJson() + ",\n" + monsters, heroAt) {}
    testing_support::TestWorld& tw() { return hw.tw; }
    GameObject& Obj(const std::string& name) { return hw.tw.Require(name); }
    // The reference lasts only as long as the component. A dead Enemy loses its component, so the
    // death tests ask again with GetComponent instead of using an old reference.
    template <class T>
    T& M(const std::string& name) {
        return Obj(name).RequireComponent<T>();
    }
    MonsterLife& Heart(BaseMonsterClass& m) { return m.MonsterLife.Get(); }
    // Places the hero directly, without passing through what lies between, then runs frames so
    // that the monsters react to the new distance before the caller checks them.
    void HeroTo(Vec2 p, int frames = 2) {
        hw.hero->SetPosition(p);
        hw.tw.Step(frames);
    }
    // Objects waiting for destruction can still be in the world's list, so they are left out of
    // the count.
    int Count(const std::string& name) {
        int n = 0;
        for (auto& o : hw.tw.World().AllObjects())
            if (o->Name() == name && o->Alive() && !o->DestroyPending()) ++n;
        return n;
    }
    // Same filter as Count, but hands out the objects. The pointers own nothing, so a step that
    // destroys an object ends their use.
    std::vector<GameObject*> All(const std::string& name) {
        std::vector<GameObject*> out;
        for (auto& o : hw.tw.World().AllObjects())
            if (o->Name() == name && o->Alive() && !o->DestroyPending()) out.push_back(o.get());
        return out;
    }
};

}  // namespace

// The hero's distance drives the whole test: 10 units is out of sight, 2 units engages the
// monster, and 10 again calms it.
TEST(MonsterFramework, EngagingAndCalmingMoveTheAlertCounter) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {10, 0}, R"("Active": false)"));
    auto& e = w.M<Enemy>("Enemy");
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FALSE(e.MonsterLife->Object().ActiveSelf());  // hidden at creation

    w.HeroTo({8, 0});
    EXPECT_TRUE(e.Active);
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_FALSE(e.AttackReady);  // an attack started in the frame of engaging
    EXPECT_EQ(e.CounterAttacks, 1);
    EXPECT_TRUE(w.hw.hero->FindChild("LifePoint")->ActiveSelf());

    // A shown heart and a moving body give calming something to undo; the checks below would prove
    // little if the heart were still hidden.
    e.MonsterLife->Object().SetActive(true);
    e.rigi->SetVelocity({1, 1});
    w.HeroTo({0, 0});
    EXPECT_FALSE(e.Active);
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_EQ(e.CounterAttacks, 0);
    EXPECT_FALSE(e.MonsterLife->Object().ActiveSelf());
    EXPECT_EQ(e.rigi->Velocity(), (Vec2{0, 0}));
    EXPECT_FALSE(w.hw.hero->FindChild("LifePoint")->ActiveSelf());
    // The attack was stopped: it never sets the flag again.
    w.tw().Step(FramesFor(6));
    EXPECT_FALSE(e.AttackReady);
}

// The hit and the hero's escape are both in place before the same frame runs. Calming wins: Life
// keeps its starting 3, and the flag is cleared so the hit can't count at the next engagement.
TEST(MonsterFramework, HeartHitInTheFrameOfCalmingIsLost) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {3, 0}, R"("Active": false)"));
    auto& e = w.M<Enemy>("Enemy");
    w.tw().Step(2);
    ASSERT_TRUE(e.Active);
    e.MonsterLife->Object().SetActive(true);
    e.MonsterLife->Damaged = true;
    w.hw.hero->SetPosition(Vec2{-10, 0});
    // Stops at the first calm frame, so the checks see the state calming itself leaves behind.
    w.tw().StepUntil([&] { return !e.Active; }, 5);
    EXPECT_EQ(e.Life, 3);
    EXPECT_FALSE(e.MonsterLife->Damaged);
}

TEST(MonsterFramework, MonstersThatStartEngagedOrCalmKeepTheCounterBalanced) {
    // A monster engaged with the hero, then one made with the default Active out of sight and
    // one made with the hero already in sight.
    MonsterWorld w(MonsterJson("Enemy", "Near", {3, 0}, R"("Active": false)"));
    w.tw().Step(2);
    ASSERT_EQ(Character1::AlertCount(), 1);
    GameObject* enemy = w.tw().World().GetTemplate("Enemy");
    // Made straight from the template, this one keeps the default Active, unlike the monsters
    // whose JSON sets it to false.
    auto& far = w.tw().World().Instantiate(*enemy, Vec2{20, 0});
    w.tw().Step(2);
    // The calm newcomer lowers nothing: the hit-box stays for the engaged one, whose shots
    // still reach the hero.
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_TRUE(w.hw.hero->FindChild("LifePoint")->ActiveSelf());
    EXPECT_FALSE(far.RequireComponent<Enemy>().HoldsAlert());
    // A known, high HP lets the 20 point hit show exactly and keeps the hero alive.
    Character1::HP = 100;
    w.tw().World().Instantiate(*w.tw().World().GetTemplate("SlimeShot"), Vec2{0, 0});
    w.tw().Step(3);
    EXPECT_EQ(Character1::HP, 100 - 20);

    // Three units away is within sight, so this one raises the counter itself: Near and this one
    // make 2, while the far one adds nothing.
    auto& inSight = w.tw().World().Instantiate(*enemy, Vec2{-3, 0});
    w.tw().Step(2);
    EXPECT_EQ(Character1::AlertCount(), 2);
    EXPECT_TRUE(inSight.RequireComponent<Enemy>().HoldsAlert());
    // Walking away releases each raise once.
    w.HeroTo({0, 40});
    EXPECT_EQ(Character1::AlertCount(), 0);
    // The shot above may still have its hit time running, which can keep the hit-box shown. Only a
    // shown hit-box with no hit time left fails here.
    EXPECT_FALSE(w.hw.hero->FindChild("LifePoint")->ActiveSelf() && !Character1::HitTime);
}

// Calls EnemyAttack directly, with the hero out of sight and no frames between the calls, so the
// choice depends on the seed and CounterAttacks alone.
TEST(EnemyMonster, AttackChoiceFollowsTheDraw) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {10, 0}, R"("Active": false)"));
    auto& e = w.M<Enemy>("Enemy");
    // The draw r in 1..4: 1 and 2 the single shot, 3 the volley, 4 the dash.
    const int expected[5] = {0, 1, 1, 2, 3};
    int seen[4] = {};
    // Seeding twice with the same value lets the test read the draw first and then have
    // EnemyAttack receive the same one. This holds as long as the choice is the first number
    // EnemyAttack draws.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        int r = engine::Random::R(1, 5);
        engine::Random::Seed(seed);
        // Ends the previous seed's attack, and the counter goes back to 0 so that no call in this
        // loop becomes the fifth action, which ignores the draw.
        e.StopAllCoroutines();
        e.CounterAttacks = 0;
        e.EnemyAttack();
        EXPECT_EQ(e.LastChoice(), expected[r]) << "seed " << seed;
        EXPECT_EQ(e.CounterAttacks, 1);
        seen[e.LastChoice()]++;
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    // The fifth action is the heart pause.
    e.StopAllCoroutines();
    // Four attacks already counted make the next call the fifth action. It reports choice 0 and
    // starts the count again from 0.
    e.CounterAttacks = 4;
    e.EnemyAttack();
    EXPECT_EQ(e.LastChoice(), 0);
    EXPECT_EQ(e.CounterAttacks, 0);
    EXPECT_TRUE(e.MonsterLife->Object().ActiveSelf());
}

TEST(EnemyMonster, LongEngagementIsFourAttacksThenAHeartPause) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {4, 0}, R"("Active": false)"));
    auto& e = w.M<Enemy>("Enemy");
    std::vector<int> order;
    int last = -2;
    bool ready = true;
    // Ends at eleven actions or after 60 seconds of frames, so a monster that stops attacking
    // fails the size check below instead of hanging the test.
    for (int f = 0; f < FramesFor(60) && order.size() < 11; ++f) {
        w.hw.hero->SetPosition(Vec2{0, 0});  // the dash may push him; keep him in sight
        w.tw().Step();
        // An action is recorded when AttackReady falls from true to false between two frames.
        // Starting with `ready` true lets the first attack count as well.
        if (ready && !e.AttackReady) order.push_back(e.LastChoice());
        ready = e.AttackReady;
        last = e.LastChoice();
    }
    (void)last;
    ASSERT_GE(order.size(), 10u);
    // Actions 4 and 9, counted from 0, must be the pause with choice 0; the eight others must be
    // real attacks.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(order[i] == 0, i % 5 == 4) << "action " << i;
}

TEST(EnemyMonster, ShotCountsAndPlaces) {
    // `draw` is the number of the attack, not the random value: 1 covers the values 1 and 2, while
    // 2 stands for the value 3. `dx` and `dy` are the largest offsets of a shot from the monster.
    struct Case {
        int draw;  // the attack
        const char* shot;
        int count;
        float dx, dy;
        float wait;
    };
    const Case cases[] = {
        {1, "EnemyLeaf", 1, 0.2f, 0.5f, Enemy::kShotWait},
        {2, "SlimeShot", 3, 0.5f, 0.5f, Enemy::kVolleyWait},
    };
    for (const Case& c : cases) {
        MonsterWorld w(MonsterJson("Enemy", "Enemy", {10, 0}, R"("Active": false)"));
        auto& e = w.M<Enemy>("Enemy");
        unsigned seed = 1;
        // Looks for the first seed whose draw gives the wanted attack. The generator is then
        // seeded again, because reading the draw has used it up.
        for (;; ++seed) {
            engine::Random::Seed(seed);
            int r = engine::Random::R(1, 5);
            if ((c.draw == 1 && r <= 2) || (c.draw == 2 && r == 3)) break;
        }
        engine::Random::Seed(seed);
        e.EnemyAttack();
        auto shots = w.All(c.shot);
        ASSERT_EQ(static_cast<int>(shots.size()), c.count) << c.shot;
        for (auto* s : shots) {
            // The monster stands at x = 10, so the offset is taken from there; the 1e-4 absorbs
            // float rounding.
            EXPECT_LE(std::fabs(s->Position().x - 10), c.dx + 1e-4f) << c.shot;
            EXPECT_LE(std::fabs(s->Position().y), c.dy + 1e-4f) << c.shot;
        }
        // Brackets the wait: not ready two frames before its end, ready one frame after it. The
        // hero stays out of sight, so no new attack clears the flag before it is read.
        w.tw().Step(FramesFor(c.wait) - 2);
        EXPECT_FALSE(e.AttackReady) << c.shot;
        w.tw().Step(3);
        EXPECT_TRUE(e.AttackReady) << c.shot;
    }
}

TEST(EnemyMonster, HitDuringTheHeartPauseRecoilsThenGoesOn) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {3, 0}, R"("Active": false)"));
    auto& e = w.M<Enemy>("Enemy");
    w.tw().Step(2);
    // Two frames near the hero have already started an attack. It is stopped so that only the
    // forced heart pause runs.
    e.StopAllCoroutines();
    e.CounterAttacks = 4;
    e.EnemyAttack();  // the heart pause
    ASSERT_TRUE(e.MonsterLife->Object().ActiveSelf());
    e.MonsterLife->Damaged = true;
    w.tw().Step();
    EXPECT_EQ(e.Life, 2);
    EXPECT_FALSE(e.MonsterLife->Object().ActiveSelf());
    EXPECT_FALSE(e.AttackReady);
    EXPECT_TRUE(e.anim->GetBool("Damaged"));
    // The hit frame has already run, so this checks just short of the two second recoil, and the
    // three frames after it go past the end.
    w.tw().Step(FramesFor(2) - 2);
    EXPECT_FALSE(e.AttackReady);
    w.tw().Step(3);
    EXPECT_FALSE(e.anim->GetBool("Damaged"));
    // The next attack started from the ready flag and counts on from 0.
    EXPECT_EQ(e.CounterAttacks, 1);
}

// With Life 1 a single heart hit kills. The event, the heal and the animation come in the frame of
// the hit, while the alert and the component last until the death ends 1.5 seconds later.
TEST(EnemyMonster, DeathRecordsTheEventDropsAHealAndLowersTheAlert) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {3, 0}, R"("Active": false, "Life": 1)"));
    auto& e = w.M<Enemy>("Enemy");
    w.tw().Step(2);
    ASSERT_EQ(Character1::AlertCount(), 1);
    // The event flags are static and outlive a world, so an earlier test's kill could otherwise
    // satisfy the check below.
    EventSavingSystem::UsedEvents[16] = false;
    e.MonsterLife->Object().SetActive(true);
    e.MonsterLife->Damaged = true;
    w.tw().Step();
    EXPECT_TRUE(e.Died);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[16]);
    auto heals = w.All("MonsterHeal");
    ASSERT_EQ(heals.size(), 1u);
    // The heal drops up to 0.5 from the monster on each axis; 0.05 more is allowed as slack.
    EXPECT_LE(std::fabs(heals[0]->Position().x - 3), 0.5f + 0.05f);
    EXPECT_LE(std::fabs(heals[0]->Position().y), 0.5f + 0.05f);
    EXPECT_TRUE(e.anim->GetBool("Dead"));
    w.tw().Step(FramesFor(1.5) - 3);
    EXPECT_EQ(Character1::AlertCount(), 1);
    w.tw().Step(4);
    EXPECT_EQ(Character1::AlertCount(), 0);
    // Only the component goes. The object stays in the scene as a body without physics, which is
    // why it can still be looked up by name.
    EXPECT_EQ(w.Obj("Enemy").GetComponent<Enemy>(), nullptr);
    EXPECT_FALSE(w.Obj("Enemy").RequireComponent<engine::Rigidbody2D>().Simulated());
}

// Calming releases the raise at once, although the death is still running. When the death ends it
// must not release it again, so the counter has to stay at 0.
TEST(EnemyMonster, DeathGoesOnWhenTheHeroWalksAway) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {3, 0}, R"("Active": false, "Life": 1)"));
    auto& e = w.M<Enemy>("Enemy");
    w.tw().Step(2);
    e.MonsterLife->Object().SetActive(true);
    e.MonsterLife->Damaged = true;
    w.tw().Step();
    w.HeroTo({-20, 0});
    EXPECT_FALSE(e.Active);
    EXPECT_EQ(Character1::AlertCount(), 0);
    w.tw().Step(FramesFor(1.6));
    EXPECT_EQ(w.Obj("Enemy").GetComponent<Enemy>(), nullptr);
    EXPECT_EQ(Character1::AlertCount(), 0);
}

// A dash is set up by hand: a trigger collider, no drag and a set speed. The wall must turn the
// collider solid again and restore the drag; the second half checks the touch on the hero.
TEST(EnemyMonster, DashStopsAtAWallAndHurtsOnTouch) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {3, 0}, R"("Active": false)") + R"(,
        {"name": "Wall", "position": [3, 2], "components": [
            {"type": "BoxCollider2D", "size": [4, 0.5]}]})");
    auto& e = w.M<Enemy>("Enemy");
    e.col1->SetTrigger(true);  // dashing
    e.rigi->SetLinearDrag(0);
    e.rigi->SetVelocity({0, 6});
    w.tw().StepUntil([&] { return !e.col1->IsTrigger(); }, 60);
    EXPECT_FALSE(e.col1->IsTrigger());
    EXPECT_FLOAT_EQ(e.rigi->LinearDrag(), BaseMonsterClass::kWallDrag);

    int hp = Character1::HP;
    // A Damage set here makes the expected loss exact, whatever the template holds. Zero speed and
    // a place half a unit from the hero leave the overlap as the only cause.
    e.Damage = 2;
    e.col1->SetTrigger(true);
    e.rigi->SetVelocity({0, 0});
    w.Obj("Enemy").SetPosition(Vec2{0.5f, 0});
    w.tw().Step(3);
    EXPECT_EQ(Character1::HP, hp - 2);
    EXPECT_TRUE(Character1::Pushed);
}

// The monster slides down past the hero, 0.6 to his side, while it nears the wall. Touching him
// must not hide the wall contact that ends the dash.
TEST(EnemyMonster, DashAlongTheHeroIntoAWallStillStops) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {0.6f, 0}, R"("Active": false)") + R"(,
        {"name": "Wall", "position": [0, -1.2], "components": [
            {"type": "BoxCollider2D", "size": [6, 0.5]}]})");
    auto& e = w.M<Enemy>("Enemy");
    w.tw().Step(3);
    e.StopAllCoroutines();
    e.col1->SetTrigger(true);
    e.rigi->SetLinearDrag(0);
    e.rigi->SetVelocity({0, -4});
    w.tw().StepUntil([&] { return !e.col1->IsTrigger(); }, 30);
    EXPECT_FALSE(e.col1->IsTrigger());
    w.tw().Step(30);
    // The wall is centred on y = -1.2, so a monster still above that after 30 more frames has not
    // gone through it.
    EXPECT_GT(w.Obj("Enemy").Position().y, -1.2f);
}

TEST(NautilusMonster, TurnsToItsTargetAndBackAfterTheHeartPause) {
    MonsterWorld w(MonsterJson("Nautilus", "Nautilus", {-3, 0}, R"("Active": false)"));
    auto& n = w.M<Nautilus>("Nautilus");
    w.tw().Step(2);
    ASSERT_TRUE(n.Active);
    w.tw().StepUntil([&] { return w.tw().LogHas("0"); }, FramesFor(1));
    w.tw().Step(FramesFor(0.5));
    // The hero is straight to the right of the nautilus, which gives angle 0, and the body is
    // turned half a circle from that angle, to -180.
    EXPECT_FLOAT_EQ(n.Angle(), 0);
    EXPECT_FLOAT_EQ(w.Obj("Nautilus").Rotation(), -180);
    // The three dashes leave three shots each, then the heart pause turns it back.
    w.tw().StepUntil([&] { return n.MonsterLife->Object().ActiveSelf(); }, FramesFor(10));
    // The count is taken in the frame the heart appears and expects the shots of all dashes to be
    // still there: 3 times 3 is 9.
    EXPECT_EQ(w.Count("NautilusInk"), Nautilus::kDashes * Nautilus::kShotsPerDash);
    EXPECT_FLOAT_EQ(w.Obj("Nautilus").Rotation(), 0);
}

TEST(NautilusMonster, DyingNautilusDoesNoContactDamage) {
    MonsterWorld w(MonsterJson("Nautilus", "Nautilus", {3, 0}, R"("Active": false, "Life": 1)"));
    auto& n = w.M<Nautilus>("Nautilus");
    w.tw().Step(2);
    n.MonsterLife->Object().SetActive(true);
    n.MonsterLife->Damaged = true;
    w.tw().Step();
    ASSERT_TRUE(n.Died);
    EXPECT_EQ(w.Obj("Nautilus").RequireComponent<engine::SpriteRenderer>().sortingOrder, 2);
    int hp = Character1::HP;
    // The same overlap with a trigger collider costs the living Enemy's target HP in the dash
    // test; here Died has to prevent it.
    n.Damage = 3;
    n.col1->SetTrigger(true);
    w.Obj("Nautilus").SetPosition(Vec2{0.4f, 0});
    w.tw().Step(3);
    EXPECT_EQ(Character1::HP, hp);
}

// Runs the split with and without ShouldStopAlert. Three copies add three raises, so the counter
// ends at 1 + 3 - 1 = 3 when the dead slime gives its raise back, and at 4 when it keeps it.
TEST(NebulaSlimeMonster, SplitsAroundTheHero) {
    struct Case {
        bool stopAlert;
        int alertDrop;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        MonsterWorld w(
            MonsterJson("NebulaSlime", "Slime", {3, 0},
                        std::string(R"("Active": false, "Life": 1, "ShouldStopAlert": )") +
                            (c.stopAlert ? "true" : "false")));
        auto& s = w.M<NebulaSlime>("Slime");
        w.tw().Step(2);
        ASSERT_EQ(Character1::AlertCount(), 1);
        s.MonsterLife->Object().SetActive(true);
        s.MonsterLife->Damaged = true;
        w.tw().Step();
        auto copies = w.All("NebulaSlimeSmall");
        ASSERT_EQ(copies.size(), 3u);
        for (auto* k : copies) {
            // The hero is at the origin, so a copy's position is also its offset from him: 1.5 to
            // 2.25 on each axis, to either side.
            Vec2 d = k->Position().XY();
            EXPECT_GE(std::fabs(d.x), 1.5f - 1e-4f);
            EXPECT_LE(std::fabs(d.x), 2.25f + 1e-4f);
            EXPECT_GE(std::fabs(d.y), 1.5f - 1e-4f);
            EXPECT_LE(std::fabs(d.y), 2.25f + 1e-4f);
        }
        EXPECT_EQ(w.Count("MonsterHeal"), 0);
        w.tw().Step(FramesFor(1.6));
        // Made around the hero, the copies engage him at once and hold a raise each.
        EXPECT_EQ(Character1::AlertCount(), 1 + 3 - c.alertDrop) << c.stopAlert;
        for (auto* k : copies)
            EXPECT_TRUE(k->RequireComponent<NebulaSlime>().HoldsAlert());
        // Unlike the Enemy, whose body remains, the split slime's whole object is gone.
        EXPECT_EQ(w.Count("Slime"), 0);
    }
}

TEST(NebulaSlimeMonster, FiveDashesThenTheHeartPause) {
    MonsterWorld w(MonsterJson("NebulaSlime", "Slime", {3, 0}, R"("Active": false)"));
    auto& s = w.M<NebulaSlime>("Slime");
    w.tw().Step(2);
    ASSERT_TRUE(s.Active);
    int dashes = 0;
    bool wasTrigger = false;
    for (int f = 0; f < FramesFor(8) && !s.MonsterLife->Object().ActiveSelf(); ++f) {
        // Holding the hero in place keeps a dash from pushing him out of sight, which would calm
        // the slime and cut the series short.
        w.hw.hero->SetPosition(Vec2{0, 0});
        w.tw().Step();
        // A dash lasts many frames with the trigger on, so only the change from off to on is
        // counted.
        if (s.col1->IsTrigger() && !wasTrigger) ++dashes;
        wasTrigger = s.col1->IsTrigger();
    }
    EXPECT_EQ(dashes, NebulaSlime::kDashes);
    EXPECT_TRUE(s.MonsterLife->Object().ActiveSelf());
}

// The missing heart is logged by the time the world is built, and the monster still engages and
// stays engaged through eight seconds of frames.
TEST(MonsterFramework, MissingHeartIsReportedNotACrash) {
    MonsterWorld w(MonsterJson("Enemy", "Enemy", {3, 0}, R"("MonsterLife": null)"));
    EXPECT_TRUE(w.tw().LogHas("Enemy on 'Enemy': no heart (MonsterLife) set"));
    w.tw().Step(FramesFor(8));
    EXPECT_TRUE(w.M<Enemy>("Enemy").Active);
}

TEST(NebulaSlimeMonster, SplitCopiesThatWouldLandInAWallStartAtTheSlime) {
    // The hero stands one cell from the west wall: copies drawn to his west fall in the wall or
    // beyond the map, the others on the floor around him.
    const std::string room = R"({"name": "Walls", "position": [-6, -3], "components": [
        {"type": "Tilemap", "solid": "#", "legend": {"#": "tiles/wall", ".": "tiles/floor_0"},
         "rows": ["############", "#..........#", "#..........#", "#..........#",
                  "#..........#", "#..........#", "############"]},
        {"type": "TilemapCollider2D"}]})";
    // The floor begins at x = -5. A copy drawn west of the hero lands between -6.75 and -6, on the
    // map's edge or beyond it; one drawn east lands between -3 and -2.25, on the floor.
    const Vec2 heroAt{-4.5f, 0}, slimeAt{-2, 0};
    int moved = 0, kept = 0;
    for (unsigned long long seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        MonsterWorld w(
            room + ",\n" +
                MonsterJson("NebulaSlime", "Slime", slimeAt, R"("Active": false, "Life": 1)"),
            "[-4.5, 0]");
        auto& s = w.M<NebulaSlime>("Slime");
        w.tw().Step(2);
        // Seeded after the engaging frames, so the numbers drawn there don't shift the ones the
        // split receives.
        engine::Random::Seed(seed);
        s.MonsterLife->Object().SetActive(true);
        s.MonsterLife->Damaged = true;
        w.tw().Step();
        auto copies = w.All("NebulaSlimeSmall");
        ASSERT_EQ(copies.size(), 3u);
        for (auto* k : copies) {
            Vec2 p = k->Position().XY();
            EXPECT_TRUE(world::InsideRoom(w.tw().World(), p)) << p.x << ", " << p.y;
            Vec2 d = p - heroAt;
            bool around = std::fabs(d.x) >= 1.5f - 1e-4f && std::fabs(d.x) <= 2.25f + 1e-4f &&
                          std::fabs(d.y) >= 1.5f - 1e-4f && std::fabs(d.y) <= 2.25f + 1e-4f;
            // Where the split slime died (its death push has barely begun).
            bool atSlime = (p - slimeAt).Length() < 0.3f;
            // The two places can't overlap: a spot within 0.3 of the slime is at most 0.3 from the
            // hero in y, far below the 1.5 that `around` needs. Each copy therefore counts clearly
            // as kept or moved.
            EXPECT_TRUE(around || atSlime) << p.x << ", " << p.y;
            (around ? kept : moved) += 1;
        }
    }
    // Both kinds of place came up over the seeds.
    EXPECT_GT(moved, 0);
    EXPECT_GT(kept, 0);
}
