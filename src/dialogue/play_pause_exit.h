// The dialogue and cutscene controls of a level's interface: Next, Exit and the pause-lock switch
// (one gamepad set in gamepad mode), which stand in for the play controls while a dialogue or a
// cutscene runs, and the letterbox strips that hide the heads-up display during cutscenes.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
}

class PlayPauseExit : public engine::Component {
  public:
    ENGINE_COMPONENT(PlayPauseExit)

    engine::ObjectHandle ExitControls;
    engine::ObjectHandle NextControls;
    engine::ObjectHandle PauseLockControls;
    engine::ObjectHandle JoystickControls;
    engine::ObjectHandle JoystickExitControls;
    std::vector<engine::ObjectHandle> PhoneControls;
    std::vector<engine::Handle<engine::Animator>> PauseLockerAnimators;

    inline static engine::ObjectHandle _ExitControls;
    inline static engine::ObjectHandle _NextControls;
    inline static engine::ObjectHandle _PauseLockControls;
    inline static engine::ObjectHandle _JoystickControls;
    inline static engine::ObjectHandle _JoystickExitControls;
    inline static std::vector<engine::ObjectHandle> _PhoneControls;
    inline static std::vector<engine::Handle<engine::Animator>> _PauseLockerAnimators;
    inline static engine::ObjectHandle _Strips;
    inline static std::vector<engine::ObjectHandle> _Sliders;

    static void EnableDialogueControls();
    static void EnableDialogueControlsForCutscene();
    static void DisableDialogueControls();
    static void OffExit();
    static void EnableStrips();
    static void DisableStrips();
    // The strips hidden and the bars shown, the spell selection left as it is.
    static void HideStripsOnly();
    static void UpdateAnimatorParameters();
    // Shows Next (the gamepad set in gamepad mode) so that a line held for Next can go on.
    static void ShowNext();
    static void HideNext();
    static bool NextShown();

    // Button handlers bound in the level data.
    void DialogueButtPhase();
    void PauseLockerChange();
    void ExitDialogue();

    static void ResetStatics();

    void Awake() override;
};
