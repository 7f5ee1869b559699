// Title menu state shared with other subsystems.
#pragma once

#include "platform/handle.h"

class MainMenu {
  public:
    // The page the menu was left on.
    inline static int category = 1;
    // The object carrying the title menu's gamepad navigation; none until the menu sets it.
    inline static engine::ObjectHandle _JoystickControl;

    static void ResetStatics() {
        category = 1;
        _JoystickControl.Reset();
    }
};
