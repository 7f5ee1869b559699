// Stick angle, facing rules, stick snapping and the aim marker.
#include <gtest/gtest.h>

#include <cmath>

#include "hero/facing.h"
#include "hero_scene.h"
#include "menus/canvas_joystick_control.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "state/options.h"

using engine::Key;
using engine::Vec2;
using hero_test::HeroWorld;

TEST(HeroDegree, GetDegreeQuadrantsAndZero) {
    struct Case {
        float h, v, degrees;
    };
    // Angles run counter-clockwise from stick right and stay within 0 to 360. The stick (3, -4)
    // has an arctangent of about -53.13 degrees, which comes out as 306.87. Length has no
    // influence: (0.5, 0) gives the same 0 as (1, 0).
    for (Case c : {Case{1, 0, 0}, Case{0, 1, 90}, Case{-1, 0, 180}, Case{0, -1, 270},
                   Case{1, -1, 315}, Case{-1, -1, 225}, Case{-1, 1, 135}, Case{1, 1, 45},
                   Case{0.5f, 0, 0}, Case{3, -4, 306.869898f}})
        EXPECT_NEAR(Degree::GetDegree(c.h, c.v), c.degrees, 1e-3) << c.h << ", " << c.v;
    float none = Degree::GetDegree(0, 0);
    EXPECT_TRUE(std::isnan(none));
    // Consumers compare with 361: not-a-number fails it, which means no aim.
    EXPECT_FALSE(none < 361);
    // Without an aim the facing code decides: code 3, facing right, gives -90, while code 0 has no
    // direction to offer and gives kNoAim. A real angle wins over the facing and is turned by a
    // quarter, so 90 becomes 0 even with code 3.
    EXPECT_EQ(RotationFromAim(none, 3), -90);
    EXPECT_EQ(RotationFromAim(none, 0), kNoAim);
    EXPECT_EQ(RotationFromAim(90, 3), 0);
}

