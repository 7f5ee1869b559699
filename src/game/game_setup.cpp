#include "game/game_setup.h"

#include "bosses/boss_mode.h"
#include "dialogue/comment1.h"
#include "dialogue/dialog.h"
#include "hero/hero_components.h"
#include "menus/canvas_joystick_control.h"
#include "menus/main_menu.h"
#include "menus/quick_menu.h"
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
    RegisterLevelObjectComponents(registry);
}

void RegisterGameStatics() {
    using engine::StaticResets;
    StaticResets::Register("EventSavingSystem", EventSavingSystem::ResetStatics);
    StaticResets::Register("Options", Options::ResetStatics);
    StaticResets::Register("AudioSystem", AudioSystem::ResetStatics);
    StaticResets::Register("BossMode", BossMode::ResetStatics);
    StaticResets::Register("Dialog", Dialog::ResetStatics);
    StaticResets::Register("comment1", comment1::ResetStatics);
    StaticResets::Register("CanvasJoystickControl", CanvasJoystickControl::ResetStatics);
    StaticResets::Register("QuickMenu", QuickMenu::ResetStatics);
    StaticResets::Register("MainMenu", MainMenu::ResetStatics);
    RegisterHeroStatics();
    RegisterWorldStatics();
    RegisterLevelObjectStatics();
}

void SetupGame(engine::World& world, const engine::RunOptions& /*options*/) {
    RegisterGameComponents(world.Registry());
    RegisterGameStatics();
}

}  // namespace game
