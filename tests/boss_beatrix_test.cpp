// Beatrix on a small arena: every phase's opening list and random draws as tables (templates,
// points, rows and waits from a recorder of creations), the heart windows, the phase changes
// by lives, the star attack frame by frame, and the end: taken once, committed in the story
// (also when the commit fails), not committed in the rush, whose win removes her.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "beatrix_scene.h"
#include "hero/move_script.h"
#include "platform/timeline.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

using beatrix_test::Arena;
using beatrix_test::Creation;
using world_test::FramesFor;

namespace {

// Cross and Line steps are checked object by object and Show steps by the heart staying open. A
// Star row checks only how the attack starts, because the whole attack has a test of its own.
enum class Kind { Cross, Line, Star, Show };

// One expected step, filled in by position, so the order of the fields matters and a row that
// needs `phrase` or `bar` must write out the zeros before it. {1, 4, Line, fog, {}, 0, 0.2f, 4, 2}
// reads as phase 1, step 4: four BeatrixFog at height 2, 0.2 s apart.
struct Row {
    int stage, count;
    Kind kind;
    const char* bullet = "";
    std::vector<int> points = {};  // cross: the mask's points
    float d = 0;
    float wait = 0;  // cross: seconds after the spawn; line: seconds between objects
    int lineCount = 0;
    float lineY = 0;
    // At -1 CheckRow looks at no phrase at all; it does not assert that none is shown.
    int phrase = -1;  // shown at the choice
    bool bar = true;  // Show: the life bar too
};

// The even and the odd indices of Beatrix::CrossPoint, which CheckRow uses to recognise where an
// object was made.
const std::vector<int> kOrtho{0, 2, 4, 6}, kDiag{1, 3, 5, 7};
// The cross points left when two are taken out, in ascending order: AllBut(0, 4) gives {1, 2, 3,
// 5, 6, 7}.
std::vector<int> AllBut(int a, int b) {
    std::vector<int> v;
    for (int k = 0; k < 8; ++k)
        if (k != a && k != b) v.push_back(k);
    return v;
}

// Frames of a wait as the engine counts it: at least one.
int WaitFrames(float s) {
    return std::max(1, FramesFor(s));
}

// Runs one step on an arena already set by Begin, so that the next frame is the choice. Durations
// are compared exactly as frame differences; the limits given to FrameUntil only stop a step that
// hangs. A failed ASSERT leaves this function alone, so RunRows still goes on to the next row.
void CheckRow(Arena& a, const Row& r) {
    a.Frame();  // the choice
    const int choice = a.frame;
    if (r.phrase >= 0) {
        EXPECT_TRUE(a.Named("Phrase" + std::to_string(r.phrase))->ActiveSelf());
    }
    switch (r.kind) {
        case Kind::Show: {
            EXPECT_TRUE(a.Heart().ActiveSelf());
            EXPECT_EQ(a.Bar().ActiveSelf(), r.bar);
            // CanDoDamage still being false after this means that no next choice has been
            // released.
            a.Frames(FramesFor(3));
            EXPECT_TRUE(a.made.empty()) << "a heart showing starts nothing";
            EXPECT_FALSE(a.Witch().CanDoDamage) << "and waits for a hit";
            return;
        }
        case Kind::Star: {
            EXPECT_EQ(a.Pose(), 3);
            EXPECT_TRUE(a.Named("TC4")->ActiveSelf());
            return;
        }
        case Kind::Cross: {
            // FrameUntil stops in the first frame that made anything, so a complete `made` at this
            // point, with each creation carrying this frame's number, shows that the whole cross
            // appears at once.
            ASSERT_TRUE(a.FrameUntil([&] { return !a.made.empty(); }, FramesFor(2)));
            EXPECT_EQ(a.frame - choice, FramesFor(1));
            EXPECT_EQ(a.Pose(), 2);
            std::set<int> got;
            for (const auto& c : a.made) {
                EXPECT_EQ(c.name, r.bullet);
                EXPECT_EQ(c.frame, a.frame);
                for (int k = 0; k < 8; ++k) {
                    // The point is found backwards: the place of the creation is compared with all
                    // eight points around the hero's recorded position at distance d. An object
                    // that lies on none of them adds nothing to `got`, so the set comparison below
                    // fails.
                    engine::Vec2 p = Beatrix::CrossPoint(k, c.hero, r.d);
                    if (std::abs(p.x - c.at.x) < 1e-4f && std::abs(p.y - c.at.y) < 1e-4f)
                        got.insert(k);
                }
            }
            EXPECT_EQ(got, std::set<int>(r.points.begin(), r.points.end()));
            // The set hides two objects made on the same point; the plain count does not.
            EXPECT_EQ(a.made.size(), r.points.size());
            const int spawn = a.frame;
            // CanDoDamage turning true marks the end of the step, so this measures the wait after
            // the spawn. 13 s leaves room for the longest wait in the tables, 11.8 s.
            ASSERT_TRUE(a.FrameUntil([&] { return a.Witch().CanDoDamage; }, FramesFor(13)));
            EXPECT_EQ(a.frame - spawn, WaitFrames(r.wait));
            return;
        }
        case Kind::Line: {
            // A line is spread over many frames, so it is run to its end first and the recorded
            // creations are compared afterwards.
            ASSERT_TRUE(a.FrameUntil([&] { return a.Witch().CanDoDamage; }, FramesFor(20)));
            ASSERT_EQ(static_cast<int>(a.made.size()), r.lineCount);
            EXPECT_EQ(a.made[0].frame - choice, FramesFor(1));
            for (std::size_t i = 0; i < a.made.size(); ++i) {
                EXPECT_EQ(a.made[i].name, r.bullet);
                EXPECT_FLOAT_EQ(a.made[i].at.y, r.lineY);
                // The x is held only to a range ten wide, from kLineCentre - 5 up to but not
                // including kLineCentre + 5. The 1e-4 at the lower end allows for float rounding.
                EXPECT_GE(a.made[i].at.x, Beatrix::kLineCentre - 5 - 1e-4f);
                EXPECT_LT(a.made[i].at.x, Beatrix::kLineCentre + 5);
                if (i > 0) {
                    EXPECT_EQ(a.made[i].frame - a.made[i - 1].frame, WaitFrames(r.wait));
                }
            }
            return;
        }
    }
}

// Runs each row on a fresh Arena, so no state passes from one step to the next. With drawRange 0 a
// row's `count` is the step itself; above 0 it is the random draw wanted, and the step is set
// separately.
void RunRows(const std::vector<Row>& rows, int drawRange) {
    for (const Row& r : rows) {
        SCOPED_TRACE("phase " + std::to_string(r.stage) + ", step " + std::to_string(r.count));
        Arena a;
        // Phase 4 gets one life, the number she has when hits bring her there; the other phases
        // start with the full 11.
        a.Begin(r.stage, r.count, r.stage == 4 ? 1 : 11);
        // Seeding has to come before CheckRow, whose first frame makes the draw.
        if (drawRange > 0) Arena::SeedFor(drawRange, r.count);
        // Begin was given the draw as its step, so the step is overwritten here with 8, 9 or 2 for
        // phases 1, 2 and 3. The row {3, 4, ...} is thus draw 4 taken at step 2, and StageCount
        // must read 3 afterwards.
        if (drawRange > 0) a.Witch().StageCount = r.stage == 1 ? 8 : r.stage == 2 ? 9 : 2;
        CheckRow(a, r);
        if (r.kind != Kind::Show) {
            int before = drawRange > 0 ? (r.stage == 1 ? 8 : r.stage == 2 ? 9 : 2) : r.count;
            EXPECT_EQ(a.Witch().StageCount, before + 1);
        }
    }
}

}  // namespace

