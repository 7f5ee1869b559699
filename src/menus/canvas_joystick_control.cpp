/*
 * Moves a gamepad selection over interface controls and turns pad buttons into presses, pauses,
 * cutscene skips and dialogue steps. CanvasJoystickControl::Update handles Start first, then the
 * pause lock and Next, the press of the selected control, and last the d-pad. For a step it asks
 * the selected UIElement which element follows and hands the answer to Select.
 * MainMenu::ShowPagePointer writes the same two selection fields when a title page opens, so the
 * selection can change between frames.
 */
#include "menus/canvas_joystick_control.h"

#include "dialogue/dialog.h"
#include "dialogue/play_pause_exit.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "menus/main_menu.h"
#include "menus/quick_menu.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/options.h"

using engine::World;

namespace {

// Tests the whole parent chain, so a control on a hidden page cannot be selected even if its own
// object is switched on.
bool Shown(const UIElement* e) {
    return e && e->Object().ActiveInHierarchy();
}

void ShowPointer(engine::GameObject* pointer, bool on) {
    if (pointer) pointer->SetActive(on);
}

}  // namespace

// ---- UIElement ----

void UIElement::Start() {
    ThisElement = engine::Handle<UIElement>(this);
}

// Never returns null, which lets Update chain several steps. A hidden neighbour stops the move;
// the search does not go on to the one behind it.
UIElement* UIElement::Neighbour(const engine::Handle<UIElement>& next) {
    UIElement* n = next.TryGet();
    return Shown(n) ? n : this;
}

UIElement* UIElement::SliderStep(float delta) {
    if (auto* s = Slider1.TryGet()) s->SetValue(s->Value() + delta);
    return this;
}

UIElement* UIElement::LeftElement() {
    return ThisIsSlider ? SliderStep(-kSliderStep) : Neighbour(Left);
}

UIElement* UIElement::RightElement() {
    return ThisIsSlider ? SliderStep(kSliderStep) : Neighbour(Right);
}

UIElement* UIElement::TopElement() {
    return Neighbour(Top);
}

UIElement* UIElement::BottomElement() {
    return Neighbour(Bottom);
}

void UIElement::ActivateElement() {
    if (!Options::IsRealJoystick) return;
    if (auto* b = Button1.TryGet()) b->Click();
}

// ---- UIEnableOrDisable ----

void UIEnableOrDisable::Start() {
    Apply();
}

void UIEnableOrDisable::OnEnable() {
    Apply();
}

void UIEnableOrDisable::Apply() {
    // Example: with ToDisableSensorButtons true and the gamepad off, true != false shows the
    // object; gamepad on hides it. With the flag false both results swap.
    bool show = ToDisableSensorButtons != Options::IsRealJoystick;
    if (Object().ActiveSelf() != show) Object().SetActive(show);
}

// ---- CanvasJoystickControl ----

void CanvasJoystickControl::ChangePointerToDeath() {
    Select(PauseDeathPointer.TryGet());
}

// The selection itself stays, so in gamepad mode Update shows the pointer again while the selected
// element is active.
void CanvasJoystickControl::DisableAllPointers() {
    ShowPointer(UIPointer.TryGet(), false);
}

engine::Seq CanvasJoystickControl::CooldownPointer() {
    Cooldown = true;
    co_await engine::WaitForSeconds{kCooldown};
    Cooldown = false;
}

// Does not hide the pointer selected before; Update does that first. Null clears both the element
// and its pointer.
void CanvasJoystickControl::Select(UIElement* element) {
    PointerElement = engine::Handle<UIElement>(element);
    UIPointer = element ? element->Pointer : engine::ObjectHandle();
    ShowPointer(UIPointer.TryGet(), Options::IsRealJoystick);
}

void CanvasJoystickControl::CutsceneOrPause() {
    if (IsCutscene) {
        // The touch pause menu holds the game: a skip now would run it behind the open panel.
        if (QuickMenu::pause_now) return;
        World::Get().Time().timeScale = 1;
        IsCutscene = false;
        moveScript::activate = true;
        Dialog::DisableImage();
        return;
    }
    // Toggles the panel: if it was closed, open is true, the time scale becomes 0 and PausedByPad
    // is set; the next Start press undoes all three.
    engine::GameObject* panel = PauseObject.TryGet();
    if (!panel) return;
    bool open = !panel->ActiveSelf();
    World::Get().Time().timeScale = open ? 0 : 1;
    PausedByPad = open;
    panel->SetActive(open);
}

