/*
 * Checks the bosses and rush controllers of a built world and collects problems as lines of text,
 * without changing the world or stopping at the first one. CheckBossData walks the live objects,
 * sends framework bosses through CheckBoss and rush controllers through CheckRush, then passes the
 * same output list on to the check of the stand-alone bosses. Inside CheckBoss the virtual
 * CheckLevelData lets a boss type add its own findings.
 */
#include "bosses/boss_checks.h"

#include <algorithm>

#include "bosses/base_boss_class.h"
#include "bosses/stand_alone_checks.h"
#include "state/event_saving_system.h"

namespace {

// An empty list counts as complete, because all_of is true on an empty range; one invalid handle
// among several makes it false.
template <class List>
bool Complete(const List& list) {
    return std::all_of(list.begin(), list.end(), [](const auto& h) { return h.Valid(); });
}

void CheckBoss(const BaseBossClass& boss, const BossDataLimits& limits,
               std::vector<std::string>& out) {
    const int musicTracks = limits.musicTracks;
    const std::string who = boss.CheckPrefix();
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(who + what);
    };
    need(boss.MonsterLife.Valid(), "MonsterLife (the heart) is required");
    need(boss.Slider.Valid(), "Slider (the health bar of the heart windows) is required");
    need(boss.Object().GetComponent<engine::Animator>() != nullptr, "needs an Animator");
    need(boss.Object().GetComponent<engine::Rigidbody2D>() != nullptr, "needs a Rigidbody2D");
    // BossMusic counts tracks from 1 and MusicAfterEnd from 0: in a bank of 17 tracks 17 is valid
    // for the first, while the second may be 16 at most.
    need(boss.BossMusic >= 1 && boss.BossMusic <= musicTracks,
         "BossMusic " + std::to_string(boss.BossMusic) + " is no track of the bank (1 to " +
             std::to_string(musicTracks) + ")");
    need(boss.MusicAfterEnd >= 0 && boss.MusicAfterEnd < musicTracks,
         "MusicAfterEnd " + std::to_string(boss.MusicAfterEnd) + " is no music index of the bank");
    for (auto [name, id] : {std::pair{"DeathId", boss.DeathId}, {"SpareId", boss.SpareId}}) {
        const std::string what = std::string(name) + " " + std::to_string(id);
        // The range comes first, so a number such as 50 gives one line and not a second one about
        // the table. With an empty event set just this range test applies.
        if (id < 0 || id >= EventSavingSystem::kEvents)
            need(false, what + " is no event number (0 to 49)");
        else
            need(limits.events.empty() || limits.events.count(id),
                 what + " is not in the event table (scenes/events.json)");
    }
    need(Complete(boss.TileMapSolid), "TileMapSolid has a missing element");
    need(Complete(boss.TileMapShadow), "TileMapShadow has a missing element");
    need(Complete(boss.ActivateObj), "ActivateObj has a missing element");
    boss.CheckLevelData(limits, out);
    if (limits.rushScene)
        need(boss.BossModeFlag, "a boss of a boss-rush scene needs BossModeFlag (no code sets it)");
    // A story boss is done here; the rush zone and controller below concern only a boss with
    // BossModeFlag.
    if (!boss.BossModeFlag) {
        need(boss.Active, "a story fight starts only with Active set in the level data");
        return;
    }
    const ActiveOnStep* zone = boss.BossModeActivator.TryGet();
    need(zone != nullptr, "BossModeActivator (the rush start zone) is required");
    // need records a problem and carries on, so the pointer has to be tested again before it is
    // followed.
    if (zone) need(zone->Obj.Valid(), "the rush start zone needs its Obj");
    const BossMode* rush = boss.BossModeObj.TryGet();
    need(rush != nullptr, "BossModeObj (the rush controller) is required");
    if (rush)
        need(std::any_of(rush->spells.begin(), rush->spells.end(), [](int s) { return s != 0; }),
             "the rush controller's spells are all empty: the run cannot be won");
}

void CheckRush(const BossMode& rush, std::vector<std::string>& out) {
    const std::string who = "BossMode on '" + rush.Object().Path() + "': ";
    auto need = [&](bool ok, const char* field) {
        if (!ok) out.push_back(who + field + " is required");
    };
    need(rush.BlackImage.Valid(), "BlackImage");
    need(rush.Score.Valid() && rush.Score->GetComponent<engine::Animator>(),
         "Score (with an Animator)");
    need(rush.CategoryImage.Valid(), "CategoryImage");
    if (rush.CategoryImage.Valid() && !rush.CategoryImage->HasParameter("Category"))
        out.push_back(who + "CategoryImage's controller has no parameter \"Category\" (the grade)");
    need(rush.BossTimeText.Valid(), "BossTimeText");
    need(rush.BossDmgText.Valid(), "BossDmgText");
    need(rush.BossAttacksText.Valid(), "BossAttacksText");
    need(rush.BossCategoryText.Valid(), "BossCategoryText");
    // Code 0 passes as an empty slot: {0, 7, -1, 2} gives two lines, for 7 and -1.
    for (int s : rush.spells)
        if (s < 0 || s > 6)
            out.push_back(who + "spells holds " + std::to_string(s) + ", no spell code");
}

}  // namespace

std::string BaseBossClass::CheckPrefix() const {
    return TypeName() + std::string(" on '") + Object().Path() + "': ";
}

// A boss type without checks of its own adds nothing here; Duke overrides this.
void BaseBossClass::CheckLevelData(const BossDataLimits&, std::vector<std::string>&) const {}

std::vector<std::string> CheckBossData(const engine::World& world, const BossDataLimits& limits) {
    std::vector<std::string> out;
    for (const auto& obj : world.AllObjects()) {
        if (!obj->Alive()) continue;
        for (const BaseBossClass* boss : obj->GetComponents<BaseBossClass>())
            CheckBoss(*boss, limits, out);
        for (const BossMode* rush : obj->GetComponents<BossMode>())
            CheckRush(*rush, out);
    }
    CheckStandAloneBosses(world, limits, out);
    return out;
}