TEST(BeatrixLists, OpeningStepsOfEveryPhase) {
    const char *orb = "BeatrixOrb", *spark = "BeatrixSpark", *frog = "BeatrixFrog",
               *cauldron = "BeatrixCauldron", *fog = "BeatrixFog";
    // The Show rows differ in their tail: {1, 5} writes zeros to reach phrase 0, {1, 7} keeps the
    // defaults and so expects the bar without naming a phrase, and the phase 4 rows spell out -1
    // to reach `bar` = false.
    RunRows(
        {
            {1, 0, Kind::Cross, spark, {1, 3}, 1, 1},
            {1, 1, Kind::Cross, spark, {5, 7}, 1, 1},
            {1, 2, Kind::Cross, spark, kOrtho, 1.5f, 1},
            {1, 3, Kind::Cross, spark, kDiag, 1.5f, 1},
            {1, 4, Kind::Line, fog, {}, 0, 0.2f, 4, 2},
            {1, 5, Kind::Show, "", {}, 0, 0, 0, 0, 0},
            {1, 6, Kind::Cross, cauldron, {0, 4}, 1.5f, 9},
            {1, 7, Kind::Show},
            {2, 0, Kind::Star, "", {}, 0, 0, 0, 0, 3},
            {2, 1, Kind::Cross, frog, {1, 3}, 1, 11.8f, 0, 0, 1},
            {2, 2, Kind::Cross, orb, kOrtho, 2, 1},
            {2, 3, Kind::Cross, orb, kDiag, 2, 1},
            {2, 4, Kind::Cross, orb, kOrtho, 2, 1},
            {2, 5, Kind::Cross, orb, kDiag, 2, 1},
            {2, 6, Kind::Line, fog, {}, 0, 0.2f, 7, 2},
            {2, 7, Kind::Show, "", {}, 0, 0, 0, 0, 2},
            {2, 8, Kind::Cross, cauldron, kOrtho, 1.5f, 10},
            {3, 0, Kind::Star, "", {}, 0, 0, 0, 0, 3},
            {3, 1, Kind::Cross, frog, {0, 4}, 2, 11.8f, 0, 0, 4},
            {4, 0, Kind::Star, "", {}, 0, 0, 0, 0, 3},
            {4, 1, Kind::Cross, frog, kDiag, 2, 10.8f, 0, 0, 5},
            {4, 2, Kind::Cross, orb, AllBut(0, 4), 2, 0.1f},
            {4, 3, Kind::Cross, orb, AllBut(2, 6), 2, 0.1f},
            {4, 4, Kind::Line, spark, {}, 0, 0.2f, 17, 2},
            // A wait of 0 s still lasts a frame: one object per frame.
            {4, 5, Kind::Line, fog, {}, 0, 0, 20, 2},
            {4, 6, Kind::Show, "", {}, 0, 0, 0, 0, -1, false},
            {4, 11, Kind::Show, "", {}, 0, 0, 0, 0, -1, false},
        },
        0);
}

