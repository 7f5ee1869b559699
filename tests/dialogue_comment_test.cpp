// Comment zones (every kind against the use pulse, checkcomm and the dialogue lock), held
// comments closed by use, scripted comments and titles.
#include <gtest/gtest.h>

#include "dialogue_scene.h"
#include "hero/character1.h"
#include "platform/input.h"
#include "state/options.h"

using dialogue_test::DialogueWorld;

namespace {

// A zone of `kind` around the hero, speaking entry 3 (or the list 3, 6).
std::string Zone(int kind, const std::string& more = "") {
    // `more` is spliced into the still open comment1 object, so it has to begin with a comma.
    // Zone(1, R"(, "checkcomm": false)") ends in "t": 0.1, "checkcomm": false and then the three
    // closing braces.
    return R"({"template": "CommentZone", "name": "Zone", "fields": {"comment1": {"type": )" +
           std::to_string(kind) + R"(, "mas": [3, 6], "masav": [1, 2], "t": 0.1)" + more + "}}}";
}

// Works only in a world built with Zone(), since it looks the object up by that name and fails the
// test when it is absent.
comment1& Comment(DialogueWorld& w) {
    return w.tw.Require("Zone").RequireComponent<comment1>();
}

// Steps until at least one more physics step has run.
void PhysicsStep(DialogueWorld& w) {
    // A frame may pass without a physics step, so the counter decides, not the number of frames.
    // The result of StepUntil is dropped: if no step came within 4 frames, the checks that follow
    // in the caller would show it.
    long long n = w.tw.Time().physicsStepCount;
    w.tw.StepUntil([&] { return w.tw.Time().physicsStepCount > n; }, 4);
}

}  // namespace

// Each row sets the three inputs a zone reads (use pulse, checkcomm, dialogue lock), runs a
// physics step and checks whether the zone spoke. For example, {5, true, true, true, true, false}
// says that kind 5 with everything set speaks and clears checkcomm, while the same inputs leave
// kind 6 speaking with checkcomm kept, and kind 7 silent.
TEST(CommentZone, KindsAgainstUseCheckcommAndLock) {
    struct Case {
        int kind;
        // A true lock means that no dialogue is running, so the zone is free to speak; the rows
        // with lock false expect silence whatever the other inputs are.
        bool use, checkcomm, lock;
        bool starts, checkcommAfter;
    } cases[] = {
        {1, false, true, true, true, false},  {1, false, false, true, false, false},
        {1, true, true, false, false, true},  {2, false, true, true, false, true},
        {2, true, false, true, true, false},  {2, true, true, false, false, true},
        {3, false, true, true, true, false},  {3, true, false, true, false, false},
        {4, false, true, true, true, false},  {4, false, false, true, false, false},
        {4, true, true, false, false, true},  {5, false, true, true, false, true},
        {5, true, false, true, false, false}, {5, true, true, true, true, false},
        {6, true, true, true, true, true},    {6, false, false, true, false, true},
        {6, true, false, true, false, true},  {6, true, true, false, false, true},
        {7, true, true, true, false, true},
    };
    // A new world for each row keeps a dialogue begun by one row from blocking the next through
    // the static lock.
    for (const auto& c : cases) {
        DialogueWorld w(Zone(c.kind));
        std::string where = "kind " + std::to_string(c.kind) + (c.use ? " use" : "") +
                            (c.checkcomm ? " checkcomm" : "") + (c.lock ? " lock" : "");
        comment1::IsLock = false;  // let the contact settle without speaking
        w.tw.Step(4);
        ASSERT_TRUE(Comment(w).InZone()) << where;
        // The inputs are set only now, after the contact has settled, so the next physics step is
        // the first to see them together. Set earlier, a zone that needs no use pulse could speak
        // during the settling frames and change checkcomm before the check.
        Comment(w).checkcomm = c.checkcomm;
        comment1::IsLock = c.lock;
        moveScript::activate = c.use;
        PhysicsStep(w);
        auto& caption = w.Hud("Caption").RequireComponent<engine::Text>();
        // Kind 4 writes to the caption and leaves the box alone, so its start has to be read from
        // the caption text.
        bool started = c.kind == 4 ? !caption.text.empty() : w.BoxShown();
        EXPECT_EQ(started, c.starts) << where;
        EXPECT_EQ(Comment(w).checkcomm, c.checkcommAfter) << where;
        // Starting uses up the pulse; left set, one press could trigger something else on a later
        // step.
        if (c.starts) {
            EXPECT_FALSE(moveScript::activate) << where;
        }
        if (c.kind == 4 && c.starts) {
            EXPECT_TRUE(comment1::IsLock) << "a caption never locks";
        }
    }
}

