// The dialogue box: the Next phase machine, line ends under the pause lock, voice parity in
// UTF-16 units, the list and caption forms, and the dialogue controls.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "dialogue/dialogue_mass.h"
#include "dialogue_scene.h"
#include "hero/spells.h"
#include "menus/quick_menu.h"
#include "state/options.h"

using dialogue_test::DialogueWorld;

namespace {

// Which PlayPauseExit method a row calls: Next is DialogueButtPhase, PauseLock is
// PauseLockerChange, Exit is ExitDialogue.
enum class Press { Next, PauseLock, Exit };

// One press on the dialogue controls. The fields up to scaleBefore are written into the static
// dialogue state before the press; the three ending in After are what must be found there
// afterwards. Phase 1 is normal typing, 2 is sped up, 3 is waiting for Next.
struct PhaseCase {
    const char* name;
    int phase;
    bool locker;
    bool speedUp;
    bool menuPaused;
    bool padPaused;
    Press press;
    double scaleBefore;
    int phaseAfter;
    double scaleAfter;
    bool lockerAfter;
};

}  // namespace

TEST(DialogBox, PhaseMachine) {
    // Read in order, the Next rows walk the cycle: 1 to 2 with the scale doubled and the locker
    // set, ignored while the locker is on, then 2 to 3 with the game stopped once it is off, then
    // 3 to 1 at scale 1. With speedUp false the phase and locker still change but the scale stays
    // 1. Either pause flag blocks Next, and the scale stays at 0 in the rows pressed under a
    // pause.
    const PhaseCase cases[] = {
        {"next from normal speeds up", 1, false, true, false, false, Press::Next, 1, 2, 2, true},
        {"next in a timeline only locks", 1, false, false, false, false, Press::Next, 1, 2, 1,
         true},
        {"next while sped up is ignored", 2, true, true, false, false, Press::Next, 2, 2, 2, true},
        {"next from sped up after the hold waits", 2, false, true, false, false, Press::Next, 1, 3,
         0, false},
        {"next from waiting goes on", 3, false, true, false, false, Press::Next, 0, 1, 1, false},
        {"next under the pause menu does nothing", 1, false, true, true, false, Press::Next, 0, 1,
         0, false},
        {"next under the gamepad pause does nothing", 3, false, true, false, true, Press::Next, 0,
         3, 0, false},
        {"pause lock while typing stays normal", 1, false, true, false, false, Press::PauseLock, 1,
         1, 1, false},
        {"pause lock releases a waiting line", 3, false, true, false, false, Press::PauseLock, 0, 1,
         1, false},
        {"pause lock while sped up only marks waiting", 2, true, true, false, false,
         Press::PauseLock, 2, 3, 2, true},
        {"pause lock under the pause menu keeps the phase", 3, false, true, true, false,
         Press::PauseLock, 0, 3, 0, false},
        {"exit goes on at normal speed", 2, true, true, false, false, Press::Exit, 2, 2, 1, true},
        {"exit under the gamepad pause keeps the game stopped", 1, false, true, false, true,
         Press::Exit, 0, 1, 0, false},
    };
    // No dialogue is started and no frame runs between writing the state and reading it back, so a
    // difference can only come from the press itself. The state is written after the world is
    // built, so nothing done while building it can overwrite a row.
    for (const auto& c : cases) {
        DialogueWorld w;
        Dialog::DialoguePhase = c.phase;
        Dialog::DialoguePhaseLocker = c.locker;
        Dialog::CanBeSpeedUp = c.speedUp;
        QuickMenu::pause_now = c.menuPaused;
        CanvasJoystickControl::PausedByPad = c.padPaused;
        w.TimeScale() = c.scaleBefore;
        bool lockBefore = Options::ToDoPauseInCutscenes;
        auto& controls = w.tw.Require("DialogueHud").RequireComponent<PlayPauseExit>();
        if (c.press == Press::Next)
            controls.DialogueButtPhase();
        else if (c.press == Press::PauseLock)
            controls.PauseLockerChange();
        else
            controls.ExitDialogue();
        EXPECT_EQ(Dialog::DialoguePhase, c.phaseAfter) << c.name;
        // Exact comparison of doubles is fine here, as 0, 1 and 2 have exact binary forms.
        EXPECT_EQ(w.TimeScale(), c.scaleAfter) << c.name;
        EXPECT_EQ(Dialog::DialoguePhaseLocker, c.lockerAfter) << c.name;
        // The option flips on each press of the lock, even in the row under the pause menu where
        // phase and scale stay put. It is compared with its value before the press because the
        // press toggles it and does not set a fixed value.
        if (c.press == Press::PauseLock) {
            EXPECT_NE(Options::ToDoPauseInCutscenes, lockBefore) << c.name;
        }
    }
}