TEST(BeatrixLists, RandomDrawsOfPhasesOneToThree) {
    // `count` holds the draw; the step is the first random one of the phase.
    const char *orb = "BeatrixOrb", *bolt = "BeatrixBolt", *spark = "BeatrixSpark",
               *fog = "BeatrixFog", *puddle = "BeatrixPuddle";
    // Draws 0 to 6 have one row each, all taken at step 8. The row {1, 2, ...} expects draw 2 to
    // make a single BeatrixBolt at point 2, 2 units from the hero, with the next choice 1 s later.
    RunRows(
        {
            {1, 0, Kind::Cross, orb, {0, 4}, 2, 1},
            {1, 1, Kind::Cross, orb, {2, 6}, 2, 1},
            {1, 2, Kind::Cross, bolt, {2}, 2, 1},
            {1, 3, Kind::Line, puddle, {}, 0, 0.2f, 4, 3.5f},
            {1, 4, Kind::Cross, fog, kDiag, 2.3f, 7},
            {1, 5, Kind::Cross, spark, AllBut(2, 6), 2.3f, 1},
            {1, 6, Kind::Cross, fog, kOrtho, 2.3f, 7},
        },
        7);
    RunRows({{2, 0, Kind::Cross, orb, kDiag, 2, 0.3f}, {2, 1, Kind::Cross, orb, kOrtho, 2, 0.3f}},
            2);
    // Six draws, all taken at step 2. Draw 3 is the slow line: 13 sparks with 0.5 s between
    // neighbours.
    RunRows(
        {
            {3, 0, Kind::Cross, orb, AllBut(0, 4), 2, 1},
            {3, 1, Kind::Cross, orb, AllBut(2, 6), 2, 1},
            {3, 2, Kind::Line, fog, {}, 0, 0.2f, 7, 2},
            {3, 3, Kind::Line, spark, {}, 0, 0.5f, 13, 2},
            {3, 4, Kind::Cross, orb, AllBut(1, 5), 2, 1},
            {3, 5, Kind::Cross, orb, AllBut(3, 7), 2, 1},
        },
        6);
}

