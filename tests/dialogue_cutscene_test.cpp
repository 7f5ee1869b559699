// Timeline cutscenes: natural end with and without the black fade, the skip, unskippable ones,
// the visited-scene stop and the starters.
#include <gtest/gtest.h>

#include "dialogue_scene.h"
#include "hero/spells.h"
#include "platform/timeline.h"
#include "state/event_saving_system.h"

using dialogue_test::DialogueWorld;

namespace {

// Builds a small world around one timeline cutscene and checks what the cutscene takes over while
// it plays and what it gives back on each way out. The options become scene JSON, the JSON becomes
// a world, and each test then steps frames and polls until the cutscene object shows, ends or
// hides. Ended() turns true before the object hides itself, and the closing fade runs between the
// two, so the tests wait for them separately. Much of the checked state sits in static members of
// the game classes, which the tests read and write directly.
constexpr int kScene = 13;
constexpr int kEvent = 6;

// The defaults give a skippable cutscene that fades to black, shows Prize, stops the music and
// starts by itself. The starter text is placed last in the scene's object list, so a replacement
// must be complete JSON objects without a trailing comma.
struct CutsceneOptions {
    bool stopable = true;
    bool blackAtEnd = true;
    bool appearList = true;
    bool stopMusic = true;
    std::string starter = R"({"name": "Starter", "components": [{"type": "FirstCutscene",
        "DirectorObject": "Director"}]})";
};

std::string CutsceneJson(const CutsceneOptions& o) {
    // std::to_string on a bool would give 1 or 0; the scene text needs the JSON words true and
    // false.
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    // The fragment carries its own leading comma, so leaving it out still gives a valid component
    // array.
    std::string appear = o.appearList ? R"(, {"type": "Appear", "obj": ["Prize"]})" : "";
    // Director, Prize and Skipped start inactive, so finding one of them active later proves that
    // a starter, the Appear list or a skip showed it. Junk starts alive for the opposite reason:
    // it must be gone once Delete has done its work.
    return R"({"name": "Prize", "active": false},
        {"name": "Skipped", "active": false},
        {"name": "Delete", "components": [{"type": "DeleteObjects", "mas": ["Junk"]}]},
        {"name": "Junk"},
        {"name": "Director", "active": false, "components": [
          {"type": "TimelinePlayer", "timeline": "test_cutscene"},
          {"type": "DirectorCutScene", "NumScene": )" +
           std::to_string(kEvent) + R"(, "Stopable": )" + b(o.stopable) + R"(, "BlackImgOnEnd": )" +
           b(o.blackAtEnd) + R"(, "StopMusic": )" + b(o.stopMusic) +
           R"(, "fps30": true, "EnableOnEnd": "Skipped", "Comms": ["Director/Talk"],
           "director": "Director", "playerAnimator": "Hero", "Camera": "Main Camera",
           "Camera1": "Main Camera"})" +
           appear + R"(],
         "children": [{"name": "Talk", "active": false, "components": [{"type": "activeComment",
           "mas": [3, 6], "masav": [0, 1], "t": 0.5}]}]},
        )" +
           o.starter;
}

void AddTimeline() {
    // Two seconds are 60 frames at 30 a second or 120 at 60, so the 200-step limits in the tests
    // leave room for a natural end. Talk is shown at 0.2 s, which leaves a short stretch without
    // any comment on screen.
    engine::Timelines::Get().Add("test_cutscene", engine::Json::parse(R"({"duration": 2,
        "tracks": [{"type": "activation", "object": "Director/Talk", "spans": [[0.2, 2]]}]})"));
}

