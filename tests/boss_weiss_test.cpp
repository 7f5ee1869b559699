// Weiss: his pools by band of lives, each attack's templates, places, counts and waits, the
// rest with its heal, the hit reaction's phrases by band, the scripted end in the story (both
// choices, an empty choice list, the failure path) and in a rush, and the level data's spare
// with the kill and the walk-away it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "hero/character1.h"
#include "platform/random.h"
#include "state/vesper_save_record.h"
#include "weiss_scene.h"
#include "world_test_support.h"

namespace {

using testing_support::Made;
using weiss_test::WeissArena;
using weiss_test::WeissOptions;
using world_test::FramesFor;

// Creations of `name` since `from` (an index into the log).
int CountSince(const std::string& name, std::size_t from) {
    // Counting from an index lets a test look at one attack without clearing what earlier ones
    // logged.
    int n = 0;
    for (std::size_t i = from; i < Made::log.size(); ++i)
        n += Made::log[i].name == name;
    return n;
}

// What an attack makes in its first half second tells it apart from the others.
std::string MadeSince(std::size_t from) {
    // Templates that were not used are left out, so a single attack gives a text such as "WB0x3".
    // A mixture gives a longer text that matches no key in the table below.
    std::string s;
    for (const char* t : {"WB0", "WB1", "WB2", "WB3", "WB4"})
        if (int n = CountSince(t, from)) s += std::string(t) + "x" + std::to_string(n);
    return s;
}

// The counts follow from the shot times within 0.55 s. Attack0 makes two at once and its next pair
// only at 0.8 s; Attack1 fires at 0, 0.2 and 0.4 s, its fourth at 0.6 s being too late; Attack3
// fires at 0 and 0.5 s. A change to these waits can change the signatures.
const std::map<std::string, std::string> kAttackBySignature = {
    {"WB0x2", "Attack0"}, {"WB0x3", "Attack1"}, {"WB1x1", "Attack2"}, {"WB1x2", "Attack3"},
    {"WB2x1", "Attack4"}, {"WB3x5", "Attack7"}, {"WB4x1", "Attack6"},
};
const std::map<std::string, int> kAttackValue = {
    {"Attack0", 2}, {"Attack1", 2}, {"Attack2", 3},  {"Attack3", 3},
    {"Attack4", 3}, {"Attack7", 1}, {"Attack6", -1},  // Attack6 keeps the value it found
};

// Both distances must lie between `inner` and 1.5, which leaves four squares on the diagonals and
// not a full ring. With inner 1.2, an offset of (1.3, -1.4) passes and (0, 1.4) fails. The small
// margin absorbs float rounding.
bool InRing(engine::Vec2 p, engine::Vec2 hero, float inner) {
    float dx = std::abs(p.x - hero.x), dy = std::abs(p.y - hero.y);
    return dx >= inner - 1e-4f && dx <= 1.5f + 1e-4f && dy >= inner - 1e-4f && dy <= 1.5f + 1e-4f;
}

}  // namespace

