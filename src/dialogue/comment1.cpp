/*
 * Starts dialogue and caption coroutines from trigger zones and from objects being switched on. In
 * a zone, OnTriggerStay chooses by type what to speak, Begin sets the cutscene and hero state and
 * starts the coroutine, and Update closes a zone with Stay set when the use control is pressed.
 * The zones share the static IsLock, which must be true for a comment to start and false for
 * Update to close one; checkcomm is the zone's own flag for whether it may still speak.
 */
#include "dialogue/comment1.h"

#include "dialogue/dialog.h"
#include "dialogue/play_pause_exit.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "menus/canvas_joystick_control.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

constexpr float kLatency = 0.05f;

bool UsePressed() {
    return moveScript::activate || engine::Input::Get().GetKeyDown(engine::Key::E);
}

// An empty list is logged and falls back to index 0, so the caller still gets a number to look up.
int First(const std::vector<int>& v, const char* what) {
    if (!v.empty()) return v[0];
    engine::Log::Line("comment: empty ", what, " list; using 0");
    return 0;
}

}  // namespace

// Sized to match masav: three portraits and no voices give {0, 0, 0}. A list with entries is left
// alone, even if it is shorter.
void FillVoices(std::vector<int>& masvoice, const std::vector<int>& masav) {
    if (masvoice.empty()) masvoice.assign(masav.size(), 0);
}

void comment1::Awake() {
    FillVoices(masvoice, masav);
}

void comment1::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag(tagg)) inZone = true;
}

void comment1::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag(tagg)) return;
    inZone = false;
    // These are the types for which OnTriggerStay turns the indicator on; the two sets must match
    // or it would stay lit after leaving.
    if (type == 2 || type == 5 || type == 6) Character1::IndicatorOff();
}

// checkcomm is read for the hold before `once` clears it. Clearing activate uses up the press that
// opened the dialogue, so that Update does not take it as the press that closes it.
void comment1::Begin(engine::Seq seq, bool once) {
    CanvasJoystickControl::IsCutscene = ForCutscene;
    if (Stay && checkcomm) {
        PlayPauseExit::EnableDialogueControls();
        Dialog::StopHero();
        Dialog::StopHeroAnimation();
    }
    moveScript::activate = false;
    StartCoroutine(std::move(seq));
    if (once) checkcomm = false;
}

void comment1::OnTriggerStay(engine::Collider& other) {
    if (!IsLock) return;
    bool hero = other.Object().CompareTag(tagg);
    bool onUse = type == 2 || type == 5 || type == 6;
    if (onUse && hero) Character1::IndicatorOn();
    if (!hero) return;
    // Builds the sequence when called, so nothing is created on steps that start no dialogue.
    auto list = [this] {
        return Dialog::Dialogue3(Dialog::masDial, masvoice, masav, mas, kLatency, t, true,
                                 ForCutscene);
    };
    switch (type) {
        case 1:
            if (checkcomm)
                Begin(Dialog::Dialogue(Dialog::Line(First(mas, "line")), masvoice,
                                       First(masav, "portrait"), kLatency, t, true, false),
                      true);
            break;
        case 2:
            if (UsePressed())
                Begin(Dialog::Dialogue(Dialog::Line(First(mas, "line")), masvoice,
                                       First(masav, "portrait"), kLatency, t, true, ForCutscene),
                      false);
            break;
        case 3:
            if (checkcomm) Begin(list(), true);
            break;
        // A caption bypasses Begin: IsCutscene keeps its value and the hero is not held, even with
        // Stay set.
        case 4:
            if (checkcomm) {
                StartCoroutine(Dialog::Titres(Dialog::Line(First(mas, "line")), kLatency, t));
                checkcomm = false;
                moveScript::activate = false;
            }
            break;
        case 5:
            if (UsePressed() && checkcomm) Begin(list(), true);
            break;
        // Update clears checkcomm when it closes the dialogue and this case sets it again after
        // its test. The first step after closing therefore only re-arms the zone, and the key
        // press that closed the list cannot reopen it at once.
        case 6:
            if (UsePressed() && checkcomm) Begin(list(), false);
            checkcomm = true;
            break;
        default:
            break;
    }
}

// IsLock false means a dialogue is running. Leaving checkcomm false keeps the once-only types
// silent afterwards, while type 6 re-arms itself in OnTriggerStay.
void comment1::Update() {
    if (IsLock || !inZone || !moveScript::activate || !Stay) return;
    if (!ForCutscene) CanvasJoystickControl::IsCutscene = false;
    StopAllCoroutines();
    moveScript::activate = false;
    Dialog::DisableImage();
    PlayPauseExit::DisableDialogueControls();
    IsLock = true;
    checkcomm = false;
    if (auto* text = Dialog::TextArea.TryGet()) text->text.clear();
    Dialog::SetTimeScale(1);
}

void activeComment::Awake() {
    FillVoices(masvoice, masav);
}

// Unlike the zones, this does not test IsLock before starting its list.
void activeComment::OnEnable() {
    if (!move) Dialog::StopHero();
    Dialog::StopHeroAnimation();
    if (SceneControls) PlayPauseExit::EnableDialogueControlsForCutscene();
    StartCoroutine(Dialog::Dialogue3(Dialog::masDial, masvoice, masav, mas, kLatency, t,
                                     PhoneControlsAppear, ForCutscene));
}

void activeTitre::OnEnable() {
    // flag is touched only with onetime set; without it, each enabling starts the caption again.
    if (onetime) {
        if (flag) return;
        flag = true;
    }
    StartCoroutine(Dialog::Titres(Dialog::Line(First(mas, "line")), kLatency, t));
}