// How a line ends: held for Next with the game stopped only under the pause lock and for a
// cutscene line; otherwise the box closes after one physics step.
TEST(DialogBox, LineEndByPauseLockAndForCutscene) {
    // held is true just where lock and forCutscene are both true; list makes no difference to it,
    // so the single line and the list form must end alike.
    struct Case {
        bool lock, forCutscene, list, held;
    } cases[] = {
        {false, false, false, false}, {false, true, false, false}, {true, false, false, false},
        {true, true, false, true},    {false, true, true, false},  {true, true, true, true},
        {true, false, true, false},
    };
    for (const auto& c : cases) {
        DialogueWorld w;
        Options::ToDoPauseInCutscenes = c.lock;
        std::string where = std::string(c.list ? "list" : "line") + (c.lock ? " lock" : "") +
                            (c.forCutscene ? " cutscene" : "");
        if (c.list)
            w.Start(Dialog::Dialogue3(Dialog::masDial, {0}, {2}, {3}, 0.05f, 0.2f, true,
                                      c.forCutscene));
        else
            w.Start(Dialog::Dialogue("Hi.", {0}, 2, 0.05f, 0.2f, true, c.forCutscene));
        EXPECT_FALSE(comment1::IsLock) << where;
        EXPECT_TRUE(w.BoxShown()) << where;
        // Either end stops the stepping: phase 3 means the line is held, IsLock means the dialogue
        // is over. Waiting for just one of them would use up the 120 frames in the rows that take
        // the other way.
        ASSERT_TRUE(
            w.tw.StepUntil([&] { return Dialog::DialoguePhase == 3 || comment1::IsLock; }, 120))
            << where;
        if (!c.held) {
            EXPECT_TRUE(comment1::IsLock) << where;
            EXPECT_FALSE(w.BoxShown()) << where;
            EXPECT_EQ(w.TimeScale(), 1) << where;
            continue;
        }
        EXPECT_EQ(w.TimeScale(), 0) << where;
        // The touch player can always go on: Next is shown while the line waits.
        EXPECT_TRUE(w.Shown("DialogueControls/Next")) << where;
        // 30 frames are half a second of real time, well past the 0.2 s hold, so a line that was
        // merely slow to close would be gone by now.
        w.tw.Step(30);
        EXPECT_FALSE(comment1::IsLock) << where;
        EXPECT_NE(w.BoxText(), "") << where;
        // Stands in for the press of Next: from phase 3 it sets the scale back to 1 at once, and
        // the box then needs a few frames of running time to close.
        Dialog::ChangeDialoguePhase();
        EXPECT_EQ(w.TimeScale(), 1) << where;
        ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 5)) << where;
        EXPECT_EQ(w.BoxText(), "") << where;
    }
}

// Next shown only so that a held line can go on is hidden again when the list ends; left on
// screen it would speed up the game with no dialogue running. Next shown beforehand (the
// cutscene set) stays.
TEST(DialogBox, NextShownForAHeldLineGoesAtTheEnd) {
    for (bool pad : {false, true}) {
        for (bool shownBefore : {false, true}) {
            // The third argument chooses gamepad mode, which decides which object carries Next:
            // the touch button or the PadControls group.
            DialogueWorld w("", "[0, 0]", pad);
            // Both this option and the last argument of Dialogue3 below must be true, or the line
            // would close by itself and phase 3 would never come.
            Options::ToDoPauseInCutscenes = true;
            std::string where = std::string(pad ? "pad" : "touch") +
                                (shownBefore ? ", cutscene set shown" : ", nothing shown");
            const char* next = pad ? "DialogueControls/PadControls" : "DialogueControls/Next";
            if (shownBefore) PlayPauseExit::EnableDialogueControlsForCutscene();
            // A scripted list that leaves the controls as they are at its end.
            w.Start(Dialog::Dialogue3(Dialog::masDial, {0}, {2}, {3}, 0.05f, 0.2f, false, true));
            ASSERT_TRUE(w.tw.StepUntil([] { return Dialog::DialoguePhase == 3; }, 120)) << where;
            EXPECT_TRUE(w.Shown(next)) << where;
            Dialog::ChangeDialoguePhase();
            ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 5)) << where;
            // The control must end as it began: hidden if the held line brought it up, still
            // visible if the cutscene set had shown it first.
            EXPECT_EQ(w.Shown(next), shownBefore) << where;
        }
    }
}

