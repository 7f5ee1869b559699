// The boss framework on the test boss: the driver's heart test, heart windows and the hand-back
// of Active, the arena closing and opening, the body's contact damage, the rush clock, pillars,
// and whole fights to the kill, to the spare and to the rush win.
#include <gtest/gtest.h>

#include <algorithm>

#include "boss_test_boss.h"
#include "bosses/pillar.h"
#include "hero/character1.h"
#include "platform/sprite.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

using boss_test::Arena;
using boss_test::ArenaOptions;
using boss_test::TestBoss;
using world_test::FramesFor;

namespace {

// Counts captured lines equal to `line` as a whole; a line that merely contains the text does not
// count.
long LogCount(const std::string& line) {
    const auto& lines = engine::Log::Captured();
    return std::count(lines.begin(), lines.end(), line);
}

bool AnyEvent() {
    const auto& e = EventSavingSystem::UsedEvents;
    return std::any_of(e.begin(), e.end(), [](bool b) { return b; });
}

// Walks the hero onto the rush start zone; true once the fight has begun.
bool StartRush(Arena& a) {
    // Moves the hero once and allows 10 frames. The arena's lock or the first swing is taken as
    // the beginning; false means that neither came in time.
    a.MoveHero({4, -3});
    return a.tw.StepUntil([&] { return a.Boss().Tilelocked() || a.Boss().swings > 0; }, 10);
}

}  // namespace

TEST(BossDriver, HeartHitByModeLivesAndFlags) {
    // Drives the boss through two frames with one hit left standing, and checks each frame against
    // the table. The second frame matters because a damage flag that was not cleared is read
    // again: in a rush, 1 life goes to 0 in the first frame and to -1, the death, in the second.
    enum class Next { Reaction, SpareOffer, Nothing, Death };
    struct Case {
        const char* what;
        bool rush;
        int lifes;
        bool defeated, alive;
        bool hideBetween;  // the heart is hidden after the first frame
        Next first;
        int lifesFirst;
        Next then;  // in the frame after
        int lifesThen;
    };
    const std::vector<Case> cases = {
        {"story, 3 lives: hit reaction", false, 3, false, true, false, Next::Reaction, 2,
         Next::Nothing, 2},
        {"story, 1 life: the spare offer in the same frame", false, 1, false, true, false,
         Next::SpareOffer, 0, Next::Nothing, 0},
        {"rush, 1 life: nothing at 0, death a frame later", true, 1, false, true, false,
         Next::Nothing, 0, Next::Death, -1},
        {"rush, 1 life, heart hidden in between: no death", true, 1, false, true, true,
         Next::Nothing, 0, Next::Nothing, 0},
        {"story, defeated, 1 life: nothing at 0, death a frame later", false, 1, true, true, false,
         Next::Nothing, 0, Next::Death, -1},
        {"story, waiting at 0 lives: the kill", false, 0, true, true, false, Next::Death, -1,
         Next::Death, -1},
        {"killed already: hits are ignored", false, 2, false, false, false, Next::Nothing, 2,
         Next::Nothing, 2},
    };
    for (const Case& c : cases) {
        ArenaOptions o;
        o.rush = c.rush;
        o.lifes = c.lifes;
        // The boss starts not ready, so it opens no attack or heart window of its own while the
        // hit is examined.
        o.active = false;
        o.bossExtra = std::string(R"(, "MeleeAttacks": false, "Defeated": )") +
                      (c.defeated ? "true" : "false") + R"(, "Alive": )" +
                      (c.alive ? "true" : "false");
        Arena a(o);
        a.MoveHero({0.5f, 2});  // close by: walking away is not what is tested here
        TestBoss& boss = a.Boss();
        // Stands in for a real hit: a visible heart with its damage flag set is what the driver
        // looks for.
        a.Heart().SetActive(true);
        a.Life().Damaged = true;
        engine::Log::ClearCapture();
        auto check = [&](Next next, int lifes, const char* when) {
            SCOPED_TRACE(std::string(c.what) + ", " + when);
            EXPECT_EQ(boss.Lifes, lifes);
            switch (next) {
                case Next::Reaction:
                    EXPECT_TRUE(a.BossAnim().GetBool("Damaged"));
                    // The hidden heart is what keeps a reaction from costing a second life in the
                    // next frame.
                    EXPECT_FALSE(a.Heart().ActiveSelf());
                    EXPECT_FALSE(boss.Defeated);
                    break;
                case Next::SpareOffer:
                    EXPECT_TRUE(boss.Defeated);
                    EXPECT_TRUE(boss.Alive);
                    EXPECT_TRUE(a.Heart().ActiveSelf());
                    // Here the heart stays visible for the final choice, so the flag has to be
                    // cleared; otherwise the same hit would count as the kill one frame later.
                    EXPECT_FALSE(a.Life().Damaged);
                    EXPECT_TRUE(a.BossAnim().GetBool("Damaged"));
                    EXPECT_EQ(LogCount("achiv test_boss"), 1);
                    break;
                case Next::Nothing:
                    EXPECT_EQ(boss.Alive, c.alive);
                    // Compared with the row's own starting value, because the last row begins with
                    // a boss that is already dead.
                    break;
                case Next::Death:
                    EXPECT_FALSE(boss.Alive);
                    EXPECT_TRUE(a.BossAnim().GetBool("Death"));
                    EXPECT_FALSE(a.Heart().ActiveSelf());
                    break;
            }
        };
        a.tw.Step();
        check(c.first, c.lifesFirst, "first frame");
        if (c.first == Next::Nothing && c.alive) {
            EXPECT_TRUE(a.Life().Damaged) << c.what;  // not cleared: the next frame sees it
        }
        // The flag is still set, but a hidden heart is not tested, so the lives stay at 0 and no
        // death follows.
        if (c.hideBetween) a.Heart().SetActive(false);
        a.tw.Step();
        check(c.then, c.lifesThen, "next frame");
    }
}

