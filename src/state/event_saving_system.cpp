#include "state/event_saving_system.h"

#include "hero/character1.h"
#include "hero/spells.h"
#include "platform/error.h"
#include "platform/world.h"
#include "state/vesper_save_record.h"

namespace {

struct EventRange {
    int first, last;
};

// Flags a new start of each story part clears; flags 40 to 49 are never cleared.
bool PartRange(int part, EventRange& out) {
    switch (part) {
        case 1:
            out = {0, 11};
            return true;
        case 2:
            out = {12, 18};
            return true;
        case 3:
            out = {19, 39};
            return true;
        default:
            return false;
    }
}

}  // namespace

std::size_t EventSavingSystem::SceneIndex(long long scene) {
    return engine::CheckIndex(scene, kScenes, "scene index");
}

std::size_t EventSavingSystem::EventIndex(long long event) {
    return engine::CheckIndex(event, UsedEvents.size(), "progress event");
}

void EventSavingSystem::NewGame(int part) {
    RealHp = 5;
    Character1::HP = RealHp;
    ThisLvl = 1;
    LastLvl = 1;
    LevelCoordsX.assign(kScenes, 0.0f);
    LevelCoordsY.assign(kScenes, 0.0f);
    if (EventRange r; PartRange(part, r))
        for (int i = r.first; i <= r.last; ++i)
            UsedEvents[EventIndex(i)] = false;
    Keys.assign(kKeys, false);
    HeroWasHere.assign(kScenes, false);
    LastSaveY = 0;
    LastSaveX = 0;
    Spells::SpellsList.assign(Spells::kSlots, 0);
}

void EventSavingSystem::SaveAll(float X_coord, float Y_coord) {
    LastSaveX = X_coord;
    LastSaveY = Y_coord;
    VesperRoraSaving::SaveAll();
}

void EventSavingSystem::LoadAll() {
    VesperRoraSaving::LoadAll();
    Character1::HP = RealHp;
}

void EventSavingSystem::DeleteAll() {
    VesperRoraSaving::DeleteAll();
    Spells::SpellsList.assign(Spells::kSlots, 0);
}

void EventSavingSystem::ResetStatics() {
    RealHp = 5;
    ThisLvl = 1;
    LastLvl = 1;
    LevelCoordsX.assign(kScenes, 0.0f);
    LevelCoordsY.assign(kScenes, 0.0f);
    UsedEvents.assign(kEvents, false);
    Keys.assign(kKeys, false);
    HeroWasHere.assign(kScenes, false);
    LastSaveX = 0;
    LastSaveY = 0;
}

void EventSavingSystem::Start() {
    // The oldest holder stays: a copy brought by a later visit of the title removes its own
    // object (at the end of this frame, after the load below).
    engine::GameObject& self = Object();
    sameObjects = engine::ObjectHandle();
    for (engine::GameObject* o : GetWorld().FindAll(self.Name()))
        if (o != &self) {
            sameObjects = engine::ObjectHandle(o);
            break;
        }
    if (sameObjects)
        GetWorld().Destroy(self);
    else
        holding_ = true;
    LoadAll();
}

void EventSavingSystem::OnSceneLoaded(int sceneIndex) {
    // Only the holder that survived; a copy that just arrived loads at its own start.
    if (holding_ && sceneIndex == kTitleScene) LoadAll();
}

void saving::Awake() {
    Object().DontDestroyOnLoad();
}
