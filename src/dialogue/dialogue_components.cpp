/*
 * Makes the dialogue and cutscene components known to the engine by name, with the fields that
 * scene data may fill and the operations that can be called by name. The strings are therefore
 * part of the data format: renaming one breaks scenes that use it, even though the code still
 * compiles. It also hands over reset functions for static state and fills the credits label from
 * the language option.
 */
#include "dialogue/dialogue_components.h"

#include "dialogue/comment1.h"
#include "dialogue/cutscene.h"
#include "dialogue/dialog.h"
#include "dialogue/dialogue_mass.h"
#include "dialogue/play_pause_exit.h"
#include "platform/statics.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "state/options.h"

void EndingTitre::Start() {
    // Any language value other than 1 gives the English text, the same rule Dialog::Start uses for
    // the line table.
    message = Options::Language == 1 ? russian : english;
    if (auto* text = Object().GetComponent<engine::Text>()) text->SetText(message);
}

void RegisterDialogueComponents(engine::ComponentRegistry& reg) {
    reg.Add<Dialog>()
        .Field("localLang", &Dialog::localLang)
        .Field("DialogImage", &Dialog::DialogImage)
        .Field("Titre", &Dialog::Titre);
    // Nothing to fill from data: the portrait takes its Animator and Image from its own object in
    // Start.
    reg.Add<avatarevent>();
    // These handles belong to the instance; PlayPauseExit::Awake copies them into the statics that
    // the static methods use. The operations take no arguments, and DialogueButtPhase is the one
    // that forwards Next to the dialogue.
    reg.Add<PlayPauseExit>()
        .Field("ExitControls", &PlayPauseExit::ExitControls)
        .Field("NextControls", &PlayPauseExit::NextControls)
        .Field("PauseLockControls", &PlayPauseExit::PauseLockControls)
        .Field("JoystickControls", &PlayPauseExit::JoystickControls)
        .Field("JoystickExitControls", &PlayPauseExit::JoystickExitControls)
        .Field("PhoneControls", &PlayPauseExit::PhoneControls)
        .Field("PauseLockerAnimators", &PlayPauseExit::PauseLockerAnimators)
        .Op("DialogueButtPhase", &PlayPauseExit::DialogueButtPhase)
        .Op("PauseLockerChange", &PlayPauseExit::PauseLockerChange)
        .Op("ExitDialogue", &PlayPauseExit::ExitDialogue);
    // The number in "type" shares its key with the component's name in a scene's component entry,
    // which is why the data check reads a non-integer there as 0. The check also looks up "mas",
    // "masav" and "masvoice" by these exact names.
    reg.Add<comment1>()
        .Field("type", &comment1::type)
        .Field("tagg", &comment1::tagg)
        .Field("Stay", &comment1::Stay)
        .Field("ForCutscene", &comment1::ForCutscene)
        .Field("checkcomm", &comment1::checkcomm)
        .Field("mas", &comment1::mas)
        .Field("masav", &comment1::masav)
        .Field("masvoice", &comment1::masvoice)
        .Field("t", &comment1::t);
    // The data check treats this one as a list at all times, so "masav" needs at least as many
    // entries as "mas".
    reg.Add<activeComment>()
        .Field("mas", &activeComment::mas)
        .Field("masav", &activeComment::masav)
        .Field("masvoice", &activeComment::masvoice)
        .Field("t", &activeComment::t)
        .Field("move", &activeComment::move)
        .Field("SceneControls", &activeComment::SceneControls)
        .Field("PhoneControlsAppear", &activeComment::PhoneControlsAppear)
        .Field("ForCutscene", &activeComment::ForCutscene);
    reg.Add<activeTitre>()
        .Field("mas", &activeTitre::mas)
        .Field("t", &activeTitre::t)
        .Field("onetime", &activeTitre::onetime);
    // "NumScene" must lie in 0..49 to pass the data check, and be listed in the event table when
    // that check is switched on.
    reg.Add<DirectorCutScene>()
        .Field("NumScene", &DirectorCutScene::NumScene)
        .Field("BlackImgOnEnd", &DirectorCutScene::BlackImgOnEnd)
        .Field("StopMusic", &DirectorCutScene::StopMusic)
        .Field("Stopable", &DirectorCutScene::Stopable)
        .Field("fps30", &DirectorCutScene::fps30)
        .Field("DeleteObjectName", &DirectorCutScene::DeleteObjectName)
        .Field("EnableOnEnd", &DirectorCutScene::EnableOnEnd)
        .Field("Comms", &DirectorCutScene::Comms)
        .Field("director", &DirectorCutScene::director)
        .Field("playerAnimator", &DirectorCutScene::playerAnimator)
        .Field("Camera", &DirectorCutScene::Camera)
        .Field("Camera1", &DirectorCutScene::Camera1);
    reg.Add<StartCutscene>()
        .Field("DirectorObject", &StartCutscene::DirectorObject)
        .Field("X", &StartCutscene::X)
        .Field("Y", &StartCutscene::Y)
        .Field("Activate", &StartCutscene::Activate);
    reg.Add<StartCutsceneOnActive>()
        .Field("DirectorObject", &StartCutsceneOnActive::DirectorObject)
        .Field("X", &StartCutsceneOnActive::X)
        .Field("Y", &StartCutsceneOnActive::Y);
    reg.Add<FirstCutscene>().Field("DirectorObject", &FirstCutscene::DirectorObject);
    reg.Add<Appear>().Field("obj", &Appear::obj).Op("Appears", &Appear::Appears);
    reg.Add<DeleteObjects>().Field("mas", &DeleteObjects::mas);
    reg.Add<ButtonCutScene>();
    reg.Add<EndingTitre>()
        .Field("russian", &EndingTitre::russian)
        .Field("english", &EndingTitre::english);
}

void RegisterDialogueStatics() {
    using engine::StaticResets;
    // The functions passed here empty handles and lists held in statics, which outlive the scene
    // objects they refer to.
    StaticResets::Register("avatarevent", avatarevent::ResetStatics);
    StaticResets::Register("PlayPauseExit", PlayPauseExit::ResetStatics);
}
