// Part 1 starts the hero at health 5: no single touch, shot or hazard in the wings east and north
// of scene 2 may take all of it, shots the monsters make from their templates included.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "hero/character1.h"
#include "objects_scene.h"
#include "platform/object.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "world/base_monster_class.h"
#include "world/bush_slime.h"
#include "world/enemy_projectiles.h"
#include "world/hazards.h"
#include "world/staged_enemy.h"
#include "world/walkers.h"

using engine::GameObject;

namespace {

// One damage value and where it was found. A value reached through a template carries the way
// there, such as "scene 4 Bush -> Shot".
struct Hit {
    std::string where;
    int damage;
};

// Gathers the damage values of an object, its children and the templates their shots are made
// from. A child can be recorded under its parent and again under its own name; the test looks only
// at the values, so repeats do no harm.
class DamageScan {
  public:
    void Object(const GameObject& o, const std::string& scene) {
        // Must come before any Follow call: marking the object first ends the recursion when
        // templates refer to each other in a circle. A template shared by several monsters is
        // listed only under the first.
        if (!seen_.insert(&o).second) return;
        const std::string where = scene + " " + o.Name();
        for (auto* c : o.GetComponentsInChildren<BaseMonsterClass>(true)) {
            Add(where, c->Damage);
            for (auto& b : c->Bullets)
                Follow(b, where);
        }
        for (auto* c : o.GetComponentsInChildren<Bush>(true)) {
            Add(where, c->Dmg);
            Follow(c->Bullet, where);
        }
        for (auto* c : o.GetComponentsInChildren<Slime>(true))
            Follow(c->Bullet, where);
        Damage(o, where, &Penek::Dmg);
        for (auto* c : o.GetComponentsInChildren<AngryPlant>(true))
            Follow(c->bullet, where);
        for (auto* c : o.GetComponentsInChildren<Attack>(true))
            for (auto& b : c->bullets)
                Follow(b, where);
        Damage(o, where, &spikes::Dmg);
        Damage(o, where, &DamageOnStep::Dmg);
        Damage(o, where, &DefaultBullet::damage);
        Damage(o, where, &DefaultBulletDelete::damage);
        Damage(o, where, &BulletTransform::Dmg);
        Damage(o, where, &DamageDetail::Dmg);
        Damage(o, where, &LeavesBullet::Dmg);
        Damage(o, where, &SlimeBullet::Dmg);
    }

    const std::vector<Hit>& Hits() const { return hits_; }

  private:
    // T is deduced from the member pointer, so &Penek::Dmg searches for Penek components. For a
    // field inherited from a base class, T would be that base.
    template <class T>
    void Damage(const GameObject& o, const std::string& where, int T::*field) {
        for (auto* c : o.GetComponentsInChildren<T>(true))
            Add(where, c->*field);
    }
    // A handle that resolves to no object is skipped, as not every monster needs a shot.
    void Follow(const engine::ObjectHandle& h, const std::string& where) {
        if (const GameObject* t = h.TryGet()) Object(*t, where + " ->");
    }
    void Add(const std::string& where, int damage) { hits_.push_back({where, damage}); }

    std::set<const GameObject*> seen_;
    std::vector<Hit> hits_;
};

TEST(LevelBalance, NoSingleHitKillsAFreshPartOneHeroInTheWings) {
    constexpr int kPartOneHealth = 5;
    for (int scene = 3; scene <= 12; ++scene) {
        testing_support::TestWorld tw;
        // NewGame comes before the scene load, and the check on the next line makes sure that the
        // limit used below is really the health a part 1 hero starts with.
        EventSavingSystem::NewGame(1);
        ASSERT_EQ(Character1::HP, kPartOneHealth);
        EventSavingSystem::ThisLvl = scene;
        ASSERT_TRUE(tw.LoadScene(scene)) << scene;
        DamageScan scan;
        for (auto& o : tw.World().AllObjects())
            scan.Object(*o, "scene " + std::to_string(scene));
        int damaging = 0;
        for (const Hit& h : scan.Hits()) {
            // Strictly less: a hit of 4 leaves the hero at 1, a hit of 5 would kill.
            EXPECT_LT(h.damage, kPartOneHealth) << h.where;
            damaging += h.damage > 0;
        }
        // Scenes 6 and 7 may hold no threats at all, but their values, if any, are still held to
        // the limit above.
        if (scene != 6 && scene != 7) {
            EXPECT_GT(damaging, 0) << "scene " << scene;  // the scan found the room's threats
        }
    }
}

// The heal a defeated monster drops is picked up by walking over it, also once the fight is over
// and the hero's hit-box is hidden again.
TEST(LevelBalance, TheDroppedMonsterHealIsTakenAfterTheFight) {
    objects_test::ObjectWorld w(
        R"({"template": "MonsterHeal", "name": "Drop", "position": [3, 0]})");
    Character1::HP = 2;
    ASSERT_EQ(Character1::AlertCount(), 0);
    w.MoveHero({3, 0});
    // The full 33 is added to the 2, so the heal is not capped at the starting health of 5.
    EXPECT_EQ(Character1::HP, 2 + 33);
    w.tw.Step();
    EXPECT_FALSE(w.Shown("Drop"));
}

}  // namespace