TEST(Weiss, EachBandDrawsFromItsOwnPool) {
    struct Case {
        int lifes;
        std::set<std::string> pool;
    };
    // The lives sit on both sides of each border: 98 and 97, 95 and 94, 80 and 79.
    const std::vector<Case> cases = {
        {100, {"Attack1", "Attack2", "Attack3", "Attack7"}},
        {98, {"Attack1", "Attack2", "Attack3", "Attack7"}},
        {97, {"Attack0", "Attack1", "Attack2", "Attack3", "Attack7"}},
        {95, {"Attack0", "Attack1", "Attack2", "Attack3", "Attack7"}},
        {94, {"Attack0", "Attack1", "Attack2", "Attack3", "Attack4", "Attack7"}},
        {80, {"Attack0", "Attack1", "Attack2", "Attack3", "Attack4", "Attack7"}},
        {79, {"Attack6"}},
        {12, {"Attack6"}},
    };
    for (const Case& c : cases) {
        WeissArena w({.lifes = c.lifes});
        // A fixed seed makes the 80 draws repeatable. They have to bring up every attack of the
        // pool, since the sets are compared for equality.
        engine::Random::Seed(21);
        Weiss& boss = w.Boss();
        std::set<std::string> seen;
        for (int draw = 0; draw < 80; ++draw) {
            // Without this reset the counter would reach the seventh call, which rests and makes
            // no attack template.
            boss.AttackCounter = 0;
            w.Anim().SetInteger("Attack", -1);
            // Taken before the call because an attack's first shots come at 0 s.
            std::size_t from = Made::log.size();
            boss.BossAttack();
            EXPECT_EQ(boss.AttackCounter, 1) << c.lifes;
            EXPECT_FALSE(boss.Active) << c.lifes;  // every attack clears it at once
            // Long enough for Attack3's second shot at 0.5 s, short enough to miss Attack1's
            // fourth at 0.6 s.
            w.tw.Step(FramesFor(0.55));
            auto it = kAttackBySignature.find(MadeSince(from));
            ASSERT_NE(it, kAttackBySignature.end()) << c.lifes << ": " << MadeSince(from);
            seen.insert(it->second);
            EXPECT_EQ(w.Anim().GetInteger("Attack"), kAttackValue.at(it->second)) << it->second;
            // Cuts off the rest of the attack, whose later shots would otherwise be counted in the
            // next draw's signature.
            boss.StopAllCoroutines();
        }
        EXPECT_EQ(seen, c.pool) << c.lifes;
    }
}

TEST(Weiss, EachAttackMakesItsTemplatesAtItsPlacesAndTimesAndThenIsReady) {
    struct Shot {
        double at;  // seconds after the start
        const char* name;
        float dx;  // beside the boss; a ring around the hero when ring > 0
        float ring;
    };
    struct Case {
        const char* attack;
        std::vector<Shot> shots;
        double ready;
    };
    // Repeats a list of waits `count` times, with one shot before each wait. Attack3 is 4 times
    // {0.5, 0.5, 2}: shots at 0, 0.5, 1, 3, 3.5 s and so on, twelve in all, with the last wait
    // ending at 12 s, its ready time.
    auto volleys = [](const char* name, int count, std::vector<double> waits, float ring) {
        std::vector<Shot> out;
        double t = 0;
        for (int v = 0; v < count; ++v)
            for (double wait : waits) {
                out.push_back({t, name, 0, ring});
                t += wait;
            }
        return out;
    };
    const std::vector<Case> cases = {
        {"Attack0",
         {{0, "WB0", 2.5f, 0}, {0, "WB0", -2.5f, 0}, {0.8, "WB0", 1.5f, 0}, {0.8, "WB0", -1.5f, 0}},
         1.6},
        {"Attack1",
         {{0, "WB0", -2.5f, 0},
          {0.2, "WB0", -1.5f, 0},
          {0.4, "WB0", 1.5f, 0},
          {0.6, "WB0", 2.5f, 0}},
         2.8},
        {"Attack2", volleys("WB1", 1, {1, 1, 1}, 1.0f), 3},
        {"Attack3", volleys("WB1", 4, {0.5, 0.5, 2}, 1.0f), 12},
        {"Attack4", {{0, "WB2", 0, 1.2f}}, 6},
        {"Attack5", {{0, "WB2", 1.5f, 0}, {0, "WB2", -1.5f, 0}}, 6},
        {"Attack6", {{0, "WB4", 0, 1.2f}}, 6},
        {"Attack7", volleys("WB3", 4, {0.1, 0.1, 0.1, 0.1, 1}, 1.0f), 5.6},
    };
    for (const Case& c : cases) {
        WeissArena w;
        engine::Random::Seed(7);
        Weiss& boss = w.Boss();
        // Set first, so that finding it cleared below proves that the attack did it.
        boss.Active = true;
        const long long start = w.tw.World().Time().frameCount;
        const std::string name = c.attack;
        if (name == "Attack0")
            boss.StartCoroutine(WeissTestAccess::Attack0(boss));
        else if (name == "Attack1")
            boss.StartCoroutine(WeissTestAccess::Attack1(boss));
        else
            w.tw.Registry().Require("Weiss").Call(boss, c.attack);  // public, as level data
        EXPECT_FALSE(boss.Active) << name;
        int frames = 0;
        // The cap ends the loop for an attack that never becomes ready; the frame count checked
        // below then fails.
        while (!boss.Active && frames < 2000) {
            w.tw.Step();
            ++frames;
        }
        EXPECT_EQ(frames, FramesFor(c.ready)) << name;
        // The sizes must match before the loop indexes the log by shot number. This also rules out
        // extra creations.
        ASSERT_EQ(Made::log.size(), c.shots.size()) << name;
        const engine::Vec2 hero = w.hero->Position().XY();
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            const Shot& s = c.shots[i];
            const Made::Entry& e = Made::log[i];
            EXPECT_EQ(e.name, s.name) << name << " shot " << i;
            EXPECT_EQ(e.frame - start, FramesFor(s.at)) << name << " shot " << i;
            // Shots around the hero are placed at random, so only their area is checked. The
            // others have exact places, at the boss's height of 2.
            if (s.ring > 0) {
                EXPECT_TRUE(InRing(e.at, hero, s.ring)) << name << " shot " << i;
            } else {
                EXPECT_FLOAT_EQ(e.at.x, s.dx) << name << " shot " << i;
                EXPECT_FLOAT_EQ(e.at.y, 2) << name << " shot " << i;
            }
        }
    }
}

