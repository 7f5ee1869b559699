/*
 * Gives the game its link to the system around it: quitting, opening web links, screen size and
 * platform. Links are checked before they reach SDL, and a headless run only logs them.
 * SetResolution changes no window itself but records the request and hands it to the resolution
 * handler, if one is set.
 */
#include "platform/application.h"

#include <SDL.h>

#include <cctype>

#include "platform/error.h"
#include "platform/log.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

Application::Application(World& world, ApplicationOptions options)
    : world_(world), options_(options) {}

Application& Application::Get() {
    auto* a = World::Get().GetService<Application>();
    if (!a) throw Error("no application service is running");
    return *a;
}

void Application::Quit() {
    world_.Quit();
}

namespace {
// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Application::OpenURL(std::string_view url) {
    // The browser gets the link as one argument of a command; past the system's limits the
    // command never starts, and SDL would still report success.
    if (url.size() > kMaxUrlBytes) {
        Log::Line("OpenURL refused a link of ", url.size(), " bytes: links longer than ",
                  kMaxUrlBytes, " bytes do not open");
        return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    bool ok = !rest.empty() && rest.front() != '/';
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') ok = false;
    if (!ok) {
        Log::Line("OpenURL refused '", url, "': only http and https links open");
        return false;
    }
    std::string link(url);
    if (options_.headless) {
        Log::Line("OpenURL ", link);
        return true;
    }
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Line("OpenURL failed for ", link, ": ", SDL_GetError());
        return false;
    }
    return true;
}

Resolution Application::ScreenResolution() const {
    // Without a running video system, or when the query fails, the headless size is the answer
    // even in a windowed run.
    if (!options_.headless && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    }
    return {options_.headlessWidth, options_.headlessHeight};
}

void Application::SetResolution(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) {
        Log::Line("SetResolution refused ", width, " x ", height);
        return;
    }
    // Kept even when no handler is set; a refused size leaves the previous request in place.
    requested_ = {width, height};
    Log::Line("SetResolution ", width, " x ", height, fullscreen ? " full screen" : " windowed");
    if (resolutionHandler_) resolutionHandler_(width, height, fullscreen);
}

bool Application::IsMobilePlatform() {
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

}  // namespace engine