// Kind 1 speaks on contact alone, so checkcomm is false here to keep it quiet. The use kinds must
// show the hint even with checkcomm false.
TEST(CommentZone, UseHintOnlyForUseKindsAndLeavingHidesIt) {
    for (int kind : {1, 2, 5, 6}) {
        DialogueWorld w(Zone(kind, R"(, "checkcomm": false)"));
        w.tw.Step(4);
        bool onUse = kind != 1;
        EXPECT_EQ(Character1::Indicator->ActiveSelf(), onUse) << kind;
        // While a dialogue runs the hint is not refreshed, but leaving still hides it.
        comment1::IsLock = false;
        // Moves the hero well outside the zone; the frames after it give physics time to report
        // that the contact has ended.
        w.tw.World().FindWithTag("Player")->SetPosition(engine::Vec2{5, 0});
        w.tw.Step(4);
        EXPECT_FALSE(Comment(w).InZone()) << kind;
        EXPECT_FALSE(Character1::Indicator->ActiveSelf()) << kind;
    }
}

// Follows one held comment through its whole life: use starts it and freezes the hero, Exit closes
// it and gives back movement and the phone controls, and a second use speaks with the hero left
// free. The steps share static state, so their order matters.
TEST(CommentZone, HeldCommentClosesOnUseAndLaterSpeaksWithoutHolding) {
    DialogueWorld w(Zone(2, R"(, "Stay": true, "ForCutscene": false, "t": 2)"));
    w.tw.Step(4);
    // Walking in: the held hero must not glide on with his last velocity.
    auto& body = w.tw.World().FindWithTag("Player")->RequireComponent<engine::Rigidbody2D>();
    // A non-zero speed beforehand gives the zero checks below their meaning; a hero already at
    // rest would pass them without being stopped.
    body.SetVelocity({0.5f, 0});
    moveScript::activate = true;
    PhysicsStep(w);
    ASSERT_FALSE(comment1::IsLock);
    EXPECT_FALSE(moveScript::moveyes);
    EXPECT_EQ(body.Velocity().x, 0);
    EXPECT_EQ(moveScript::hero->Speed(), 0);
    EXPECT_TRUE(w.Shown("DialogueControls/Exit"));
    EXPECT_FALSE(w.tw.Find("TouchControls")->FindChild("PhoneControls")->ActiveSelf());
    w.tw.Step(10);
    // Exit sets the use pulse, which closes the held comment.
    w.tw.Require("DialogueHud").RequireComponent<PlayPauseExit>().ExitDialogue();
    // One frame is enough for the zone to see the pulse that ExitDialogue has set and to close the
    // comment.
    w.tw.Step();
    EXPECT_TRUE(comment1::IsLock);
    EXPECT_FALSE(Comment(w).checkcomm);
    EXPECT_EQ(w.BoxText(), "");
    EXPECT_FALSE(w.BoxShown());
    EXPECT_TRUE(moveScript::moveyes);
    EXPECT_FALSE(w.Shown("DialogueControls/Exit"));
    EXPECT_TRUE(w.tw.Find("TouchControls")->FindChild("PhoneControls")->ActiveSelf());
    // Typing that had survived the close would put new letters into the box during these frames.
    w.tw.Step(30);
    EXPECT_EQ(w.BoxText(), "") << "the stopped dialogue types no more";
    // The next use speaks again, without holding the hero.
    moveScript::activate = true;
    // checkcomm was cleared by the first run, yet kind 2 still answers to use, as in the row {2,
    // true, false, true, true, false} of the table above.
    PhysicsStep(w);
    EXPECT_FALSE(comment1::IsLock);
    EXPECT_TRUE(moveScript::moveyes);
    EXPECT_FALSE(w.Shown("DialogueControls/Exit"));
}

// Kind 6 keeps checkcomm set after speaking, so a second pulse must start it again. The wait at
// the end of each run matters: until the lock is back to true, the zone would ignore the next
// pulse.
TEST(CommentZone, EveryUseKindSpeaksAgainOnceTheLastDialogueEnded) {
    DialogueWorld w(Zone(6));
    w.tw.Step(4);
    for (int run = 0; run < 2; ++run) {
        moveScript::activate = true;
        PhysicsStep(w);
        EXPECT_FALSE(comment1::IsLock) << run;
        ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 300)) << run;
    }
}

// Drives the zone through the keyboard state instead of writing moveScript::activate, which covers
// the path from the key to the zone.
TEST(CommentZone, KeyEAlsoUses) {
    DialogueWorld w(Zone(2));
    w.tw.Step(4);
    engine::Input::Get().SetKey(engine::Key::E, true);
    w.tw.StepUntil([] { return !comment1::IsLock; }, 4);
    EXPECT_FALSE(comment1::IsLock);
}