TEST(Weiss, RingSpawnsFillAllFourDiagonalSquares) {
    WeissArena w;
    engine::Random::Seed(3);
    Weiss& boss = w.Boss();
    for (int i = 0; i < 40; ++i) {
        // The shot is made as the coroutine starts, so stopping it at once collects 40 places
        // without stepping the world.
        boss.StartCoroutine(boss.Attack6());
        boss.StopAllCoroutines();
    }
    const engine::Vec2 hero = w.hero->Position().XY();
    std::set<std::pair<bool, bool>> quadrants;
    for (auto& e : Made::log) {
        EXPECT_TRUE(InRing(e.at, hero, 1.2f)) << e.at.x << ", " << e.at.y;
        // The signs of the two offsets name the square. Neither offset can be near zero, as the
        // ring keeps both at 1.2 or more.
        quadrants.insert({e.at.x > hero.x, e.at.y > hero.y});
    }
    EXPECT_EQ(quadrants.size(), 4u);
}

TEST(Weiss, TheSeventhCallRestsWithAHeartWindowAndAHeal) {
    WeissArena w;
    Weiss& boss = w.Boss();
    boss.Active = true;
    // Six calls already counted, with the boss ready: the next frame makes the seventh, which
    // rests and sets the counter back to 0.
    boss.AttackCounter = 6;
    w.tw.Step();
    EXPECT_EQ(boss.AttackCounter, 0);
    EXPECT_EQ(w.Anim().GetInteger("Attack"), 0);
    EXPECT_TRUE(w.Heart().ActiveSelf());
    EXPECT_TRUE(w.Named("BossLife")->ActiveSelf());
    auto heals = Made::Of("WHeal");
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_GE(heals[0].at.x, -1.f);
    EXPECT_LE(heals[0].at.x, 1.f);
    EXPECT_GE(heals[0].at.y, -1.f);  // boss y 2, then -2 + U(-1, 0)
    EXPECT_LE(heals[0].at.y, 0.f);
    EXPECT_TRUE(Made::Of("WB0").empty() && Made::Of("WB1").empty());  // nothing else
    // The window is pinned to the frame: the heart is still up one frame before 5 s and gone at 5
    // s.
    w.tw.Step(FramesFor(5) - 1);
    EXPECT_TRUE(w.Heart().ActiveSelf());
    w.tw.Step();
    EXPECT_FALSE(w.Heart().ActiveSelf());
}

