// Gamepad navigation over an interface: a shown pointer object marks the selected control, the
// d-pad moves it along the neighbour links of the level data, the action button presses it, and
// Start, Next and the pause-lock button act on pauses, cutscenes and dialogues.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

// A node of the navigation graph, on each navigable control.
class UIElement : public engine::Component {
  public:
    ENGINE_COMPONENT(UIElement)

    // Value change of a slider per left or right press.
    static constexpr float kSliderStep = 5;

    engine::ObjectHandle Pointer;  // shown while this control is selected
    engine::Handle<engine::Button> Button1;
    bool ThisIsSlider = false;
    engine::Handle<engine::Slider> Slider1;
    engine::Handle<UIElement> Left, Right, Top, Bottom;

    // The element to select: the neighbour when it is set and shown, otherwise this one. A
    // slider's left and right change its value instead and keep the selection.
    UIElement* LeftElement();
    UIElement* RightElement();
    UIElement* TopElement();
    UIElement* BottomElement();
    // Gamepad mode only: clicks Button1 as a touch would.
    void ActivateElement();

    void Start() override;

  private:
    UIElement* Neighbour(const engine::Handle<UIElement>& next);
    UIElement* SliderStep(float delta);
    engine::Handle<UIElement> ThisElement;
};

// Shown only in touch mode (ToDisableSensorButtons) or only in gamepad mode.
class UIEnableOrDisable : public engine::Component {
  public:
    ENGINE_COMPONENT(UIEnableOrDisable)
    bool ToDisableSensorButtons = true;

    void Start() override;
    void OnEnable() override;

  private:
    void Apply();
};

class CanvasJoystickControl : public engine::Component {
  public:
    ENGINE_COMPONENT(CanvasJoystickControl)

    // D-pad axis value beyond which a press moves the pointer.
    static constexpr float kDpadThreshold = 0.75f;
    // Title only: input is ignored this long after a d-pad press.
    static constexpr float kCooldown = 0.2f;
    // In a level: a held direction steps again after this many real seconds.
    static constexpr float kRepeat = 0.4f;

    // A cutscene or a cutscene dialogue runs.
    inline static bool IsCutscene = false;
    // The gamepad's own pause panel holds the game (it does not set QuickMenu::pause_now).
    inline static bool PausedByPad = false;

    bool MainMenuFlag = false;
    engine::ObjectHandle UIPointer;
    engine::Handle<UIElement> PointerElement;
    engine::ObjectHandle PauseObject;  // the level's gamepad pause panel; empty on the title
    engine::Handle<UIElement> PauseDeathPointer;

    // Selects the death screen's control.
    void ChangePointerToDeath();
    void DisableAllPointers();
    engine::Seq CooldownPointer();
    // Makes `element` the selected one and shows its pointer in gamepad mode.
    void Select(UIElement* element);

    static void ResetStatics() {
        IsCutscene = false;
        PausedByPad = false;
    }

    void Update() override;

  private:
    void CutsceneOrPause();
    bool Cooldown = false;
    int heldDirections_ = 0;  // bits: left, right, down, up beyond the threshold
    float heldFor_ = 0;
};
