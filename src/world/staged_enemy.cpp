/*
 * Runs a staged fight in which CheckStage, called each frame, starts and stops a ring of attack
 * coroutines. The ring goes CircleAttack, directedAttack, SlowCircleAttack, LineAttack and round
 * again; stage 1 enters it at the circle, stage 3 at the line. A random draw in LineAttack moves
 * stage 1 to 2 or stage 3 to 4, where shooting stops until the hero comes close and costs the
 * enemy EnHp. Iterat records that a ring is running and must return to 0 before another can start.
 */
#include "world/staged_enemy.h"

#include "hero/character1.h"
#include "platform/animation.h"
#include "platform/error.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "world/level_common.h"
#include "world/scene_utilities.h"

void Attack::ResetStatics() {
    hero.Reset();
    Iterat = 0;
}

void Attack::Start() {
    hero = world::FindHero();
    StopAllCoroutines();
    Iterat = 0;
}

void Attack::Update() {
    CheckStage();
    if (EnHp == 0)
        for (auto* shot : GetWorld().FindAllWithTag("bullets"))
            GetWorld().Destroy(*shot);
    ChangeOrder::ChangeLayerOrder(enemy->RequireComponent<engine::SpriteRenderer>(), Object(),
                                  hero.Get());
}

bool Attack::Near(float reach) const {
    return world::PlaneDistance(enemy.Get(), hero.Get()) < reach;
}

void Attack::CheckStage() {
    enemy->RequireComponent<engine::Animator>().SetInteger("Stage", Stage);
    // Waking falls through to the stage 1 block, so the first attack starts in the same call.
    if (Stage == 0 && Near(kWake)) {
        Stage = 1;
        Character1::Alert();
        world::SetShown(Door1, true);
    }
    if (Stage == 1) {
        if (Iterat != 0) return;
        Speed = kCircleSpeed;
        StartCoroutine(CircleAttack());
        Iterat = 1;
        return;
    }
    if (Stage == 2) {
        if (Near(kTouch)) {
            EnHp = static_cast<std::int16_t>(EnHp - kTouchCost);
            // At exactly 50 points the enemy still returns to stage 1; at 49 it goes on to stage
            // 3.
            Stage = EnHp < 50 ? 3 : 1;
            Iterat = 0;
        }
        // Must come before the stage 3 block: when the touch has just set stage 3, that block
        // starts LineAttack in this same call, and a later stop would kill it.
        StopAllCoroutines();
    }
    if (Stage == 3) {
        if (Iterat != 0) return;
        Speed = kLineSpeed;
        StartCoroutine(LineAttack());
        // The value 2 marks a ring started in stage 3, which the stage 4 block requires.
        Iterat = 2;
        return;
    }
    if (Stage == 5) {
        world::SetShown(Door2, false);
        world::SetShown(LifeObject, false);
        StopAllCoroutines();
    }
    if (Stage == 4 && Iterat == 2) {
        if (Near(kTouch)) {
            EnHp = static_cast<std::int16_t>(EnHp - kTouchCost);
            if (EnHp > 0) {
                Stage = 3;
                Iterat = 0;
            } else {
                // The stage 5 block stands above, so the doors and LifeObject are handled in the
                // next call.
                Stage = 5;
            }
        }
        StopAllCoroutines();
    }
}

// The attacks use indices 0 to 3, so bullets needs at least four entries.
engine::GameObject& Attack::Template(int index) const {
    return bullets[engine::CheckIndex(index, bullets.size(), "Attack.bullets")].Get();
}

engine::GameObject& Attack::CircleTemplate() const {
    return Template(engine::Random::R(0, 30) == 1 ? 3 : 1);
}

void Attack::Shoot(engine::GameObject& templ, float dx, float dy) {
    engine::Vec2 at = Object().Position().XY() + engine::Vec2{dx, dy};
    GetWorld().Instantiate(templ, engine::Vec3{at, 0});
}

engine::Seq Attack::CircleAttack() {
    // Four templates give 80 shots. Speed is read anew for each wait, so a change takes effect
    // within the volley.
    const int shots = 20 * static_cast<int>(bullets.size());
    for (int i = 0; i < shots; ++i) {
        Shoot(CircleTemplate(), 0, -0.5f);
        co_await engine::WaitForSeconds{Speed * 0.05f};
    }
    StartCoroutine(directedAttack());
}

engine::Seq Attack::directedAttack() {
    for (int i = 0; i < 20; ++i) {
        Shoot(Template(2), 0, -0.5f);
        co_await engine::WaitForSeconds{0.3f};
    }
    StartCoroutine(SlowCircleAttack());
}

engine::Seq Attack::SlowCircleAttack() {
    for (int i = 0; i < 100; ++i) {
        Shoot(CircleTemplate(), 0, -0.5f);
        co_await engine::WaitForSeconds{Speed * 0.05f};
    }
    StartCoroutine(LineAttack());
}

engine::Seq Attack::LineAttack() {
    for (int sweep = 0; sweep < 3; ++sweep) {
        // Ten columns: the index 0 shots run from -2.5 to 2, the extra stage 3 shots from -5 to 4.
        // A sweep takes about 1 s plus the 3 s rest.
        for (int i = -5; i <= 4; ++i) {
            const auto x = static_cast<float>(i);
            if (Stage == 3) Shoot(Template(2), x, 1);
            Shoot(Template(0), x * 0.5f, -0.7f);
            co_await engine::WaitForSeconds{0.1f};
        }
        co_await engine::WaitForSeconds{3};
        // The loop is not left here; CheckStage sees the new stage and stops the coroutine. In
        // stages 2 and 4 a further draw changes nothing.
        if (engine::Random::R(0, 5) == 2) {
            if (Stage == 3)
                Stage = 4;
            else if (Stage == 1)
                Stage = 2;
        }
    }
    StartCoroutine(CircleAttack());
}
