// The game window and its accelerated renderer (window mode only).
#pragma once

#include <string>

#include "platform/math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowOptions {
    std::string title = "Vesper";
    int width = 1280;  // initial window size in pixels; resizable afterwards
    int height = 720;
    bool fullscreen = false;  // desktop-sized full screen
    bool vsync = true;
};

class Window {
  public:
    // Initialises SDL video and opens the window; letterboxes logicalSize into it.
    // Throws engine::Error when no window can be made.
    Window(const WindowOptions& options, int logicalWidth, int logicalHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Sdl() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    void SetSize(int width, int height);
    // Window pixels -> logical pixels (top-left origin), through the letterbox.
    Vec2 WindowToLogical(Vec2 windowPixels) const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
