// Gamepad navigation state shared with other subsystems.
#pragma once

class CanvasJoystickControl {
  public:
    // A cutscene or a cutscene dialogue runs.
    inline static bool IsCutscene = false;

    static void ResetStatics() { IsCutscene = false; }
};
