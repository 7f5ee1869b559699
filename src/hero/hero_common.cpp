/*
 * Gives the hero's code sound playback and object lookup by name, both going through the current
 * world on each call, with no cached reference.
 */
#include "hero/hero_common.h"

#include "platform/world.h"
#include "state/audio_system.h"

namespace hero {

void Sound(int index, float volume) {
    engine::GameObject* audio = engine::World::Get().Find("AudioSystem");
    if (!audio) throw engine::Error("no object 'AudioSystem'");
    audio->RequireComponent<AudioSystem>().CallSound(index, volume);
}

void TrySound(int index, float volume) {
    try {
        Sound(index, volume);
    } catch (const std::exception&) {
        // The sound is optional.
    }
}

namespace {
// Depth first: a child's whole subtree is searched before its next sibling, so a deep match can
// win over a later direct child.
engine::GameObject* ChildNamed(std::string_view name, const engine::GameObject& parent) {
    for (auto* child : parent.Children()) {
        if (child->Name() == name) return child;
        if (auto* deeper = ChildNamed(name, *child)) return deeper;
    }
    return nullptr;
}
}  // namespace

engine::GameObject* FindNamed(std::string_view name, const engine::GameObject* near) {
    // An active match anywhere in the world wins over one under near.
    if (auto* o = engine::World::Get().Find(name)) return o;
    return near ? ChildNamed(name, *near) : nullptr;
}

}  // namespace hero
