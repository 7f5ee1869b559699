// Input: per-frame edges, the scripted source, axis mapping and dead zones, unknown names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <unistd.h>

#include "fixture.h"
#include "platform/input.h"

using namespace engine;
using testing_support::FixtureOptions;
using testing_support::TestWorld;

namespace {

// Returns the full path, so callers can hand it to the game and look for it in messages. A second
// call with the same name in one process replaces the earlier text, which is how the bad-line test
// reuses one file for each of its cases.
std::string WriteTemp(const std::string& name, const std::string& text) {
    // The process id keeps concurrent runs (two build folders, parallel ctest) apart.
    auto path = std::filesystem::temp_directory_path() /
                ("vesper-input-" + std::to_string(getpid()) + "-" + name);
    // The stream is a temporary, so it is flushed and closed when this statement ends, before
    // anyone opens the path to read it.
    std::ofstream(path) << text;
    return path.string();
}

// One frame's reading of a button as a single value, so a whole row can be compared at once. The
// three flags are independent: a tap inside one frame reads {false, true, true}, down and up
// without ever being held.
struct Snapshot {
    bool held, down, up;
    bool operator==(const Snapshot&) const = default;
};

// Reads what the last tw.Step() left behind, so call it after stepping and before the next step
// replaces the edges.
Snapshot Button(const char* name) {
    auto& in = Input::Get();
    return {in.GetButton(name), in.GetButtonDown(name), in.GetButtonUp(name)};
}

// Counts the edges of the E key and the FireAim button as steps and frames read them.
struct EdgeCounter : Component {
    ENGINE_COMPONENT(EdgeCounter)
    int stepDowns = 0, stepUps = 0, stepButtonDowns = 0, stepAny = 0;
    // Kept apart from the step counts because the two readers run at different rates: a frame may
    // run no step or two, yet each side must count a tap exactly once.
    int frameDowns = 0, frameUps = 0;
    // The bool results add as 0 or 1, so a missed tap leaves a total too low and a tap seen by two
    // steps leaves it too high. Reading E once by enum and once by name covers both overloads.
    void FixedUpdate() override {
        auto& in = Input::Get();
        stepDowns += in.GetKeyDown(Key::E);
        stepUps += in.GetKeyUp("E");
        stepButtonDowns += in.GetButtonDown("FireAim");
        // AnyKeyDown is one answer per step: E and FireAim go down in the same frame, and this
        // still adds 1 for the tap, not 2.
        stepAny += in.AnyKeyDown();
    }
    void Update() override {
        auto& in = Input::Get();
        frameDowns += in.GetKeyDown(Key::E);
        frameUps += in.GetKeyUp(Key::E);
    }
};

}  // namespace

TEST(Input, EveryTapReachesOnePhysicsStepWhateverTheFrameRate) {
    // 60 frames a second run 50 steps (some frames none); 0.045 s frames run two steps (the
    // second must not see the tap again); a 0.02 s frame runs one.
    for (double frameTime : {1.0 / 60.0, 0.045, 0.02}) {
        SCOPED_TRACE(frameTime);
        FixtureOptions fo;
        fo.frameTime = frameTime;
        // A new world for each frame time, so frame numbers, counters and script start over.
        TestWorld tw(fo);
        auto& counter = tw.World().CreateObject("counter").AddComponent<EdgeCounter>();
        std::string script;
        const int taps = 30;
        // Taps start two frames apart: i = 0 gives down at 3 and up at 4, i = 29 gives down at 61
        // and up at 62. At 60 frames a second two frames last 0.033 s, longer than a 0.02 s step,
        // so two taps cannot fall into the same step.
        for (int i = 0; i < taps; ++i) {
            // One-frame taps of E (down at f, up at f + 1) and FireAim tapped inside one frame.
            int f = 3 + 2 * i;
            script += std::to_string(f) + " key E down\n" + std::to_string(f + 1) + " key E up\n";
            // Down and up in the same frame leave the button unheld when the frame is read, so
            // comparing held states between frames would miss this tap. Only recorded edges can
            // deliver it.
            script += std::to_string(f) + " down FireAim\n" + std::to_string(f) + " up FireAim\n";
        }
        Input::Get().Script(script);
        // 70 frames for a script whose last line is at frame 62. The 8 spare frames let the last
        // release reach a physics step even when the frame it came in runs none.
        tw.Step(2 * taps + 10);
        EXPECT_EQ(counter.stepDowns, taps);
        EXPECT_EQ(counter.stepUps, taps);
        EXPECT_EQ(counter.stepButtonDowns, taps);
        EXPECT_EQ(counter.stepAny, taps);
        // Frame reads keep their own edges.
        EXPECT_EQ(counter.frameDowns, taps);
        EXPECT_EQ(counter.frameUps, taps);
    }
}

