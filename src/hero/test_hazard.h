// A plain damaging zone for levels that have no real hazards yet: while the hero's body stays in
// its trigger it calls Character1::MinusHp and asks for a knock-back from its own position.
#pragma once

#include "platform/object.h"

class TestHazard : public engine::Component {
  public:
    ENGINE_COMPONENT(TestHazard)

    int damage = 1;

    void OnTriggerStay(engine::Collider& other) override;
};
