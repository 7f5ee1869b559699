/*
 * Turns the trigger's stay callback into damage first, then a drag request that carries the zone's
 * own position.
 */
#include "hero/test_hazard.h"

#include "hero/character1.h"
#include "platform/physics.h"

void TestHazard::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    Character1::MinusHp(damage);
    if (auto* hero = other.Object().GetComponent<Character1>())
        hero->DragStart(Object().Position().XY());
}