struct CutsceneWorld : DialogueWorld {
    // The hook is captured by value and handed to the base constructor. A test's own setup runs
    // last, after the scene number and the timeline are set, so it can build on both or override
    // them.
    explicit CutsceneWorld(const CutsceneOptions& o = {}, const std::function<void()>& before = {})
        : DialogueWorld(CutsceneJson(o), "[0, 0]", false, [before] {
              EventSavingSystem::ThisLvl = kScene;
              AddTimeline();
              if (before) before();
          }) {}
    // Walks all objects, inactive ones included, and returns the first living one of that name.
    // Null therefore means destroyed or never created, not hidden, and the tests use it that way
    // for Junk, Director and Starter.
    engine::GameObject* Object(const char* name) {
        for (auto& o : tw.World().AllObjects())
            if (o->Name() == name && o->Alive()) return o.get();
        return nullptr;
    }
    // Null once the Director is destroyed, so call through it only while the cutscene object is
    // known to exist.
    DirectorCutScene* Cut() {
        auto* d = Object("Director");
        return d ? d->GetComponent<DirectorCutScene>() : nullptr;
    }
    float Fade() { return tw.Require("Imagelvl").RequireComponent<engine::Image>().color.a; }
    // False before the start as well as after the end. Wait for it to become true before calling
    // RunToEnd, which would otherwise return on its first poll. It stays true through the closing
    // fade, after Ended() has already turned true.
    bool Playing() { return Object("Director") && Object("Director")->ActiveSelf(); }
    // Steps until the cutscene object has hidden itself, recording the darkest fade seen.
    bool RunToEnd(float& darkest, int frames = 600) {
        darkest = 0;
        return tw.StepUntil(
            [&] {
                // The fade is sampled before the end test, so the frame in which the cutscene
                // hides still counts towards the darkest value.
                darkest = std::max(darkest, Fade());
                return !Playing();
            },
            frames);
    }
    // One list of conditions shared by the natural end, the skip and the visited scene, so that
    // each way out must restore the same things. The label tells which run failed.
    void ExpectHandedBack(const std::string& where) {
        EXPECT_TRUE(comment1::IsLock) << where;
        EXPECT_TRUE(moveScript::moveyes) << where;
        EXPECT_FALSE(moveScript::CSMoveLock) << where;
        EXPECT_TRUE(Dialog::CanBeSpeedUp) << where;
        EXPECT_FALSE(CanvasJoystickControl::IsCutscene) << where;
        EXPECT_EQ(tw.Time().targetFrameRate, 60) << where;
        EXPECT_EQ(TimeScale(), 1) << where;
        EXPECT_FALSE(Shown("Strips")) << where;
        EXPECT_FALSE(Shown("DialogueControls/Next")) << where;
        EXPECT_TRUE(tw.Find("TouchControls")->FindChild("PhoneControls")->ActiveSelf()) << where;
        // The controller is taken off the hero's animator while the cutscene plays, so having one
        // again shows it was put back.
        EXPECT_TRUE(
            tw.World().FindWithTag("Player")->RequireComponent<engine::Animator>().Controller())
            << where;
    }
};

}  // namespace

TEST(Cutscene, PlaysInCutsceneMode) {
    CutsceneWorld w;
    auto& body = w.tw.World().FindWithTag("Player")->RequireComponent<engine::Rigidbody2D>();
    // The hero is given speed before the cutscene starts; a zero velocity afterwards then has to
    // come from the cutscene and not from a hero who never moved.
    body.SetVelocity({2, 0});
    w.tw.Step(3);
    ASSERT_TRUE(w.Playing());
    EXPECT_EQ(body.Velocity().x, 0) << "held still, not gliding";
    EXPECT_TRUE(moveScript::CSMoveLock);
    EXPECT_FALSE(Dialog::CanBeSpeedUp);
    EXPECT_TRUE(CanvasJoystickControl::IsCutscene);
    EXPECT_EQ(w.tw.Time().targetFrameRate, 30);
    EXPECT_TRUE(w.Shown("Strips"));
    EXPECT_TRUE(w.Shown("DialogueControls/Next"));
    EXPECT_FALSE(moveScript::moveyes);
    EXPECT_FALSE(
        w.tw.World().FindWithTag("Player")->RequireComponent<engine::Animator>().Controller());
    // Next during the cutscene only locks Next; the time scale stays 1.
    w.tw.Step(20);
    // Twenty steps are 0.33 s even at 60 a second, past the 0.2 s at which the timeline shows
    // Talk. An open lock means the comment is running, which the Next press below depends on.
    ASSERT_FALSE(comment1::IsLock);
    Dialog::ChangeDialoguePhase();
    EXPECT_EQ(w.TimeScale(), 1);
    EXPECT_TRUE(Dialog::DialoguePhaseLocker);
}

