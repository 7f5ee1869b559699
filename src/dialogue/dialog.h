// Dialogue box state shared with other subsystems.
#pragma once

#include <string>
#include <vector>

class Dialog {
  public:
    inline static int DialoguePhase = 1;
    inline static bool CanBeSpeedUp = true;
    inline static std::vector<std::string> masDial;

    static void ResetStatics() {
        DialoguePhase = 1;
        CanBeSpeedUp = true;
        masDial.clear();
    }
};
