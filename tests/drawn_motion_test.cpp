// Moving bodies drawn between physics steps: even motion at any frame time, physics positions
// untouched, bodies placed by code drawn where they are, carried objects and cameras.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "fixture.h"
#include "platform/camera.h"
#include "platform/drawn_motion.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/sprite.h"

using namespace engine;
using testing_support::FixtureOptions;
using testing_support::TestWorld;

namespace {

constexpr float kSpeed = 6;  // units a second, the hero's walk

// Moves its object to `to` once, in the entry named by `when`.
struct Mover : Component {
    ENGINE_COMPONENT(Mover)
    enum When { kNever, kUpdate, kFixedUpdate } when = kNever;
    Vec2 to{};
    void Update() override { Go(kUpdate); }
    void FixedUpdate() override { Go(kFixedUpdate); }
    void Go(When w) {
        if (when != w) return;
        Object().SetPosition(to);
        when = kNever;
    }
};

struct MotionWorld {
    explicit MotionWorld(double frameTime, bool on = true)
        : tw(FixtureOptions{.frameTime = frameTime, .gameComponents = false}) {
        tw.Registry().Add<Mover>();
        motion = tw.World().GetService<DrawnMotion>();
        if (motion) motion->SetEnabled(on);
    }
    // A dynamic body at `at` walking right, with a child one unit above it.
    GameObject& Walker(Vec2 at, const char* name = "Walker") {
        auto& o = tw.World().CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<Rigidbody2D>().SetVelocity({kSpeed, 0});
        o.AddComponent<Mover>();
        auto& child = tw.World().CreateObject(std::string(name) + "Hat", &o);
        child.SetLocalPosition({0, 1, 0});
        return o;
    }
    Vec2 Drawn(const GameObject& o) { return DrawnPoseOf(o).position.XY(); }
    TestWorld tw;
    DrawnMotion* motion = nullptr;
};

TEST(DrawnMotion, EvenAtEveryFrameTimeWhilePhysicsKeepsItsSteps) {
    // Drawn one step behind the physics: x0 + v * max(0, t - step), whatever the frame time.
    for (double frame : {1.0 / 60, 1.0 / 144, 1.0 / 30, 0.02, 0.05, 0.013}) {
        MotionWorld w(frame);
        ASSERT_NE(w.motion, nullptr);
        GameObject& walker = w.Walker({-3, 1});
        GameObject& hat = *walker.Children()[0];
        for (int i = 0; i < 90; ++i) {
            w.tw.Step();
            const TimeState& time = w.tw.Time();
            float expected = -3 + kSpeed * static_cast<float>(std::max(0.0, time.time - 0.02));
            Vec2 drawn = w.Drawn(walker);
            ASSERT_NEAR(drawn.x, expected, 1e-3) << "frame " << frame << " #" << i;
            ASSERT_FLOAT_EQ(drawn.y, 1);
            // What code reads stays the physics place, a whole number of steps along.
            float physics = -3 + kSpeed * 0.02f * static_cast<float>(time.physicsStepCount);
            ASSERT_NEAR(walker.Position().x, physics, 1e-3) << "frame " << frame << " #" << i;
            Vec2 hatDrawn = w.Drawn(hat);
            ASSERT_NEAR(hatDrawn.x, drawn.x, 1e-5);
            ASSERT_NEAR(hatDrawn.y, 2, 1e-5);
        }
    }
}

TEST(DrawnMotion, OffHeadlessByDefaultAndWhenSwitchedOff) {
    for (bool on : {false, true}) {
        TestWorld tw(FixtureOptions{.gameComponents = false});
        auto* motion = tw.World().GetService<DrawnMotion>();
        ASSERT_NE(motion, nullptr);
        EXPECT_FALSE(motion->Enabled());
        if (on) {
            motion->SetEnabled(true);
            tw.Step(3);
            motion->SetEnabled(false);
        }
        auto& o = tw.World().CreateObject("Body");
        o.AddComponent<Rigidbody2D>().SetVelocity({kSpeed, 0});
        for (int i = 0; i < 20; ++i) {
            tw.Step();
            ASSERT_EQ(DrawnPoseOf(o).position, o.Position()) << i;
        }
    }
}

TEST(DrawnMotion, BodyPlacedByCodeIsDrawnThereNotSlid) {
    struct Case {
        const char* what;
        Mover::When when;
    };
    for (Case c : {Case{"between frames", Mover::kNever}, Case{"in Update", Mover::kUpdate},
                   Case{"in FixedUpdate", Mover::kFixedUpdate}}) {
        MotionWorld w(1.0 / 60);
        GameObject& walker = w.Walker({-3, 0});
        w.tw.Step(10);  // mid-step, well under way
        ASSERT_GT(w.tw.Time().stepFraction, 0) << c.what;
        const Vec2 to{4, -2};
        auto& mover = walker.RequireComponent<Mover>();
        mover.to = to;
        mover.when = c.when;
        if (c.when == Mover::kNever) walker.SetPosition(to);
        for (int i = 0; i < 30; ++i) {
            if (c.when == Mover::kNever || i > 0) {
                // From the teleport on: at the new place or ahead of it, never on the way there.
                Vec2 drawn = w.Drawn(walker);
                ASSERT_GE(drawn.x, to.x - 1e-5) << c.what << " #" << i;
                ASSERT_LE(drawn.x, walker.Position().x + 1e-5) << c.what << " #" << i;
                ASSERT_FLOAT_EQ(drawn.y, to.y) << c.what << " #" << i;
                ASSERT_NEAR(w.Drawn(*walker.Children()[0]).y, to.y + 1, 1e-5) << c.what;
                if (i == 0) {
                    EXPECT_EQ(drawn, to) << c.what;
                }
            }
            w.tw.Step();
        }
        // And it walks on evenly from there.
        EXPECT_GT(w.Drawn(walker).x, to.x + 2) << c.what;
    }
}

TEST(DrawnMotion, SpawnedBodyStartsWhereItIsMade) {
    MotionWorld w(1.0 / 60);
    w.Walker({-3, 0});
    w.tw.Step(7);
    GameObject& shot = w.Walker({2, 3}, "Shot");
    float last = 2;
    for (int i = 0; i < 20; ++i) {
        Vec2 drawn = w.Drawn(shot);
        if (i == 0) {
            EXPECT_EQ(drawn, (Vec2{2, 3}));
        }
        ASSERT_GE(drawn.x, last) << i;
        ASSERT_LE(drawn.x, shot.Position().x + 1e-5) << i;
        last = drawn.x;
        w.tw.Step();
    }
}

TEST(DrawnMotion, CarriedObjectTurnsWithItsBody) {
    // A body that turned a quarter between the last two steps, drawn half way through.
    MotionWorld w(1.0 / 60);
    auto& body = w.tw.World().CreateObject("Turner");
    auto& arm = w.tw.World().CreateObject("Arm", &body);
    arm.SetLocalPosition({2, 0, 0.5f});
    body.SetPosition(Vec2{1, 1});
    body.SetRotation(90);
    w.motion->BeginStep();
    w.motion->Moved(body, {0, 1}, 0, {1, 1}, 90);
    w.tw.Time().stepFraction = 0.5;
    DrawnPose b = DrawnPoseOf(body), a = DrawnPoseOf(arm);
    EXPECT_NEAR(b.position.x, 0.5f, 1e-5);
    EXPECT_NEAR(b.rotation, 45, 1e-4);
    // The arm is at (1, 3) now; drawn it is 2 units from the body at 45 degrees.
    EXPECT_NEAR(a.position.x, 0.5f + std::sqrt(2.f), 1e-4);
    EXPECT_NEAR(a.position.y, 1 + std::sqrt(2.f), 1e-4);
    EXPECT_FLOAT_EQ(a.position.z, 0.5f);
    EXPECT_NEAR(a.rotation, 45, 1e-4);
    // Moved by code since (turned back): drawn as it is, with all it carries.
    body.SetRotation(0);
    EXPECT_EQ(DrawnPoseOf(arm).position, arm.Position());
    EXPECT_EQ(DrawnPoseOf(body).rotation, 0);
    // A new step forgets the old one.
    w.motion->BeginStep();
    body.SetRotation(90);
    EXPECT_EQ(DrawnPoseOf(body).position, body.Position());
}

// The left edge of the walker's square on the picture's middle row.
int LeftEdge(SDL_Surface* s) {
    for (int x = 0; x < s->w; ++x) {
        Color c = Renderer::PixelAt(s, x, s->h / 2);
        if (!(c.r > 0.9f && c.g < 0.1f && c.b > 0.9f)) return x;
    }
    return -1;
}

// Also what rides on the walker on screen (a life bar over a head) stays on the drawn picture.
TEST(DrawnMotion, RendererDrawsBodiesAndCarriedCamerasWhereTheyAreDrawn) {
    struct Case {
        const char* what;
        bool cameraOnWalker;
    };
    for (Case c : {Case{"still camera", false}, Case{"camera carried by the walker", true}}) {
        MotionWorld w(1.0 / 60);
        GameObject& walker = w.Walker({-6, 0});
        auto& sprite = walker.AddComponent<SpriteRenderer>();
        sprite.sprite = "tiles/wall";
        auto& cam = w.tw.World().CreateObject("Cam", c.cameraOnWalker ? &walker : nullptr);
        cam.SetLocalPosition({0, 0, -10});
        auto& camera = cam.AddComponent<Camera>();
        camera.backgroundColor = {1, 0, 1, 1};
        auto& renderer = Renderer::Get();
        w.tw.Step(3);
        int last = LeftEdge(renderer.RenderToSurface(w.tw.World()));
        ASSERT_GE(last, 0) << c.what;
        const float riding = DrawnScreenPoint(camera, walker).x - static_cast<float>(last);
        const float perFrame = kSpeed / 60 * camera.PixelsPerUnit();  // 7.2 px
        for (int i = 0; i < 60; ++i) {
            w.tw.Step();
            int edge = LeftEdge(renderer.RenderToSurface(w.tw.World()));
            if (c.cameraOnWalker)
                ASSERT_EQ(edge, last) << c.what << " #" << i;
            else
                ASSERT_NEAR(edge - last, perFrame, 1.01) << c.what << " #" << i;
            ASSERT_NEAR(DrawnScreenPoint(camera, walker).x - static_cast<float>(edge), riding, 1.01)
                << c.what << " #" << i;
            last = edge;
        }
    }
}

}  // namespace
