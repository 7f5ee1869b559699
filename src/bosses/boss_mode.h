// Boss-rush state shared with other subsystems.
#pragma once

class BossMode {
  public:
    inline static float BossDmg = 0;

    static void ResetStatics() { BossDmg = 0; }
};
