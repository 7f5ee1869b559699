/*
 * When a collider tagged "Boss" enters, destroys the pillar's object and, if HpHeal is set,
 * creates it at the same x and y with z 0.
 */
#include "bosses/pillar.h"

#include "platform/physics.h"
#include "platform/world.h"

void Pillar::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Boss")) return;
    engine::World& world = GetWorld();
    world.Destroy(Object());
    if (auto* heal = HpHeal.TryGet()) {
        engine::Vec3 at = Object().Position();
        world.Instantiate(*heal, engine::Vec3{at.x, at.y, 0}, 0);
    }
}
