// Aiming and firing: the aim marker and the fire control (Aim, with Aim::PLEE), the on-screen aim
// stick (AimJoystick) and the relay from the on-screen controls to the hero (CanvasControls).
#pragma once

#include "hero/joystick.h"
#include "platform/handle.h"
#include "platform/object.h"

class CanvasControls;

class Aim : public engine::Component {
  public:
    ENGINE_COMPONENT(Aim)

    // False while the fire control is held, true after its release.
    inline static bool PLEE = false;

    // Press: shows the marker (not for the time stop), starts casting, pauses regeneration.
    void Aiming();
    // Release: hides the marker, lets the spell go, resumes regeneration.
    void Shooting();

    float Degree() const { return degree; }

    static void ResetStatics() { PLEE = false; }

    void Start() override;
    void Update() override;

  private:
    engine::ObjectHandle Aim1;
    float degree = 0;
};

// The aim stick: touching it starts the aim, dragging sets the direction, lifting fires.
class AimJoystick : public Joystick {
  public:
    ENGINE_COMPONENT(AimJoystick)

    engine::Handle<CanvasControls> Controls;

    void OnPointerDown(const engine::PointerData& p) override;
    void OnPointerUp(const engine::PointerData& p) override;
};

// On the on-screen controls canvas: forwards the controls to the hero's components.
class CanvasControls : public engine::Component {
  public:
    ENGINE_COMPONENT(CanvasControls)

    void Aiming();
    void Shooting();
    void ActiveButt();
    void Pointr();

    void Awake() override;

  private:
    engine::ObjectHandle Player;
};