void CanvasJoystickControl::Update() {
    auto& input = engine::Input::Get();
    float dpadX = input.GetAxisRaw("DpadX");
    float dpadY = input.GetAxisRaw("DpadY");
    bool activePad = input.GetButtonUp("ActiveButton");
    bool startPad = input.GetButtonUp("StartButton");
    bool next = input.GetButtonUp("NextButton");
    bool pauseLock = input.GetButtonUp("PauseButton");

    // Stands before the gamepad check below, so Start on the options page can also switch the mode
    // on from touch mode.
    if (MainMenuFlag && startPad && MainMenu::category == MainMenu::kOptionsPage) {
        MainMenu::_EnableOrDisableJoystickUI(!Options::IsRealJoystick, nullptr);
        startPad = false;
    }
    if (!Options::IsRealJoystick) return;

    if (PauseObject.TryGet() && startPad && !Character1::Death) CutsceneOrPause();

    if (!Cooldown) {
        if (pauseLock) {
            Options::ChangePauseLocker(!Options::ToDoPauseInCutscenes);
            PlayPauseExit::UpdateAnimatorParameters();
            // Switching the lock off lets a waiting line go on; switching it on does not.
            if (!Options::ToDoPauseInCutscenes) {
                Dialog::DialoguePhase = Dialog::kPhaseWaiting;
                Dialog::ChangeDialoguePhase();
            }
        }
        if (next && IsCutscene) Dialog::ChangeDialoguePhase();
    }

    UIElement* current = PointerElement.TryGet();
    // A selected control that is hidden or disabled ignores the press and the d-pad until another
    // one is selected.
    if (!current || !current->IsActiveAndEnabled()) return;

    if (!Cooldown && activePad) {
        current->ActivateElement();
        // The press may have changed pages or scenes.
        current = PointerElement.TryGet();
        if (!current || !current->IsActiveAndEnabled()) return;
    }

    bool left = false, right = false, up = false, down = false;
    auto mark = [&] {
        down = dpadY < -kDpadThreshold;
        up = dpadY > kDpadThreshold;
        left = dpadX < -kDpadThreshold;
        right = dpadX > kDpadThreshold;
    };
    if (PauseObject.TryGet()) {
        // In a level: a step when a direction is pressed, again every kRepeat while it is held
        // (real time: the pause menu stops the game's).
        const int dirs = (dpadX < -kDpadThreshold) | (dpadX > kDpadThreshold) << 1 |
                         (dpadY < -kDpadThreshold) << 2 | (dpadY > kDpadThreshold) << 3;
        // Example: dpadX 0.9 and dpadY -0.8 give 2 | 4 = 6. Letting go of down changes 6 to 2,
        // which counts as a new press and steps at once.
        if (dirs == 0) {
            heldDirections_ = 0;
        } else if (dirs != heldDirections_) {
            heldDirections_ = dirs;
            heldFor_ = 0;
            mark();
        } else {
            heldFor_ += static_cast<float>(GetWorld().Time().unscaledDeltaTime);
            // The small tolerance accepts a sum that rounding left just short of kRepeat.
            // Subtracting keeps the rest, so a long frame that brings 1.0 steps once and leaves
            // 0.6 for the next frame.
            if (heldFor_ + 1e-4f >= kRepeat) {
                heldFor_ -= kRepeat;
                mark();
            }
        }
    } else if ((dpadX != 0 || dpadY != 0) && !Cooldown) {
        StartCoroutine(CooldownPointer());
        mark();
    }
    // Hidden before the moves, while current is still the old element. Two directions combine:
    // right and up go to the right neighbour, then to the one above it.
    ShowPointer(current->Pointer.TryGet(), false);
    if (left) current = current->LeftElement();
    if (right) current = current->RightElement();
    if (up) current = current->TopElement();
    if (down) current = current->BottomElement();
    Select(current);
}
