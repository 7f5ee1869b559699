// The pause menu of every level: a pause button that freezes the game and opens a panel whose
// buttons go back to the game, to the title, reload the last save or retry the scene. It owns
// the two pause flags other subsystems read.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

class CanvasJoystickControl;
class UIElement;

class QuickMenu : public engine::Component {
  public:
    ENGINE_COMPONENT(QuickMenu)

    // Pausing is allowed (not after the hero's death).
    inline static bool can_do_pause = true;
    // The pause menu holds the game at time scale 0.
    inline static bool pause_now = false;

    engine::ObjectHandle pause_obj;
    std::vector<engine::ObjectHandle> Pointers;
    engine::Handle<UIElement> QuickMenuHeaderElement;
    engine::Handle<CanvasJoystickControl> JoystickControl1;

    // Button handlers.
    void Pause();
    void Back();
    void Menu();
    void Load();
    void LoadBoss();

    static void ResetStatics() {
        can_do_pause = true;
        pause_now = false;
        savedHp_ = -1;
    }

    void OnEnable() override;
    void OnDestroy() override;

  private:
    // Time scale 1, music allowed again, no pause and no cutscene: what every way out to a scene
    // does first.
    static void LeaveForScene();
    // The health of a save being reloaded, set once the old scene is gone; -1 when none.
    inline static int savedHp_ = -1;
};
