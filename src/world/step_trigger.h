// Step zones that tell a fight the hero has walked into an area. ActiveOnStep fires once, at the
// hero's first entry: it shows Obj and raises Active, which a reader consumes by clearing it.
// StepTrigger raises Step in every physics step the hero stands inside and never lowers it.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

class ActiveOnStep : public engine::Component {
  public:
    ENGINE_COMPONENT(ActiveOnStep)

    // Shown at the first entry. Required.
    engine::ObjectHandle Obj;
    // Raised at the first entry; readers clear it.
    bool Active = false;

    bool WasActive() const { return wasActive; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool wasActive = false;
};

class StepTrigger : public engine::Component {
  public:
    ENGINE_COMPONENT(StepTrigger)

    bool Step = false;

    void OnTriggerStay(engine::Collider& other) override;
};
