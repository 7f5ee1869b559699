// Small helpers shared by the level objects: finding the hero, plane distances, the use key.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace world {

// The object named "hero"; the hero template is named "Hero" and tagged "Player", so without a
// "hero" the Player-tagged object is taken. Null when neither is shown.
engine::GameObject* FindHero();

// Distance in the plane (x and y) between two objects.
float PlaneDistance(const engine::GameObject& a, const engine::GameObject& b);

// The keyboard use key E: went down this frame / is held.
bool UseKeyDown();
bool UseKeyHeld();

// Shows or hides a referenced object; a missing one is ignored.
void SetShown(const engine::ObjectHandle& object, bool on);

}  // namespace world
