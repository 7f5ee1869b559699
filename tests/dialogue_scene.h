// A level scene with the hero, the dialogue interface and an audio service whose voice blips
// last long enough to be counted, for the dialogue tests.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/comment1.h"
#include "dialogue/cutscene.h"
#include "dialogue/dialog.h"
#include "dialogue/play_pause_exit.h"
#include "hero_scene.h"
#include "menus/canvas_joystick_control.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "state/audio_system.h"
#include "state/options.h"

namespace dialogue_test {

inline engine::AudioClipPtr LongTone(const std::string& name) {
    const int rate = 400;
    std::vector<std::int16_t> s(static_cast<std::size_t>(60 * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(4000 * std::sin(static_cast<double>(i) * 0.3));
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::move(s));
}

// Music t0..t3, sound s0..s10, voices v0 and v1.
inline std::string AudioJson() {
    return R"({"name": "AudioSystem", "components": [
        {"type": "AudioMass", "Audiomass": ["t0", "t1", "t2", "t3"],
         "Soundmass": ["s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10"],
         "Voicemass": ["v0", "v1"]},
        {"type": "AudioSystem", "Mass": "AudioSystem"}]})";
}

inline std::string DialogueScene(const std::string& extra = "",
                                 const std::string& heroAt = "[0, 0]") {
    std::string hud = R"({"template": "DialogueHud", "fields": {"PlayPauseExit":
        {"PhoneControls": ["TouchControls/PhoneControls"]}}})";
    return hero_test::HeroScene(AudioJson() + ",\n" + hud + (extra.empty() ? "" : ",\n" + extra),
                                heroAt);
}

// The small table the tests speak from.
inline std::vector<std::string> Table() {
    return {"~ marker", "Saved.",       "Hold fire to aim.", "Hello there.",
            "",         "Ты мой\nдруг", "Second line.",      "Третья строка"};
}

struct DialogueWorld {
    testing_support::TestWorld tw;

    explicit DialogueWorld(const std::string& extra = "", const std::string& heroAt = "[0, 0]",
                           bool gamepad = false, const std::function<void()>& before = {}) {
        Options::IsRealJoystick = gamepad;
        if (before) before();
        for (const char* n : {"t0", "t1", "t2", "t3", "s0", "s1", "s2", "s3", "s4", "s5", "s6",
                              "s7", "s8", "s9", "s10", "v0", "v1"})
            engine::Audio::Get().AddClip(LongTone(n));
        tw.LoadJson(DialogueScene(extra, heroAt));
        tw.Step();  // Start of every component: the box picks its table
        Dialog::masDial = Table();
    }
    double& TimeScale() { return tw.Time().timeScale; }
    std::string BoxText() { return Dialog::TextArea->text; }
    bool BoxShown() { return Dialog::_DialogImage->Enabled(); }
    // An object of the dialogue interface by its path below "DialogueHud".
    engine::GameObject& Hud(const char* path) {
        auto* c = tw.Require("DialogueHud").FindChild(path);
        if (!c) throw engine::Error(std::string("no ") + path);
        return *c;
    }
    bool PortraitShown() {
        return Hud("DialogBox/Portrait").RequireComponent<engine::Image>().Enabled();
    }
    bool Shown(const char* path) {
        auto* o = tw.World().Find("DialogueHud");
        auto* c = o ? o->FindChild(path) : nullptr;
        return c && c->ActiveInHierarchy();
    }
    // Voice blips started so far, by clip.
    int Voices(const std::string& clip) {
        int n = 0;
        for (auto& v : AudioSystem::Channel(AudioSystem::kVoiceChannel).Voices())
            if (v.oneShot && v.clip == clip) ++n;
        return n;
    }
    // Runs a sequence on a plain host object, as a comment would.
    engine::Component& Host() {
        auto* o = tw.Find("Speaker");
        if (!o) o = &tw.World().CreateObject("Speaker");
        if (auto* c = o->GetComponent<ButtonCutScene>()) return *c;
        return o->AddComponent<ButtonCutScene>();
    }
    engine::SeqRef Start(engine::Seq seq) { return Host().StartCoroutine(std::move(seq)); }
};

}  // namespace dialogue_test