// Blips on every even UTF-16 position except blanks; a line break sounds. Counting bytes
// instead would move every Cyrillic letter's parity.
TEST(DialogBox, VoiceParityCountsUtf16UnitsOnCyrillic) {
    DialogueWorld w;
    // Т0 ы1 _2 м3 о4 й5 \n6 д7 р8 у9 г10: Т о \n р г sound, the blank at 2 does not.
    w.Start(Dialog::Dialogue("Ты мой\nдруг", {1}, 0, 0.05f, 0, true, false));
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 120));
    EXPECT_EQ(w.Voices("v1"), 5);
    EXPECT_EQ(w.Voices("v0"), 0);
    // The list form takes each line's own clip; a short voice list only silences the rest.
    w.Start(Dialog::Dialogue3(Dialog::masDial, {0}, {0, 0}, {5, 7}, 0.05f, 0, true, false));
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 200));
    // The first line, index 5, plays with clip v0 and gives the 5 blips; the second, index 7, has
    // no entry in the voice list and adds none. v1 still reads 5 from the dialogue before, as the
    // counts carry over within one world.
    EXPECT_EQ(w.Voices("v0"), 5);
    EXPECT_EQ(w.Voices("v1"), 5);
}

// moveyes is cleared first so that finding it true at the end shows the dialogue's end set it.
TEST(DialogBox, TypesEachCharacterAndLeavesTheHeroFreeAtTheEnd) {
    DialogueWorld w;
    moveScript::moveyes = false;
    w.Start(Dialog::Dialogue("Добрый день", {0}, 3, 0.05f, 0.5f, true, false));
    // The first letter is there before any frame has run, since a sequence runs up to its first
    // wait when started. It must be a whole letter: in UTF-8 this one takes two bytes, and typing
    // by bytes would show half of it.
    EXPECT_EQ(w.BoxText(), "Д");
    ASSERT_TRUE(w.tw.StepUntil([&] { return w.BoxText() == "Добрый день"; }, 120));
    EXPECT_TRUE(w.PortraitShown());
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 60));
    EXPECT_EQ(w.BoxText(), "");
    EXPECT_FALSE(w.BoxShown());
    EXPECT_FALSE(w.PortraitShown());
    EXPECT_TRUE(moveScript::moveyes);
    EXPECT_TRUE(moveScript::hero->Enabled());
    EXPECT_FALSE(CanvasJoystickControl::IsCutscene);
}

// Ten characters at 0.05 s plus a hold of 1 s make about 1.5 s, or 90 frames at 60 a second. Sped
// up after 3 frames, the remaining 87 or so take about half as many, which gives a total a little
// above half of normal.
TEST(DialogBox, SpeedUpHalvesTheRestOfTheLineAndItsHold) {
    auto framesFor = [](bool speedUp) {
        DialogueWorld w;
        w.Start(Dialog::Dialogue("0123456789", {0}, 0, 0.05f, 1, true, false));
        w.tw.Step(3);
        if (speedUp) Dialog::ChangeDialoguePhase();
        int frames = 0;
        // The cap of 400 frames keeps the loop from running forever if the dialogue does not end.
        while (!comment1::IsLock && frames < 400) {
            w.tw.Step();
            ++frames;
            // The scale is checked only while the locker is on, because the speed-up is over once
            // it clears.
            if (speedUp && !comment1::IsLock && Dialog::DialoguePhaseLocker) {
                EXPECT_EQ(w.TimeScale(), 2);
            }
        }
        // Speed and phase must be back to normal after the close, or the game would go on at
        // double speed with no dialogue running.
        EXPECT_EQ(w.TimeScale(), 1);
        EXPECT_EQ(Dialog::DialoguePhase, 1);
        return frames;
    };
    int normal = framesFor(false), fast = framesFor(true);
    // With normal at 90 the band is 36 to 54 frames. Speeding up the typing alone would leave the
    // hold its full 60 frames and break the upper limit; skipping the hold would fall below the
    // lower one. The band also absorbs waits rounding to whole frames. Multiplying before dividing
    // matters, as 6 / 10 is 0 in integers.
    EXPECT_LT(fast, normal * 6 / 10);
    EXPECT_GT(fast, normal * 4 / 10);
}