TEST(Cutscene, NaturalEndWithAndWithoutTheBlackFade) {
    for (bool black : {true, false}) {
        // Without an Appear list the end completes as with an empty one.
        CutsceneOptions o;
        o.blackAtEnd = black;
        o.appearList = black;
        CutsceneWorld w(o);
        std::string where = black ? "black" : "no fade";
        w.tw.Step(2);
        ASSERT_TRUE(w.Playing()) << where;
        ASSERT_TRUE(w.tw.StepUntil([&] { return w.Cut()->Ended(); }, 200)) << where;
        // Checked as soon as Ended() is true, before the fade: Delete is already hidden here,
        // while Junk is only required to be gone after the whole end has run.
        EXPECT_FALSE(w.Object("Delete")->ActiveSelf()) << "hidden at the end: " << where;
        float darkest = 0;
        // The 1 s wait comes before the dialogue lock opens.
        w.tw.StepUntil([] { return false; }, 30);
        ASSERT_TRUE(w.RunToEnd(darkest)) << where;
        if (black) {
            EXPECT_GT(darkest, 0.9f) << where;
        } else {
            EXPECT_LT(darkest, 0.1f) << where;
        }
        EXPECT_EQ(w.Fade(), 0) << where;
        EXPECT_FALSE(w.Object("Junk")) << where;
        EXPECT_TRUE(EventSavingSystem::UsedEvents[kEvent]) << where;
        // The Appear list exists only in the black run, so Prize must be active there and stay
        // hidden in the other. The null test comes first so that a missing Prize fails the check
        // instead of crashing it.
        EXPECT_EQ(w.Object("Prize") != nullptr && w.Object("Prize")->ActiveSelf(), black) << where;
        // The EnableOnEnd object belongs to the skip; a natural end leaves it hidden.
        EXPECT_FALSE(w.Object("Skipped")->ActiveSelf()) << where;
        EXPECT_EQ(
            w.tw.World().FindWithTag("Player")->RequireComponent<engine::Animator>().GetInteger(
                "Vector"),
            4);
        w.ExpectHandedBack(where);
    }
}

TEST(Cutscene, SkipStopsTheScriptedCommentAndRecordsTheEvent) {
    CutsceneWorld w;
    // Waits for typed text, so the skip lands in the middle of a comment and the later checks on
    // an empty box mean something.
    ASSERT_TRUE(w.tw.StepUntil([&] { return !w.BoxText().empty(); }, 60));
    moveScript::activate = true;
    w.tw.Step(2);
    ASSERT_TRUE(w.Cut()->Ended());
    EXPECT_TRUE(w.Object("Skipped")->ActiveSelf());
    EXPECT_EQ(w.BoxText(), "");
    EXPECT_FALSE(w.BoxShown());
    float darkest = 0;
    ASSERT_TRUE(w.RunToEnd(darkest));
    EXPECT_GT(darkest, 0.9f) << "a skip always fades through black";
    // Checked again after the full fade, because a comment that was only cleared and not stopped
    // would have typed more letters by now.
    EXPECT_EQ(w.BoxText(), "") << "the stopped comment types no more";
    EXPECT_TRUE(EventSavingSystem::UsedEvents[kEvent]);
    w.ExpectHandedBack("skip");
}

