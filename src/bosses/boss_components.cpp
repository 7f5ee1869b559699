#include "bosses/boss_components.h"

#include "bosses/base_boss_class.h"
#include "bosses/boss_mode.h"
#include "bosses/pillar.h"
#include "bosses/procurator.h"
#include "bosses/weiss.h"
#include "platform/animation.h"
#include "platform/statics.h"
#include "platform/ui.h"

void RegisterBossComponents(engine::ComponentRegistry& reg) {
    reg.Add<BossMode>()
        .Field("win", &BossMode::win)
        .Field("lose", &BossMode::lose)
        .Field("winlose", &BossMode::winlose)
        .Field("BlackImage", &BossMode::BlackImage)
        .Field("Score", &BossMode::Score)
        .Field("NormaTime", &BossMode::NormaTime)
        .Field("NormaDmg", &BossMode::NormaDmg)
        .Field("NormaAttacks", &BossMode::NormaAttacks)
        .Field("BossAttacks", &BossMode::BossAttacks)
        .Field("CategoryImage", &BossMode::CategoryImage)
        .Field("BossTimeText", &BossMode::BossTimeText)
        .Field("BossDmgText", &BossMode::BossDmgText)
        .Field("BossAttacksText", &BossMode::BossAttacksText)
        .Field("BossCategoryText", &BossMode::BossCategoryText)
        .Field("spells", &BossMode::spells)
        .Op("GoMenu", &BossMode::GoMenu)
        .Op("StartTimer", &BossMode::StartTimer)
        .Op("IncAttacks", &BossMode::IncAttacks);
    // Every boss derived from the framework registers with AddBossType, which makes these
    // callable by name on it too.
    {
        auto b = reg.Add<BaseBossClass>();
        AddBaseBossFields(b);
        b.Op("BossSpare", &BaseBossClass::BossSpare)
            .Op("EndFight", &BaseBossClass::EndFight)
            .Op("BossModeEnd", &BaseBossClass::BossModeEnd)
            .Op("BossDamaged", &BaseBossClass::BossDamaged)
            .Op("BossDeath", &BaseBossClass::BossDeath)
            .Op("BossSpared", &BaseBossClass::BossSpared);
    }
    reg.Add<Pillar>().Field("HpHeal", &Pillar::HpHeal);
    RegisterWeiss(reg);
    RegisterProcurator(reg);
}

void RegisterBossStatics() {
    engine::StaticResets::Register("BossMode", BossMode::ResetStatics);
}
