/*
 * Moves the game from one scene to the next behind a fading image. A trigger or enable first
 * records the scene being left in the EventSavingSystem statics, then points ThisLvl at the
 * target, sets switching_ and starts a fade coroutine whose last step loads the scene. The fades
 * share one pattern: write the colour, wait a step, move the alpha by a multiple of the frame
 * time.
 */
#include "state/scene_switch.h"

#include "hero/character1.h"
#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/event_saving_system.h"

using engine::World;

namespace {

// A missing object throws with its name, so a wrongly named fade image shows up as an error and
// not as a fade that does nothing.
engine::Image& ImageOf(const std::string& name) {
    engine::GameObject* o = World::Get().Find(name);
    if (!o) throw engine::Error("no object '" + name + "'");
    return o->RequireComponent<engine::Image>();
}

float FrameTime() {
    return static_cast<float>(World::Get().Time().deltaTime);
}

}  // namespace

// The alpha drops by twice the frame time after each wait. With frames of 0.125 s the image is
// drawn at 1, 0.75, 0.5 and 0.25, and the next step ends the coroutine.
engine::Seq Level::ThisLevel() {
    engine::Handle<engine::Image> img(&ImageOf("Imagelvl"));
    float a = 1;
    for (;;) {
        img->color = engine::Color{0, 0, 0, a};
        co_await engine::WaitForSeconds{hero::kFadeStep};
        a -= 2 * FrameTime();
        if (a <= 0) co_return;
    }
}

void Level::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (switching_) {
        // Only a fade that was stopped (the exit hidden meanwhile) starts again.
        if (!fade_.Running()) fade_ = StartCoroutine(NextLevel());
        return;
    }
    moveScript::moveyes = false;
    Character1::NoAlert();
    moveScript::activate = false;
    // Taken while ThisLvl still names the scene being left; the visit mark and the return position
    // below belong to that scene, not to the target.
    std::size_t here = EventSavingSystem::SceneIndex(EventSavingSystem::ThisLvl);
    if (HeroWasHere) EventSavingSystem::HeroWasHere[here] = true;
    EventSavingSystem::LevelCoordsX[here] = NextX;
    EventSavingSystem::LevelCoordsY[here] = NextY;
    // The pending save position belongs to the scene being left, so it must not follow the hero
    // into the next one.
    EventSavingSystem::LastSaveX = 0;
    EventSavingSystem::LastSaveY = 0;
    EventSavingSystem::ThisLvl = NextLvlNum;
    // Only now: a step above that failed leaves the exit to try again in full.
    switching_ = true;
    fade_ = StartCoroutine(NextLevel());
}

// Starts from alpha 0 on each call, so a restarted fade runs in full. It touches no progress,
// which is what makes the restart harmless to the values already written.
engine::Seq Level::NextLevel() {
    image = engine::Handle<engine::Image>(&ImageOf("Imagelvl"));
    bright = 0;
    for (;;) {
        image->color = engine::Color{0, 0, 0, bright};
        co_await engine::WaitForSeconds{hero::kFadeStep};
        bright += 2 * FrameTime();
        if (bright >= 1) {
            World::Get().LoadScene(NextLvlNum);
            co_return;
        }
    }
}

// Unlike Level, this switch has no return position to store and leaves the stored coordinates of
// the scene as they are.
void NextLevelOnEnable::OnEnable() {
    if (switching_) {
        // Hiding the object stopped the fade: it starts again, the progress stays as written.
        if (BlackImage && !fade_.Running()) fade_ = StartCoroutine(NextLevel());
        return;
    }
    moveScript::activate = false;
    std::size_t here = EventSavingSystem::SceneIndex(EventSavingSystem::ThisLvl);
    if (HeroWasHere) EventSavingSystem::HeroWasHere[here] = true;
    EventSavingSystem::LastSaveX = 0;
    EventSavingSystem::LastSaveY = 0;
    EventSavingSystem::ThisLvl = lvl;
    moveScript::moveyes = false;
    switching_ = true;
    if (BlackImage)
        fade_ = StartCoroutine(NextLevel());
    else
        World::Get().LoadScene(lvl);
}

// Keeps the image's own red, green and blue and drives just the alpha. With scale 2 and frames of
// 0.125 s each step adds 0.5, so the load comes after two waits. The scale must be above 0, or
// bright never reaches 1 and the scene is not loaded.
engine::Seq NextLevelOnEnable::NextLevel() {
    image = engine::Handle<engine::Image>(&ImageOf(BlackImageName));
    bright = 0;
    for (;;) {
        engine::Color c = image->color;
        image->color = engine::Color{c.r, c.g, c.b, bright};
        co_await engine::WaitForSeconds{hero::kFadeStep};
        bright += 2 * FrameTime() * scale;
        if (bright >= 1) {
            World::Get().LoadScene(lvl);
            co_return;
        }
    }
}
