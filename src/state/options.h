// The player's settings, shared by every subsystem, and their preferences. The title scene's
// Options component reads the preferences at its creation; the handlers store each change at
// once.
#pragma once

#include "platform/object.h"

namespace engine {
class Slider;
}

class Options : public engine::Component {
  public:
    ENGINE_COMPONENT(Options)

    // 0 until the preferences have been initialised on this device.
    inline static int TheFirstLaunch = 0;
    // Percent, 0 to 100.
    inline static float MusicVolume = 40;
    inline static float SoundVolume = 40;
    // 0 English, 1 Russian.
    inline static int Language = 0;
    // Gamepad mode: gamepad axes drive the hero and a pointer the interface.
    inline static bool IsRealJoystick = false;
    // Each cutscene dialogue line waits for Next.
    inline static bool ToDoPauseInCutscenes = false;

    // The volume slider's value: kept as it is for this run, stored truncated, applied to the
    // running channels at once. Bound in data to the slider's value change (see
    // RegisterStateComponents), which hands over the slider.
    static void ChangeMusic(const engine::Slider& obj);
    static void ChangeSound(const engine::Slider& obj);
    static void ChangeLang();
    static void ChangePauseLocker(bool pause);
    static void EnableOrDisableJoystick(bool value);

    static void ResetStatics();

    void Awake() override;
};