TEST(Weiss, AHitShowsTheBandsPhraseAndThenWhatTheBandDoes) {
    enum What { Ready, Attack5, Attack6, Stays };
    struct Case {
        int lifesBefore;  // the hit takes one
        int phrase;       // -1: none
        double hold;
        What then;
    };
    // Bands go by the lives left after the hit: 99 to 97 give phrase 1, 96 to 94 phrase 2, 93 to
    // 91 phrase 3, 90 to 88 phrase 4, 87 to 85 phrase 5 and 84 to 82 phrase 6. Landing on 100 or
    // on 78 matches no band, so the boss says nothing and stays inactive.
    const std::vector<Case> cases = {
        {100, 1, 3, Ready},   {98, 1, 3, Ready},    {97, 2, 4, Ready},   {95, 2, 4, Ready},
        {94, 3, 4, Ready},    {92, 3, 4, Ready},    {91, 4, 2, Ready},   {89, 4, 2, Ready},
        {88, 5, 12, Attack5}, {86, 5, 12, Attack5}, {85, 6, 4, Attack6}, {83, 6, 4, Attack6},
        {101, -1, 0, Stays},  {79, -1, 0, Stays},   {40, -1, 0, Stays},
    };
    for (const Case& c : cases) {
        WeissArena w({.lifes = c.lifesBefore});
        Weiss& boss = w.Boss();
        w.Hit();
        w.tw.Step();
        EXPECT_EQ(boss.Lifes, c.lifesBefore - 1);
        EXPECT_FALSE(boss.Active);
        EXPECT_TRUE(w.Anim().GetBool("Damaged"));
        EXPECT_TRUE(w.Heart().ActiveSelf()) << "the heart stays up during the reaction";
        w.tw.Step(FramesFor(1.5));
        EXPECT_FALSE(w.Heart().ActiveSelf()) << c.lifesBefore;
        EXPECT_FALSE(w.Anim().GetBool("Damaged"));
        // All eleven phrases are checked, so one left showing from another band is caught too.
        // With -1 no index matches and every phrase must be hidden.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(w.PhraseShown(i), i == c.phrase) << c.lifesBefore << " phrase " << i;
        // Taken once the reaction is over, so the counts below cover only what follows the phrase.
        const std::size_t from = Made::log.size();
        w.tw.Step(FramesFor(c.hold) - 1);
        EXPECT_FALSE(boss.Active) << c.lifesBefore;
        w.tw.Step();
        switch (c.then) {
            case Ready:
                EXPECT_TRUE(boss.Active) << c.lifesBefore;
                break;
            case Attack5:
                // Two copies of WB2 tell Attack5 from Attack4, which makes one.
                EXPECT_EQ(CountSince("WB2", from), 2) << c.lifesBefore;
                EXPECT_FALSE(boss.Active);
                break;
            case Attack6:
                EXPECT_EQ(CountSince("WB4", from), 1) << c.lifesBefore;
                EXPECT_FALSE(boss.Active);
                break;
            case Stays:
                // Twenty seconds with an unchanged log show that no attack starts by itself after
                // a hit outside the bands.
                w.tw.Step(FramesFor(20));
                EXPECT_FALSE(boss.Active) << c.lifesBefore;
                EXPECT_EQ(Made::log.size(), from);
                break;
        }
    }
}

TEST(Weiss, ASecondHitWithinTheReactionCostsALifeAndOnlyTheLastReactionSpeaks) {
    WeissArena w({.lifes = 100});
    Weiss& boss = w.Boss();
    w.Hit();
    w.tw.Step();
    // The second hit lands 1.0 s into the first reaction, which had 0.5 s to go. The phrase must
    // now wait a full 1.5 s from the second hit, so the first reaction may not show it earlier.
    w.tw.Step(FramesFor(1.0));
    w.Hit();
    w.tw.Step();
    EXPECT_EQ(boss.Lifes, 98);
    w.tw.Step(FramesFor(1.5) - 1);
    EXPECT_FALSE(w.PhraseShown(1));
    w.tw.Step();
    EXPECT_TRUE(w.PhraseShown(1));
    // A reaction in a band whose phrase is still up is ready at once, with no phrase.
    w.tw.Step(FramesFor(3));
    ASSERT_TRUE(boss.Active);
    // Cleared by hand so that the check below can see the reaction set it again. This third hit
    // leaves 97 lives, still in the band of phrase 1, so the 3 s hold is skipped.
    boss.Active = false;
    w.Hit();
    w.tw.Step();
    w.tw.Step(FramesFor(1.5));
    EXPECT_TRUE(boss.Active);
}