// The cases fit steps that leave 3 when divided by 8, except step 3 itself: 11, 19 and 27 open a
// window, while 3, 10 and 12 do not.
TEST(BeatrixHeart, WindowsOnEveryEighthStepOfPhasesOneToThree) {
    struct Case {
        int stage, count;
        bool window;
    };
    const std::vector<Case> cases = {
        {1, 3, false}, {1, 11, true}, {1, 19, true}, {1, 10, false}, {2, 11, true},
        {2, 27, true}, {3, 3, false}, {3, 11, true}, {3, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.stage) + ", step " + std::to_string(c.count));
        Arena a;
        a.Begin(c.stage, c.count);
        a.Frame();
        EXPECT_EQ(a.Witch().StageCount, c.count + 1);
        if (!c.window) {
            // Only heart and bar shown together count as a window, so either one alone passes
            // here.
            EXPECT_FALSE(a.Heart().ActiveSelf() && a.Bar().ActiveSelf());
            continue;
        }
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_TRUE(a.Bar().ActiveSelf());
        const int open = a.frame;
        // Unhit, this window closes by itself after 6 s: the heart is hidden and the next choice
        // released, with nothing created in between.
        ASSERT_TRUE(a.FrameUntil([&] { return a.Witch().CanDoDamage; }, FramesFor(7)));
        EXPECT_EQ(a.frame - open, FramesFor(6));
        EXPECT_FALSE(a.Heart().ActiveSelf());
        EXPECT_TRUE(a.made.empty());
    }
}

// Hits are taken one by one from 11 lives. The phase changes at 8, 4 and 1 lives left, which are
// hits 3, 7 and 10.
TEST(BeatrixHeart, HitsChangePhaseByLivesAndKeepTheList) {
    // From 11 lives, the phase after each of ten hits.
    const int phases[10] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 4};
    Arena a;
    a.Begin(1, 4);
    Beatrix& w = a.Witch();
    for (int hit = 0; hit < 10; ++hit) {
        SCOPED_TRACE("hit " + std::to_string(hit + 1));
        int stage = w.Stage;
        // Any value but 0 would do: it makes the reset on a phase change visible, and staying at 5
        // shows that the list was kept.
        w.StageCount = 5;
        a.Heart().SetActive(true);
        // Setting the flag stands for a hit on the heart. CanDoDamage is cleared with it so that
        // the coming frame handles the hit and does not also make a new choice.
        w.Heart->Damaged = true;
        w.CanDoDamage = false;
        a.Frame();
        EXPECT_EQ(w.Lifes, 10 - hit);
        EXPECT_FLOAT_EQ(a.Bar().RequireComponent<engine::Slider>().Value(), 10 - hit);
        EXPECT_EQ(w.Stage, phases[hit]);
        EXPECT_EQ(w.StageCount, w.Stage != stage ? 0 : 5) << "only a phase change resets it";
        EXPECT_EQ(a.Pose(), 4);
        EXPECT_TRUE(a.Heart().ActiveSelf()) << "the hit reaction leaves the heart shown";
        const int at = a.frame;
        // The reaction lasts 1.5 s, hides the bar and only then allows the next choice.
        ASSERT_TRUE(a.FrameUntil([&] { return w.CanDoDamage; }, FramesFor(2)));
        EXPECT_EQ(a.frame - at, FramesFor(1.5));
        EXPECT_FALSE(a.Bar().ActiveSelf());
        // Stop here: the next choice is not what this test is about.
        w.CanDoDamage = false;
        w.StopAllCoroutines();
    }
}