TEST(Input, ButtonEdgesFromScriptAndKeysMerged) {
    TestWorld tw;
    auto& in = Input::Get();
    // FireAim: scripted press 2..4; the Space key (also FireAim) held 3..5, so releasing the
    // script at 4 is no release; a tap inside frame 7 gives both edges and no hold.
    in.Script(
        "2 down FireAim\n"
        "3 key Space down\n"
        "4 up FireAim\n"
        "5 key Space up\n"
        "7 down FireAim\n"
        "7 up FireAim\n");
    // One row per frame, in the order held, down, up. The button counts as held while at least one
    // source holds it, so edges appear only when the first source presses and the last one lets
    // go.
    std::vector<Snapshot> expected = {
        {false, false, false},  // 1
        {true, true, false},    // 2
        {true, false, false},   // 3 second source, no new edge
        {true, false, false},   // 4 one source left
        {false, false, true},   // 5
        {false, false, false},  // 6
        {false, true, true},    // 7 tap
        {false, false, false},  // 8
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        // Step first, then read: script frames count from 1, so index 0 is checked after frame 1
        // has run.
        tw.Step();
        EXPECT_EQ(Button("FireAim"), expected[i]) << "frame " << i + 1;
    }
}

TEST(Input, EdgesAndPointersWorkAtTimeScaleZero) {
    TestWorld tw;
    // Stopped game time must not stop input. Key edges and pointer events still appear in the next
    // frame and last for just that one, as a pause menu would need.
    tw.Time().timeScale = 0;
    auto& in = Input::Get();
    in.SetKey("E", true);
    in.QueuePointer({PointerEvent::Kind::Down, 3, {10, 20}});
    tw.Step();
    EXPECT_TRUE(in.GetKeyDown(Key::E));
    EXPECT_TRUE(in.GetKeyDown("e"));  // names are case-insensitive
    EXPECT_TRUE(in.AnyKeyDown());
    // ASSERT and not EXPECT, because the next line indexes the list and must not run when it is
    // empty.
    ASSERT_EQ(in.PointerEvents().size(), 1u);
    EXPECT_EQ(in.PointerEvents()[0].id, 3);
    in.SetKey(Key::E, false);
    tw.Step();
    EXPECT_FALSE(in.GetKey("E"));
    EXPECT_TRUE(in.GetKeyUp("E"));
    // Events belong to one frame and are gone in the next, while Pointers() keeps an entry from
    // its down until its up. Pointer 3 was never lifted, so it is missing from the first and
    // present in the second.
    EXPECT_TRUE(in.PointerEvents().empty());
    EXPECT_EQ(in.Pointers().count(3), 1u);  // still held
}