TEST(BossDriver, HeartWindowsHandActiveBackAndAHitEndsThemEarly) {
    // Building the arena already runs the first ready frame, so the checks below need no step.
    Arena a;
    TestBoss& boss = a.Boss();
    // The first ready frame: boss music, alert, arena closing, "Fight", the first attack.
    EXPECT_EQ(AudioSystem::indexMusicNow, 12);
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_TRUE(a.Walls().ActiveSelf());
    EXPECT_TRUE(a.BossAnim().GetBool("Fight"));
    EXPECT_EQ(boss.swings, 1);
    EXPECT_FALSE(boss.Active);

    ASSERT_TRUE(a.WaitForHeart());
    EXPECT_EQ(boss.swings, 2);
    EXPECT_EQ(boss.windows, 1);
    EXPECT_FALSE(boss.Active);
    EXPECT_TRUE(a.BossLife().ActiveSelf());
    int shown = 0;
    // Counts the frames the heart is shown. The limit of 200 ends the loop if the window never
    // closes, and the count check then fails.
    while (a.Heart().ActiveSelf() && shown < 200) {
        EXPECT_FALSE(boss.Active);
        a.tw.Step();
        ++shown;
    }
    EXPECT_NEAR(shown, FramesFor(1.5), 1);
    EXPECT_FALSE(a.BossLife().ActiveSelf());
    EXPECT_TRUE(boss.Active);  // handed back at the window's end
    // Active came back at the window's end, and the next frame uses it for the third swing, which
    // takes it away again.
    a.tw.Step();
    EXPECT_EQ(boss.swings, 3);
    EXPECT_FALSE(boss.Active);

    // The next window, cut short by a hit: the reaction hides the heart at once.
    ASSERT_TRUE(a.WaitForHeart());
    ASSERT_TRUE(a.HitHeart());
    EXPECT_EQ(boss.Lifes, 2);
    EXPECT_FALSE(a.Heart().ActiveSelf());
    EXPECT_TRUE(a.BossLife().ActiveSelf());
    EXPECT_EQ(a.BossLife().RequireComponent<engine::Slider>().Value(), 2);
    EXPECT_TRUE(a.BossAnim().GetBool("Damaged"));
    // The reaction lasts about 2 s. Stopping two frames short and then adding three brackets its
    // end without fixing the exact frame.
    a.tw.Step(FramesFor(2) - 2);
    EXPECT_FALSE(boss.Active);
    EXPECT_TRUE(a.BossAnim().GetBool("Damaged"));
    a.tw.Step(3);
    EXPECT_FALSE(a.BossAnim().GetBool("Damaged"));
    EXPECT_FALSE(a.BossLife().ActiveSelf());
    EXPECT_EQ(boss.windows, 2);
    EXPECT_GE(boss.swings, 4);  // Active came back and the loop went on
}

