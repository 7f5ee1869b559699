/*
 * Holds the player's settings in statics and mirrors them in the preference store. Awake loads
 * them, or writes defaults on a first launch, and the change handlers write new values back.
 * Volume changes are also pushed to the audio channels.
 */
#include "state/options.h"

#include <cmath>
#include <limits>

#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/audio_system.h"

namespace {

constexpr const char* kFirstLaunch = "TheFirstLaunch";
constexpr const char* kMusic = "MusicVolume";
constexpr const char* kSound = "SoundVolume";
constexpr const char* kLanguage = "Language";
constexpr const char* kJoystick = "IsRealJoystick";
constexpr const char* kPauseLock = "ToDoPauseInCutscenes";

constexpr int kJoystickOn = 2;
constexpr int kJoystickOff = 1;

engine::Prefs& Store() {
    return engine::Prefs::Get();
}

// Towards zero, like the stored volumes; a value beyond the int range is clamped to it rather
// than left undefined, and NaN stores 0.
int Truncated(float v) {
    if (std::isnan(v)) return 0;
    // The bound is 2^31, one above the largest int. That int has no exact float, so the test uses
    // 2^31 itself with >=.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

void Options::Awake() {
    auto& store = Store();
    TheFirstLaunch = store.GetInt(kFirstLaunch);
    if (TheFirstLaunch != 0) {
        MusicVolume = static_cast<float>(store.GetInt(kMusic));
        SoundVolume = static_cast<float>(store.GetInt(kSound));
        ToDoPauseInCutscenes = store.GetInt(kPauseLock) != 0;
    } else {
        TheFirstLaunch = 1;
        store.SetInt(kFirstLaunch, TheFirstLaunch);
        ToDoPauseInCutscenes = false;
        MusicVolume = 50;
        SoundVolume = 50;
        store.SetInt(kMusic, Truncated(MusicVolume));
        store.SetInt(kSound, Truncated(SoundVolume));
        // Stored before the shared read below, which then gives back the same language on a first
        // launch.
        store.SetInt(kLanguage, Language);
    }
    Language = store.GetInt(kLanguage);
    // Any stored number other than 2 counts as off.
    IsRealJoystick = store.GetInt(kJoystick) == kJoystickOn;
}

void Options::ChangeMusic(const engine::Slider& obj) {
    MusicVolume = obj.Value();
    // Only the whole part is stored: 72.9 plays at 0.729 now but comes back as 72 at the next
    // Awake.
    Store().SetInt(kMusic, Truncated(MusicVolume));
    // Comes after storing because it throws when there is no audio service; the new setting is
    // kept even then.
    AudioSystem::UpdateVolumeFromOptions();
}

void Options::ChangeSound(const engine::Slider& obj) {
    SoundVolume = obj.Value();
    Store().SetInt(kSound, Truncated(SoundVolume));
    AudioSystem::UpdateVolumeFromOptions();
}

void Options::ChangeLang() {
    // The caller sets Language first; this only stores it.
    Store().SetInt(kLanguage, Language);
}

void Options::ChangePauseLocker(bool pause) {
    ToDoPauseInCutscenes = pause;
    Store().SetInt(kPauseLock, pause ? 1 : 0);
}

void Options::EnableOrDisableJoystick(bool value) {
    IsRealJoystick = value;
    Store().SetInt(kJoystick, value ? kJoystickOn : kJoystickOff);
}

void Options::ResetStatics() {
    // Resets the statics alone: the store keeps its values, and the next Awake reads from it
    // again.
    TheFirstLaunch = 0;
    MusicVolume = 40;
    SoundVolume = 40;
    Language = 0;
    IsRealJoystick = false;
    ToDoPauseInCutscenes = false;
}
