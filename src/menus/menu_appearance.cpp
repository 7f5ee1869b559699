#include "menus/menu_appearance.h"

#include <exception>
#include <functional>
#include <initializer_list>

#include "menus/main_menu.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"

using engine::World;

namespace {

constexpr float kSlowStep = 0.005f;
constexpr float kFastStep = 0.002f;
constexpr float kAnswerPoll = 0.3f;
constexpr float kNoticeVolume = 0.7f;
constexpr float kMusicVolume = 0.5f;

float FrameTime() {
    return static_cast<float>(World::Get().Time().deltaTime);
}

// The alpha of a fade's graphics; a graphic that is gone is skipped.
void SetAlpha(std::initializer_list<engine::Image*> images, engine::Text* text, float a) {
    for (auto* i : images)
        if (i) i->color.a = a;
    if (text) text->color.a = a;
}

// The intro goes on without its sounds when there is no audio service.
template <class F>
void Audio(F&& play) {
    try {
        play();
    } catch (const std::exception& e) {
        engine::Log::Line("MenuAppearance: ", e.what());
    }
}

}  // namespace

void MenuAppearance::AttentionEnd() {
    AttentionNext = true;
    MainMenu::_EnableOrDisableJoystickUI(false, nullptr);
}

void MenuAppearance::Start() {
    Img = engine::Handle<engine::Image>(Object().GetComponent<engine::Image>());
    if (auto* img = Img.TryGet()) img->color = engine::Color{0, 0, 0, 1};
    if (MainMenu::category == MainMenu::kBossesPage || MainMenu::category == MainMenu::kPartsPage)
        StartCoroutine(Appearance2());
    else
        StartCoroutine(Appearance());
    SetAlpha({Logo1.TryGet(), Logo2.TryGet(), Kd.TryGet(), Vs.TryGet()}, Attention.TryGet(), 0);
}

void MenuAppearance::Update() {
    if (engine::Input::Get().GetButtonUp("StartButton")) {
        AttentionNext = true;
        MainMenu::_EnableOrDisableJoystickUI(true, nullptr);
    }
}

// One fade: from alpha 0 up to 1 (a positive rate per second) or from 1 down to 0, setting the
// alpha, then waiting `step` of game time, then moving by the frame time times the rate. A fade
// out ends with the graphic fully transparent.
engine::Seq MenuAppearance::Fade(std::function<void(float)> set, float rate, float step) {
    bool in = rate > 0;
    for (float a = in ? 0.f : 1.f; in ? a < 1 : a > 0; a += FrameTime() * rate) {
        set(a);
        co_await engine::WaitForSeconds{step};
    }
    if (!in) set(0);
}

engine::Seq MenuAppearance::Appearance() {
    // Handles are read at each step: a graphic removed meanwhile is skipped, never touched.
    auto notice = [this](float a) { SetAlpha({}, Attention.TryGet(), a); };
    auto logos = [this](float a) {
        SetAlpha({Logo1.TryGet(), Logo2.TryGet(), Kd.TryGet()}, nullptr, a);
    };
    auto last = [this](float a) { SetAlpha({Vs.TryGet()}, nullptr, a); };

    Audio([] { AudioSystem::_CallSound(AudioSystem::kSoundSave, kNoticeVolume); });
    co_await StartCoroutine(Fade(notice, 1, kSlowStep));
    while (!AttentionNext)
        co_await engine::WaitForSeconds{kAnswerPoll};
    Audio([] { AudioSystem::_CallSound(AudioSystem::kSoundHint, kNoticeVolume); });
    co_await StartCoroutine(Fade(notice, -2, kFastStep));
    Audio([] { AudioSystem::_CallMusic(AudioSystem::kMusicTitle, kMusicVolume, 0, 1); });
    co_await StartCoroutine(Fade(logos, 1, kSlowStep));
    co_await engine::WaitForSeconds{2};
    co_await StartCoroutine(Fade(logos, -2, kFastStep));
    co_await engine::WaitForSeconds{1};
    co_await StartCoroutine(Fade(last, 2, kFastStep));
    co_await engine::WaitForSeconds{2};
    co_await StartCoroutine(Fade(last, -2, kFastStep));
    co_await StartCoroutine(Fade([this](float a) { CoverAlpha(a); }, -2, kSlowStep));
    World::Get().Destroy(Object());
}

engine::Seq MenuAppearance::Appearance2() {
    co_await StartCoroutine(Fade([this](float a) { CoverAlpha(a); }, -2, kSlowStep));
    Audio([] { AudioSystem::_CallMusic(AudioSystem::kMusicTitle, kMusicVolume, 1, 1); });
    World::Get().Destroy(Object());
}

void MenuAppearance::CoverAlpha(float a) {
    if (auto* img = Img.TryGet()) img->color.a = a;
}
