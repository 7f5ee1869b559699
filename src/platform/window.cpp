#include "platform/window.h"

#include <SDL.h>

#include "platform/error.h"

namespace engine {

Window::Window(const WindowOptions& options, int logicalWidth, int logicalHeight) {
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
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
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
    SDL_SetWindowSize(window_, width, height);
}

Vec2 Window::WindowToLogical(Vec2 windowPixels) const {
    // Window coordinates may differ from output pixels on high-DPI screens.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float dpiX = ww > 0 ? float(ow) / ww : 1.f, dpiY = wh > 0 ? float(oh) / wh : 1.f;
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return {(windowPixels.x * dpiX) / sx - vp.x, (windowPixels.y * dpiY) / sy - vp.y};
}

}  // namespace engine