TEST(DialogBox, EmptyLinesAndEmptyListsCloseCleanly) {
    DialogueWorld w;
    // An empty entry: box and portrait shown, held for its hold time, then closed.
    w.Start(Dialog::Dialogue3(Dialog::masDial, {}, {4}, {4}, 0.05f, 0.3f, true, false));
    w.tw.Step();
    EXPECT_TRUE(w.BoxShown());
    EXPECT_TRUE(w.PortraitShown());
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 60));
    // No indices: opened and closed within the first step.
    w.TimeScale() = 1;
    // Start must return with the dialogue already over, as no step follows before the checks. The
    // cutscene flag is set here, yet with no line to hold the game must not stop.
    w.Start(Dialog::Dialogue3(Dialog::masDial, {}, {}, {}, 0.05f, 1, true, true));
    EXPECT_TRUE(comment1::IsLock);
    EXPECT_FALSE(w.BoxShown());
    EXPECT_EQ(w.TimeScale(), 1);
    EXPECT_FALSE(CanvasJoystickControl::IsCutscene);
}

// A line index outside the table or a missing portrait number is logged; the dialogue still
// ends, so the hero is never left frozen.
TEST(DialogBox, BadIndicesAreLoggedAndTheDialogueStillEnds) {
    DialogueWorld w;
    w.Start(Dialog::Dialogue3(Dialog::masDial, {0}, {1}, {3, 99, -1}, 0.05f, 0, true, false));
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 200));
    EXPECT_TRUE(w.tw.LogHas("line index 99 outside the line table of 8 entries"));
    EXPECT_TRUE(w.tw.LogHas("line index -1 outside"));
    EXPECT_TRUE(w.tw.LogHas("no portrait number for line 1"));
    // Index 8 is the first one past the end and gives an empty string, which catches a bounds
    // check that is off by one.
    EXPECT_EQ(Dialog::Line(8), "");
    EXPECT_EQ(Dialog::Line(3), "Hello there.");
}

TEST(DialogBox, CaptionStartsOnItsSecondRowAndRunsBesideADialogue) {
    DialogueWorld w;
    w.Start(Dialog::Dialogue("Long enough line.", {0}, 0, 0.05f, 0, true, false));
    auto& caption = w.Hud("Caption").RequireComponent<engine::Text>();
    w.Start(Dialog::Titres("Мельница", 0.05f, 0.2f));
    EXPECT_EQ(caption.text, "\nМ");
    EXPECT_FALSE(comment1::IsLock);
    // The hero is switched off by hand so that the last check can see him switched on again by the
    // time the caption has cleared.
    moveScript::enable(false);
    ASSERT_TRUE(w.tw.StepUntil([&] { return caption.text == "\nМельница"; }, 120));
    EXPECT_EQ(Dialog::DialoguePhase, 1);
    ASSERT_TRUE(w.tw.StepUntil([&] { return caption.text.empty(); }, 60));
    EXPECT_TRUE(moveScript::hero->Enabled());
}

