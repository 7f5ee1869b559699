/*
 * Types dialogue into a shared text field one character at a time, with voice blips and a
 * portrait, in sequences that wait between characters. Awake and Start publish the scene's box,
 * text fields and line table as statics, which the static sequences work on. LineEnd closes each
 * typed line and either holds it with a time scale of 0 or lets it go on, while
 * ChangeDialoguePhase answers Next by moving the same phase and time scale. Closing goes through
 * DisableImage, which also gives the hero his movement back.
 */
#include "dialogue/dialog.h"

#include <algorithm>

#include "dialogue/comment1.h"
#include "dialogue/dialogue_mass.h"
#include "dialogue/play_pause_exit.h"
#include "dialogue/utf8.h"
#include "hero/move_script.h"
#include "menus/canvas_joystick_control.h"
#include "menus/quick_menu.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/options.h"

const std::vector<std::string>* Dialog::masDialRus = &DialogueMass::Rus;
const std::vector<std::string>* Dialog::masDialEng = &DialogueMass::Eng;

namespace {

constexpr float kVoiceVolume = 0.5f;
const std::string kNoLine;

double& TimeScale() {
    return engine::World::Get().Time().timeScale;
}

// Voice blip `clip` on the audio service; a missing service or clip only silences it.
void Voice(const std::vector<int>& masvoice, size_t which) {
    // `which` is a position in masvoice and the entry found there is the clip number, so a list
    // with fewer voices than lines leaves the later lines silent.
    if (which >= masvoice.size()) return;
    try {
        auto* audio = engine::World::Get().Find("AudioSystem");
        if (!audio) return;
        audio->RequireComponent<AudioSystem>().CallVoice(masvoice[which], kVoiceVolume);
    } catch (const std::exception&) {
    }
}

void AppendText(const engine::Handle<engine::Text>& text, const std::string& s) {
    if (auto* t = text.TryGet()) t->text += s;
}

void ClearText(const engine::Handle<engine::Text>& text) {
    if (auto* t = text.TryGet()) t->text.clear();
}

void ShowBox(bool on) {
    if (auto* image = Dialog::_DialogImage.TryGet()) image->SetEnabled(on);
}

// The hero's animation controller back on; nothing when there is no hero.
void FreeHeroAnimation() {
    if (moveScript::hero) moveScript::enable(true);
}

}  // namespace

// The length is at least 1, so the loop always moves on and ends, even on malformed UTF-8.
std::vector<TypedChar> SplitForTyping(const std::string& text) {
    std::vector<TypedChar> out;
    size_t i = 0;
    while (i < text.size()) {
        // A stray byte is typed on its own.
        size_t len = std::max<size_t>(1, Utf8SequenceLength(text, i));
        // Whole code points are kept together so the text field never shows half a character. A
        // Latin letter of 1 byte and a Cyrillic one of 2 bytes both count 1 unit; a 4-byte code
        // point is a surrogate pair in UTF-16 and counts 2.
        out.push_back({text.substr(i, len), len == 4 ? 2 : 1});
        i += len;
    }
    return out;
}

void Dialog::ResetStatics() {
    _DialogImage.Reset();
    TextArea.Reset();
    _Titre.Reset();
    // The table stays empty until the next Start; until then Line logs every index as outside it.
    masDial.clear();
    DialoguePhase = kPhaseNormal;
    DialoguePhaseLocker = false;
    CanBeSpeedUp = true;
    nextShownForHold = false;
}

void Dialog::Awake() {
    TextArea = engine::Handle<engine::Text>(Object().GetComponent<engine::Text>());
    // ShowBox works on the static handle, so it has to be set before the box can be hidden.
    _DialogImage = DialogImage;
    ShowBox(false);
    _Titre = Titre;
}

void Dialog::Start() {
    int lang = Options::Language;
    // The table is copied here, so a language changed later reaches masDial only with the next
    // Start.
    masDial = lang == 1 ? *masDialRus : *masDialEng;
    engine::Log::Line(lang);
}

// The reference points into masDial or at a static string. Copy the text if it must outlive the
// next Start or ResetStatics, which replace the table.
const std::string& Dialog::Line(int index) {
    if (index < 0 || static_cast<size_t>(index) >= masDial.size()) {
        engine::Log::Line("Dialog: line index ", index, " outside the line table of ",
                          masDial.size(), " entries");
        return kNoLine;
    }
    return masDial[static_cast<size_t>(index)];
}

