#include "world/level_objects.h"

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/statics.h"
#include "world/base_monster_class.h"
#include "world/bush_slime.h"
#include "world/hazards.h"
#include "world/interactables.h"
#include "world/puzzles.h"
#include "world/staged_enemy.h"
#include "world/walkers.h"

void RegisterLevelObjectComponents(engine::ComponentRegistry& reg) {
    reg.Add<Totemon>().Field("key", &Totemon::key);
    reg.Add<Wall>()
        .Field("Num", &Wall::Num)
        .Field("Anim", &Wall::Anim)
        .Field("Wall1", &Wall::Wall1)
        .Field("Comm", &Wall::Comm);
    reg.Add<RosesEvent>()
        .Field("X", &RosesEvent::X)
        .Field("Num", &RosesEvent::Num)
        .Field("Symbol", &RosesEvent::Symbol)
        .Field("Comm", &RosesEvent::Comm)
        .Field("stains", &RosesEvent::stains);
    reg.Add<Leaver>().Field("On", &Leaver::On);
    reg.Add<Leavers_lvl3>()
        .Field("Obj1", &Leavers_lvl3::Obj1)
        .Field("Obj2", &Leavers_lvl3::Obj2)
        .Field("Tile", &Leavers_lvl3::Tile)
        .Field("NumScene", &Leavers_lvl3::NumScene);
    reg.Add<SpellButton>()
        .Field("SpellType", &SpellButton::SpellType)
        .Field("ActivateObj", &SpellButton::ActivateObj)
        .Field("CanBeOff", &SpellButton::CanBeOff)
        .Field("WhenOffDeactiveObj", &SpellButton::WhenOffDeactiveObj)
        .Field("preset", &SpellButton::preset);

    reg.Add<chestopen>();
    reg.Add<Event_Heart_new>();
    reg.Add<Event_Heart>()
        .Field("heart", &Event_Heart::heart)
        .Field("Life", &Event_Heart::Life)
        .Field("check_col", &Event_Heart::check_col)
        .Field("check_enable", &Event_Heart::check_enable);
    reg.Add<EnableOnActivate>().Field("Objects", &EnableOnActivate::Objects);

    reg.Add<spikes>()
        .Field("Damage", &spikes::Damage)
        .Field("HeroIsHere", &spikes::HeroIsHere)
        .Field("Speed", &spikes::Speed);
    reg.Add<DamageOnStep>();
    reg.Add<HpOnStep>().Field("hp", &HpOnStep::hp).Field("WithoutAlert", &HpOnStep::WithoutAlert);
    reg.Add<MonsterTrap>()
        .Field("Monsters", &MonsterTrap::Monsters)
        .Field("Objects", &MonsterTrap::Objects);
    reg.Add<AlertPlayerTrigger>().Field("on", &AlertPlayerTrigger::on);
    reg.Add<Bush>()
        .Field("HP", &Bush::HP)
        .Field("Force", &Bush::Force)
        .Field("Bullet", &Bush::Bullet)
        .Field("MonsterLife", &Bush::MonsterLife);
    reg.Add<Slime>()
        .Field("HP", &Slime::HP)
        .Field("Force", &Slime::Force)
        .Field("JumpWait", &Slime::JumpWait)
        .Field("Bullet", &Slime::Bullet)
        .Field("MonsterLife", &Slime::MonsterLife);
    reg.Add<Penek>().Field("Force", &Penek::Force).Field("MonsterLife", &Penek::MonsterLife);
    reg.Add<AngryPlant>()
        .Field("Attack", &AngryPlant::Attack)
        .Field("bullet", &AngryPlant::bullet)
        .Field("MonsterLife", &AngryPlant::MonsterLife);
    reg.Add<Ghost>().Field("Force", &Ghost::Force);
    reg.Add<RLEnemy>().Field("isTopDown", &RLEnemy::isTopDown);
    reg.Add<Attack>()
        .Field("Stage", &Attack::Stage)
        .Field("EnHp", &Attack::EnHp)
        .Field("Speed", &Attack::Speed)
        .Field("bullets", &Attack::bullets)
        .Field("enemy", &Attack::enemy)
        .Field("Door1", &Attack::Door1)
        .Field("Door2", &Attack::Door2)
        .Field("LifeObject", &Attack::LifeObject);
    reg.Add<Vase>().Field("treasure", &Vase::treasure).Field("light", &Vase::light);
}

void RegisterLevelObjectStatics() {
    using engine::StaticResets;
    StaticResets::Register("Wall", Wall::ResetStatics);
    StaticResets::Register("RosesEvent", RosesEvent::ResetStatics);
    StaticResets::Register("Attack", Attack::ResetStatics);
}
