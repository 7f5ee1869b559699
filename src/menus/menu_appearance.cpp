#include "menus/menu_appearance.h"

#include <exception>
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

engine::Seq MenuAppearance::Appearance() {
    // Handles are read at each step: a graphic removed meanwhile is skipped, never touched.
    auto notice = [this](float a) { SetAlpha({}, Attention.TryGet(), a); };
    auto logos = [this](float a) {
        SetAlpha({Logo1.TryGet(), Logo2.TryGet(), Kd.TryGet()}, nullptr, a);
    };
    auto last = [this](float a) { SetAlpha({Vs.TryGet()}, nullptr, a); };
    auto cover = [this](float a) {
        if (auto* img = Img.TryGet()) img->color.a = a;
    };

    Audio([] { AudioSystem::_CallSound(AudioSystem::kSoundSave, kNoticeVolume); });
    for (float a = 0; a < 1; a += FrameTime() * 1) {
        notice(a);
        co_await engine::WaitForSeconds{kSlowStep};
    }
    while (!AttentionNext)
        co_await engine::WaitForSeconds{kAnswerPoll};
    Audio([] { AudioSystem::_CallSound(AudioSystem::kSoundHint, kNoticeVolume); });
    for (float a = 1; a > 0; a -= FrameTime() * 2) {
        notice(a);
        co_await engine::WaitForSeconds{kFastStep};
    }
    notice(0);
    Audio([] { AudioSystem::_CallMusic(AudioSystem::kMusicTitle, kMusicVolume, 0, 1); });
    for (float a = 0; a < 1; a += FrameTime() * 1) {
        logos(a);
        co_await engine::WaitForSeconds{kSlowStep};
    }
    co_await engine::WaitForSeconds{2};
    for (float a = 1; a > 0; a -= FrameTime() * 2) {
        logos(a);
        co_await engine::WaitForSeconds{kFastStep};
    }
    logos(0);
    co_await engine::WaitForSeconds{1};
    for (float a = 0; a < 1; a += FrameTime() * 2) {
        last(a);
        co_await engine::WaitForSeconds{kFastStep};
    }
    co_await engine::WaitForSeconds{2};
    for (float a = 1; a > 0; a -= FrameTime() * 2) {
        last(a);
        co_await engine::WaitForSeconds{kFastStep};
    }
    last(0);
    for (float a = 1; a > 0; a -= FrameTime() * 2) {
        cover(a);
        co_await engine::WaitForSeconds{kSlowStep};
    }
    World::Get().Destroy(Object());
}

engine::Seq MenuAppearance::Appearance2() {
    for (float a = 1; a > 0; a -= FrameTime() * 2) {
        if (auto* img = Img.TryGet()) img->color.a = a;
        co_await engine::WaitForSeconds{kSlowStep};
    }
    Audio([] { AudioSystem::_CallMusic(AudioSystem::kMusicTitle, kMusicVolume, 1, 1); });
    World::Get().Destroy(Object());
}