TEST(Cutscene, UnskippableIgnoresTheUsePulseAndHidesSkipControls) {
    CutsceneOptions o;
    o.stopable = false;
    CutsceneWorld w(o);
    w.tw.Step(3);
    EXPECT_FALSE(w.tw.Find("Action"));
    EXPECT_FALSE(w.Shown("DialogueControls/Exit"));
    moveScript::activate = true;
    // Ten steps give the use pulse time to act; the same pulse ends a skippable cutscene within
    // two.
    w.tw.Step(10);
    EXPECT_FALSE(w.Cut()->Ended());
    ASSERT_TRUE(w.tw.StepUntil([&] { return w.Cut()->Ended(); }, 200));
    EXPECT_FALSE(w.Object("Skipped")->ActiveSelf());
    float darkest = 0;
    ASSERT_TRUE(w.RunToEnd(darkest));
    EXPECT_TRUE(w.tw.Find("Action")) << "the use button is back at the end";
}

TEST(Cutscene, LeftMidwayGivesNextItsSpeedUpBack) {
    // The pause menu's title, reload and retry all unload the scene under a running cutscene.
    for (bool unload : {true, false}) {
        SCOPED_TRACE(unload ? "scene unloaded" : "cutscene hidden");
        CutsceneWorld w;
        w.tw.Step(3);
        ASSERT_TRUE(w.Playing());
        ASSERT_FALSE(Dialog::CanBeSpeedUp);
        if (unload) {
            // The target scene has to be registered before the switch. It holds no objects, so
            // nothing in it could restore the speed-up; that must come from the cutscene being
            // torn down.
            w.tw.AddScene(kScene + 1, R"({"objects": []})");
            ASSERT_TRUE(w.tw.SwitchScene(kScene + 1));
        } else {
            w.Object("Director")->SetActive(false);
            w.tw.Step();
        }
        EXPECT_TRUE(Dialog::CanBeSpeedUp);
    }
}

TEST(Cutscene, AlmostBlackFadeImageSkipsTheFadeToBlack) {
    CutsceneWorld w;
    w.tw.Step(3);
    // An alpha of 0.95 is set by hand before the skip. Two steps later the image must still be
    // above 0.9, so the end neither restarted from clear nor lost the black.
    w.tw.Require("Imagelvl").RequireComponent<engine::Image>().color = {0, 0, 0, 0.95f};
    moveScript::activate = true;
    w.tw.Step(2);
    EXPECT_GT(w.Fade(), 0.9f) << "straight to the fade back";
    float darkest = 0;
    ASSERT_TRUE(w.RunToEnd(darkest));
}

TEST(Cutscene, MusicStopsAndTheLastTrackComesBack) {
    for (bool stop : {true, false}) {
        CutsceneOptions o;
        o.stopMusic = stop;
        CutsceneWorld w(o);
        ASSERT_FALSE(w.Playing()) << "the starter fires at the first physics step";
        // The track must start before the cutscene does, since it is the one expected back at the
        // end. No step may come between building the world and this call, or the starter would
        // already have fired.
        AudioSystem::_CallMusic(2, 0.5f, 0, 1);
        ASSERT_TRUE(w.tw.StepUntil([&] { return w.Playing(); }, 5));
        // With StopMusic the index drops to -1 while the cutscene plays; without it track 2 simply
        // stays. Both runs must finish on 2.
        EXPECT_EQ(AudioSystem::indexMusicNow, stop ? -1 : 2);
        float darkest = 0;
        ASSERT_TRUE(w.RunToEnd(darkest));
        EXPECT_EQ(AudioSystem::indexMusicNow, 2);
    }
}

