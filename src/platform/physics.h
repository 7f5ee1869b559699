// 2D physics on Box2D: rigid bodies, colliders, contact entries and collision layers.
//
// Seen from above: no gravity; world units are Box2D metres. Nothing ever sleeps.
//
// One physics step (Physics::PhysicsStep, called by the frame loop after FixedUpdate):
//   1. An object whose transform was moved by code since the last step (its position or
//      rotation differs from what the physics wrote last) teleports its body, keeping the
//      velocity. Moving a parent by code moves the bodies below it too.
//   2. New colliders, colliders whose shape or trigger switch changed, and colliders whose object
//      was moved, turned or scaled within its body by code, get their shapes (and so their
//      contacts) anew.
//   3. Box2D steps. Forces added since the last step act for this step only.
//   4. Body positions (and rotations, unless fixedRotation) are written to the transforms,
//      parents before children: a parent body's simulated motion does not carry child bodies.
//   5. Contact entries go out. The Box2D listener only records; then, in this order:
//      begin and end entries in the order they were recorded (ends of colliders switched off
//      since the last step come first), then a stay entry for every pair that still touches,
//      also one that began in this step, in the order the pairs began. Ends caused by the entry
//      handlers themselves go out at the end of the same step.
// Each entry goes to the enabled components of both colliders' objects and, for a collider on
// a child of a rigid body, also to the body's object; each gets the *other* collider (its
// Object() gives the other object, its tag and name). Trigger entries (OnTriggerX) when either
// collider is a trigger, else collision entries (OnCollisionX).
//
// A collider without a Rigidbody2D of its own belongs to the nearest active Rigidbody2D up its
// parents, else to a static body of its own. Its shape is placed relative to that body; moving
// the collider's object within the body re-places it at the next step.
// Switching a collider off, removing it, hiding or destroying its object, or switching a body's
// simulation off ends its contacts; the end entries go out with the next step's entries, to
// receivers that are still active then. Changing isTrigger or a shape ends the collider's
// contacts too, and they begin again (with the new kind) in the next step.
// Box2D only makes contacts with a dynamic body on one side: kinematic and static bodies never
// meet each other.
//
// Non-finite numbers never reach Box2D: a velocity, force, impulse, mass or drag that is NaN or
// infinite throws Error naming the object and changes nothing; an object moved to a non-finite
// position or rotation is put back where its body is, with a log line naming it.
//
// Layers: an object's layer (read every step) picks its row in the layer matrix; colliders
// meet only when their layers meet. The table comes from assets/physics_layers.json:
//   {"layers": ["Default", "Hero", ...], "ignore": [["Hero", "HeroProjectile"], ...]}
// Index 0 is "Default"; at most 32 layers; every pair meets unless it is in "ignore".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/world.h"

class b2World;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Collider;
namespace detail {
struct BodyRec;
struct ColliderRec;
class PhysicsImpl;
}  // namespace detail

struct PhysicsOptions {
    int velocityIterations = 8;  // Box2D solver iterations per step
    int positionIterations = 3;
    // Layer table under the asset root; empty: only "Default", every pair meets.
    std::string layersFile = "physics_layers.json";
};

class Physics : public Service {
  public:
    static constexpr int kMaxLayers = 32;

    explicit Physics(World& world, PhysicsOptions options = {});
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The current world's physics; throws Error when it has none.
    static Physics& Get();

    void PhysicsStep(World& world, double dt) override;

    // Replaces the layer table (names go to World::SetLayerNames). Bad data is logged with
    // the source name and the table stays as it was; returns false then.
    bool LoadLayers(const Json& data, const std::string& source);
    bool LayersMeet(int a, int b) const;
    void SetLayersMeet(int a, int b, bool meet);

    // Collider pairs touching after the last step.
    int TouchingPairCount() const;
    // For benches that step a bare copy of the same bodies: the Box2D world and the layer of
    // one of its fixtures.
    const b2World& Box2DWorld() const;
    int FixtureLayer(const b2Fixture& fixture) const;
    // The order the fixture's collider was added in (older first).
    unsigned long long FixtureOrder(const b2Fixture& fixture) const;

    detail::PhysicsImpl& Impl() { return *impl_; }

