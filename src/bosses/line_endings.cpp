// The kill-or-spare endings that bosses tell in lines (see BaseBossClass::LineEnding).
#include "bosses/base_boss_class.h"
#include "bosses/boss_level_data.h"
#include "menus/service_stubs.h"
#include "platform/error.h"
#include "platform/sequence.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

engine::Seq BaseBossClass::SpareWithLines(LineEnding e) {
    AudioSystem::_CallMusic(e.spareMusic, e.endVolume, 0, 1);
    GetAchievement::Achieve(AchivId);
    Active = false;
    if (!BossModeFlag) {
        bosses::ShowPhrase(*this, e.offer);
        TileMapSolid[engine::CheckIndex(static_cast<long long>(e.wall), TileMapSolid.size(),
                                        "TileMapSolid")]
            ->Object()
            .SetActive(false);
        // Comes last because the offer stops the boss's sequences: the phrase and the wall must be
        // done by now.
        BossSpare();
        co_return;
    }
    bosses::ShowPhrase(*this, e.rushEnd);
    co_await engine::WaitForSeconds{2};
    BossModeEnd();
}

engine::Seq BaseBossClass::DeathWithLines(LineEnding e, engine::Vec2 heroPos) {
    AudioSystem::_CallMusic(e.endMusic, e.endVolume, 0, 1);
    // The boss is out of the fight before the first wait, so the second of knock-back passes with
    // these flags already cleared.
    MonsterLife->Damaged = false;
    Alive = false;
    Active = false;
    Defeated = true;
    Animator->SetBool("Death", true);
    SetHeart(false);
    Rigibody->SetLinearDrag(0);
    // The factor is negative, so the push goes away from the hero: with him straight to the right
    // it is (-100, 0). Drag is 0 for that second, then heavyDrag brakes the body.
    Rigibody->AddForce((heroPos - Object().Position().XY()).Normalized() * -100.f);
    co_await engine::WaitForSeconds{1};
    Rigibody->SetLinearDrag(e.heavyDrag);
    bosses::ShowPhrase(*this, e.killed);
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(DeathId)] = true;
}

engine::Seq BaseBossClass::SparedWithLines(LineEnding e) {
    AudioSystem::_CallMusic(e.endMusic, e.endVolume, 0, 1);
    Active = false;
    Defeated = true;
    SetHeart(false);
    bosses::ShowPhrase(*this, e.spared);
    // Recorded before the wait, so the choice is kept even if the sequence is stopped early.
    // Hiding comes last because it ends the sequence.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(SpareId)] = true;
    co_await engine::WaitForSeconds{3};
    Object().SetActive(false);
}