TEST(HeroMovement, FacingRulesFromStickAndKeys) {
    struct Case {
        const char* what;
        Vec2 stick;
        std::vector<Key> keys;
        // Value of the animator's "Vector" integer: 1 is left, 2 up, 3 right and 4 down, with 6
        // for up-right and 8 for down-left.
        int code;
        float animSpeed;
        Vec2 velocity;
    };
    // The stick's direction sets the walk and its length does not: (0.5, 0) still gives a velocity
    // of 6, though it is too weak to turn the hero or start the animation. In this touch mode the
    // keys turn the hero but leave the velocity at 0. Opposite keys leave the animation stopped.
    const std::vector<Case> cases = {
        {"stick right", {1, 0}, {}, 3, 1, {6, 0}},
        {"stick up-right", {0.6f, 0.8f}, {}, 6, 1, {3.6f, 4.8f}},
        {"stick down-left", {-0.6f, -0.8f}, {}, 8, 1, {-3.6f, -4.8f}},
        {"half right turns nothing", {0.5f, 0}, {}, 4, 0, {6, 0}},
        {"W only turns", {0, 0}, {Key::W}, 2, 1, {0, 0}},
        {"W and D: horizontal rule last", {0, 0}, {Key::W, Key::D}, 3, 1, {0, 0}},
        {"W and S", {0, 0}, {Key::W, Key::S}, 4, 0, {0, 0}},
        {"A and D", {0, 0}, {Key::A, Key::D}, 1, 0, {0, 0}},
        {"idle", {0, 0}, {}, 4, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // A new world for each case resets the statics and the held keys, so no row inherits the
        // facing or input of the row before.
        HeroWorld w;
        auto& input = engine::Input::Get();
        for (Key k : c.keys)
            input.SetKey(k, true);
        w.MoveStick().input = c.stick;
        w.tw.Step();
        EXPECT_EQ(w.Facing(), c.code) << c.what;
        EXPECT_FLOAT_EQ(w.Anim().Speed(), c.animSpeed) << c.what;
        EXPECT_NEAR(w.Body().Velocity().x, c.velocity.x, 1e-4) << c.what;
        EXPECT_NEAR(w.Body().Velocity().y, c.velocity.y, 1e-4) << c.what;
        // The health component copies the code in its own frame step.
        w.tw.Step();
        EXPECT_EQ(Character1::AttackDirection, c.code) << c.what;
    }
}

TEST(HeroMovement, LocksKeepOrStopTheHero) {
    HeroWorld w;
    w.MoveStick().input = {1, 0};
    w.tw.Step();
    ASSERT_NEAR(w.Body().Velocity().x, 6, 1e-4);
    // Frozen: walk animation stopped, the last velocity kept.
    moveScript::moveyes = false;
    // The stick now points up, so a hero that still read it would change to code 2. Staying at 3
    // shows that the freeze ignores the stick.
    w.MoveStick().input = {0, 1};
    w.tw.Step();
    EXPECT_EQ(w.Anim().Speed(), 0);
    EXPECT_EQ(w.Facing(), 3);
    // A cutscene hold: velocity 0 while facing still follows the stick.
    moveScript::moveyes = true;
    // The freeze has to be lifted first, or it would hide what this lock does. The stick still
    // points up from the step before, hence code 2 below.
    moveScript::CSMoveLock = true;
    w.tw.Step();
    EXPECT_EQ(w.Facing(), 2);
    EXPECT_EQ(w.Body().Velocity(), (Vec2{0, 0}));
}

TEST(HeroMovement, GamepadUseButtonIsIgnoredInCutscenes) {
    for (bool cutscene : {false, true}) {
        // The first two arguments only repeat the defaults, to reach the third one, which selects
        // gamepad mode before the hero is created.
        HeroWorld w("", "[0, 0]", true);
        CanvasJoystickControl::IsCutscene = cutscene;
        auto& input = engine::Input::Get();
        input.SetButton("ActiveButton", true);
        w.tw.Step();
        // The button is let go before the check, so a value of true below comes from the timed
        // pulse and not from the button being held.
        input.SetButton("ActiveButton", false);
        w.tw.Step();
        EXPECT_EQ(moveScript::activate, !cutscene) << "cutscene " << cutscene;
        if (!cutscene) {
            // The pulse lasts 0.5 s of game time.
            w.tw.Step(31);
            // 31 frames at 60 per second are about 0.517 s, just past the end of the pulse.
            EXPECT_FALSE(moveScript::activate);
        }
    }
}

TEST(HeroAim, StickSnappingTable) {
    struct Case {
        Vec2 input;
        AxisOptions axes;
        float h, v;
    };
    // The angle is measured from up, so the sine goes to x and the cosine to y: 30 degrees gives
    // about (0.5, 0.866).
    const float s = std::sin(30 * 3.14159265f / 180), c = std::cos(30 * 3.14159265f / 180);
    // With both axes on, the angle decides which components survive, so 0.2 to the side is dropped
    // at 11.6 degrees. With a single axis only the sign matters, and even 0.1 snaps to a full 1.
    const std::vector<Case> cases = {
        {{s, c}, AxisOptions::Both, 1, 1},            // 30 degrees from up: up-right
        {{0.2f, 0.97f}, AxisOptions::Both, 0, 1},     // about 11.6 degrees: up
        {{0.9f, 0.3f}, AxisOptions::Both, 1, 0},      // about 71.6 degrees: right
        {{-0.7f, -0.7f}, AxisOptions::Both, -1, -1},  // 135: down-left
        {{0, 0}, AxisOptions::Both, 0, 0},           {{0.1f, 0}, AxisOptions::Horizontal, 1, 0},
        {{0, -0.1f}, AxisOptions::Vertical, 0, -1},
    };
    Joystick stick;
    for (const Case& k : cases) {
        stick.input = k.input;
        stick.axisOptions = k.axes;
        EXPECT_EQ(stick.HorizontalSnap(), k.h) << k.input.x << ", " << k.input.y;
        EXPECT_EQ(stick.VerticalSnap(), k.v) << k.input.x << ", " << k.input.y;
        // The kit's getters give the raw values while the switches are off.
        EXPECT_EQ(stick.Horizontal(), k.input.x);
    }
    // The switch swaps the two getters for this axis: Horizontal now gives the snapped 1, and
    // HorizontalSnap the raw 0.5.
    stick.snapX = true;
    // The last table row left the stick on the vertical axis alone, so both axes must be restored
    // before a diagonal is tested.
    stick.axisOptions = AxisOptions::Both;
    stick.input = {s, c};
    EXPECT_EQ(stick.Horizontal(), 1);
    EXPECT_EQ(stick.HorizontalSnap(), s);
}

TEST(HeroAim, DraggingTheAimStickAimsAndFires) {
    HeroWorld w;
    Spells::SpellsList = {1, 0, 0, 0, 0};
    Spells::Pointer = 0;
    auto& stick = w.AimStick();
    auto& back = stick.background->RequireComponent<engine::RectTransform>();
    Vec2 centre = back.ScreenPosition();
    float r = back.Size().x / 2;
    // Twice the radius away at 30 degrees from up: clamped to the unit circle, aimed up-right.
    const float a = 30 * 3.14159265f / 180;
    engine::PointerData p;
    p.position = centre + Vec2{std::sin(a), std::cos(a)} * (2 * r);
    stick.OnPointerDown(p);
    EXPECT_NEAR(stick.input.Length(), 1, 1e-4);
    EXPECT_FALSE(Aim::PLEE);
    w.tw.Step();
    // The snapped stick (1, 1) sets the angle. The raw direction would be 60 degrees, as 30 from
    // up is 60 from right. The marker is then turned to 45 - 90 = -45.
    EXPECT_NEAR(moveScript::AimDegree, 45, 1e-3);
    EXPECT_NEAR(w.hero->RequireComponent<Aim>().Degree(), -45, 1e-3);
    // Letting go fires and centres the stick inside this one call, so both results are checked
    // without another frame.
    stick.OnPointerUp(p);
    EXPECT_TRUE(Aim::PLEE);
    EXPECT_EQ(stick.input, (Vec2{0, 0}));
}

TEST(HeroAim, MarkerWithoutAimInput) {
    struct Case {
        bool gamepad;
        float expected;
    };
    // In touch mode a centred stick falls back to the facing, and code 3 gives -90. In gamepad
    // mode the same state leaves the marker at kNoAim.
    for (Case c : {Case{false, -90}, Case{true, kNoAim}}) {
        HeroWorld w("", "[0, 0]", c.gamepad);
        w.Anim().SetInteger("Vector", 3);  // facing right
        if (!c.gamepad) {
            // Finger down on the stick's centre: no aim.
            auto& back = w.AimStick().background->RequireComponent<engine::RectTransform>();
            engine::PointerData p;
            p.position = back.ScreenPosition();
            w.AimStick().OnDrag(p);
        }
        w.tw.Step();
        EXPECT_EQ(w.hero->RequireComponent<Aim>().Degree(), c.expected) << "gamepad " << c.gamepad;
    }
}

TEST(HeroAim, AimingNeedsASelectedSlotAndHidesTheMarkerForTimeStop) {
    HeroWorld w;
    Aim& aim = w.hero->RequireComponent<Aim>();
    engine::GameObject* marker = nullptr;
    // The marker is switched off at this point, so the search goes through the full object list
    // and compares tags.
    for (auto& o : w.tw.World().AllObjects())
        if (o->Tag() == "Aim") marker = o.get();
    ASSERT_NE(marker, nullptr);
    // Set by hand, so that a press which wrongly began an aim would be seen clearing it.
    Aim::PLEE = true;
    aim.Aiming();  // no slot selected
    EXPECT_TRUE(Aim::PLEE);
    EXPECT_FALSE(marker->ActiveSelf());

    // Code 5 is the time stop. The press counts as an aim, clearing PLEE and halting mana
    // regeneration, but the marker stays hidden because this spell has no direction.
    Spells::SpellsList = {5, 0, 0, 0, 0};
    Spells::Pointer = 0;
    aim.Aiming();
    EXPECT_FALSE(Aim::PLEE);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FALSE(w.HeroSpells().Regen);
    aim.Shooting();
    EXPECT_TRUE(w.HeroSpells().Regen);

    // The selection stays on slot 0, so changing the slot's content is enough to switch to a spell
    // that shows the marker.
    Spells::SpellsList = {1, 0, 0, 0, 0};
    aim.Aiming();
    EXPECT_TRUE(marker->ActiveSelf());
    aim.Shooting();
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST(HeroMovement, GamepadModeWalksWithTheAxesFromPadOrKeys) {
    struct Case {
        const char* what;
        const char* axis;
        float value;
        Key key;
        int code;
        Vec2 velocity;
    };
    // Each row drives one source only, with a null axis or Key::None for the other. Unlike in
    // touch mode, W and D here go through the axis map and make the hero walk.
    const Case cases[] = {
        {"pad stick right", "Horizontal", 1, Key::None, 3, {6, 0}},
        {"pad stick down", "Vertical", -1, Key::None, 4, {0, -6}},
        {"key D through the axis map", nullptr, 0, Key::D, 3, {6, 0}},
        {"key W through the axis map", nullptr, 0, Key::W, 2, {0, 6}},
    };
    for (const Case& c : cases) {
        HeroWorld w("", "[0, 0]", true);
        auto& input = engine::Input::Get();
        if (c.axis) input.SetAxis(c.axis, c.value);
        if (c.key != Key::None) input.SetKey(c.key, true);
        w.tw.Step(30);  // keys ramp the axis up over a few frames
        EXPECT_EQ(w.Facing(), c.code) << c.what;
        EXPECT_NEAR(w.Body().Velocity().x, c.velocity.x, 1e-3) << c.what;
        EXPECT_NEAR(w.Body().Velocity().y, c.velocity.y, 1e-3) << c.what;
    }
}

TEST(HeroAim, FireAimTappedWithinOneFrameCastsAndReleases) {
    HeroWorld w("", "[0, 0]", true);
    Spells::SpellsList = {4, 0, 0, 0, 0};
    Spells::Pointer = 0;
    auto& input = engine::Input::Get();
    // Both calls come before the frame, so the press and the release arrive as edges of the same
    // frame and the button is never seen as held.
    input.SetButton("FireAim", true);
    input.SetButton("FireAim", false);
    w.tw.Step();
    EXPECT_TRUE(Aim::PLEE);
    // Regeneration is off while aiming, so finding it on shows that the release was handled after
    // the press.
    EXPECT_TRUE(w.HeroSpells().Regen);
    // The cast began (the blade), and goes at once as the control is released.
    EXPECT_FALSE(w.tw.World().FindAllWithTag("PlayerBullet4").empty());
    w.tw.Step(70);
    EXPECT_TRUE(w.tw.World().FindAllWithTag("PlayerBullet4").empty());
}

TEST(HeroMovement, FingerOnTheMoveStickInTheSceneFirstFrameCounts) {
    // Where the stick is on screen, learnt from a world that has run a frame.
    Vec2 centre;
    float radius = 0;
    {
        HeroWorld w;
        auto& back = w.MoveStick().background->RequireComponent<engine::RectTransform>();
        centre = back.ScreenRect().Center();
        radius = back.ScreenRect().width / 2;
    }
    // HeroWorld would run a frame in its constructor, and that first frame is the one under test,
    // so the scene is loaded by hand here.
    testing_support::TestWorld tw;
    Options::IsRealJoystick = false;
    tw.LoadJson(hero_test::HeroScene());
    engine::Log::ClearCapture();
    // Down before the sticks' Start runs: the first frame's pointer events come first.
    engine::Input::Get().QueuePointer(
        {engine::PointerEvent::Kind::Down, 1, Vec2{centre.x + radius, 720 - centre.y}});
    // The finger lies one radius to the right of the centre, which is full deflection, (1, 0).
    // Pointer events count y from the top of the 720-pixel screen, hence the flipped y in the
    // queued event.
    tw.Step();
    auto& stick = moveScript::JStick.Get();
    EXPECT_NEAR(stick.input.x, 1, 1e-3);
    EXPECT_NEAR(stick.input.y, 0, 1e-3);
    // Leaving out the first letter matches both "Error" and "error".
    for (const std::string& line : engine::Log::Captured())
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    // No new event is queued: the finger is still down, and its deflection must carry over into
    // walking.
    tw.Step();
    EXPECT_GT(
        tw.World().FindWithTag("Player")->RequireComponent<engine::Rigidbody2D>().Velocity().x, 1);
}
