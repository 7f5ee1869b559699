// Small helpers shared by the hero's components.
#pragma once

#include <string_view>

#include "platform/object.h"

namespace hero {

// Plays a sound through the audio service on the object "AudioSystem". Throws engine::Error
// when there is none (callers that ignore the failure use TrySound).
void Sound(int index, float volume);
// The same; a missing service or any failure of the call is ignored.
void TrySound(int index, float volume);

// An active object by name, or, when none is active, a child of `near` with that name (the
// hero's own children are not active yet while the hero is being created). Null when neither.
engine::GameObject* FindNamed(std::string_view name, const engine::GameObject* near = nullptr);

// Game time per frame in the fades ("in practice one frame").
inline constexpr float kFadeStep = 0.005f;

}  // namespace hero
