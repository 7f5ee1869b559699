// Preferences: the file as the game finds it in its configuration folder.
#include <fstream>

#include "fuzz_world.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = fuzz::ScratchDir("prefs");
    static fuzz::FuzzWorld quiet;
    engine::Log::ClearCapture();
    {
        std::ofstream out(folder + "/prefs.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Prefs prefs(engine::PrefsOptions{folder});
    for (const char* key : {"Language", "MusicVolume", "SoundVolume", "Joystick"})
        (void)prefs.GetInt(key);
    return 0;
}
