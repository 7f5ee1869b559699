/*
 * Puts the game into cutscene mode while a timeline plays and hands it back to the hero
 * afterwards. A starter stops the hero, switches the director object on and destroys itself;
 * OnEnable then takes the locks, and FixedUpdate waits for the timeline to end or a skip. Either
 * one sets End and starts Cs, which records the event, restores hero, camera and dialogue, and
 * switches the object off. In a scene already visited, SettleVisited restores control without
 * playing. The locks are statics shared with the rest of the game, so a path that takes one must
 * also give it back.
 */
#include "dialogue/cutscene.h"

#include "dialogue/comment1.h"
#include "dialogue/dialog.h"
#include "dialogue/play_pause_exit.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "menus/canvas_joystick_control.h"
#include "platform/camera.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "world/level_common.h"

namespace {

constexpr float kCutsceneCameraSize = 3.5f;
constexpr float kFadeStep = 0.005f;  // game seconds between fade steps
constexpr int kFacingDown = 4;

engine::World& W() {
    return engine::World::Get();
}

// The image of a named object; engine::Error when it is missing.
engine::Image& ImageOf(std::string_view name) {
    auto* o = W().Find(name);
    if (!o) throw engine::Error("no object named '" + std::string(name) + "'");
    return o->RequireComponent<engine::Image>();
}

void SetBlack(engine::Image& image, float alpha) {
    image.color = {0, 0, 0, alpha};
}

// Runs optional clean-up whose failure must not stop the caller. The first exception ends the
// whole lambda, so steps that must run independently of each other need separate calls.
template <class F>
void Quietly(F&& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// Fades to black: alpha from 0 up by the frame time times `rate` per step, until it reaches 1.
engine::Seq FadeToBlack(engine::Handle<engine::Image> image, float rate) {
    // Starts from alpha 0 whatever the image shows now. At 60 steps a second, rate 1 adds about
    // 0.017 per step and needs about one second; rate 2 needs about half.
    float alpha = 0;
    while (alpha < 1) {
        SetBlack(image.Get(), alpha);
        co_await engine::WaitForSeconds{kFadeStep};
        alpha += static_cast<float>(W().Time().deltaTime) * rate;
    }
}

// Fades back from black; the last colour written is the last positive alpha.
engine::Seq FadeBack(engine::Handle<engine::Image> image, float rate) {
    float alpha = 1;
    SetBlack(image.Get(), alpha);
    while (alpha > 0) {
        co_await engine::WaitForSeconds{kFadeStep};
        alpha -= static_cast<float>(W().Time().deltaTime) * rate;
        if (alpha > 0) SetBlack(image.Get(), alpha);
    }
}

// The shared start of the two fading starters, run on the starter.
engine::Seq StartSequence(engine::Component& host, engine::ObjectHandle directorObject, float x,
                          float y, float z, float rate) {
    Dialog::StopHeroAnimation();
    Dialog::StopHero();
    // Kept as a handle because the fades span many frames. A missing image throws here, before the
    // hero is moved or the director is switched on.
    engine::Handle<engine::Image> fade(&ImageOf("Imagelvl"));
    co_await host.StartCoroutine(FadeToBlack(fade, rate));
    // The hero is moved while the screen is dark. A zero in either coordinate means no move: (0,
    // 5) leaves him where he stands.
    if (x != 0 && y != 0) {
        if (engine::GameObject* hero = world::FindHero()) hero->SetPosition(engine::Vec3{x, y, z});
    }
    directorObject->SetActive(true);
    co_await host.StartCoroutine(FadeBack(fade, rate));
    // Destroying the host comes last because this sequence and both fades run on it.
    moveScript::moveyes = true;
    W().Destroy(host.Object());
}

}  // namespace

// ---- DirectorCutScene ----

void DirectorCutScene::Awake() {
    if (auto* action = GetWorld().Find("Action")) ActiveButton = action->GetHandle();
    // The controller is taken off here and kept in playerAnim; Cs, SettleVisited or OnDestroy puts
    // it back. Player is found through the animator, so without one it stays empty.
    if (auto* anim = playerAnimator.TryGet()) {
        Player = anim->Object().GetHandle();
        playerAnim = anim->Controller();
        anim->SetController(nullptr);
    }
}

void DirectorCutScene::OnEnable() {
    PlayPauseExit::EnableStrips();
    moveScript::CSMoveLock = true;
    Dialog::CanBeSpeedUp = false;
    holdsSpeedUp_ = true;
    CanvasJoystickControl::IsCutscene = true;
    // Remembers where the camera stood before the timeline moves anything; Cs puts the hero at
    // this point and centres the camera on him.
    if (auto* cam = Camera.TryGet()) {
        CameraX = cam->Position().x;
        CameraY = cam->Position().y;
    }
    W().Time().targetFrameRate = fps30 ? 30 : 60;
    PlayPauseExit::EnableDialogueControls();
    if (StopMusic) Quietly([] { AudioSystem::_StopMusic(); });
    if (!Stopable) {
        if (auto* action = ActiveButton.TryGet()) action->SetActive(false);
        PlayPauseExit::OffExit();
    }
    PlayPauseExit::EnableDialogueControlsForCutscene();
}

void DirectorCutScene::PlaceHeroAtReturn() {
    int lvl = EventSavingSystem::ThisLvl;
    // The index is checked against LevelCoordsX only and then used for LevelCoordsY too, so the
    // two tables must have the same length. A scene number out of range throws, which callers have
    // to catch.
    auto i = engine::CheckIndex(lvl, EventSavingSystem::LevelCoordsX.size(), "scene");
    if (auto* hero = GetWorld().FindWithTag("Player"))
        hero->SetPosition(engine::Vec3{EventSavingSystem::LevelCoordsX[i],
                                       EventSavingSystem::LevelCoordsY[i], 1});
}

void DirectorCutScene::ShowAppearList() {
    // A cutscene object without a list has nothing to show.
    if (auto* appear = Object().GetComponent<Appear>()) appear->Appears();
}

void DirectorCutScene::StopComms() {
    for (auto& c : Comms)
        if (auto* comm = c.TryGet()) comm->StopAllCoroutines();
}

// In a scene already visited the cutscene does not play: it hands the hero back as its end
// would, so he is not left frozen until the next scene load.
void DirectorCutScene::SettleVisited() {
    // The timeline is stopped before the controller goes back, so the two do not drive the hero at
    // the same time.
    if (auto* d = director.TryGet()) {
        d->Pause();
        d->Stop();
    }
    if (auto* anim = playerAnimator.TryGet()) anim->SetController(playerAnim);
    // Set before the steps that can throw: FixedUpdate tests it, so a failure is logged once and
    // not again on each physics step.
    fix = true;
    PlaceHeroAtReturn();
    moveScript::CSMoveLock = false;
    ReleaseSpeedUp();
    CanvasJoystickControl::IsCutscene = false;
    W().Time().targetFrameRate = 60;
    if (StopMusic) Quietly([] { AudioSystem::_CallMusic(AudioSystem::PrevMusic, 0.5f, 0, 1); });
    // The hero's camera again, as at the end: the timeline may have shown its own already.
    if (auto* cam = Camera.TryGet()) {
        cam->SetActive(true);
        if (auto* cut = Camera1.TryGet(); cut && &cut->Object() != cam)
            cut->Object().SetActive(false);
    }
    PlayPauseExit::DisableDialogueControls();
    if (auto* action = ActiveButton.TryGet()) action->SetActive(true);
    // No cutscene was seen: the bars come back without moving the spell selection.
    PlayPauseExit::HideStripsOnly();
    comment1::IsLock = true;
    moveScript::activate = false;
    Quietly([] {
        moveScript::FindJoystick();
        moveScript::enable(true);
    });
    moveScript::moveyes = true;
    GetWorld().Destroy(Object());
}

void DirectorCutScene::FixedUpdate() {
    int lvl = EventSavingSystem::ThisLvl;
    // Tested before the skip and end branches, so a visited scene settles without starting Cs and
    // without setting its event.
    if (lvl >= 0 && static_cast<size_t>(lvl) < EventSavingSystem::HeroWasHere.size() &&
        EventSavingSystem::HeroWasHere[static_cast<size_t>(lvl)] && !fix) {
        try {
            SettleVisited();
        } catch (const std::exception& e) {
            engine::Log::Line("DirectorCutScene: ", e.what());
        }
        return;
    }
    // An unset director counts as not playing, which starts the end sequence at the first step.
    bool playing = director && director->IsPlaying();
    // A skip always fades through black, while a natural end follows BlackImgOnEnd; only a skip
    // switches EnableOnEnd on. End is set before Cs starts, so later steps cannot start it twice.
    if (moveScript::activate && Stopable && !fix && !End) {
        if (auto* o = EnableOnEnd.TryGet()) o->SetActive(true);
        CanvasJoystickControl::IsCutscene = false;
        moveScript::activate = false;
        End = true;
        StartCoroutine(Cs(true));
    } else if (!playing && !fix && !End) {
        CanvasJoystickControl::IsCutscene = false;
        moveScript::activate = false;
        if (auto* o = GetWorld().Find(DeleteObjectName)) o->SetActive(false);
        End = true;
        StartCoroutine(Cs(BlackImgOnEnd));
    }
    // Repeated on each step because other code may set moveyes again meanwhile, as StartSequence
    // does after its fade back.
    if (!End) Dialog::StopHero();
}

engine::Seq DirectorCutScene::Cs(bool BlackImgFlag) {
    engine::Image* fadeImage = nullptr;
    if (auto* o = GetWorld().Find("Imagelvl")) fadeImage = o->GetComponent<engine::Image>();
    engine::Handle<engine::Image> fade(fadeImage);
    // The waits and fades count game time, so the scale returns to 1 first to give them their
    // normal length.
    W().Time().timeScale = 1;
    bool completed = false;
    try {
        Camera->SetActive(true);
        Camera1->orthographicSize = kCutsceneCameraSize;
        // The event is recorded before the first wait, so a failure or an unload during the fade
        // does not lose it.
        auto ev = engine::CheckIndex(NumScene, EventSavingSystem::UsedEvents.size(), "event");
        EventSavingSystem::UsedEvents[ev] = true;
        Quietly([this] {
            Dialog::Interrupt();
            if (auto* t = Dialog::TextArea.TryGet()) t->text.clear();
            Dialog::DisableImage();
            StopComms();
        });
        // FadeToBlack restarts at alpha 0, so on an image already at 0.95 it would flash the
        // scene; from 0.9 up it is skipped.
        if (BlackImgFlag && fade->color.a < 0.9f) co_await StartCoroutine(FadeToBlack(fade, 1));
        director->Pause();
        director->Stop();
        if (StopMusic) Quietly([] { AudioSystem::_CallMusic(AudioSystem::PrevMusic, 0.5f, 0, 1); });
        W().Time().targetFrameRate = 60;
        playerAnimator->SetController(playerAnim);
        Camera->SetActive(true);
        // Camera1 may sit on the Camera object itself; without the comparison this would switch
        // off the view just enabled.
        if (&Camera1->Object() != Camera.TryGet()) Camera1->Object().SetActive(false);
        Camera1->orthographicSize = kCutsceneCameraSize;
        Player->SetPosition(engine::Vec2{CameraX, CameraY});
        engine::Vec3 heroAt = Player->Position();
        Camera->SetPosition(engine::Vec2{heroAt.x, heroAt.y});
        PlayPauseExit::DisableDialogueControls();
        ShowAppearList();
        playerAnimator->SetInteger("Vector", kFacingDown);
        if (auto* o = GetWorld().Find(DeleteObjectName)) o->SetActive(false);
        // From here FixedUpdate cannot enter SettleVisited, even if the scene becomes marked as
        // visited.
        fix = true;
        Quietly([this] {
            StopComms();
            if (auto* t = Dialog::TextArea.TryGet()) t->text.clear();
            Dialog::DisableImage();
            Dialog::Interrupt();
            PlayPauseExit::DisableStrips();
        });
        SetBlack(ImageOf("CutsceneIMG"), 0);
        if (BlackImgFlag) co_await StartCoroutine(FadeBack(fade, 1));
        Quietly([] {
            moveScript::FindJoystick();
            Dialog::StopHeroAnimation();
        });
        completed = true;
    } catch (const std::exception& e) {
        engine::Log::Line("DirectorCutScene on '", Object().Name(), "': ", e.what());
    }
    // Placed after the catch so that a failed end also releases the movement lock and the
    // speed-up.
    moveScript::CSMoveLock = false;
    ReleaseSpeedUp();
    Quietly([this] {
        StopComms();
        if (auto* t = Dialog::TextArea.TryGet()) t->text.clear();
        Dialog::DisableImage();
        Dialog::Interrupt();
    });
    // After a logged failure the sequence stops here; the steps below, among them switching the
    // object off, belong to a completed end only.
    if (!completed) co_return;
    co_await engine::WaitForSeconds{1};
    // FadeBack never writes 0, so a faint tint can remain, up to about 0.017 at 60 steps a second;
    // this clears it.
    if (auto* image = fade.TryGet()) SetBlack(*image, 0);
    comment1::IsLock = true;
    moveScript::activate = false;
    Quietly([] { moveScript::enable(true); });
    // The use button an unskippable cutscene hid at its start.
    if (auto* action = ActiveButton.TryGet()) action->SetActive(true);
    // The sequence runs on this same object, so no wait may follow the switch-off.
    Object().SetActive(false);
    moveScript::moveyes = true;
}

void DirectorCutScene::ReleaseSpeedUp() {
    // CanBeSpeedUp is shared by all cutscenes, and holdsSpeedUp_ tells whether this one still
    // holds it off. Clearing the flag keeps a later OnDisable from releasing it under another
    // cutscene that has started since.
    Dialog::CanBeSpeedUp = true;
    holdsSpeedUp_ = false;
}

void DirectorCutScene::OnDisable() {
    // Left through the pause menu (title, reload, retry) or hidden mid-way.
    if (holdsSpeedUp_) ReleaseSpeedUp();
}

void DirectorCutScene::OnDestroy() {
    // Each group has its own Quietly, so a missing animator does not keep the hero from being
    // placed. This also runs after SettleVisited destroys the object, placing him a second time.
    Quietly([this] { playerAnimator->SetController(nullptr); });
    if (auto* d = director.TryGet()) {
        d->Pause();
        d->Stop();
    }
    Quietly([this] { playerAnimator->SetController(playerAnim); });
    Quietly([this] {
        PlaceHeroAtReturn();
        ShowAppearList();
    });
}

// ---- starters ----

void StartCutscene::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // The trigger reports the hero repeatedly while he stands inside; clearing `active` first
    // makes the sequence start once. His depth is read here so that the move keeps it.
    if (active && !Activate) {
        active = false;
        Z = other.Object().Position().z;
        StartCoroutine(StartSequence(*this, DirectorObject, X, Y, Z, 1));
    }
    if (Activate) Character1::IndicatorOn();
    if (active && Activate && moveScript::activate) {
        active = false;
        // The press is used up here; left set, it could be read by a Stopable cutscene's
        // FixedUpdate as a skip.
        moveScript::activate = false;
        StartCoroutine(StartSequence(*this, DirectorObject, X, Y, Z, 1));
    }
}

void StartCutscene::OnTriggerExit(engine::Collider& other) {
    if (other.Object().CompareTag("Player") && Activate) Character1::IndicatorOff();
}

void StartCutsceneOnActive::OnEnable() {
    StartCoroutine(StartSequence(*this, DirectorObject, X, Y, 0, 2));
}

void FirstCutscene::FixedUpdate() {
    if (!active) return;
    // Cleared before anything can throw, so a failed start is not repeated on the next step.
    active = false;
    Quietly([] {
        Dialog::StopHeroAnimation();
        Dialog::StopHero();
    });
    DirectorObject->SetActive(true);
    GetWorld().Destroy(Object());
}

void Appear::Appears() {
    try {
        // With the second of three entries empty, only the first object is shown.
        for (auto& o : obj)
            o->SetActive(true);
    } catch (const std::exception&) {
        // An empty entry ends the list.
    }
}

void DeleteObjects::OnDisable() {
    // Unlike Appear, empty entries are passed over and the rest still handled; the default list is
    // ten empty handles.
    for (auto& o : mas)
        if (auto* obj = o.TryGet()) GetWorld().Destroy(*obj);
}