TEST(BossDriver, AnIdleSelectorIsCalledEveryFrameAndEachCallCountsInARush) {
    ArenaOptions o;
    o.rush = true;
    o.bossExtra = R"(, "Idle": true)";
    Arena a(o);
    TestBoss& boss = a.Boss();
    BossMode& rush = a.tw.Require("BossMode").RequireComponent<BossMode>();
    // In a rush the selector is not called until the hero has touched the start zone.
    EXPECT_EQ(boss.calls, 0);  // waits for the start zone
    ASSERT_TRUE(a.tw.StepUntil(
        [&] {
            // The hero is put back on the zone at every check, and the wait ends with the first
            // call of the selector.
            a.MoveHero({4, -3});
            return boss.calls > 0;
        },
        10));
    a.tw.Step(10);
    // One call ended the wait and ten frames follow with one call each, 1 + 10 = 11. An idle
    // selector leaves Active set, which is why it is asked again every frame, and the controller
    // counts every call as an attack.
    EXPECT_EQ(boss.calls, 11);
    EXPECT_EQ(rush.BossAttacks, 11);
    EXPECT_TRUE(boss.Active);
}

TEST(BossArena, ClosesAndOpensInFloat32Steps) {
    ArenaOptions o;
    o.bossExtra = R"(, "SwingTime": 100)";  // busy: one closing only
    Arena a(o);
    TestBoss& boss = a.Boss();
    // Starts with the full shade of 1 and then records changes only, so frames in which the shade
    // stands still do not add to the count.
    std::vector<float> down{a.Shade()};
    while (!a.Gate().ActiveSelf() && down.size() < 200) {
        a.tw.Step();
        if (a.Shade() != down.back()) down.push_back(a.Shade());
    }
    ASSERT_TRUE(a.Gate().ActiveSelf());
    // The starting 1 plus 50 steps of about 0.01. Rounding in float leaves the last value just
    // above 0.5 instead of on it.
    EXPECT_EQ(down.size(), 51u);
    EXPECT_EQ(down.front(), 1.f);
    EXPECT_GT(down.back(), 0.5f);
    EXPECT_LT(down.back(), 0.51f);
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    EXPECT_TRUE(a.Walls().ActiveSelf());
    // The lock comes half a second after the gate; one check falls just before that moment and one
    // just after it.
    a.tw.Step(FramesFor(0.5) - 1);
    EXPECT_FALSE(boss.Tilelocked());
    a.tw.Step(2);
    EXPECT_TRUE(boss.Tilelocked());

    // Story opening: walls off, alert lowered, arena objects hidden, then the shadow back.
    boss.EndFight();
    EXPECT_FALSE(a.Walls().ActiveSelf());
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FALSE(a.Gate().ActiveSelf());
    float dim = a.Shade();
    // The shadow holds its closing value for about a second before it begins to lift.
    a.tw.Step(FramesFor(1) - 1);
    EXPECT_EQ(a.Shade(), dim);
    // Unlike `down`, this list takes a value every frame. Its first value is exactly 0.5, not the
    // slightly higher value the closing ended on, so the lifting starts from a fixed number.
    std::vector<float> up;
    while (a.Shade() < 1 && up.size() < 200) {
        a.tw.Step();
        up.push_back(a.Shade());
    }
    EXPECT_EQ(up.size(), 52u);  // 51 steps from 0.5, then exactly 1
    EXPECT_EQ(up.front(), 0.5f);
    // After 50 additions of about 0.01 the sum is still a little below 1, so one more value is
    // needed, and that one is exactly 1.
    EXPECT_LT(up[50], 1.f);
    EXPECT_GT(up[50], 0.99f);
    EXPECT_EQ(up.back(), 1.f);
    EXPECT_TRUE(a.Cutscene().ActiveSelf());
}