TEST(BeatrixStar, FadesInTeleportsFiresAndFadesOutFrameByFrame) {
    Arena a;
    a.Begin(2, 0);
    engine::Tilemap& layer = a.Map("TC4");
    std::vector<float> in;
    a.Frame();
    in.push_back(layer.color.a);
    // Her x leaving -22.5 marks the teleport. The cap of 200 ends the loop if she never moves, and
    // the check inside keeps the teleport frame's alpha out of the list, which would otherwise
    // count 102.
    while (in.size() < 200 && a.WitchObject().Position().x == -22.5f) {
        a.Frame();
        if (a.WitchObject().Position().x == -22.5f) in.push_back(layer.color.a);
    }
    // 101 settings from 0, 0.01 apart, one a frame; the teleport in the frame after the last.
    ASSERT_EQ(in.size(), 101u);
    for (std::size_t i = 1; i < in.size(); ++i)
        EXPECT_NEAR(in[i] - in[i - 1], 0.01f, 1e-5f);
    EXPECT_EQ(a.WitchObject().Position().XY(), (engine::Vec2{-25, 3.5f}));
    EXPECT_TRUE(a.Named("Phrase3")->ActiveSelf());
    // Five rounds: 3 s, four diagonal stars and a heal, 3 s, four straight stars.
    const int teleport = a.frame;
    // Five rounds of nine objects make 45. The last volley falls 5 * 6 = 30 s after the teleport,
    // so 31 s is just enough.
    ASSERT_TRUE(a.FrameUntil([&] { return a.made.size() == 45; }, FramesFor(31)));
    EXPECT_EQ(a.frame - teleport, 5 * FramesFor(6));
    for (int round = 0; round < 5; ++round) {
        // Each round fills nine places in a row: 0 to 3 diagonal stars, 4 the heal, 5 to 8
        // straight stars. Round 2 starts at index 18, 2 * 6 + 3 = 15 s after the teleport.
        const Creation* first = &a.made[static_cast<std::size_t>(round * 9)];
        SCOPED_TRACE(round);
        EXPECT_EQ(first->frame - teleport, round * FramesFor(6) + FramesFor(3));
        for (int i = 0; i < 9; ++i) {
            const Creation& c = first[i];
            // Measured from the hero's position recorded with the creation, not from where he
            // stands now.
            engine::Vec2 d = c.at - c.hero;
            if (i == 4) {
                EXPECT_EQ(c.name, "MonsterHeal");
                EXPECT_TRUE(std::abs(d.x) <= 2 && std::abs(d.y) <= 2);
                continue;
            }
            EXPECT_EQ(c.name, "BeatrixStar");
            // The sum of both offsets tells the shapes apart: a diagonal star at (2, -2) gives 4,
            // a straight one at (0, 2) gives 2.
            EXPECT_FLOAT_EQ(std::abs(d.x) + std::abs(d.y), i < 4 ? 4 : 2);
        }
    }
    // 4 s, then 101 settings down from 1, then hidden and the next choice.
    std::vector<float> out;
    // Stopping one frame short of 4 s leaves the first fade-out value for the loop below to
    // record. Until then the layer keeps the last value of the fade-in.
    a.Frames(FramesFor(4) - 1);
    EXPECT_FLOAT_EQ(layer.color.a, in.back());
    while (a.Named("TC4") && out.size() < 200 && !a.Witch().CanDoDamage) {
        a.Frame();
        // The frame that allows the next choice also hides the layer and sets no alpha, so it is
        // not counted.
        if (!a.Witch().CanDoDamage) out.push_back(layer.color.a);
    }
    EXPECT_EQ(out.size(), 101u);
    EXPECT_FLOAT_EQ(out.front(), 1);
    EXPECT_FALSE(a.Named("TC4")->ActiveSelf());
}

TEST(BeatrixHeart, PhraseThreeStartsOverWhenShownAgain) {
    Arena a;
    engine::GameObject& line = *a.Named("Phrase3");
    auto& player = line.AddComponent<engine::TimelinePlayer>();
    player.timeline = engine::Timelines::Get().Load("boss_phrase");
    player.Bind("Line", &line);
    line.SetActive(true);
    a.Frames(60);
    // The line must be well under way first, or a small time at the end would prove nothing about
    // a restart.
    ASSERT_GT(player.Time(), 0.9);
    // Step 0 of phase 3 is a star attack, which shows Phrase3 while it is already active.
    a.Begin(3, 0);
    a.Frame();
    EXPECT_TRUE(line.ActiveSelf());
    EXPECT_LT(player.Time(), 0.05) << "hidden and shown in one step: the line restarts";
}

// From step 6 the end comes at the first choice; from step 2, steps 2 to 5 run first. Both must
// stop at StageCount 6.
TEST(BeatrixEnd, TakenOnceAfterTheLastStepsAndCommitted) {
    for (int from : {6, 2}) {
        SCOPED_TRACE("phase 4 from step " + std::to_string(from));
        Arena a;
        a.Begin(4, from, 0);
        // With no lives left the list still runs its steps up to 5.
        ASSERT_TRUE(a.FrameUntil([&] { return a.Witch().Ended(); }, FramesFor(60)));
        EXPECT_EQ(a.Witch().StageCount, 6) << "the end does not advance the step";
        EXPECT_TRUE(a.Named("Phrase6")->ActiveSelf());
        for (const char* m : {"TC1", "TC2", "TC3", "TC4"})
            EXPECT_FALSE(a.Named(m)->ActiveSelf()) << m;
        EXPECT_FALSE(a.Heart().ActiveSelf());
        EXPECT_EQ(a.Pose(), 6);
        EXPECT_TRUE(EventSavingSystem::UsedEvents[11]);
        auto disk = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
        EXPECT_TRUE(disk._UsedEvents[11]);
        EXPECT_EQ(disk._RealHp, Character1::HP);
        // A second choice does not end it again.
        std::filesystem::remove(VesperRoraSaving::Path());
        // Allows another choice by hand. It is used up, as CanDoDamage is false again afterwards,
        // but it writes nothing.
        a.Witch().CanDoDamage = true;
        a.Frame();
        EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path()));
        EXPECT_FALSE(a.Witch().CanDoDamage);
    }
}

