// An arena prop that the boss body breaks: it leaves a heal pick-up behind.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

class Pillar : public engine::Component {
  public:
    ENGINE_COMPONENT(Pillar)

    // Heal pick-up template created where the pillar stood.
    engine::ObjectHandle HpHeal;

    void OnTriggerEnter(engine::Collider& other) override;
};
