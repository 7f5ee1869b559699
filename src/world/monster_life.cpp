#include "world/monster_life.h"

#include "hero/hero_common.h"
#include "hero/move_script.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "state/audio_system.h"

void MonsterLife::Awake() {
    if (!MonsterPic) engine::Log::Line("MonsterLife on '", Object().Name(), "': no MonsterPic set");
}

void MonsterLife::OnEnable() {
    CountDmgNow = 0;
}

void MonsterLife::OnDisable() {
    // The owner's sprite may already be gone when the whole monster is destroyed.
    if (auto* pic = MonsterPic.TryGet()) pic->color.a = 1;
    Damaged = false;
    if (auto* col = OwnCollider()) col->SetEnabled(true);
}

engine::Collider* MonsterLife::OwnCollider() const {
    return Object().GetComponent<engine::Collider>();
}

void MonsterLife::SetPicAlpha(float a) {
    // A heart without its owner's sprite was reported at creation; it still counts hits.
    if (auto* pic = MonsterPic.TryGet()) pic->color.a = a;
}

void MonsterLife::Hide() {
    if (auto* col = OwnCollider()) col->SetEnabled(false);
    Object().SetActive(false);
}

void MonsterLife::OnTriggerEnter(engine::Collider& other) {
    if (!moveScript::moveyes) return;
    engine::GameObject& shot = other.Object();
    const bool blast = shot.CompareTag("PlayerBullet1");
    const bool sword = shot.CompareTag("PlayerBullet2");
    const bool blade = shot.CompareTag("PlayerBullet4");
    if (!blast && !sword && !blade) return;
    Damaged = true;
    StopAllCoroutines();
    SetPicAlpha(1);
    // The blade stays: it hits again only by leaving and entering anew.
    if (!blade) GetWorld().Destroy(shot);
    StartCoroutine(DamagedWait());
}

engine::Seq MonsterLife::DamagedWait() {
    hero::TrySound(AudioSystem::kSoundHeartHit, kHitVolume);
    if (OffAfterDamaged) {
        if (auto* col = OwnCollider()) col->SetEnabled(false);
        co_await engine::WaitForSeconds{kFlash};
        Object().SetActive(false);
        co_return;
    }
    if (CountDmgNow < CountDmg) {
        CountDmgNow += 1;
        SetPicAlpha(kHitAlpha);
        co_await engine::WaitForSeconds{kFlash};
        SetPicAlpha(1);
        if (CountDmgNow >= CountDmg) Hide();
        co_return;
    }
    // The count was already full: gone at once, and the hiding clears Damaged.
    Hide();
}

engine::Seq MonsterLife::DeathWait() {
    engine::Handle<engine::SpriteRenderer> own(
        &Object().RequireComponent<engine::SpriteRenderer>());
    for (;;) {
        own->color.a = kHitAlpha;
        co_await engine::WaitForSeconds{kFlash};
        own->color.a = 1;
        co_await engine::WaitForSeconds{kFlash};
    }
}
