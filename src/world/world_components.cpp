/*
 * Enters the level's component types into the engine's registry and gives chosen members the names
 * under which scene data sets them. RegisterWorldComponents adds the types one after another; the
 * three framework monsters go through AddFrameworkMonster, which lists their inherited members
 * once and binds them to each concrete type. The names belong to the data format: a scene that
 * writes "CountDmg": 1 reaches MonsterLife::CountDmg through the string given here, so renaming a
 * member is harmless while changing its string breaks the scenes that use it.
 */
#include "world/world_components.h"

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/statics.h"
#include "platform/ui.h"
#include "world/enemy_projectiles.h"
#include "world/framework_monsters.h"
#include "world/monster_life.h"
#include "world/scene_utilities.h"
#include "world/step_trigger.h"

namespace {

// The fields of the monster framework and of the three framework monsters, on type T.
template <class T>
engine::TypeBuilder<T> AddFrameworkMonster(engine::ComponentRegistry& reg) {
    auto b = reg.Add<T>();
    auto f = [&b](const char* name, auto BaseMonsterClass::*member) {
        using V = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
        // For an inherited member even &T::Life has the type of a BaseMonsterClass member pointer,
        // so the cast is what makes it a member of T, matching the builder for T. C++ allows this
        // step from base to derived. V must lose its reference first, because the decltype yields
        // V& and a member pointer cannot point to a reference.
        b.Field(name, static_cast<V T::*>(member));
    };
    f("Damage", &BaseMonsterClass::Damage);
    f("Life", &BaseMonsterClass::Life);
    f("Die_force", &BaseMonsterClass::Die_force);
    f("Active", &BaseMonsterClass::Active);
    f("AttackReady", &BaseMonsterClass::AttackReady);
    f("Died", &BaseMonsterClass::Died);
    f("Force", &BaseMonsterClass::Force);
    f("Bullets", &BaseMonsterClass::Bullets);
    f("MonsterLife", &BaseMonsterClass::MonsterLife);
    f("CounterAttacks", &BaseMonsterClass::CounterAttacks);
    f("VisionCollider", &BaseMonsterClass::VisionCollider);
    f("HeartIsATrigger", &BaseMonsterClass::HeartIsATrigger);
    f("Alert_distance", &BaseMonsterClass::Alert_distance);
    f("Spared", &BaseMonsterClass::Spared);
    f("SoundIndex", &BaseMonsterClass::SoundIndex);
    auto g = [&b](const char* name, auto FrameworkMonster::*member) {
        using V = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
        // These members need a helper of their own: member pointers convert from base to derived
        // and not back, so one into FrameworkMonster does not fit the BaseMonsterClass parameter
        // of f.
        b.Field(name, static_cast<V T::*>(member));
    };
    g("DeleteAfterDefeat", &FrameworkMonster::DeleteAfterDefeat);
    g("HpRegen", &FrameworkMonster::HpRegen);
    // Handing the builder back lets a caller chain fields that one monster has alone, as
    // NebulaSlime does with ShouldStopAlert.
    return b;
}

}  // namespace

void RegisterWorldComponents(engine::ComponentRegistry& reg) {
    reg.Add<MonsterLife>()
        .Field("OffAfterDamaged", &MonsterLife::OffAfterDamaged)
        .Field("Damaged", &MonsterLife::Damaged)
        .Field("CountDmg", &MonsterLife::CountDmg)
        .Field("MonsterPic", &MonsterLife::MonsterPic);
    // The private wasActive gets no name here, so scene data can preset Active but not the record
    // of the first entry.
    reg.Add<ActiveOnStep>().Field("Obj", &ActiveOnStep::Obj).Field("Active", &ActiveOnStep::Active);
    reg.Add<StepTrigger>().Field("Step", &StepTrigger::Step);

    AddFrameworkMonster<Enemy>(reg);
    AddFrameworkMonster<Nautilus>(reg);
    AddFrameworkMonster<NebulaSlime>(reg).Field("ShouldStopAlert", &NebulaSlime::ShouldStopAlert);

    reg.Add<DefaultBullet>().Field("damage", &DefaultBullet::damage);
    reg.Add<DefaultBulletDelete>()
        .Field("damage", &DefaultBulletDelete::damage)
        .Field("DeleteObj", &DefaultBulletDelete::DeleteObj);
    reg.Add<BulletTransform>()
        .Field("Dmg", &BulletTransform::Dmg)
        .Field("ForceD", &BulletTransform::ForceD);
    reg.Add<DamageDetail>().Field("Dmg", &DamageDetail::Dmg);
    reg.Add<LeavesBullet>().Field("Dmg", &LeavesBullet::Dmg).Field("ForceD", &LeavesBullet::ForceD);
    reg.Add<SlimeBullet>().Field("Dmg", &SlimeBullet::Dmg).Field("ForceD", &SlimeBullet::ForceD);

    // A type with no fields to set still needs its Add, or the registry would not know it.
    reg.Add<ChangeOrder>();
    reg.Add<ChangeOrderOnly>().Field("x", &ChangeOrderOnly::x).Field("y", &ChangeOrderOnly::y);
    reg.Add<State>().Field("dead", &State::dead);
    reg.Add<DeactiveOnKill>()
        .Field("States", &DeactiveOnKill::States)
        .Field("ObjectDeactive", &DeactiveOnKill::ObjectDeactive);
    reg.Add<DisableOnEnable>()
        .Field("ObjectDis", &DisableOnEnable::ObjectDis)
        .Field("EnableOnDisable", &DisableOnEnable::EnableOnDisable);
    reg.Add<DynamicRess>();
    reg.Add<LODDistance>().Field("Dis", &LODDistance::Dis);
    reg.Add<StopAnimationOnEnable>()
        .Field("Anim", &StopAnimationOnEnable::Anim)
        .Field("WithTimer", &StopAnimationOnEnable::WithTimer)
        .Field("Time", &StopAnimationOnEnable::Time);
    reg.Add<WaitDelete>().Field("time", &WaitDelete::time);
    reg.Add<SpeedAnimation>()
        .Field("Animators", &SpeedAnimation::Animators)
        .Field("OnSpeed", &SpeedAnimation::OnSpeed)
        .Field("OffSpeed", &SpeedAnimation::OffSpeed);
    reg.Add<trackHP>().Field("sld", &trackHP::sld);
    reg.Add<LampOnStep>().Field("Lamp", &LampOnStep::Lamp).Field("on", &LampOnStep::on);
    reg.Add<Lampon>();
    reg.Add<wakeup>().Field("s1", &wakeup::s1).Field("s2", &wakeup::s2);
    reg.Add<ShowOnAnyKey>().Field("obj", &ShowOnAnyKey::obj).Field("delay", &ShowOnAnyKey::delay);
    reg.Add<Cat360>();
    reg.Add<CatDissapear>()
        .Field("Portal", &CatDissapear::Portal)
        .Field("Cat", &CatDissapear::Cat)
        .Field("CatObj", &CatDissapear::CatObj);
    reg.Add<Demoscripts>();
    reg.Add<SetFPS>();
}

void RegisterWorldStatics() {}
