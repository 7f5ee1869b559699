// What the level data must give the two stand-alone bosses, for the asset validator: the lists
// and objects their fights index or look up by name without a guard.
#include "bosses/stand_alone_checks.h"

#include <algorithm>

#include "bosses/beatrix.h"
#include "bosses/penek_king.h"
#include "platform/physics.h"

namespace {

// The size is a minimum, but the validity test covers the whole list: with a size of 5, a sixth
// empty element still fails. With a size of 0 the length test passes for an empty list too, so
// only missing elements are caught.
template <class List>
bool Complete(const List& list, std::size_t size) {
    return list.size() >= size &&
           std::all_of(list.begin(), list.end(), [](const auto& h) { return h.Valid(); });
}

// An object by name (the fights find them shown; a scene built for checking is not run).
const engine::GameObject* Named(const engine::World& world, const char* name) {
    // The first living object with the name wins, so with duplicates only the first one in world
    // order is examined. Callers must handle null, which they do by testing the pointer before
    // they ask it for a component.
    for (const auto& o : world.AllObjects())
        if (o->Alive() && o->Name() == name) return o.get();
    return nullptr;
}

// Gathers problems for one boss. It holds a reference to the caller's list, so it must not outlive
// that list. A failed Need adds a line and goes on, which lets one run list every problem instead
// of stopping at the first.
struct Report {
    std::string who;
    std::vector<std::string>& out;
    void Need(bool ok, const std::string& what) {
        if (!ok) out.push_back(who + what);
    }
};

// The rush controller a stand-alone boss reaches by name must be the one it reports its win to.
void CheckRushController(Report& r, const engine::World& world, const char* name,
                         const BossMode* reported) {
    const engine::GameObject* ctrl = Named(world, name);
    r.Need(ctrl && ctrl->GetComponent<BossMode>(),
           std::string("a rush scene needs the controller object \"") + name + "\"");
    r.Need(reported != nullptr, "BossModeObj (the rush controller) is required");
    // Compared only when both sides exist, so a missing object or an empty reference is reported
    // once, by its own line above, and not again as a mismatch.
    if (ctrl && reported)
        r.Need(ctrl->GetComponent<BossMode>() == reported,
               std::string("BossModeObj must be the controller named \"") + name + "\"");
}

void CheckKing(const PenekKing& k, const engine::World& world, const BossDataLimits& limits,
               std::vector<std::string>& out) {
    Report r{"PenekKing on '" + k.Object().Path() + "': ", out};
    r.Need(k.Force > 0, "Force must be above 0 (with 0 the king never moves)");
    r.Need(k.slider.Valid(), "slider is required");
    r.Need(k.Heart.Valid(), "Heart is required");
    r.Need(k.TC5.Valid(), "TC5 is required");
    r.Need(k.Koren.Valid(), "Koren (the root template) is required");
    r.Need(Complete(k.Phrases, 5), "Phrases needs 5 objects (2, 3 and 4 are shown)");
    r.Need(Complete(k.Tiles, 0), "Tiles has a missing element");
    r.Need(k.Object().GetComponent<engine::BoxCollider2D>() != nullptr, "needs a BoxCollider2D");
    for (const char* wall : {"solidmiddle", "solidbottom", "solidbottom2", "solidtop"}) {
        const engine::GameObject* o = Named(world, wall);
        r.Need(o && o->GetComponent<engine::TilemapCollider2D>(),
               std::string("the arena needs \"") + wall + "\" with a TilemapCollider2D");
    }
    r.Need(Named(world, "AudioSystem") != nullptr, "the arena needs \"AudioSystem\"");
    // Tracks and sounds are counted from 0, so index 3 needs at least 4 tracks and index 5 at
    // least 6 sounds.
    r.Need(limits.musicTracks > 3 && limits.sounds > 5,
           "music 0 and 3 and sound 5 must be in the bank");
    // The scene's kind and the boss's own flag are separate data. A boss in a rush scene without
    // the flag gets this line and then leaves at the next test, so its controller is not examined.
    if (limits.rushScene) r.Need(k.BossModeflag, "a boss of a boss-rush scene needs BossModeflag");
    if (!k.BossModeflag) return;
    const engine::GameObject* area = k.ActiveArea.TryGet();
    r.Need(area && area->GetComponent<ActiveOnStep>(), "ActiveArea needs an ActiveOnStep");
    CheckRushController(r, world, "Boss", k.BossModeObj.TryGet());
}

void CheckWitch(const Beatrix& b, const engine::World& world, const BossDataLimits& limits,
                std::vector<std::string>& out) {
    Report r{"Beatrix on '" + b.Object().Path() + "': ", out};
    r.Need(b.AreaTrigger.Valid(), "AreaTrigger is required");
    r.Need(b.Heart.Valid(), "Heart is required");
    // The handle must be tested first, because the check looks through it at the heart's object.
    // An empty Heart has already been reported by the line above.
    if (b.Heart.Valid())
        r.Need(!b.Heart->Object().ActiveSelf(),
               "Heart must start hidden (a hit in the first seconds would stop the arena fade)");
    r.Need(b.slider.Valid(), "slider is required");
    r.Need(b.HpHeal.Valid(), "HpHeal is required");
    r.Need(b.TC1.Valid() && b.TC2.Valid() && b.TC3.Valid() && b.TC4.Valid(),
           "TC1 to TC4 are required");
    r.Need(Complete(b.Tiles, Beatrix::kTileLayers), "Tiles needs 10 tile maps");
    // These are plain numbers with no empty state, so only the lengths are tested.
    r.Need(b.posX.size() >= 3 && b.posY.size() >= 3, "posX and posY need 3 values each");
    r.Need(Complete(b.Phrases, 7), "Phrases needs 7 objects");
    r.Need(Complete(b.Bullets, 13), "Bullets needs 13 templates");
    r.Need(Named(world, "AudioSystem") != nullptr, "the arena needs \"AudioSystem\"");
    r.Need(Named(world, "Imagelvl") != nullptr, "the arena needs \"Imagelvl\" (the end's fade)");
    r.Need(limits.musicTracks > 9, "music 8 and 9 must be in the bank");
    if (limits.rushScene) r.Need(b.BossModeflag, "a boss of a boss-rush scene needs BossModeflag");
    // The two modes need different things: the story needs the Director and returns here, while a
    // rush boss goes on to the controller check and may leave Director empty.
    if (!b.BossModeflag) {
        r.Need(b.Director.Valid(), "Director (the ending) is required in the story");
        return;
    }
    CheckRushController(r, world, "BOSS2", b.BossModeObj.TryGet());
}

}  // namespace

void CheckStandAloneBosses(const engine::World& world, const BossDataLimits& limits,
                           std::vector<std::string>& out) {
    for (const auto& obj : world.AllObjects()) {
        // Dead objects are skipped just as Named skips them, so a removed boss cannot raise
        // problems.
        if (!obj->Alive()) continue;
        for (const PenekKing* k : obj->GetComponents<PenekKing>())
            CheckKing(*k, world, limits, out);
        for (const Beatrix* b : obj->GetComponents<Beatrix>())
            CheckWitch(*b, world, limits, out);
    }
}
