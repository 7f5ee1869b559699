// Application services: quit, opening a link in the browser, the screen's resolution and the
// mobile-platform test.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/world.h"

namespace engine {

struct ApplicationOptions {
    // No window: links are only logged and the screen is the logical resolution below.
    bool headless = false;
    // Screen size reported when there is no display (default 1280 x 720).
    int headlessWidth = 1280;
    int headlessHeight = 720;
};

struct Resolution {
    int width = 0;
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

class Application : public Service {
  public:
    explicit Application(World& world, ApplicationOptions options = {});

    // The running world's application service; throws Error when there is none.
    static Application& Get();

    // Ends the run after the current frame.
    void Quit();

    // Opens an http:// or https:// link in the browser (headless: logs it only). Any other
    // link, and one longer than kMaxUrlBytes, is refused with a log line. True when the link
    // was handed on.
    static constexpr std::size_t kMaxUrlBytes = 4096;
    bool OpenURL(std::string_view url);

    // The current display's size in pixels (headless: the options' size).
    Resolution ScreenResolution() const;
    // Asks for another screen resolution (phones). The drawing service applies it through the
    // handler it installs; without one the request is only recorded.
    void SetResolution(int width, int height, bool fullscreen);
    using ResolutionHandler = std::function<void(int width, int height, bool fullscreen)>;
    void SetResolutionHandler(ResolutionHandler handler) {
        resolutionHandler_ = std::move(handler);
    }
    // The last requested resolution ({0, 0} when none).
    Resolution RequestedResolution() const { return requested_; }

    // True on Android and iOS builds, false on desktop.
    static bool IsMobilePlatform();

  private:
    World& world_;
    ApplicationOptions options_;
    ResolutionHandler resolutionHandler_;
    Resolution requested_;
};

}  // namespace engine
