// A boss-fight helper that plays the fight's numbers rather than its dodging: the hero stands
// off, and a magic sword goes into the boss's heart whenever it shows.
#pragma once

#include "bosses/base_boss_class.h"
#include "fixture.h"
#include "platform/world.h"
#include "world/monster_life.h"
#include "world_test_support.h"

namespace boss_test {

template <class B = BaseBossClass>
struct HeartShooter {
    testing_support::TestWorld& tw;
    int shots = 0;
    long long lastShot = -100;

    engine::GameObject* Hero() { return tw.World().FindWithTag("Player"); }
    B* Boss() { return tw.World().template FindObjectOfType<B>(); }
    // Walks the hero onto `at` (the zones and exits react to his body).
    void StepOn(engine::Vec2 at, int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            if (engine::GameObject* h = Hero()) h->SetPosition(at);
            tw.Step();
        }
    }
    // One frame: the hero stands off, a sword goes into a shown heart now and then.
    void Frame() {
        B* boss = Boss();
        if (boss && boss->MonsterLife.Valid()) {
            engine::GameObject& heart = boss->MonsterLife->Object();
            const long long now = tw.World().Time().frameCount;
            if (heart.ActiveInHierarchy() && now - lastShot > 40) {
                engine::GameObject& shot =
                    world_test::Shot(tw.World(), "PlayerBullet2", heart.Position().XY());
                shot.SetLayer(tw.World().LayerIndex("HeroProjectile"));
                tw.World().Destroy(shot, 0.2f);
                lastShot = now;
                ++shots;
            }
        }
        tw.Step();
    }
};

}  // namespace boss_test