bool Dialog::GamePaused() {
    return QuickMenu::pause_now || CanvasJoystickControl::PausedByPad;
}

void Dialog::StopHero() {
    // The walk is locked even when there is no hero whose body could be stopped.
    moveScript::moveyes = false;
    auto* anim = moveScript::hero.TryGet();
    if (!anim) return;
    if (auto* body = anim->Object().GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void Dialog::StopHeroAnimation() {
    if (auto* hero = moveScript::hero.TryGet()) hero->SetSpeed(0);
}

void Dialog::SetTimeScale(double scale) {
    if (!GamePaused()) TimeScale() = scale;
}

void Dialog::HideNextShownForHold() {
    if (nextShownForHold) PlayPauseExit::HideNext();
    nextShownForHold = false;
}

// Releases the phase lock and settles the phase. A held cutscene line gets time scale 0, which
// keeps the sequence at the physics step it awaits next, until Next moves the phase from 3 to 1
// and the scale back to 1. Otherwise a sped-up line drops back to normal speed here.
void Dialog::LineEnd(bool ForCutscene) {
    DialoguePhaseLocker = false;
    if (Options::ToDoPauseInCutscenes && ForCutscene) {
        DialoguePhase = kPhaseWaiting;
        TimeScale() = 0;
        // Whoever started the line, Next must be there to let it go on.
        if (!PlayPauseExit::NextShown()) {
            PlayPauseExit::ShowNext();
            // In a list the first held line sets this; the second finds Next already shown and
            // leaves the flag alone, so Next stays up until the list closes.
            nextShownForHold = true;
        }
    } else {
        DialoguePhase = kPhaseNormal;
        TimeScale() = 1;
    }
}

engine::Seq Dialog::Dialogue(std::string inputText, std::vector<int> masvoice, int massav,
                             float latency, float timeDestroy, bool DisableCutsceneControls,
                             bool ForCutscene) {
    // The sequence runs on its caller's object and may be stopped halfway, so each start puts back
    // whatever phase, scale, lock or flag the last one left.
    DialoguePhase = kPhaseNormal;
    TimeScale() = 1;
    DialoguePhaseLocker = false;
    nextShownForHold = false;
    comment1::IsLock = false;
    ShowBox(true);
    avatarevent::avatarchange(massav);
    int pos = 0;
    for (const TypedChar& c : SplitForTyping(inputText)) {
        // Blips fall on even UTF-16 positions and skip spaces: in "Hi yo" the H at 0 and the o at
        // 4 sound, the space at 2 does not.
        if (pos % 2 == 0 && c.bytes != " ") Voice(masvoice, 0);
        AppendText(TextArea, c.bytes);
        pos += c.units;
        co_await engine::WaitForSeconds{latency};
    }
    co_await engine::WaitForSeconds{timeDestroy};
    LineEnd(ForCutscene);
    // The text is cleared only after this wait, so a held line stays readable until Next.
    co_await engine::NextPhysicsStep{};
    ClearText(TextArea);
    comment1::IsLock = true;
    DisableImage();
    if (DisableCutsceneControls) PlayPauseExit::DisableDialogueControls();
    HideNextShownForHold();
    CanvasJoystickControl::IsCutscene = false;
    FreeHeroAnimation();
    DialoguePhase = kPhaseNormal;
    TimeScale() = 1;
}

// Position j picks the portrait and the voice, numbers[j] picks the text: with numbers {7, 2} the
// second line is mass[2] with masav[1] and masvoice[1]. The box stays open between lines and
// CloseList runs once at the end, also for an empty list.
engine::Seq Dialog::Dialogue3(std::vector<std::string> mass, std::vector<int> masvoice,
                              std::vector<int> masav, std::vector<int> numbers, float latency,
                              float timeDestroy, bool DisableCutsceneControls, bool ForCutscene) {
    DialoguePhase = kPhaseNormal;
    TimeScale() = 1;
    DialoguePhaseLocker = false;
    nextShownForHold = false;
    if (ForCutscene) CanvasJoystickControl::IsCutscene = true;
    comment1::IsLock = false;
    ShowBox(true);
    for (size_t j = 0; j < numbers.size(); ++j) {
        if (j < masav.size())
            avatarevent::avatarchange(masav[j]);
        else
            engine::Log::Line("Dialog: no portrait number for line ", j, " of the list");
        // A bad index types nothing, but its turn still takes timeDestroy and a line end, so the
        // lines after it keep their portraits and voices.
        const std::string* line = &kNoLine;
        if (numbers[j] >= 0 && static_cast<size_t>(numbers[j]) < mass.size())
            line = &mass[static_cast<size_t>(numbers[j])];
        else
            engine::Log::Line("Dialog: line index ", numbers[j], " outside the line table of ",
                              mass.size(), " entries");
        int pos = 0;
        for (const TypedChar& c : SplitForTyping(*line)) {
            if (pos % 2 == 0 && c.bytes != " ") Voice(masvoice, j);
            AppendText(TextArea, c.bytes);
            pos += c.units;
            co_await engine::WaitForSeconds{latency};
        }
        // The portrait rests while the finished line is shown; avatarchange sets it moving again
        // for the next one.
        avatarevent::avatarstop();
        co_await engine::WaitForSeconds{timeDestroy};
        LineEnd(ForCutscene);
        co_await engine::NextPhysicsStep{};
        ClearText(TextArea);
    }
    CloseList(DisableCutsceneControls);
}

void Dialog::CloseList(bool DisableCutsceneControls) {
    comment1::IsLock = true;
    DisableImage();
    if (DisableCutsceneControls) PlayPauseExit::DisableDialogueControls();
    HideNextShownForHold();
    FreeHeroAnimation();
    CanvasJoystickControl::IsCutscene = false;
    DialoguePhaseLocker = false;
    DialoguePhase = kPhaseNormal;
    // Set directly, because DisableImage restores the scale only when there is a hero and the game
    // is not paused.
    TimeScale() = 1;
}

engine::Seq Dialog::Titres(std::string inputText, float latency, float timeDestroy) {
    // Assigning instead of appending drops any caption still on screen.
    if (auto* t = _Titre.TryGet()) t->text = "\n";
    for (const TypedChar& c : SplitForTyping(inputText)) {
        AppendText(_Titre, c.bytes);
        co_await engine::WaitForSeconds{latency};
    }
    co_await engine::WaitForSeconds{timeDestroy};
    ClearText(_Titre);
    FreeHeroAnimation();
}

// Steps 1 to 2, 2 to 3 and 3 back to 1. While a line is typed, the first press gives 2 and locks,
// so further presses do nothing until LineEnd; on a held line, 3 becomes 1 and time runs again.
void Dialog::ChangeDialoguePhase() {
    if (DialoguePhaseLocker || GamePaused()) return;
    DialoguePhase = DialoguePhase > kPhaseSpedUp ? kPhaseNormal : DialoguePhase + 1;
    if (DialoguePhase == kPhaseWaiting) {
        TimeScale() = 0;
    } else if (DialoguePhase == kPhaseSpedUp) {
        // With CanBeSpeedUp false the phase still becomes 2 and locks; only the speed stays the
        // same.
        TimeScale() = CanBeSpeedUp ? 2 : 1;
        DialoguePhaseLocker = true;
    } else {
        TimeScale() = 1;
    }
}

void Dialog::DisableImage() {
    avatarevent::avatardisable();
    ShowBox(false);
    moveScript::moveyes = true;
    if (auto* hero = moveScript::hero.TryGet()) {
        hero->SetSpeed(1);
        SetTimeScale(1);
    }
}

// ---- portrait ----

void avatarevent::ResetStatics() {
    avatar.Reset();
    ren.Reset();
}

// The portrait stays hidden and still until the first avatarchange.
void avatarevent::Start() {
    avatar = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    ren = engine::Handle<engine::Image>(Object().GetComponent<engine::Image>());
    if (auto* image = ren.TryGet()) image->SetEnabled(false);
    if (auto* anim = avatar.TryGet()) anim->SetSpeed(0);
}

void avatarevent::avatarchange(int value) {
    auto* anim = avatar.TryGet();
    // The rebind comes before the speaker number and speed are set, so both are written to the
    // freshly bound animator. Speed 1 undoes the 0 left by Start or avatarstop.
    if (anim) anim->Rebind();
    if (auto* image = ren.TryGet()) image->SetEnabled(true);
    if (anim) {
        anim->SetInteger("avatar", value);
        anim->SetSpeed(1);
    }
}

void avatarevent::avatardisable() {
    if (auto* image = ren.TryGet()) image->SetEnabled(false);
}

void avatarevent::avatarstop() {
    auto* anim = avatar.TryGet();
    if (!anim) return;
    // Jumping first and then setting speed 0 leaves the portrait still at that point of its
    // current state.
    anim->Play(anim->CurrentStateName(), 0.9f);
    anim->SetSpeed(0);
}
