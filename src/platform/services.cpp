#include "platform/services.h"

#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

void InstallServices(World& world, const RunOptions& options) {
    // Registration order is hook order: input, ui, physics, animation, audio, render.
    RegisterUiComponents(world.Registry());
    world.AddService(std::make_unique<UI>());
    RegisterRenderComponents(world.Registry());
    RendererOptions render;
    render.headless = options.headless;
    world.AddService(std::make_unique<Renderer>(world, render));
}

void FinishServices(World& world, const RunOptions& options) {
    if (!options.screenshot.empty())
        if (auto* r = world.GetService<Renderer>()) r->SavePng(options.screenshot);
}

}  // namespace engine
