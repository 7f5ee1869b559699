// Comment-zone state shared with other subsystems.
#pragma once

class comment1 {
  public:
    // True while no dialogue runs.
    inline static bool IsLock = true;

    static void ResetStatics() { IsLock = true; }
};