TEST(DialogBox, LanguagePicksTheTableOnceAScene) {
    const std::vector<std::string> rus = {"ру"}, eng = {"en"};
    auto* savedRus = Dialog::masDialRus;
    auto* savedEng = Dialog::masDialEng;
    // The statics hold pointers and not copies, so these local tables have to outlive the scenes
    // loaded in the loop.
    Dialog::masDialRus = &rus;
    Dialog::masDialEng = &eng;
    // Only 1 selects Russian; values outside the two known languages, such as 2 and -1, fall back
    // to English.
    for (auto [lang, want] : {std::pair{1, "ру"}, {0, "en"}, {2, "en"}, {-1, "en"}}) {
        testing_support::TestWorld tw;
        for (const char* n : {"t0", "t1", "t2", "t3", "s0", "s1", "s2", "s3", "s4", "s5", "s6",
                              "s7", "s8", "s9", "s10", "v0", "v1"})
            engine::Audio::Get().AddClip(dialogue_test::LongTone(n));
        Options::Language = lang;
        tw.LoadJson(dialogue_test::DialogueScene());
        tw.Step();
        ASSERT_EQ(Dialog::masDial.size(), 1u);
        EXPECT_EQ(Dialog::masDial[0], want) << lang;
        EXPECT_TRUE(tw.LogHas(std::to_string(lang)));
        // 1 - lang swaps 0 and 1, the two values that select different tables, so picking the
        // table again in mid-scene would show up as the wrong text.
        Options::Language = 1 - lang;
        tw.Step();
        EXPECT_EQ(Dialog::masDial[0], want) << "a change waits for the next scene";
    }
    Dialog::masDialRus = savedRus;
    Dialog::masDialEng = savedEng;
}

TEST(DialogControls, ShowAndHideInTouchAndGamepadMode) {
    for (bool pad : {false, true}) {
        DialogueWorld w("", "[0, 0]", pad);
        const char* where = pad ? "gamepad" : "touch";
        EXPECT_FALSE(w.Shown("Strips")) << where;
        // The parent stays active while its buttons are hidden, so showing the controls means
        // switching the children.
        EXPECT_TRUE(w.Shown("DialogueControls") && !w.Shown("DialogueControls/Next")) << where;
        PlayPauseExit::EnableDialogueControls();
        EXPECT_EQ(w.Shown("DialogueControls/Exit"), !pad) << where;
        EXPECT_EQ(w.Shown("DialogueControls/Next"), !pad) << where;
        EXPECT_EQ(w.Shown("DialogueControls/PadControls"), pad) << where;
        // ActiveSelf reads the object's own switch, whatever the state of its parents.
        EXPECT_FALSE(w.tw.Find("TouchControls")->FindChild("PhoneControls")->ActiveSelf()) << where;
        // The cutscene set after the dialogue set keeps Exit unless OffExit ran.
        PlayPauseExit::EnableDialogueControlsForCutscene();
        EXPECT_EQ(w.Shown("DialogueControls/Exit"), !pad) << where;
        PlayPauseExit::OffExit();
        EXPECT_FALSE(w.Shown("DialogueControls/Exit")) << where;
        EXPECT_FALSE(w.Shown("DialogueControls/PadControls/PadExit")) << where;
        PlayPauseExit::DisableDialogueControls();
        EXPECT_FALSE(w.Shown("DialogueControls/Next")) << where;
        EXPECT_FALSE(w.Shown("DialogueControls/PadControls")) << where;
        // The touch controls come back in touch mode only.
        EXPECT_EQ(w.tw.Find("TouchControls")->FindChild("PhoneControls")->ActiveSelf(), !pad)
            << where;
        PlayPauseExit::EnableStrips();
        EXPECT_TRUE(w.Shown("Strips")) << where;
        PlayPauseExit::DisableStrips();
        EXPECT_FALSE(w.Shown("Strips")) << where;
    }
}

// Loading a scene with the dialogue interface keeps the hero's spell selection; only the end of
// a cutscene moves it on (and clears the swords in flight).
TEST(DialogControls, SceneLoadKeepsTheSelectedSpell) {
    // The callback puts pointer 1 in place for the scene load, so the check after it compares with
    // a known value.
    DialogueWorld w("", "[0, 0]", false, [] {
        Spells::SpellsList = {1, 2, 3, 0, 0};
        Spells::Pointer = 1;
    });
    EXPECT_EQ(Spells::Pointer, 1);
    // The strips are already hidden after the load although the pointer has not moved, so hiding
    // them at load must not go through the step that ends a cutscene.
    EXPECT_FALSE(w.Shown("Strips"));
    PlayPauseExit::EnableStrips();
    PlayPauseExit::DisableStrips();
    EXPECT_EQ(Spells::Pointer, 2);
}

