// Part 1's damage on the health scale of the bar, shots the monsters make from their templates
// included, and the heal that a new part 1 finds before its first threat.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "objects_scene.h"
#include "platform/object.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "world/base_monster_class.h"
#include "world/bush_slime.h"
#include "world/enemy_projectiles.h"
#include "world/hazards.h"
#include "world/interactables.h"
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

// Every touch, shot and hazard of part 1's rooms hurts on the one health scale: a full bar is 100
// and a hit takes 10 to 30 of it, so a left-over hit of 1 from an old scale shows up here.
TEST(LevelBalance, PartOneHitsAreOnTheHundredPointScale) {
    for (int scene = 1; scene <= 20; ++scene) {
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(1);
        EventSavingSystem::ThisLvl = scene;
        ASSERT_TRUE(tw.LoadScene(scene)) << scene;
        DamageScan scan;
        for (auto& o : tw.World().AllObjects())
            scan.Object(*o, "scene " + std::to_string(scene));
        for (const Hit& h : scan.Hits()) {
            EXPECT_GE(h.damage, 10) << h.where;
            EXPECT_LE(h.damage, 30) << h.where;
        }
    }
}

// A new part 1 starts the hero at 5, less than any hit: scene 1's heart shrine stands nearer his
// spawn than any threat of the room and fills the bar.
TEST(LevelBalance, SceneOneHealsAFreshHeroBeforeItsFirstThreat) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(1);
    ASSERT_EQ(Character1::HP, 5);
    EventSavingSystem::ThisLvl = 1;
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step(2);
    GameObject* hero = tw.World().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const engine::Vec2 spawn = hero->Position().XY();
    auto away = [&](const GameObject& o) { return (o.Position().XY() - spawn).Length(); };

    const GameObject* shrine = nullptr;
    for (auto& o : tw.World().AllObjects())
        if (o->GetComponent<Event_Heart_new>()) shrine = o.get();
    ASSERT_NE(shrine, nullptr) << "scene 1 has no heart shrine";
    for (auto& o : tw.World().AllObjects()) {
        DamageScan scan;
        scan.Object(*o, "scene 1");
        if (!scan.Hits().empty()) {
            EXPECT_LT(away(*shrine), away(*o)) << o->Name() << " is nearer the spawn";
        }
    }

    hero->SetPosition(shrine->Position().XY());
    tw.Step(2);
    moveScript::activate = true;
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100);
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
