#include "world/world_components.h"

#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/statics.h"
#include "world/monster_life.h"
#include "world/step_trigger.h"

void RegisterWorldComponents(engine::ComponentRegistry& reg) {
    reg.Add<MonsterLife>()
        .Field("OffAfterDamaged", &MonsterLife::OffAfterDamaged)
        .Field("Damaged", &MonsterLife::Damaged)
        .Field("CountDmg", &MonsterLife::CountDmg)
        .Field("MonsterPic", &MonsterLife::MonsterPic);
    reg.Add<ActiveOnStep>().Field("Obj", &ActiveOnStep::Obj).Field("Active", &ActiveOnStep::Active);
    reg.Add<StepTrigger>().Field("Step", &StepTrigger::Step);
}

void RegisterWorldStatics() {}