TEST(BeatrixEnd, TheClosingCutsceneFreezesFadesAndShowsTheEnding) {
    for (bool brokenSave : {false, true}) {
        SCOPED_TRACE(brokenSave ? "the commit fails" : "the commit succeeds");
        Arena a;
        // Written after the Arena exists and before the choice that commits, so the commit meets a
        // file it cannot read. The cutscene below must run the same either way.
        if (brokenSave) std::ofstream(VesperRoraSaving::Path()) << "not a save";
        a.Begin(4, 6, 0);
        a.Frame();
        ASSERT_TRUE(a.Witch().Ended());
        if (brokenSave) {
            EXPECT_TRUE(a.tw.LogHas("Beatrix: the end of part 1 was not saved"));
        }
        // The hero can still move for the 15 s before the cutscene takes hold.
        EXPECT_TRUE(moveScript::moveyes);
        a.Frames(FramesFor(15));
        EXPECT_FALSE(moveScript::moveyes);
        EXPECT_EQ(AudioSystem::ThisMusic, AudioSystem::kMusicCalm);
        engine::Image& black = a.Named("Imagelvl")->RequireComponent<engine::Image>();
        // The ending object has to appear under a nearly opaque picture; control comes back only
        // once that picture has faded out again.
        ASSERT_TRUE(a.FrameUntil([&] { return a.Named("Ending")->ActiveSelf(); }, FramesFor(2)));
        EXPECT_GT(black.color.a, 0.95f);
        ASSERT_TRUE(a.FrameUntil([] { return moveScript::moveyes; }, FramesFor(4)));
        EXPECT_LT(black.color.a, 0.05f);
        EXPECT_FLOAT_EQ(moveScript::hero->Speed(), 0) << "the hero's animation stays stopped";
    }
}

TEST(BeatrixRush, ClockOnTheControllerNoCommitAndTheWinRemovesHer) {
    Arena a(beatrix_test::Options{.rush = true});
    // Unlike the other tests, which set the phase with Begin, this one puts the hero where the
    // fight starts by itself.
    a.hero->SetPosition(engine::Vec2{-22.5f, -3});
    ASSERT_TRUE(a.FrameUntil([&] { return a.Witch().Stage == 1; }, 10));
    BossMode& rush = a.tw.Require("BOSS2").RequireComponent<BossMode>();
    a.Frame();
    EXPECT_EQ(rush.BossAttacks, 1);
    // A hit stops all of her sequences, not the clock.
    a.Heart().SetActive(true);
    a.Witch().Heart->Damaged = true;
    a.Frames(FramesFor(2.5));
    EXPECT_GE(BossMode::BossTime, 2);
    a.Witch().StopAllCoroutines();
    a.Begin(4, 6, 0);
    a.Frame();
    ASSERT_TRUE(a.Witch().Ended());
    const int end = a.frame;
    EXPECT_TRUE(EventSavingSystem::UsedEvents[11]) << "set in memory, dropped at the title";
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path())) << "a rush commits nothing";
    // The win follows 5 s after the end, well before the 15 s at which the story's cutscene would
    // freeze the hero.
    ASSERT_TRUE(a.FrameUntil([&] { return rush.win; }, FramesFor(6)));
    EXPECT_EQ(a.frame - end, FramesFor(5));
    a.Frame();
    // She is gone by now, so the accessor that may return null is used.
    EXPECT_EQ(a.WitchOrNull(), nullptr);
    // With the 5 s before the win this passes 17 s after the end, the latest moment at which the
    // story test still accepts the ending object.
    a.Frames(FramesFor(12));
    EXPECT_FALSE(a.Named("Ending")->ActiveSelf()) << "the cutscene was cut off";
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path()));
}
