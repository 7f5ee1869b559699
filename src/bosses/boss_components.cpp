/*
 * Ties the names that level data uses to members of the boss components: Field exposes a value and
 * Op a method that can be called by name. RegisterBossComponents lists the rush controller, the
 * framework base and the stand-alone bosses itself and leaves the Duke's types to RegisterDuke.
 * RegisterBossStatics separately hands over the reset of the rush controller's static state, which
 * belongs to no single component.
 */
#include "bosses/boss_components.h"

#include "bosses/base_boss_class.h"
#include "bosses/beatrix.h"
#include "bosses/boss_mode.h"
#include "bosses/duke/duke.h"
#include "bosses/penek_king.h"
#include "bosses/pillar.h"
#include "platform/animation.h"
#include "platform/statics.h"
#include "platform/ui.h"

void RegisterBossComponents(engine::ComponentRegistry& reg) {
    // combo, BossTime, BossDmg and BossCategory are static, so no pointer to member exists for
    // them and they cannot be listed as fields.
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
        // The builder is kept in a variable because AddBaseBossFields needs it before the ops are
        // chained on. Where an op points to a virtual method such as BossDamaged, the call reaches
        // the override, so on the Duke it runs Duke::BossDamaged.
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
    reg.Add<PenekKing>()
        .Field("slider", &PenekKing::slider)
        .Field("Lifes", &PenekKing::Lifes)
        .Field("Xfast", &PenekKing::Xfast)
        .Field("Force", &PenekKing::Force)
        .Field("TypeAttack", &PenekKing::TypeAttack)
        .Field("CanDoDamage", &PenekKing::CanDoDamage)
        .Field("Active", &PenekKing::Active)
        .Field("LastStady", &PenekKing::LastStady)
        .Field("TC5", &PenekKing::TC5)
        .Field("Koren", &PenekKing::Koren)
        .Field("Heart", &PenekKing::Heart)
        .Field("ActiveArea", &PenekKing::ActiveArea)
        .Field("BossModeObj", &PenekKing::BossModeObj)
        .Field("Phrases", &PenekKing::Phrases)
        .Field("BossModeflag", &PenekKing::BossModeflag)
        .Field("Tiles", &PenekKing::Tiles)
        .Field("AchivId", &PenekKing::AchivId);
    // Beatrix derives straight from Component and inherits no framework fields, so the ones that
    // look shared are listed again in her own spelling: BossModeflag here, BossModeFlag on the
    // framework bosses.
    reg.Add<Beatrix>()
        .Field("Director", &Beatrix::Director)
        .Field("StageCount", &Beatrix::StageCount)
        .Field("Stage", &Beatrix::Stage)
        .Field("Lifes", &Beatrix::Lifes)
        .Field("CanDoDamage", &Beatrix::CanDoDamage)
        .Field("slider", &Beatrix::slider)
        .Field("Heart", &Beatrix::Heart)
        .Field("HpHeal", &Beatrix::HpHeal)
        .Field("AreaTrigger", &Beatrix::AreaTrigger)
        .Field("TC1", &Beatrix::TC1)
        .Field("TC2", &Beatrix::TC2)
        .Field("TC3", &Beatrix::TC3)
        .Field("TC4", &Beatrix::TC4)
        .Field("Tiles", &Beatrix::Tiles)
        .Field("posX", &Beatrix::posX)
        .Field("posY", &Beatrix::posY)
        .Field("Phrases", &Beatrix::Phrases)
        .Field("Bullets", &Beatrix::Bullets)
        .Field("BossModeflag", &Beatrix::BossModeflag)
        .Field("BossModeObj", &Beatrix::BossModeObj)
        .Field("AchivId", &Beatrix::AchivId);
    reg.Add<KingActive>().Field("King", &KingActive::King);
    reg.Add<KorenBullet1>().Field("Destr", &KorenBullet1::Destr);
    RegisterDuke(reg);
}

void RegisterBossStatics() {
    // Statics outlive the scene's objects, so a value such as combo would carry over into the next
    // scene unless something resets it; the function is registered under the key BossMode for
    // that.
    engine::StaticResets::Register("BossMode", BossMode::ResetStatics);
}
