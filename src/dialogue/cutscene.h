// Timeline cutscenes: the cutscene object (DirectorCutScene) that holds the game in cutscene
// mode while its timeline plays and runs the end sequence when it ends or is skipped, the three
// starters, and the small show and destroy lists used around cutscenes.
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Camera;
class TimelinePlayer;
}  // namespace engine
class activeComment;

class DirectorCutScene : public engine::Component {
  public:
    ENGINE_COMPONENT(DirectorCutScene)

    // Progress event set when the cutscene ends or is skipped.
    int NumScene = 0;
    bool BlackImgOnEnd = true;
    bool StopMusic = true;
    bool Stopable = true;
    bool fps30 = false;
    std::string DeleteObjectName = "Delete";
    engine::ObjectHandle EnableOnEnd;
    std::vector<engine::Handle<activeComment>> Comms;
    engine::Handle<engine::TimelinePlayer> director;
    engine::Handle<engine::Animator> playerAnimator;
    engine::ObjectHandle Camera;
    engine::Handle<engine::Camera> Camera1;

    bool Ended() const { return End; }
    bool Settled() const { return fix; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Seq Cs(bool BlackImgFlag);
    void StopComms();
    void SettleVisited();
    void PlaceHeroAtReturn();
    void ShowAppearList();

    engine::ControllerRef playerAnim;
    engine::ObjectHandle Player;
    engine::ObjectHandle ActiveButton;
    float CameraX = 0, CameraY = 0;
    bool End = false;
    bool fix = false;
    // Next's speed-up is off from the start until the end, the skip or the settling puts it
    // back; a cutscene hidden or unloaded before that puts it back too.
    bool holdsSpeedUp_ = false;
    void ReleaseSpeedUp();
};

// Starts a cutscene from a trigger zone: on entering, or on use when `Activate` is set.
class StartCutscene : public engine::Component {
  public:
    ENGINE_COMPONENT(StartCutscene)

    engine::ObjectHandle DirectorObject;
    // Where the hero is put; both must be non-zero to move him.
    float X = 0, Y = 0;
    bool Activate = false;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    float Z = 0;
    bool active = true;
};

// Starts its cutscene each time its object is enabled (fades at double speed).
class StartCutsceneOnActive : public engine::Component {
  public:
    ENGINE_COMPONENT(StartCutsceneOnActive)

    engine::ObjectHandle DirectorObject;
    float X = 0, Y = 0;

    void OnEnable() override;
};

// Starts its cutscene at the scene's first physics step, without a fade.
class FirstCutscene : public engine::Component {
  public:
    ENGINE_COMPONENT(FirstCutscene)

    engine::ObjectHandle DirectorObject;

    void FixedUpdate() override;

  private:
    bool active = true;
};

// Shows a list of objects; the first bad entry ends the list.
class Appear : public engine::Component {
  public:
    ENGINE_COMPONENT(Appear)

    std::vector<engine::ObjectHandle> obj;

    void Appears();
};

// Destroys a list of objects when its own object is switched off.
class DeleteObjects : public engine::Component {
  public:
    ENGINE_COMPONENT(DeleteObjects)

    std::vector<engine::ObjectHandle> mas = std::vector<engine::ObjectHandle>(10);

    void OnDisable() override;
};

// Marks a cutscene's skip button in the level data; no behaviour of its own.
class ButtonCutScene : public engine::Component {
  public:
    ENGINE_COMPONENT(ButtonCutScene)
};
