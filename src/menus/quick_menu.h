// Pause menu state shared with other subsystems.
#pragma once

class QuickMenu {
  public:
    inline static bool can_do_pause = true;
    inline static bool pause_now = false;

    static void ResetStatics() {
        can_do_pause = true;
        pause_now = false;
    }
};