TEST(BossArena, RushOpeningKeepsShadowArenaObjectsAndAlert) {
    ArenaOptions o;
    o.rush = true;
    o.bossExtra = R"(, "SwingTime": 100)";
    Arena a(o);
    // The wait may end with the first swing, while the arena is still closing; the next wait runs
    // until it is locked.
    ASSERT_TRUE(StartRush(a));
    ASSERT_TRUE(a.tw.StepUntil([&] { return a.Boss().Tilelocked(); }, 200));
    EXPECT_TRUE(a.tw.Find("RushBanner"));
    EXPECT_EQ(a.Named("RushStart"), nullptr);  // the start zone is gone
    float dim = a.Shade();
    a.Boss().EndFight();
    a.tw.Step(FramesFor(3));
    // In a rush, EndFight takes the walls away but leaves the shade, the gate, the alert and the
    // cutscene as they were. The story opening above changes all of these.
    EXPECT_FALSE(a.Walls().ActiveSelf());
    EXPECT_EQ(a.Shade(), dim);
    EXPECT_TRUE(a.Gate().ActiveSelf());
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_FALSE(a.Cutscene().ActiveSelf());
}

TEST(BossArena, AReadyBossBeforeTheArenaClosedRaisesTheAlertAgain) {
    ArenaOptions o;
    o.bossExtra = R"(, "SwingTime": 0.1)";
    Arena a(o);
    // A swing of 0.1 s is over long before the 50 shade steps, so the boss is ready again while
    // the first closing still runs. That starts another closing, and each one raises the alert by
    // one.
    a.tw.Step(FramesFor(0.2));
    EXPECT_EQ(Character1::AlertCount(), 2);  // a second closing runs
    ASSERT_TRUE(a.tw.StepUntil([&] { return a.Boss().Tilelocked(); }, 200));
    EXPECT_TRUE(a.hero->FindChild("LifePoint")->ActiveSelf());
    // The opening lowers it once: the hit-box stays shown after the fight, which is harmless.
    int during = Character1::AlertCount();
    a.Boss().EndFight();
    // Measured against the count just before the end, because the number of closings started
    // during the wait is not fixed.
    EXPECT_EQ(Character1::AlertCount(), during - 1);
}

// Contact hurts when the hero or the hit-box touches a boss that is neither ready nor defeated and
// has melee attacks. Other tags do no harm, and an untagged object stops the body.
TEST(BossBody, ContactHurtsOnlyWhileTheBossIsBusy) {
    struct Case {
        const char* what;
        const char* tag;
        bool active, defeated, melee;
        bool hurts;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"hero while busy", "Player", false, false, true, true, false},
        {"hero hit-box while busy", "Lifepoint", false, false, true, true, false},
        {"hero while ready for the next attack", "Player", true, false, true, false, false},
        {"hero after the fight", "Player", false, true, true, false, false},
        {"no melee attacks", "Player", false, false, false, false, false},
        {"enemy bullets", "bullets", false, false, true, false, false},
        {"a heart", "Life", false, false, true, false, false},
        {"a wall ends a dash", "Untagged", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        ArenaOptions o;
        o.active = false;
        o.bossExtra =
            std::string(R"(, "MeleeDmg": 2, "MeleeAttacks": )") + (c.melee ? "true" : "false");
        // A new arena for each row also resets the static hero state: Pushed must be false again
        // after the rows that set it.
        Arena a(o);
        TestBoss& boss = a.Boss();
        boss.Active = c.active;
        boss.Defeated = c.defeated;
        auto& body = a.BossObject().RequireComponent<engine::Rigidbody2D>();
        body.SetVelocity({3, 0});
        auto& other = a.tw.World().CreateObject("Other");
        other.SetTag(c.tag);
        auto& col = other.AddComponent<engine::CircleCollider2D>();
        int hp = Character1::HP;
        // Called directly and without a frame in between, so movement and the driver cannot change
        // the result.
        boss.OnTriggerEnter(col);
        EXPECT_EQ(Character1::HP, c.hurts ? hp - 2 : hp) << c.what;
        EXPECT_EQ(Character1::Pushed, c.hurts) << c.what;
        EXPECT_EQ(body.Velocity(), (c.stops ? engine::Vec2{0, 0} : engine::Vec2{3, 0})) << c.what;
    }
}

TEST(BossRushClock, RunsOnTheControllerThroughPausesAndTheBossStopAll) {
    ArenaOptions o;
    o.rush = true;
    Arena a(o);
    a.tw.Step(FramesFor(2));
    EXPECT_EQ(BossMode::BossTime, 0);  // no clock before the start zone
    ASSERT_TRUE(StartRush(a));
    a.tw.Step(FramesFor(1));
    EXPECT_EQ(BossMode::BossTime, 1);
    // The clock belongs to the controller, so stopping the boss's coroutines does not touch it,
    // and it counts through a time scale of 0: 1 s before the pause and 2 s within it make 3.
    a.Boss().StopAllCoroutines();
    a.tw.Time().timeScale = 0;
    a.tw.Step(FramesFor(2));
    EXPECT_EQ(BossMode::BossTime, 3);
    a.tw.Time().timeScale = 1;
    a.tw.Step(FramesFor(3));
    EXPECT_EQ(BossMode::BossTime, 6);
}