  private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode {
    Force,   // accumulates until the next step and acts for that step: dv = F * dt / mass
    Impulse  // changes the velocity at once: dv = impulse / mass
};

// In data a string: "dynamic", "kinematic" or "static".
template <>
struct FieldIO<BodyType> {
    static const char* Kind() { return "string"; }
    static void Load(BodyType& v, const Json& j, const LoadContext& ctx);
    static void Copy(BodyType& d, const BodyType& s, const CopyContext&) { d = s; }
};

// Fields in data: bodyType, velocity, mass (1), linearDrag (0), fixedRotation (false),
// simulated (true). Writes go to the body at once.
class Rigidbody2D : public Component {
  public:
    ENGINE_COMPONENT(Rigidbody2D)

    BodyType Type() const { return bodyType_; }
    void SetBodyType(BodyType type);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float Mass() const { return mass_; }
    void SetMass(float mass);  // at least 0.0001
    // Box2D linear damping: each step v *= 1 / (1 + dt * drag).
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool on);
    // Off: the body neither moves nor touches anything; its contacts end.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool on);

    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode::Impulse); }

    // The body's position (the transform's, while the body does not exist).
    Vec2 Position() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::PhysicsImpl;
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    BodyType bodyType_ = BodyType::Dynamic;
    Vec2 velocity_{};
    float mass_ = 1;
    float linearDrag_ = 0;
    bool fixedRotation_ = false;
    bool simulated_ = true;
    Physics* physics_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
};

// One convex piece of a collider in its object's local space (offset applied). The physics
// applies the object's scale and rotation.
struct ColliderShape {
    bool circle = false;
    Vec2 center{};  // circle
    float radius = 0;
    std::array<Vec2, 8> points{};  // polygon, convex, 3 to 8 points
    int count = 0;
};

// Base of every collider. Fields in data: offset ([0, 0]), isTrigger (false). The component's
// enabled switch turns the collider on and off.
class Collider : public Component {
  public:
    static constexpr const char* kTypeName = "Collider";  // for lookups of any collider

    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);

    // Touching after the last step (a trigger overlap counts).
    bool IsTouching(const Collider& other) const;
    // The body this collider belongs to, null when static or not attached yet.
    Rigidbody2D* AttachedRigidbody() const;
    // Box2D shapes made for it (0 until the step after it was switched on).
    int ShapeCount() const;
    // Rebuilds the shapes at the next step (after a tile grid changed).
    void Refresh();

    virtual void AppendShapes(std::vector<ColliderShape>& out) const = 0;
    // Why the physics could not make one of its shapes at the object's present placement
    // (too thin, too small, not finite); empty when it can make them all.
    std::string ShapeProblem() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    Vec2 offset_{};
    bool isTrigger_ = false;

  private:
    friend class detail::PhysicsImpl;
    Physics* physics_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
};

// Field size ([1, 1]).
class BoxCollider2D : public Collider {
  public:
    ENGINE_COMPONENT(BoxCollider2D)
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    void AppendShapes(std::vector<ColliderShape>& out) const override;

  private:
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    Vec2 size_{1, 1};
};

// Field radius (0.5), scaled by the larger of the object's scale factors.
class CircleCollider2D : public Collider {
  public:
    ENGINE_COMPONENT(CircleCollider2D)
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    void AppendShapes(std::vector<ColliderShape>& out) const override;

  private:
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    float radius_ = 0.5f;
};

// Field points: a convex outline (its hull is used); more than 8 points are split into a fan
// of triangles around the first point, which fits convex and star-shaped outlines.
class PolygonCollider2D : public Collider {
  public:
    ENGINE_COMPONENT(PolygonCollider2D)
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    void AppendShapes(std::vector<ColliderShape>& out) const override;

  private:
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);
    std::vector<Vec2> points_;
};

// One box per solid cell of the TileGrid on its own object, neighbouring cells merged into
// rectangles (rows first, then equal rows downwards). Call Refresh() after the grid changed.
class TilemapCollider2D : public Collider {
  public:
    ENGINE_COMPONENT(TilemapCollider2D)
    void AppendShapes(std::vector<ColliderShape>& out) const override;
};

// Registers the physics component types with their field tables.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