namespace {

struct EndCase {
    const char* what;
    std::string extra;  // Weiss fields
    std::vector<int> setEvents;
    const char* shown;  // the follow-up object shown, or null
    bool failed;
};

// Reads the record back from disk, so the test sees what was really written and not just the
// values in memory.
VesperRoraSaving SavedFile() {
    return VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
}

}  // namespace

TEST(Weiss, TheStoryEndRecordsTheEndOfThePartAndHandsOver) {
    // One set target event is enough for "IfTrue", whichever it is. An empty list gives "IfFalse"
    // even with 19 and 20 set. An event number outside the table fails the end although 19, listed
    // after it, is set.
    const std::vector<EndCase> cases = {
        {"no target event set", "", {}, "IfFalse", false},
        {"the second target event set", "", {20}, "IfTrue", false},
        {"the first target event set", "", {19}, "IfTrue", false},
        {"an empty target list", R"(, "TargetEvents": [])", {19, 20}, "IfFalse", false},
        {"an event number outside the table", R"(, "TargetEvents": [75, 19])", {19}, nullptr, true},
        {"no object to show", R"(, "SceneIfFalse": null)", {}, nullptr, true},
    };
    for (const EndCase& c : cases) {
        // The hit takes the lives from 82 to 81, where the end begins in place of a band's phrase.
        WeissArena w({.lifes = 82, .weissExtra = c.extra});
        VesperRoraSaving::SaveAll();  // a file from before the fight
        for (int e : c.setEvents)
            EventSavingSystem::UsedEvents[static_cast<std::size_t>(e)] = true;
        Weiss& boss = w.Boss();
        w.Hit();
        w.tw.Step();
        w.tw.Step(FramesFor(1.5));
        EXPECT_TRUE(w.PhraseShown(0)) << c.what;
        EXPECT_TRUE(w.tw.LogHas("achiv weiss")) << c.what;
        // The event is recorded 2 s after the phrase, not with it. It must be clear again here
        // although the case before set it, so each arena has to start from a fresh event table.
        EXPECT_FALSE(EventSavingSystem::UsedEvents[18]) << c.what;
        w.tw.Step(FramesFor(2));
        EXPECT_TRUE(EventSavingSystem::UsedEvents[18]) << c.what;
        EXPECT_TRUE(SavedFile()._UsedEvents[18]) << c.what;
        EXPECT_FALSE(boss.Active) << c.what;
        for (const char* o : {"IfTrue", "IfFalse"})
            EXPECT_EQ(w.Named(o)->ActiveSelf(), c.shown && std::string(c.shown) == o)
                << c.what << " " << o;
        // No arena opening: the alert stays raised, no music change, the walls stay.
        EXPECT_FALSE(boss.Defeated) << c.what;
        // Event 18 is recorded and saved before this point in the failing cases as well. What
        // differs is the boss: hidden at once on success, left standing for 3 s and then destroyed
        // on failure.
        if (!c.failed) {
            EXPECT_FALSE(w.BossObj().ActiveSelf()) << c.what;
            w.tw.Step();
            EXPECT_EQ(w.Named("RoomHeal"), nullptr) << c.what << ": heals go";
            continue;
        }
        EXPECT_TRUE(w.tw.LogHas("the end failed")) << c.what;
        w.tw.Step(FramesFor(3) - 1);
        EXPECT_NE(w.Named("Boss"), nullptr) << c.what;
        w.tw.Step(2);
        EXPECT_EQ(w.Named("Boss"), nullptr) << c.what << ": BossObject destroyed after 3 s";
    }
}

