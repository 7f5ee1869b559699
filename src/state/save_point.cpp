/*
 * Turns a use pulse given inside the trigger zone into one full save. Each stay call on a usable
 * point shows the hint, then goes on only with the pulse raised and the hero alive. The pulse is
 * used up, the hero's position goes to EventSavingSystem::SaveAll, and IsActive drops once that
 * returns. After that, stay calls do nothing and OnEnable sets the saved look again.
 */
#include "state/save_point.h"

#include "hero/character1.h"
#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

void SavePoint::OnEnable() {
    if (IsActive) return;
    if (auto* anim = Object().GetComponent<engine::Animator>()) anim->SetBool("Saved", true);
}

void SavePoint::OnTriggerStay(engine::Collider& other) {
    if (!IsActive || !other.Object().CompareTag("Player")) return;
    Character1::IndicatorOn();
    if (!moveScript::activate || Character1::HP <= 0) return;
    // Used up before the attempt, so a save that fails waits for a new pulse instead of repeating
    // on the next stay call.
    moveScript::activate = false;
    engine::Vec3 at = other.Object().Position();
    const float oldX = EventSavingSystem::LastSaveX, oldY = EventSavingSystem::LastSaveY;
    try {
        EventSavingSystem::SaveAll(at.x, at.y);
    } catch (const std::exception& e) {
        // Nothing saved: the point stays usable and does not look saved.
        EventSavingSystem::LastSaveX = oldX;
        EventSavingSystem::LastSaveY = oldY;
        engine::Log::Line("Save point '", Object().Name(), "': the game was not saved: ", e.what());
        return;
    }
    // Dropped before the sound and the look, so a throw from either cannot let the same point save
    // twice.
    IsActive = false;
    // Without the audio service the save stands but the rest of the step is skipped.
    hero::Sound(AudioSystem::kSoundSave, kSaveVolume);
    Object().RequireComponent<engine::Animator>().SetBool("Saved", true);
    if (auto* t = titre.TryGet()) t->SetActive(true);
    Character1::IndicatorOff();
}

void SavePoint::OnTriggerExit(engine::Collider& other) {
    if (other.Object().CompareTag("Player")) Character1::IndicatorOff();
}