// In a scene already visited the cutscene stops at once and hands the hero back; coming back
// to the scene leaves the selected spell as it was.
TEST(Cutscene, VisitedSceneReleasesTheHero) {
    CutsceneWorld w({}, [] {
        EventSavingSystem::HeroWasHere[kScene] = true;
        // The saved position (2, -1) is where the hero must stand after loading, which shows that
        // the visited branch was really taken.
        EventSavingSystem::LevelCoordsX[kScene] = 2;
        EventSavingSystem::LevelCoordsY[kScene] = -1;
        Spells::SpellsList = {1, 2, 3, 0, 0};
        Spells::Pointer = 1;
    });
    w.tw.Step(4);
    EXPECT_EQ(Spells::Pointer, 1);
    EXPECT_FALSE(w.Object("Director"));
    // Stopping in a visited scene is neither an end nor a skip, so the event must not be recorded.
    EXPECT_FALSE(EventSavingSystem::UsedEvents[kEvent]);
    EXPECT_EQ(w.tw.World().FindWithTag("Player")->Position().XY(), (engine::Vec2{2, -1}));
    w.ExpectHandedBack("visited");
    EXPECT_TRUE(w.Object("Prize")->ActiveSelf()) << "the destroyed cutscene shows its list";
}

TEST(Cutscene, ZoneStarterFadesMovesTheHeroAndFiresOnce) {
    struct Case {
        float x, y;
        bool activate;
        bool moved;
    } cases[] = {
        {3, 2, false, true}, {0, 2, false, false}, {3, 0, false, false}, {3, 2, true, true}};
    for (const auto& c : cases) {
        CutsceneOptions o;
        o.starter = R"({"name": "Starter", "layer": "Zone", "components": [
            {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
            {"type": "StartCutscene", "DirectorObject": "Director", "X": )" +
                    std::to_string(c.x) + R"(, "Y": )" + std::to_string(c.y) + R"(, "Activate": )" +
                    (c.activate ? "true" : "false") + "}]}";
        CutsceneWorld w(o);
        std::string where =
            std::to_string(c.x) + "," + std::to_string(c.y) + (c.activate ? " on use" : "");
        w.tw.Step(10);
        if (c.activate) {
            EXPECT_FALSE(w.Playing()) << where;
            EXPECT_TRUE(Character1::Indicator->ActiveSelf()) << where;
            moveScript::activate = true;
        }
        ASSERT_TRUE(w.tw.StepUntil([&] { return w.Playing(); }, 200)) << where;
        // The cutscene object appears only once the screen is nearly black, which hides the hero's
        // jump to the new place.
        EXPECT_GT(w.Fade(), 0.9f) << where;
        auto at = w.tw.World().FindWithTag("Player")->Position().XY();
        EXPECT_EQ(at == (engine::Vec2{c.x, c.y}), c.moved) << where;
        // The starter destroys itself after fading back, so it cannot fire a second time.
        ASSERT_TRUE(w.tw.StepUntil([&] { return !w.Object("Starter"); }, 200)) << where;
        EXPECT_LT(w.Fade(), 0.05f) << where;
    }
}

// Shown by a script, the starter fades at twice the speed of the zone's.
TEST(Cutscene, StarterOnEnableFadesTwiceAsFast) {
    auto framesToStart = [](const std::string& starter) {
        CutsceneOptions o;
        o.starter = starter;
        CutsceneWorld w(o);
        auto* s = w.Object("Starter");
        // This triggers the starter that begins inactive; the zone one is active already and
        // reacts to the hero instead. The same helper can therefore time both.
        s->SetActive(true);
        int frames = 0;
        // The cap ends the loop if a starter never fires; the count of 300 then goes into the
        // comparison below.
        while (!w.Playing() && frames < 300) {
            w.tw.Step();
            ++frames;
        }
        return frames;
    };
    int zone = framesToStart(R"({"name": "Starter", "layer": "Zone", "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
        {"type": "StartCutscene", "DirectorObject": "Director"}]})");
    int onEnable = framesToStart(R"({"name": "Starter", "active": false, "components": [
        {"type": "StartCutsceneOnActive", "DirectorObject": "Director"}]})");
    // Doubling the fast count should give the slow one within 6 frames: if the zone took 60, this
    // one must take 27 to 33. The slack covers the few frames around the fade that do not scale
    // with its speed.
    EXPECT_NEAR(onEnable * 2, zone, 6);
}
