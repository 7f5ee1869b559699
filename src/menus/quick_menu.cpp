#include "menus/quick_menu.h"

#include <exception>

#include "hero/character1.h"
#include "hero/spells.h"
#include "menus/canvas_joystick_control.h"
#include "menus/menu_common.h"
#include "platform/log.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"

using engine::World;

void QuickMenu::OnEnable() {
    menus::SetShown(Pointers, false);
}

void QuickMenu::Pause() {
    engine::GameObject* panel = pause_obj.TryGet();
    if (panel && panel->ActiveSelf()) {
        Back();
        return;
    }
    if (!can_do_pause) return;
    pause_now = true;
    menus::SetTimeScale(0);
    if (Options::IsRealJoystick)
        if (auto* nav = JoystickControl1.TryGet()) nav->Select(QuickMenuHeaderElement.TryGet());
    if (panel) panel->SetActive(true);
}

void QuickMenu::Back() {
    menus::SetShown(pause_obj, false);
    pause_now = false;
    // The gamepad's pause opens the same panel.
    CanvasJoystickControl::PausedByPad = false;
    menus::SetTimeScale(1);
}

void QuickMenu::LeaveForScene() {
    menus::SetTimeScale(1);
    AudioSystem::enabled1 = true;
    pause_now = false;
    CanvasJoystickControl::PausedByPad = false;
    // A cutscene left through the panel ends with its scene.
    CanvasJoystickControl::IsCutscene = false;
}

void QuickMenu::Menu() {
    LeaveForScene();
    World::Get().LoadScene(EventSavingSystem::kTitleScene);
}

void QuickMenu::Load() {
    const int heldHp = Character1::HP;
    try {
        EventSavingSystem::LoadAll();
    } catch (const std::exception& e) {
        // A damaged file leaves the progress as it was and the panel holding the game; the
        // player can still go to the title.
        engine::Log::Line("QuickMenu: the save file was not loaded: ", e.what());
        return;
    }
    // The old scene runs on until the load at the frame's end: its hazards must not take the
    // saved health, so it is put back once the scene is gone.
    savedHp_ = EventSavingSystem::RealHp;
    Character1::HP = heldHp;
    LeaveForScene();
    Spells::Pointer = -1;
    World::Get().LoadScene(EventSavingSystem::ThisLvl);
}

void QuickMenu::OnDestroy() {
    if (savedHp_ < 0) return;
    Character1::HP = savedHp_;
    EventSavingSystem::RealHp = savedHp_;
    savedHp_ = -1;
}

void QuickMenu::LoadBoss() {
    LeaveForScene();
    World::Get().LoadScene(EventSavingSystem::ThisLvl);
}
