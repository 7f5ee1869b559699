/*
 * Builds the services of a run and hands each to the world, which takes it by unique_ptr. One list
 * serves runs with and without a window, since the headless option is passed on to the services
 * that take it. Application is added early and Renderer last, and a handler then joins the two.
 * After the last frame FinishServices asks the renderer for the screenshot, if one was named.
 */
#include "platform/services.h"

#include "platform/animation.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/drawn_motion.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace engine {

void InstallServices(World& world, const RunOptions& options) {
    // Registration order is hook order: input, ui, physics, timelines, animation, audio, render.
    world.AddService(std::make_unique<Prefs>());
    world.AddService(std::make_unique<Storage>());
    auto& app = world.AddService(
        std::make_unique<Application>(world, ApplicationOptions{.headless = options.headless}));
    world.AddService(std::make_unique<Input>(
        world, InputOptions{.headless = options.headless, .scriptFile = options.inputFile}));
    RegisterUiComponents(world.Registry());
    world.AddService(std::make_unique<UI>());
    // Moving bodies drawn between steps: with a window only (headless draws physics places).
    world.AddService(std::make_unique<DrawnMotion>(!options.headless));
    world.AddService(std::make_unique<Physics>(world));
    RegisterPhysicsComponents(world.Registry());
    // Timelines before animators: their parameter keys show in the same frame.
    world.AddService(std::make_unique<Timelines>(world));
    world.AddService(std::make_unique<Animations>(world));
    RegisterTimelineComponents(world.Registry());
    RegisterAnimationComponents(world.Registry());
    world.AddService(std::make_unique<Audio>(world, AudioOptions{.nullDevice = options.headless}));
    RegisterAudioComponents(world.Registry());
    RegisterRenderComponents(world.Registry());
    auto& renderer = world.AddService(
        std::make_unique<Renderer>(world, RendererOptions{.headless = options.headless}));
    // Joined here because the renderer does not exist when Application is made. The handler holds
    // the renderer by reference, so it must not be called once the world has dropped that service.
    app.SetResolutionHandler([&renderer](int width, int height, bool fullscreen) {
        renderer.SetWindowSize(width, height);
        renderer.SetFullscreen(fullscreen);
    });
}

bool FinishServices(World& world, const RunOptions& options) {
    // An empty path means no screenshot was asked for, which counts as success.
    if (options.screenshot.empty()) return true;
    auto* r = world.GetService<Renderer>();
    if (!r) {
        Log::Line("Cannot write screenshot '", options.screenshot, "': no renderer");
        return false;
    }
    return r->SavePng(options.screenshot);
}

}  // namespace engine