// Kind 1 marks a cutscene but is typed as a plain line: the pause lock never holds it.
TEST(CommentZone, KindOneIsNeverHeldByThePauseLock) {
    // ForCutscene and the pause lock together are what holds a line in phase 3 with time stopped,
    // so this zone has both set.
    DialogueWorld w(Zone(1, R"(, "ForCutscene": true)"));
    Options::ToDoPauseInCutscenes = true;
    w.tw.Step(3);
    ASSERT_TRUE(w.tw.StepUntil([] { return !comment1::IsLock; }, 10));
    EXPECT_TRUE(CanvasJoystickControl::IsCutscene);
    // This wait is the real check: a held line stays open until Next is pressed, and nobody
    // presses it here, so the wait would run out.
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 120));
    EXPECT_NE(Dialog::DialoguePhase, 3);
    EXPECT_EQ(w.TimeScale(), 1);
}

// Enabling the object is what starts the comment. The checks right after show("Script") run
// without a frame in between, so the hero must be stopped and the controls shown within SetActive
// itself.
TEST(ScriptedComment, SpeaksItsListWhenShown) {
    DialogueWorld w(R"({"name": "Script", "active": false, "components": [{"type": "activeComment",
        "mas": [3, 6], "masav": [0, 1], "t": 0.1, "SceneControls": true, "PhoneControlsAppear": true}]},
        {"name": "Walker", "active": false, "components": [{"type": "activeComment",
        "mas": [3], "masav": [0], "move": true}]})");
    // Set to true first, so that the false seen after show("Script") can only come from the
    // comment.
    moveScript::moveyes = true;
    // Goes through the list of all objects because it also holds the inactive ones, and both
    // scripts start inactive.
    auto show = [&](const char* name) {
        for (auto& o : w.tw.World().AllObjects())
            if (o->Name() == name) o->SetActive(true);
    };
    show("Script");
    EXPECT_FALSE(moveScript::moveyes);
    EXPECT_EQ(moveScript::hero->Speed(), 0);
    EXPECT_TRUE(w.Shown("DialogueControls/Next"));
    EXPECT_FALSE(w.Shown("DialogueControls/Exit"));
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 300));
    EXPECT_FALSE(w.Shown("DialogueControls/Next")) << "PhoneControlsAppear hides them at the end";
    EXPECT_TRUE(moveScript::moveyes);
    // Comes after the first list has ended, so the lock is open again and moveyes is back to true;
    // the check then shows that a comment with `move` leaves it that way.
    show("Walker");
    EXPECT_TRUE(moveScript::moveyes) << "move lets the hero walk";
}

// Enables the same title twice. With onetime the second enabling must leave the caption empty;
// without it the text must come back.
TEST(ScriptedTitle, OnetimeShowsOnlyOnTheFirstEnabling) {
    for (bool onetime : {true, false}) {
        DialogueWorld w(
            R"({"name": "Title", "active": false, "components": [{"type": "activeTitre", "mas": [6],
            "t": 0.1, "onetime": )" +
            std::string(onetime ? "true" : "false") + "}]}");
        auto& caption = w.Hud("Caption").RequireComponent<engine::Text>();
        engine::GameObject* title = nullptr;
        for (auto& o : w.tw.World().AllObjects())
            if (o->Name() == "Title") title = o.get();
        title->SetActive(true);
        // rfind with position 0 tests for a prefix. The line break comes first because a caption
        // starts on its second row, and the rest is not typed yet.
        EXPECT_EQ(caption.text.rfind("\nS", 0), 0u) << onetime;
        // The caption has to be empty before the second enabling, or text left from the first
        // would be taken for a repeat.
        ASSERT_TRUE(w.tw.StepUntil([&] { return caption.text.empty(); }, 200));
        title->SetActive(false);
        title->SetActive(true);
        EXPECT_EQ(caption.text.empty(), onetime);
    }
}

// A list without voices speaks with clip 0 on every line.
TEST(ScriptedComment, EmptyVoiceListUsesClipZero) {
    // The JSON gives no voice list at all, so both lines depend on the fallback.
    DialogueWorld w(R"({"name": "Script", "active": false, "components": [{"type": "activeComment",
        "mas": [3, 6], "masav": [0, 1], "move": true}]})");
    for (auto& o : w.tw.World().AllObjects())
        if (o->Name() == "Script") o->SetActive(true);
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 300));
    // Entry 3, "Hello there.", sounds at its even positions 0 to 10, which makes 6 blips. More
    // than 10 therefore needs the second line to sound as well.
    EXPECT_GT(w.Voices("v0"), 10);
    EXPECT_EQ(w.Voices("v1"), 0);
}