TEST(Input, ScriptedPointersAndMouse) {
    TestWorld tw;
    auto& in = Input::Get();
    in.Script(
        "# the mouse is pointer 0\n"
        "2 pointer down 0 640 360\n"
        "3 pointer drag 0 700 360  # moved right\n"
        "3 pointer down 1 100 100\n"
        "4 pointer up 0\n");
    tw.Step(2);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(in.MousePosition(), (Vec2{640, 360}));
    tw.Step();
    // Both frame 3 lines land in the same frame and keep their script order: the drag of pointer 0
    // first, then the down of pointer 1.
    ASSERT_EQ(in.PointerEvents().size(), 2u);
    EXPECT_EQ(in.PointerEvents()[0].kind, PointerEvent::Kind::Drag);
    EXPECT_EQ(in.PointerEvents()[1].id, 1);
    EXPECT_TRUE(in.GetMouseButton(0));
    tw.Step();
    ASSERT_EQ(in.PointerEvents().size(), 1u);
    EXPECT_EQ(in.PointerEvents()[0].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(in.PointerEvents()[0].screen, (Vec2{700, 360}));  // up where it last was
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // Only pointer 0 was lifted, so pointer 1 is the one that remains.
    EXPECT_EQ(in.Pointers().size(), 1u);
}

TEST(Input, ScriptFileBadLinesNameFileAndLine) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    // Each line breaks one rule, and the fragment tells which check must catch it. Some values are
    // well-formed numbers that are still refused: 2 for an axis, 1e30 for a position, and
    // 99999999999 for a pointer id, which does not fit in 32 bits.
    const Case cases[] = {
        {"x down FireAim", "bad frame number"},
        {"-1 down FireAim", "bad frame number"},
        {"5 press FireAim", "unknown command"},
        {"5 down Fire", "unknown button 'Fire'"},
        {"5 down", "wrong number of arguments"},
        {"5 axis Horizontal 2", "bad number '2'"},
        {"5 axis Sideways 1", "unknown axis"},
        {"5 key Hyper down", "unknown key"},
        {"5 key E sideways", "expected 'down' or 'up'"},
        {"5 pointer tap 0 1 1", "expected down, drag or up"},
        {"5 pointer down 0 1", "wrong number of arguments"},
        {"5 pointer down -2 1 1", "bad pointer id"},
        {"5 pointer down 99999999999 1 1", "bad pointer id"},
        {"5 pointer down 0 nan 1", "bad number 'nan'"},
        {"5 pointer down 0 1e30 1", "bad number"},
        {"99999999999999999999 down FireAim", "bad frame number"},
        {"5.5 down FireAim", "bad frame number"},
        {"5", "expected 'FRAME command"},
    };
    for (const Case& c : cases) {
        std::string path = WriteTemp("bad.txt", std::string("# header\n1 down FireAim\n") + c.line);
        FixtureOptions fo;
        fo.inputFile = path;
        try {
            // The script is read while the world is being built, so the constructor itself must
            // throw. Reaching the next line means the bad line was accepted.
            TestWorld tw(fo);
            ADD_FAILURE() << "no error for: " << c.line;
        } catch (const Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path + ":3"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
    // A good file plays: the axis is held from frame 5 on.
    FixtureOptions fo;
    fo.inputFile = WriteTemp("good.txt", "5 axis Horizontal 0.5\n10 axis Horizontal 0\n");
    TestWorld tw(fo);
    // Stops at frame 4, one before the first command. The next step is frame 5, where 0.5 begins,
    // and five more reach frame 10, which sets the axis back to 0. In between the value holds
    // without being repeated.
    tw.Step(4);
    EXPECT_EQ(Input::Get().GetAxisRaw("Horizontal"), 0.f);
    tw.Step();
    EXPECT_EQ(Input::Get().GetAxisRaw("Horizontal"), 0.5f);
    tw.Step(5);
    EXPECT_EQ(Input::Get().GetAxisRaw("Horizontal"), 0.f);
}

TEST(Input, GameExecutableExitsTwoOnABadScript) {
    std::string path = WriteTemp("exe-bad.txt", "3 jump\n");
    std::string out = WriteTemp("exe-out.txt", "");
    // Standard output is redirected first and standard error then follows it, so the message is
    // found in the file whichever stream it was written to.
    std::string cmd = std::string(VESPER_GAME_BINARY) + " --headless --frames 1 --input " + path +
                      " > " + out + " 2>&1";
    int status = std::system(cmd.c_str());
    // The exit code has a meaning only when the process ended by itself. A crash by signal stops
    // the test here instead of being read as some code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(out);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(path + ":1: unknown command 'jump'"), std::string::npos) << text;
}

TEST(Input, DeadZoneTable) {
    struct Case {
        float value, deadZone, expected;
    };
    // Values inside the zone give 0 and the rest is stretched back to the full range, keeping the
    // sign: 0.6 in a zone of 0.2 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, and 1 stays 1. A zone of 0
    // changes nothing.
    const Case cases[] = {
        {0.1f, 0.2f, 0},    {-0.2f, 0.2f, 0},     {0.6f, 0.2f, 0.5f}, {-0.6f, 0.2f, -0.5f},
        {1.0f, 0.2f, 1.0f}, {-1.0f, 0.2f, -1.0f}, {0.3f, 0.0f, 0.3f}, {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Input::ApplyDeadZone(c.value, c.deadZone), c.expected, 1e-6)
            << c.value << " in dead zone " << c.deadZone;
}

TEST(Input, AxisMappingFromKeysScriptAndSmoothing) {
    TestWorld tw;
    auto& in = Input::Get();
    in.SetMap(Json::parse(R"({"axes": {
        "Move": {"positive": ["D", "RightArrow"], "negative": ["A"], "sensitivity": 6,
                 "gravity": 6},
        "Raw":  {"positive": ["W"], "negative": ["S"], "sensitivity": 0, "gravity": 0}}})"));
    struct Case {
        const char* keys;  // keys held this frame
        float scripted;    // scripted value of "Raw"
        float moveRaw, raw;
    };
    const Case cases[] = {
        {"D", 0, 1, 0},      {"RightArrow", 0, 1, 0},
        {"A", 0, -1, 0},     {"A D", 0, 0, 0},  // opposite keys cancel
        {"W", -0.5f, 0, 1},                     // the larger magnitude wins
        {"S", 0.25f, 0, -1}, {"", -0.75f, 0, -0.75f},
    };
    for (const Case& c : cases) {
        // Sets each mapped key to pressed or released, so nothing stays held from the row before.
        // The spaces around both strings make whole names match: without them "A" would be found
        // inside "RightArrow".
        for (const char* k : {"D", "RightArrow", "A", "W", "S"})
            in.SetKey(k, (" " + std::string(c.keys) + " ").find(" " + std::string(k) + " ") !=
                             std::string::npos);
        in.SetAxis("Raw", c.scripted);
        tw.Step();
        EXPECT_EQ(in.GetAxisRaw("Move"), c.moveRaw) << c.keys;
        EXPECT_EQ(in.GetAxisRaw("Raw"), c.raw) << c.keys;
        EXPECT_EQ(in.GetAxis("Raw"), c.raw) << "no smoothing at sensitivity 0";
    }
    // Smoothing: 6 units per second at 60 frames per second = 0.1 per frame; snap through 0.
    in.SetKey("A", false);
    in.SetKey("D", true);
    tw.Step();
    EXPECT_NEAR(in.GetAxis("Move"), 0.1f, 1e-5);
    // 20 frames at 0.1 would add 2, far more than the 0.9 still needed, so the value must stop at
    // exactly 1.
    tw.Step(20);
    EXPECT_EQ(in.GetAxis("Move"), 1.f);
    in.SetKey("D", false);
    in.SetKey("A", true);
    // Changing direction drops the old value first: the result is 0 - 0.1 = -0.1, not 1 - 0.1 =
    // 0.9.
    tw.Step();
    EXPECT_NEAR(in.GetAxis("Move"), -0.1f, 1e-5);
    in.SetKey("A", false);
    // With no key held, gravity pulls the value back at 6 per second, so one frame takes -0.1 to
    // 0.
    tw.Step();
    EXPECT_NEAR(in.GetAxis("Move"), 0.f, 1e-5);
}

TEST(Input, UnknownNamesLogOnceAndReadNothing) {
    TestWorld tw;
    auto& in = Input::Get();
    tw.Step();
    EXPECT_EQ(in.GetAxis("Sideways"), 0.f);
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_FALSE(in.GetKey("Hyper"));
    // Setting an unknown button must not create it, so the read after the step is still false.
    in.SetButton("Jump", true);
    tw.Step();
    EXPECT_FALSE(in.GetButton("Jump"));
    // Jump is named by GetButtonDown, SetButton and GetButton, three calls in all, and must still
    // give a single line in the log.
    int count = 0;
    for (auto& l : Log::Captured())
        if (l.find("unknown button 'Jump'") != std::string::npos) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(tw.LogHas("Input: unknown axis 'Sideways'"));
    EXPECT_TRUE(tw.LogHas("Input: unknown key 'Hyper'"));
}

TEST(Input, DefaultMapHasTheGameNamesAndBadMapsFail) {
    TestWorld tw;
    auto& in = Input::Get();
    for (const char* a :
         {"Horizontal", "Vertical", "HorizontalAim", "VerticalAim", "DpadX", "DpadY"})
        in.SetAxis(a, 0.5f);
    for (const char* b :
         {"ActiveButton", "SpellButton", "FireAim", "StartButton", "NextButton", "PauseButton"})
        in.SetButton(b, true);
    tw.Step();
    // An unknown name is logged and does not throw, so a name missing from the default map would
    // show up only here.
    EXPECT_FALSE(tw.LogHas("unknown"));
    EXPECT_TRUE(in.GetButtonDown("PauseButton"));
    EXPECT_TRUE(in.AnyKey());

    struct Case {
        const char* map;
        const char* fragment;
    };
    // Numbers are checked for range as well as type: a dead zone of 1.5 and a sensitivity of
    // 1e300, too large for a float, give the same message as the text "fast". Misspelled entries
    // such as 'key' are errors too and are not skipped.
    const Case cases[] = {
        {R"({"axes": {"H": {"positive": ["Hyper"]}}})", "axis 'H', positive: unknown key"},
        {R"({"axes": {"H": {"controllerAxis": "wheel"}}})", "unknown controller axis"},
        {R"({"buttons": {"B": {"controller": ["z"]}}})", "unknown controller button"},
        {R"({"axes": {"H": {"deadZone": 1.5}}})", "expected a number"},
        {R"({"axes": {"H": {"sensitivity": 1e300}}})", "expected a number"},
        {R"({"buttons": {"B": {"threshold": -1e300}}})", "expected a number"},
        {R"({"axes": {"H": {"gravity": "fast"}}})", "expected a number"},
        {R"({"axes": {"H": []}})", "expected an object"},
        {R"([1])", "expected an object"},
        {R"({"buttons": {"B": {"key": ["E"]}}})", "unknown entry 'key'"},
        {R"({"knobs": {}})", "unknown entry 'knobs'"},
    };
    for (const Case& c : cases) {
        try {
            in.SetMap(Json::parse(c.map), "test.json");
            ADD_FAILURE() << "no error for " << c.map;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(Input, ScriptedJoystickConnection) {
    TestWorld tw;
    auto& in = Input::Get();
    EXPECT_FALSE(in.JoystickConnected());
    // The last line has no newline at its end and must still be carried out.
    in.Script("2 joystick on\n4 joystick off");
    tw.Step(2);
    EXPECT_TRUE(in.JoystickConnected());
    tw.Step(2);
    EXPECT_FALSE(in.JoystickConnected());
}

TEST(Input, StrayDragsAndUpsHoldNoPointer) {
    TestWorld tw;
    auto& in = Input::Get();
    in.Script(
        "2 pointer drag 4 10 10\n"
        "2 pointer up 5 10 10\n"
        "3 pointer down 4 20 20\n"
        "4 pointer up 4\n"
        "5 pointer drag 4 30 30\n");
    // Neither pointer 4 nor pointer 5 has gone down by frame 2, so the drag and the up are
    // dropped: no event, and no pointer left held.
    tw.Step(2);
    EXPECT_TRUE(in.PointerEvents().empty());
    EXPECT_TRUE(in.Pointers().empty());
    // Runs frames 3 and 4. The down of frame 3 has already left the event list, so only the up is
    // seen.
    tw.Step(2);
    ASSERT_EQ(in.PointerEvents().size(), 1u);
    EXPECT_EQ(in.PointerEvents()[0].kind, PointerEvent::Kind::Up);
    tw.Step();
    EXPECT_TRUE(in.PointerEvents().empty());
    EXPECT_TRUE(in.Pointers().empty());
    EXPECT_FALSE(in.AnyKey());
}

// Real SDL finger events (pushed into SDL's queue): positions arrive as 0..1 of the logical
// area, each finger keeps its id from down to up, and a lifted finger's id is reused.
TEST(Input, SdlFingersAreFollowedByIdInLogicalPixels) {
    TestWorld tw;
    // An Input of the test's own that is not headless, so it reads SDL's queue. The world is not
    // stepped here; each poll call below stands for one frame.
    Input in(tw.World(), InputOptions{.headless = false});
    // SDL_PushEvent returns 1 when the event was queued. A failed ASSERT inside a lambda leaves
    // only the lambda, not the test.
    auto push = [](Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    struct Want {
        PointerEvent::Kind kind;
        int id;
        Vec2 at;
    };
    auto poll = [&](std::vector<Want> want) {
        in.PollInput(tw.World());
        ASSERT_EQ(in.PointerEvents().size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(in.PointerEvents()[i].kind, want[i].kind) << i;
            EXPECT_EQ(in.PointerEvents()[i].id, want[i].id) << i;
            EXPECT_EQ(in.PointerEvents()[i].screen, want[i].at) << i;
        }
    };
    using K = PointerEvent::Kind;
    push(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
    push(SDL_FINGERDOWN, 200, 0.25f, 0.5f);
    // Positions are scaled by 1280 x 720: 0.5 gives 640 and 0.25 gives 180. Finger ids start at 1,
    // as 0 is the mouse.
    poll({{K::Down, 1, {640, 180}}, {K::Down, 2, {320, 360}}});
    push(SDL_FINGERUP, 100, 1, 1);  // lifted outside: SDL clamps it to the edge
    push(SDL_FINGERMOTION, 200, 0.5f, 0.5f);
    push(SDL_FINGERUP, 999, 0.5f, 0.5f);  // never went down
    poll({{K::Up, 1, {1280, 720}}, {K::Drag, 2, {640, 360}}});
    push(SDL_FINGERDOWN, 300, 0, 0);
    // Finger 300 gets id 1, which finger 100 gave back when it was lifted, while finger 200 still
    // holds id 2.
    poll({{K::Down, 1, {0, 0}}});
    EXPECT_EQ(in.Pointers().size(), 2u);

    // Focus lost with fingers down: they end where they were; new fingers start again at 1.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    poll({{K::Up, 1, {0, 0}}, {K::Up, 2, {640, 360}}});
    EXPECT_TRUE(in.Pointers().empty());
    // Finger 200 was already ended by the focus loss, so its late up gives no event. Its next down
    // gets id 1, although it had id 2 before.
    push(SDL_FINGERUP, 200, 0.5f, 0.5f);
    push(SDL_FINGERDOWN, 200, 0.5f, 0.5f);
    poll({{K::Down, 1, {640, 360}}});
}