TEST(BossPillar, BreaksUnderTheBossAndLeavesItsHeal) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Heal", "position": [9, 9, 5]},
        {"name": "Pillar", "position": [2, 1, 3], "components": [
            {"type": "BoxCollider2D", "isTrigger": true}, {"type": "Pillar", "HpHeal": "Heal"}]},
        {"name": "Bare", "position": [-2, 1], "components": [
            {"type": "BoxCollider2D", "isTrigger": true}, {"type": "Pillar"}]}]})");
    // Handles instead of plain pointers: they can still be asked after the object has been
    // destroyed, which is the very thing checked here.
    engine::ObjectHandle pillar(tw.Find("Pillar")), bare(tw.Find("Bare"));
    world_test::Shot(tw.World(), "Player", {2, 1});
    tw.Step(3);
    EXPECT_TRUE(pillar.Valid());  // only the boss breaks it
    world_test::Shot(tw.World(), "Boss", {2, 1});
    // The second pillar has no HpHeal and must break without an error and without leaving
    // anything.
    world_test::Shot(tw.World(), "Boss", {-2, 1});
    tw.Step(3);
    EXPECT_FALSE(pillar.Valid());
    EXPECT_FALSE(bare.Valid());
    std::vector<engine::GameObject*> heals;
    for (auto& o : tw.World().AllObjects())
        if (o->Alive() && o->Name().starts_with("Heal")) heals.push_back(o.get());
    ASSERT_EQ(heals.size(), 2u);  // the source and one copy
    // The copy takes x and y from the pillar, but its z is 0 and neither the pillar's 3 nor the
    // source's 5.
    EXPECT_EQ(heals[1]->Position(), (engine::Vec3{2, 1, 0}));
    EXPECT_EQ(heals[1]->Rotation(), 0);
}

TEST(BossFight, KillAfterTheSpareOffer) {
    ArenaOptions o;
    o.lifes = 2;
    Arena a(o);
    TestBoss& boss = a.Boss();
    // Events and log lines are counted from here, so the two "achiv" lines below belong to this
    // fight.
    engine::Log::ClearCapture();
    ASSERT_TRUE(a.WaitForHeart());
    ASSERT_TRUE(a.HitHeart());
    // The first hit, 2 to 1, is a normal reaction. The second, 1 to 0, brings the offer instead of
    // a death.
    EXPECT_EQ(boss.Lifes, 1);
    ASSERT_TRUE(a.WaitForHeart());
    ASSERT_TRUE(a.HitHeart());
    // The spare offer: the boss track keeps playing, the heart blinks, the arena opens.
    EXPECT_EQ(boss.Lifes, 0);
    EXPECT_TRUE(boss.Defeated);
    EXPECT_FALSE(boss.Active);
    EXPECT_EQ(AudioSystem::indexMusicNow, 12);
    EXPECT_EQ(LogCount("achiv test_boss"), 1);
    EXPECT_FALSE(a.Walls().ActiveSelf());
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FLOAT_EQ(boss.SpareDistance(), 5);
    auto& heartSprite = a.Heart().RequireComponent<engine::SpriteRenderer>();
    std::vector<float> alphas;
    // The blink is sampled every frame for 1.3 s; the heart must have been seen both at 0.6 and at
    // full alpha.
    for (int i = 0; i < FramesFor(1.3); ++i) {
        a.tw.Step();
        alphas.push_back(heartSprite.color.a);
    }
    EXPECT_NE(std::find(alphas.begin(), alphas.end(), 0.6f), alphas.end());
    EXPECT_NE(std::find(alphas.begin(), alphas.end(), 1.f), alphas.end());
    EXPECT_TRUE(a.Heart().ActiveSelf());

    ASSERT_TRUE(a.HitHeart());
    EXPECT_EQ(boss.Lifes, -1);
    EXPECT_FALSE(boss.Alive);
    // The death event is written with a delay, so the progress flags are read about a second after
    // the kill.
    a.tw.Step(FramesFor(1) + 1);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[3]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[4]);
    EXPECT_EQ(LogCount("achiv test_boss"), 2);  // the base death ends the fight again
    EXPECT_EQ(AudioSystem::indexMusicNow, 12);
    EXPECT_EQ(boss.spares, 0);
    a.tw.Step(FramesFor(3));
    EXPECT_EQ(a.Shade(), 1.f);
    EXPECT_TRUE(a.Cutscene().ActiveSelf());
}

