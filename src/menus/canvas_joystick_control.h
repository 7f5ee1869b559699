// Gamepad navigation state shared with other subsystems.
#pragma once

class CanvasJoystickControl {
  public:
    // A cutscene or a cutscene dialogue runs.
    inline static bool IsCutscene = false;
    // The gamepad's own pause panel holds the game (it does not set QuickMenu::pause_now).
    inline static bool PausedByPad = false;

    static void ResetStatics() {
        IsCutscene = false;
        PausedByPad = false;
    }
};
