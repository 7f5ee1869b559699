// Scene objects that exist, appear or go by the progress event flags and visited marks, and the
// one that records a flag whenever its object is enabled. Numbers and lists are level data; an
// event number outside the flags is an engine::Error that ends the component's step.
#pragma once

#include <vector>

#include "platform/object.h"

// Shows its objects when one of its events is set.
class ActivateOnEvent : public engine::Component {
  public:
    ENGINE_COMPONENT(ActivateOnEvent)

    std::vector<int> TargetEvents;
    std::vector<engine::ObjectHandle> ActiveIfTrue;

    void Awake() override;
};

// Removes one list of objects when one of its events is set, the other when none is.
class IfEventsTrue : public engine::Component {
  public:
    ENGINE_COMPONENT(IfEventsTrue)

    std::vector<int> TargetEvents;
    std::vector<engine::ObjectHandle> DestroyIfTrue;
    std::vector<engine::ObjectHandle> DestroyIfFalse;

    void Awake() override;
};

// Removes its object once event NumScene is set (DisAppear), or while it is clear (!DisAppear).
class IsUsedScene : public engine::Component {
  public:
    ENGINE_COMPONENT(IsUsedScene)

    int NumScene = 0;
    bool DisAppear = true;

    void Start() override;
};

// Removes its object when the current scene has been visited before.
class HeroWasHereScript : public engine::Component {
  public:
    ENGINE_COMPONENT(HeroWasHereScript)

    bool Destroy = true;

    void Awake() override;
};

// Writes `value` into event EventId and commits the flags to the save file, at every enabling.
class EnableEventOnEnable : public engine::Component {
  public:
    ENGINE_COMPONENT(EnableEventOnEnable)

    int EventId = 0;
    bool value = true;

    void OnEnable() override;
};
