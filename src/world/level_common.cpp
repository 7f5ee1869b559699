/*
 * Finds the hero, measures distances, reads the use key and switches referenced objects on or off
 * for the level components.
 */
#include "world/level_common.h"

#include "platform/input.h"
#include "platform/world.h"

namespace world {

engine::GameObject* FindHero() {
    auto& w = engine::World::Get();
    if (auto* h = w.Find("hero")) return h;
    return w.FindWithTag("Player");
}

float PlaneDistance(const engine::GameObject& a, const engine::GameObject& b) {
    // Depth is left out: (0, 0, 5) and (3, 4, 0) are 5 apart.
    return engine::Distance(a.Position().XY(), b.Position().XY());
}

bool UseKeyDown() {
    return engine::Input::Get().GetKeyDown(engine::Key::E);
}

bool UseKeyHeld() {
    return engine::Input::Get().GetKey(engine::Key::E);
}

void SetShown(const engine::ObjectHandle& object, bool on) {
    if (auto* o = object.TryGet()) o->SetActive(on);
}

}  // namespace world