TEST(Weiss, TheRushEndReportsTheWinAndTouchesNoStoryEvent) {
    WeissArena w({.rush = true, .lifes = 81});
    Weiss& boss = w.Boss();
    w.Hit();
    w.tw.Step();
    EXPECT_EQ(boss.Lifes, 80);
    w.tw.Step(FramesFor(1.5));
    EXPECT_TRUE(w.PhraseShown(0));
    EXPECT_TRUE(w.tw.LogHas("achiv weiss"));
    auto& rush = w.tw.Require("BossMode").RequireComponent<BossMode>();
    // One frame short of 2 s the win must still be unreported; the next step reports it.
    w.tw.Step(FramesFor(2) - 1);
    EXPECT_FALSE(rush.win);
    w.tw.Step();
    EXPECT_TRUE(rush.win);
    EXPECT_FALSE(boss.Active);
    EXPECT_TRUE(w.BossObj().ActiveSelf()) << "the boss stays, inactive";
    EXPECT_FALSE(EventSavingSystem::UsedEvents[18]);
    // This test saves nothing itself, so a file here would mean that the rush end wrote to the
    // story's record.
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path()));
    // A further hit in the same band while the end phrase is up: nothing more.
    w.Hit();
    w.tw.Step(FramesFor(4));
    EXPECT_FALSE(boss.Active);
}

TEST(Weiss, TheLevelDatasSpareOpensTheKillOrTheWalkAway) {
    struct Case {
        const char* what;
        int lifes;
        bool rush;
        bool walkAway;
        bool killed;
    };
    for (const Case c :
         {Case{"walk away", 79, false, true, false},
          {"a hit at 79 lives is a hit reaction, not a kill", 79, false, false, false},
          {"a hit at 0 lives kills", 0, false, false, true},
          {"rush", 79, true, false, false}}) {
        WeissArena w({.rush = c.rush, .lifes = c.lifes});
        Weiss& boss = w.Boss();
        // Shown first, so that finding the walls hidden below proves that Spare opened the arena.
        w.Named("ArenaWalls")->SetActive(true);
        w.tw.Registry().Require("Weiss").Call(boss, "Spare");
        if (c.rush) {
            EXPECT_TRUE(w.tw.Require("BossMode").RequireComponent<BossMode>().win) << c.what;
            EXPECT_FALSE(w.PhraseShown(8));
            continue;
        }
        EXPECT_TRUE(w.PhraseShown(8)) << c.what;
        EXPECT_FALSE(w.Named("ArenaWalls")->ActiveSelf()) << c.what;
        EXPECT_TRUE(boss.Defeated) << c.what;
        EXPECT_TRUE(w.Heart().ActiveSelf()) << c.what << ": the heart blinks";
        if (c.walkAway) {
            // Moving the hero far below the boss counts as walking away: phrase 9 comes on the
            // next step, and event 45 only 4 s later.
            w.hero->SetPosition(engine::Vec2{0, -9});
            w.tw.Step();
            EXPECT_TRUE(w.PhraseShown(9)) << c.what;
            EXPECT_FALSE(w.Heart().ActiveSelf());
            w.tw.Step(FramesFor(4) - 1);
            EXPECT_FALSE(EventSavingSystem::UsedEvents[45]);
            w.tw.Step();
            EXPECT_TRUE(EventSavingSystem::UsedEvents[45]) << c.what;
            EXPECT_TRUE(w.Named("IfTrue")->ActiveSelf()) << c.what;
            EXPECT_TRUE(boss.Alive);
            continue;
        }
        // Both remaining cases take one life, 79 to 78 and 0 to -1, but only the hit at 0 kills.
        // Phrase 10 and event 44 are compared with `killed`, so they must also be absent after the
        // plain hit.
        w.Life().Damaged = true;
        w.tw.Step();
        EXPECT_EQ(boss.Lifes, c.lifes - 1) << c.what;
        EXPECT_EQ(!boss.Alive, c.killed) << c.what;
        w.tw.Step(FramesFor(1) + 1);
        EXPECT_EQ(w.PhraseShown(10), c.killed) << c.what;
        EXPECT_EQ(EventSavingSystem::UsedEvents[44], c.killed) << c.what;
        if (c.killed) {
            EXPECT_TRUE(w.Anim().GetBool("Death"));
            // A dead boss is never spared.
            w.hero->SetPosition(engine::Vec2{0, -9});
            // Five seconds outlast the 4 s that a walk-away needs to set event 45, so a late spare
            // would show.
            w.tw.Step(FramesFor(5));
            EXPECT_FALSE(EventSavingSystem::UsedEvents[45]);
        }
    }
}