TEST(BossFight, SpareByWalkingAwayStartsTheSpareOnce) {
    ArenaOptions o;
    o.lifes = 1;
    Arena a(o);
    TestBoss& boss = a.Boss();
    ASSERT_TRUE(a.WaitForHeart());
    ASSERT_TRUE(a.HitHeart());
    ASSERT_TRUE(boss.Defeated);
    ASSERT_FLOAT_EQ(boss.SpareDistance(), 5);
    a.MoveHero({0, -5});  // exactly Distance + 2 away
    // Standing exactly on the limit for ten frames does not spare the boss: the distance has to be
    // greater than 5, as 5.05 is.
    a.tw.Step(10);
    EXPECT_EQ(boss.spares, 0);
    a.MoveHero({0, -5.05f});
    a.tw.Step();
    EXPECT_EQ(boss.spares, 1);
    EXPECT_FALSE(a.Heart().ActiveSelf());
    a.tw.Step(FramesFor(1));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[4]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[3]);
    // The hero stays out of range for 120 more frames, so a spare that was triggered by distance
    // alone would be counted again and again.
    a.tw.Step(120);
    EXPECT_EQ(boss.spares, 1);  // one spare per offer, not one per frame away
    EXPECT_TRUE(boss.Alive);
}

TEST(BossFight, RushWinScoresTheRun) {
    ArenaOptions o;
    o.rush = true;
    o.lifes = 1;
    Arena a(o);
    TestBoss& boss = a.Boss();
    BossMode& rush = a.tw.Require("BossMode").RequireComponent<BossMode>();
    ASSERT_TRUE(StartRush(a));
    EXPECT_TRUE(a.Walls().ActiveSelf());
    ASSERT_TRUE(a.WaitForHeart());
    ASSERT_TRUE(a.HitHeart());
    // No spare offer in a rush: nothing at 0, the death a frame later.
    EXPECT_EQ(boss.Lifes, 0);
    EXPECT_FALSE(boss.Defeated);
    // The hit left its damage flag set at 0 lives; this frame reads it again and takes the boss to
    // -1.
    a.tw.Step();
    EXPECT_EQ(boss.Lifes, -1);
    EXPECT_FALSE(boss.Alive);
    ASSERT_TRUE(a.tw.StepUntil([&] { return a.Score().ActiveSelf(); }, FramesFor(3)));
    EXPECT_TRUE(rush.win);
    // The controller's attack count has to match the selector calls one for one, whatever number
    // the fight needed.
    EXPECT_EQ(rush.BossAttacks, boss.calls);
    EXPECT_EQ(BossMode::BossCategory, "S");
    EXPECT_FALSE(AnyEvent());  // a rush leaves the story's events alone
    EXPECT_FALSE(a.Walls().ActiveSelf());
    EXPECT_TRUE(a.Gate().ActiveSelf());
    EXPECT_EQ(Character1::AlertCount(), 1);
}

TEST(BossFight, AnEventNumberOutOfRangeIsLoggedNotWritten) {
    ArenaOptions o;
    // At 0 lives and already defeated, the boss is waiting for the final hit, so the single hit
    // below kills it and leads to the write of event 99.
    o.lifes = 0;
    o.active = false;
    o.bossExtra = R"(, "Defeated": true, "DeathId": 99)";
    Arena a(o);
    a.MoveHero({0.5f, 2});
    a.Heart().SetActive(true);
    a.Life().Damaged = true;
    a.tw.Step(FramesFor(1) + 2);
    EXPECT_FALSE(a.Boss().Alive);
    EXPECT_TRUE(a.tw.LogHas("progress event"));
    EXPECT_FALSE(AnyEvent());
    // The rejected number must not end the run: these frames fail the test if the error comes out
    // of the loop.
    a.tw.Step(5);  // the frame loop goes on
}