TEST(DialogControls, PauseLockSwitchUpdatesEveryAnimationAndIsStored) {
    DialogueWorld w;
    auto& controls = w.tw.Require("DialogueHud").RequireComponent<PlayPauseExit>();
    controls.PauseLockerChange();
    EXPECT_TRUE(Options::ToDoPauseInCutscenes);
    // An assertion that stops the test: with an empty list the loops below would check nothing and
    // pass.
    ASSERT_EQ(PlayPauseExit::_PauseLockerAnimators.size(), 2u);
    for (auto& a : PlayPauseExit::_PauseLockerAnimators)
        EXPECT_TRUE(a->GetBool("Lock"));
    controls.PauseLockerChange();
    for (auto& a : PlayPauseExit::_PauseLockerAnimators)
        EXPECT_FALSE(a->GetBool("Lock"));
}

// Exit during a dialogue that no zone holds hides the box; the typing goes on unseen and the
// dialogue's own end runs as usual.
TEST(DialogControls, ExitHidesTheBoxAndSetsTheUsePulse) {
    DialogueWorld w;
    w.Start(Dialog::Dialogue("Some words here", {0}, 0, 0.05f, 0, true, true));
    w.tw.Step(6);
    // Set by hand so that the check after Exit can see it cleared.
    CanvasJoystickControl::IsCutscene = true;
    w.tw.Require("DialogueHud").RequireComponent<PlayPauseExit>().ExitDialogue();
    EXPECT_FALSE(w.BoxShown());
    EXPECT_TRUE(moveScript::activate);
    EXPECT_FALSE(CanvasJoystickControl::IsCutscene);
    // Exit hides the box but does not finish the dialogue: IsLock turns true only when the typing
    // has run out, about 0.75 s for these 15 characters.
    EXPECT_FALSE(comment1::IsLock);
    ASSERT_TRUE(w.tw.StepUntil([] { return comment1::IsLock; }, 200));
    EXPECT_EQ(w.BoxText(), "");
}

// Language 3 is no known language and must give the English text, just as 0 does. The Text
// component starts with no text in the scene, so what is read back was put there by EndingTitre.
TEST(CreditsText, RussianOnlyForLanguageOne) {
    for (auto [lang, want] : {std::pair{1, "Конец"}, {0, "The End"}, {3, "The End"}}) {
        testing_support::TestWorld tw;
        Options::Language = lang;
        tw.LoadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"},
              {"type": "Text"}, {"type": "EndingTitre", "russian": "Конец",
               "english": "The End"}]}]}]})");
        tw.Step();
        EXPECT_EQ(tw.Require("Canvas").FindChild("Label")->RequireComponent<engine::Text>().text,
                  want)
            << lang;
    }
}

TEST(DialogControls, LabelsFollowTheLanguageAndNameThePadsNextButton) {
    struct Case {
        int language;
        const char* next;
        const char* exit;
    };
    const Case cases[] = {{0, "NEXT", "EXIT"}, {1, "ДАЛЕЕ", "ВЫХОД"}};
    for (const Case& c : cases) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << c.language << (pad ? ", pad" : ""));
            DialogueWorld w("", "[0, 0]", pad, [&] { Options::Language = c.language; });
            // The button the input map gives Next on a controller ("b" -> "[B]").
            std::ifstream file(w.tw.World().AssetPath("input.json"));
            // The expected button is read from the same map the game ships with, so rebinding Next
            // there does not break the test.
            auto map = engine::Json::parse(file);
            std::string button = map["buttons"]["NextButton"]["controller"][0];
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF, which a plain char can hold.
            for (char& ch : button)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            PlayPauseExit::EnableDialogueControls();
            w.tw.Step();
            auto label = [&](const char* path) {
                return w.Hud(path).RequireComponent<engine::Text>().text;
            };
            if (pad) {
                // With "b" in the map, language 0 gives "[B] NEXT" and language 1 gives "[B]
                // ДАЛЕЕ".
                EXPECT_EQ(label("DialogueControls/PadControls/PadNext"),
                          "[" + button + "] " + c.next);
                // Unlike Next, the button name for Exit is written out here and not taken from the
                // map.
                EXPECT_EQ(label("DialogueControls/PadControls/PadExit"),
                          std::string("[START] ") + c.exit);
            } else {
                EXPECT_EQ(label("DialogueControls/Next/Label"), c.next);
                EXPECT_EQ(label("DialogueControls/Exit/Label"), c.exit);
            }
        }
    }
}
