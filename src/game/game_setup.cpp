#include "game/game_setup.h"

#include "bosses/boss_components.h"
#include "dialogue/comment1.h"
#include "dialogue/dialog.h"
#include "dialogue/dialogue_components.h"
#include "hero/hero_components.h"
#include "menus/menu_components.h"
#include "menus/service_stubs.h"
#include "platform/statics.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "state/state_components.h"
#include "world/level_objects.h"
#include "world/world_components.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterStateComponents(registry);
    RegisterHeroComponents(registry);
    RegisterWorldComponents(registry);
    RegisterMenuComponents(registry);
    RegisterDialogueComponents(registry);
    RegisterBossComponents(registry);
    RegisterServiceStubComponents(registry);
    RegisterLevelObjectComponents(registry);
}

void RegisterGameStatics() {
    using engine::StaticResets;
    StaticResets::Register("EventSavingSystem", EventSavingSystem::ResetStatics);
    StaticResets::Register("Options", Options::ResetStatics);
    StaticResets::Register("AudioSystem", AudioSystem::ResetStatics);
    StaticResets::Register("Dialog", Dialog::ResetStatics);
    StaticResets::Register("comment1", comment1::ResetStatics);
    RegisterHeroStatics();
    RegisterWorldStatics();
    RegisterMenuStatics();
    RegisterDialogueStatics();
    RegisterBossStatics();
    RegisterServiceStubStatics();
    RegisterLevelObjectStatics();
}

void SetupGame(engine::World& world, const engine::RunOptions& options) {
    RegisterGameComponents(world.Registry());
    RegisterGameStatics();
    // A run started at a level (--scene K) plays as if that level had been entered: exits,
    // retries and visited checks read the current scene number. Registered every time, so a
    // later setup replaces an earlier one.
    const int scene = options.scene;
    engine::StaticResets::Register("StartScene", [scene] {
        if (scene > 0 && scene < EventSavingSystem::kScenes) EventSavingSystem::ThisLvl = scene;
    });
}

}  // namespace game
