/*
 * Helpers that put up with absent objects: a handle whose object is gone, a null picture or a
 * picture without an Animator makes the call do nothing.
 */
#include "menus/menu_common.h"

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/world.h"

namespace menus {

void SetShown(const engine::ObjectHandle& object, bool on) {
    if (auto* o = object.TryGet()) o->SetActive(on);
}

void SetShown(const std::vector<engine::ObjectHandle>& objects, bool on) {
    for (auto& o : objects)
        SetShown(o, on);
}

engine::GameObject* Entry(const std::vector<engine::ObjectHandle>& list, int i, const char* what) {
    // The sign is tested first because the cast would turn -1 into a huge index. A listed object
    // that is gone also gives null, but without a log line.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        engine::Log::Line("MainMenu: no ", what, " ", i, " (", list.size(), " listed)");
        return nullptr;
    }
    return list[static_cast<std::size_t>(i)].TryGet();
}

void SetSlide(engine::GameObject* picture, int value) {
    if (!picture) return;
    if (auto* anim = picture->GetComponent<engine::Animator>()) anim->SetInteger("Slide", value);
}

void SetTimeScale(double scale) {
    engine::World::Get().Time().timeScale = scale;
}

}  // namespace menus
