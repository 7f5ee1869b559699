// Scenes entered from another scene, as the player does, on the real frame loop and level data:
// what a new scene's objects take from the audio service at their start must be the service
// that stays, so fights, hearts and pick-ups go on whichever way the player came in.
#include <gtest/gtest.h>

#include "fixture.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kFresh = -1;  // a fresh world, as the other tests load scenes

struct Entry {
    const char* what;
    int from;
};

// The scene `to`, entered from `from` (or into a fresh world).
void Enter(testing_support::TestWorld& tw, int from, int to) {
    if (from != kFresh) {
        ASSERT_TRUE(tw.LoadScene(from));
        tw.Step(5);
        // The title reads the (empty) save: the story state is set for the scene entered.
        EventSavingSystem::ThisLvl = to;
        ASSERT_TRUE(tw.SwitchScene(to));
    } else {
        ASSERT_TRUE(tw.LoadScene(to));
    }
    tw.Step(3);
}

void StartStory(int part, int scene) {
    EventSavingSystem::NewGame(part);
    EventSavingSystem::ThisLvl = scene;
    Spells::SpellsList = {2, 0, 0, 0, 0};
    Spells::Pointer = 0;
}

// Holds the hero at `at` with health to spare for `frames`; counts the times the monster's
// heart comes out (each pause of its attack loop).
int HeartShows(testing_support::TestWorld& tw, const char* monster, Vec2 at, int frames) {
    GameObject* m = tw.Find(monster);
    if (!m || !m->FindChild("Heart")) {
        ADD_FAILURE() << "no " << monster << " with a heart";
        return 0;
    }
    engine::ObjectHandle heart(m->FindChild("Heart"));
    int shows = 0;
    bool was = false;
    for (int i = 0; i < frames && heart.Valid(); ++i) {
        Character1::HP = 1000;
        if (GameObject* hero = tw.World().FindWithTag("Player")) hero->SetPosition(at);
        tw.Step();
        const bool shown = heart.Valid() && heart->ActiveInHierarchy();
        shows += shown && !was;
        was = shown;
    }
    return shows;
}

}  // namespace

TEST(SceneEntry, OnlyTheSurvivingAudioServiceIsFoundAfterASwitch) {
    testing_support::TestWorld tw;
    StartStory(2, 27);
    Enter(tw, 27, 28);
    auto all = tw.World().FindAll("AudioSystem");
    ASSERT_EQ(all.size(), 1u);
    tw.Step(2);
    EXPECT_TRUE(IsAlive(*all[0])) << "the service the new scene found is the one that stays";
}

TEST(SceneEntry, EnemyOfTheArenaFightsWhateverWayThePlayerCameIn) {
    const Entry entries[] = {{"fresh", kFresh}, {"from the gate", 27}, {"from the title", 0}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        testing_support::TestWorld tw;
        StartStory(2, 28);
        Enter(tw, e.from, 28);
        // In its sight, out of its dash: it keeps choosing attacks and pauses with its heart out.
        // Two minutes: a dash (its first sound) comes within them and the loop goes on.
        EXPECT_GE(HeartShows(tw, "Enemy", {-1.5f, 0}, 60 * 120), 5);
    }
}

TEST(SceneEntry, StumpShowsItsHeartAfterAReload) {
    const Entry entries[] = {{"fresh", kFresh}, {"reloaded", 11}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        testing_support::TestWorld tw;
        StartStory(1, 11);
        Enter(tw, e.from, 11);
        EXPECT_GE(HeartShows(tw, "Penek", {-0.8f, 2}, 60 * 60), 3);
    }
}

TEST(SceneEntry, SpellPickUpGivesItsSpellAndHidesTheHint) {
    const Entry entries[] = {{"fresh", kFresh}, {"from the title", 0}, {"from the next room", 2}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        testing_support::TestWorld tw;
        StartStory(1, 1);
        Enter(tw, e.from, 1);
        Spells::SpellsList = {0, 0, 0, 0, 0};
        GameObject* hero = tw.World().FindWithTag("Player");
        ASSERT_TRUE(hero);
        ASSERT_TRUE(tw.Find("SpellPickup1"));
        hero->SetPosition(tw.Find("SpellPickup1")->Position().XY());
        // Standing in the zone shows the use hint.
        ASSERT_TRUE(tw.StepUntil([] { return Character1::Indicator->ActiveSelf(); }, 10));
        moveScript::activate = true;
        tw.Step(2);
        EXPECT_EQ(tw.Find("SpellPickup1"), nullptr) << "taken";
        EXPECT_NE(Spells::SpellsList, (std::vector<int>{0, 0, 0, 0, 0}));
        // The zone went with the hero inside: no exit hides the hint, its going does.
        EXPECT_FALSE(Character1::Indicator->ActiveSelf());
    }
}
