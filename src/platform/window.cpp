#include "platform/window.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/error.h"

namespace engine {

Window::Window(const WindowOptions& options, int logicalWidth, int logicalHeight) {
    if (options.width <= 0 || options.height <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
        throw Error("the window and its logical size must be positive, got " +
                    std::to_string(options.width) + " x " + std::to_string(options.height));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error(std::string("cannot start video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot open the window: " + why);
    }
    // SDL shows a software renderer's window surface through a GPU texture by default; without a
    // GPU that is one more pass in software (Mesa's), where X11 shows the surface directly. The
    // environment's own choice stays first.
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        driver && SDL_strcasecmp(driver, "software") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot create a renderer: " + why);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetSize(int width, int height) {
    // A size that is not positive is ignored and the window keeps its present one.
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
}

Vec2 Window::WindowToLogical(Vec2 windowPixels) const {
    // SDL's own mapping: high-DPI scale and the letterbox offset in floats (the integer
    // viewport SDL_RenderGetViewport gives is a pixel off at non-integer scales).
    float x = 0, y = 0;
    // SDL takes whole pixels here: rounding sends 10.6 to 11, where a plain cast would give 10.
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(std::lround(windowPixels.x)),
                              static_cast<int>(std::lround(windowPixels.y)), &x, &y);
    return {x, y};
}

}  // namespace engine
