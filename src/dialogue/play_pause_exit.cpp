/*
 * Switches the on-screen control sets between play and dialogue, choosing the touch or the gamepad
 * objects by Options::IsRealJoystick. Awake copies the scene's handles into statics, and the
 * static methods work on those, so they have no effect on the screen until it has run. The button
 * operations at the end pass Next, the pause lock and Exit on to Dialog, which owns the phase and
 * the time scale.
 */
#include "dialogue/play_pause_exit.h"

#include "dialogue/dialog.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "menus/canvas_joystick_control.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "state/options.h"

namespace {

// An empty handle is skipped, so a scene may leave out controls it doesn't have.
void Show(const engine::ObjectHandle& o, bool on) {
    if (auto* obj = o.TryGet()) obj->SetActive(on);
}

void ShowPhoneControls(bool on) {
    for (auto& o : PlayPauseExit::_PhoneControls)
        Show(o, on);
}

}  // namespace

void PlayPauseExit::ResetStatics() {
    _ExitControls.Reset();
    _NextControls.Reset();
    _PauseLockControls.Reset();
    _JoystickControls.Reset();
    _JoystickExitControls.Reset();
    _PhoneControls.clear();
    _PauseLockerAnimators.clear();
    _Strips.Reset();
    _Sliders.clear();
}

void PlayPauseExit::Awake() {
    engine::World& world = GetWorld();
    // Emptied first, so a scene without strips or sliders does not keep the handles of the one
    // before.
    _Strips.Reset();
    _Sliders.clear();
    if (auto* strips = world.FindWithTag("Strips")) _Strips = strips->GetHandle();
    for (auto* s : world.FindAllWithTag("Sliders"))
        _Sliders.push_back(s->GetHandle());
    // A scene load leaves the spell selection as it is.
    HideStripsOnly();
    // The instance's own handles are used because the statics are filled only below.
    Show(ExitControls, false);
    Show(PauseLockControls, false);
    Show(NextControls, false);
    _ExitControls = ExitControls;
    _NextControls = NextControls;
    _PauseLockControls = PauseLockControls;
    _JoystickControls = JoystickControls;
    _JoystickExitControls = JoystickExitControls;
    _PhoneControls = PhoneControls;
    _PauseLockerAnimators = PauseLockerAnimators;
    // Has to follow the copy of _PauseLockerAnimators, the list it goes through.
    UpdateAnimatorParameters();
}

namespace {

// The dialogue set shown, with or without the touch Exit; the play controls hidden.
void ShowDialogueControls(bool withExit) {
    if (Options::IsRealJoystick) {
        Show(PlayPauseExit::_JoystickControls, true);
    } else {
        if (withExit) Show(PlayPauseExit::_ExitControls, true);
        Show(PlayPauseExit::_NextControls, true);
        Show(PlayPauseExit::_PauseLockControls, true);
    }
    ShowPhoneControls(false);
    PlayPauseExit::UpdateAnimatorParameters();
}

}  // namespace

void PlayPauseExit::EnableDialogueControls() {
    ShowDialogueControls(true);
}

void PlayPauseExit::EnableDialogueControlsForCutscene() {
    ShowDialogueControls(false);
}

void PlayPauseExit::DisableDialogueControls() {
    if (Options::IsRealJoystick) {
        Show(_JoystickControls, false);
    } else {
        Show(_ExitControls, false);
        Show(_PauseLockControls, false);
        Show(_NextControls, false);
    }
    ShowPhoneControls(true);
}

void PlayPauseExit::OffExit() {
    Show(Options::IsRealJoystick ? _JoystickExitControls : _ExitControls, false);
}

// With a gamepad this shows the whole joystick set, not a separate Next button; HideNext and
// NextShown use the same object, so the three agree.
void PlayPauseExit::ShowNext() {
    Show(Options::IsRealJoystick ? _JoystickControls : _NextControls, true);
}

void PlayPauseExit::HideNext() {
    Show(Options::IsRealJoystick ? _JoystickControls : _NextControls, false);
}

// A handle without an object reads as not shown.
bool PlayPauseExit::NextShown() {
    auto* o = (Options::IsRealJoystick ? _JoystickControls : _NextControls).TryGet();
    return o && o->ActiveSelf();
}

// Strips and sliders are kept opposite: one appears as the other goes.
void PlayPauseExit::EnableStrips() {
    Show(_Strips, true);
    for (auto& s : _Sliders)
        Show(s, false);
}

void PlayPauseExit::HideStripsOnly() {
    Show(_Strips, false);
    for (auto& s : _Sliders)
        Show(s, true);
}

// Beyond hiding the strips this touches the spell pointer, so use HideStripsOnly where the
// selection must stay.
void PlayPauseExit::DisableStrips() {
    HideStripsOnly();
    Spells::ChangePointerStatic();
}

void PlayPauseExit::UpdateAnimatorParameters() {
    for (auto& a : _PauseLockerAnimators)
        if (auto* anim = a.TryGet()) anim->SetBool("Lock", Options::ToDoPauseInCutscenes);
}

void PlayPauseExit::DialogueButtPhase() {
    Dialog::ChangeDialoguePhase();
}

void PlayPauseExit::PauseLockerChange() {
    // The option changes before the animators are updated, since they take their "Lock" value from
    // it.
    Options::ChangePauseLocker(!Options::ToDoPauseInCutscenes);
    UpdateAnimatorParameters();
    // Under the pause menu the line stays as it is; it goes on once the game does.
    if (Dialog::GamePaused()) return;
    // Starting from waiting makes the step wrap round: with the phase lock open, 3 becomes 1 and
    // the time scale 1, so a held line goes on.
    Dialog::DialoguePhase = Dialog::kPhaseWaiting;
    Dialog::ChangeDialoguePhase();
}

void PlayPauseExit::ExitDialogue() {
    // Set here as well because DisableImage touches the time scale only when there is a hero;
    // while the game is paused both leave it alone.
    Dialog::SetTimeScale(1);
    CanvasJoystickControl::IsCutscene = false;
    moveScript::activate = true;
    Dialog::DisableImage();
}
