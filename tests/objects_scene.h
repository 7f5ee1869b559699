// Small scenes around the real hero for the level-object tests.
#pragma once

#include <string>

#include "hero_scene.h"
#include "platform/input.h"
#include "state/event_saving_system.h"

namespace objects_test {

// The hero scene with the audio service and `extra` objects; the hero stands at `heroAt`.
struct ObjectWorld : hero_test::HeroWorld {
    explicit ObjectWorld(const std::string& extra, const std::string& heroAt = "[0, 0]")
        : hero_test::HeroWorld(hero_test::AudioSystemJson() + (extra.empty() ? "" : ",\n" + extra),
                               heroAt) {}

    // Puts the hero (and his body) at p and lets physics see him there.
    void MoveHero(engine::Vec2 p, int frames = 2) {
        hero->SetPosition(p);
        Body().SetVelocity({0, 0});
        tw.Step(frames);
    }
    // One use pulse, as the use control gives it, then one frame.
    void Use() {
        moveScript::activate = true;
        tw.Step();
    }
    // Key E tapped in the next frame.
    void PressE() {
        engine::Input::Get().SetKey(engine::Key::E, true);
        tw.Step();
        engine::Input::Get().SetKey(engine::Key::E, false);
        tw.Step();
    }
    bool Shown(const char* name) { return tw.Find(name) != nullptr; }
    bool Event(int n) { return EventSavingSystem::UsedEvents[n]; }
};

}  // namespace objects_test
