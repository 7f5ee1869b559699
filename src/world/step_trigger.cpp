/*
 * Turns trigger contacts of objects tagged Player into flags; wasActive, once set, makes later
 * entries of ActiveOnStep return early.
 */
#include "world/step_trigger.h"

#include "platform/physics.h"

void ActiveOnStep::Start() {
    Active = false;
}

void ActiveOnStep::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player") || wasActive) return;
    Obj->SetActive(true);
    Active = true;
    wasActive = true;
}

void StepTrigger::OnTriggerStay(engine::Collider& other) {
    if (other.Object().CompareTag("Player")) Step = true;
}
