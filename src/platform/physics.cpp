/*
 * Forwards the public physics service to the PhysicsImpl it owns, and finds the service through
 * the current world.
 */
#include "platform/physics.h"

#include "platform/physics_impl.h"

namespace engine {

// ---- Physics ----

Physics::Physics(World& world, PhysicsOptions options)
    : impl_(std::make_unique<detail::PhysicsImpl>(world, std::move(options))) {
    // The matrix starts with every pair meeting, so an unreadable or bad file leaves that in
    // force.
    impl_->LoadLayersFile();
}
// Defined where PhysicsImpl is complete, as the unique_ptr deleter requires.
Physics::~Physics() = default;

Physics& Physics::Get() {
    auto* p = World::Get().GetService<Physics>();
    if (!p) throw Error("the world has no physics service");
    return *p;
}

void Physics::PhysicsStep(World& /*world*/, double dt) {
    impl_->Step(dt);
}
bool Physics::LoadLayers(const Json& data, const std::string& source) {
    return impl_->LoadLayers(data, source);
}
bool Physics::LayersMeet(int a, int b) const {
    return impl_->LayersMeet(a, b);
}
void Physics::SetLayersMeet(int a, int b, bool meet) {
    impl_->SetLayersMeet(a, b, meet);
}
int Physics::TouchingPairCount() const {
    return impl_->TouchingPairCount();
}

const b2World& Physics::Box2DWorld() const {
    return impl_->Box2D();
}

int Physics::FixtureLayer(const b2Fixture& fixture) const {
    // Reads the record CreateFixtures stored in the fixture's user data; the layer comes back
    // unfolded, even outside the table.
    return detail::PhysicsImpl::Rec(const_cast<b2Fixture*>(&fixture))->layer;
}

unsigned long long Physics::FixtureOrder(const b2Fixture& fixture) const {
    return detail::PhysicsImpl::Rec(const_cast<b2Fixture*>(&fixture))->serial;
}

}  // namespace engine
