// The physics service's private side: the Box2D world, the body and collider records, contact
// recording during the step and dispatch after it. Included only by the physics sources.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <unordered_map>

#include "platform/drawn_motion.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/shape_check.h"
#include "platform/tile_grid.h"

namespace engine {
namespace detail {
inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
inline constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
inline constexpr uint32_t kNoPair = UINT32_MAX;
inline constexpr float kFriction = 0.4f;
inline constexpr float kAngularDrag = 0.05f;

inline b2BodyType ToBox2D(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A layer outside the table counts as "Default".
inline uint16_t LayerRow(int layer) {
    return layer < 0 || layer >= Physics::kMaxLayers ? uint16_t(0) : static_cast<uint16_t>(layer);
}

inline int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

// What every step reads and writes comes first (one cache line).
struct BodyRec {
    b2Body* body = nullptr;        // null once removed (the record waits for the next step)
    GameObject* object = nullptr;  // the transform the body follows
    Vec2 lastPos{};                // the transform as the physics left it
    float lastRot = 0;
    int depth = 0;
    bool dirty = false;                // its object (or a parent) was moved by code since then
    Rigidbody2D* rigidbody = nullptr;  // null: the static body of a single collider
    std::vector<ColliderRec*> colliders;
};

struct ColliderRec {
    Collider* collider = nullptr;  // null once removed (the record waits for the next step)
    BodyRec* owner = nullptr;
    std::unique_ptr<BodyRec> ownBody;  // set while the collider has a static body of its own
    std::vector<b2Fixture*> fixtures;
    std::vector<uint32_t> pairs;
    unsigned long long serial = 0;
    size_t index = 0;  // in PhysicsImpl::colliders_
    // The placement the shapes were made for: local transforms from the collider's object up
    // to (not including) its body's object, and that object's scale.
    struct Link {
        const GameObject* parent = nullptr;
        Vec3 pos{};
        float rot = 0;
        Vec2 scale{};
    };
    std::vector<Link> placement;
    Vec2 bodyScale{};
    int layer = 0;
    bool sensor = false;
    bool pending = false;
    bool dirty = false;  // its object (or a parent) was moved or its layer set since the last step
    // The event generation of the last entry naming it (PhysicsImpl::eventGen_).
    unsigned long long eventGen = 0;
};

enum class Phase : uint8_t { Enter, Stay, Exit };

// Receivers of one side. Plain pointers: a collider or body removed while an entry still names
// it is held by the physics until the entries are out (PhysicsImpl::Hold), so these stay valid.
struct Side {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;  // the rigid body's object when it is another one
};

struct Pair {
    ColliderRec* a = nullptr;  // lower serial
    ColliderRec* b = nullptr;
    int fixtureContacts = 0;  // a tile map touches with several boxes at once
    long long beganStep = 0;
    bool trigger = false;
    bool alive = false;
    // The receivers, fixed while the pair lives: a collider that changes body ends its pairs.
    Side sa, sb;
};

struct Event {
    Phase phase = Phase::Enter;
    bool trigger = false;
    Side a, b;
};

class PhysicsImpl : public b2ContactListener, public b2ContactFilter, public TransformWatcher {
  public:
    PhysicsImpl(World& world, PhysicsOptions options)
        : world_(world), options_(std::move(options)), b2world_(b2Vec2(0, 0)) {
        b2world_.SetAllowSleeping(false);
        b2world_.SetContactListener(this);
        b2world_.SetContactFilter(this);
        meets_.fill(~0u);
        world_.SetTransformWatcher(this);
    }
    ~PhysicsImpl() {
        // Components may be gone already (world teardown): no entries, no component access.
        b2world_.SetContactListener(nullptr);
        if (world_.GetTransformWatcher() == this) world_.SetTransformWatcher(nullptr);
        for (auto* c : colliders_)
            delete c;
        for (auto* c : deadColliders_)
            delete c;
    }

    // ---- layers ----
    bool LayersMeet(int a, int b) const {
        if (a < 0 || a >= Physics::kMaxLayers) a = 0;
        if (b < 0 || b >= Physics::kMaxLayers) b = 0;
        return (meets_[a] >> b) & 1u;
    }
    void SetLayersMeet(int a, int b, bool meet) {
        CheckIndex(a, Physics::kMaxLayers, "physics layers");
        CheckIndex(b, Physics::kMaxLayers, "physics layers");
        auto set = [&](int x, int y) {
            if (meet)
                meets_[x] |= 1u << y;
            else
                meets_[x] &= ~(1u << y);
        };
        set(a, b);
        set(b, a);
        Refilter();
    }
    bool LoadLayers(const Json& data, const std::string& source) {
        auto fail = [&](const std::string& why) {
            Log::Line("Physics layers (", source, "): ", why);
            return false;
        };
        if (!data.is_object()) return fail("expected an object");
        auto layers = data.find("layers");
        if (layers == data.end() || !layers->is_array() || layers->empty())
            return fail("\"layers\" must be a list of names");
        if (layers->size() > static_cast<size_t>(Physics::kMaxLayers))
            return fail("more than 32 layers");
        std::vector<std::string> names;
        for (auto& n : *layers) {
            if (!n.is_string() || n.get<std::string>().empty())
                return fail("layer names must be strings, got " + n.dump());
            if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end())
                return fail("layer " + n.dump() + " is listed twice");
            names.push_back(n.get<std::string>());
        }
        if (names[0] != "Default") return fail("the first layer must be \"Default\"");
        std::array<uint32_t, Physics::kMaxLayers> meets;
        meets.fill(~0u);
        if (auto ignore = data.find("ignore"); ignore != data.end()) {
            if (!ignore->is_array()) return fail("\"ignore\" must be a list of [layer, layer]");
            for (auto& p : *ignore) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                    return fail("expected [layer, layer] in \"ignore\", got " + p.dump());
                int idx[2];
                for (int k = 0; k < 2; ++k) {
                    auto it = std::find(names.begin(), names.end(), p[k].get<std::string>());
                    if (it == names.end()) return fail("unknown layer " + p[k].dump());
                    idx[k] = static_cast<int>(it - names.begin());
                }
                meets[idx[0]] &= ~(1u << idx[1]);
                meets[idx[1]] &= ~(1u << idx[0]);
            }
        }
        meets_ = meets;
        world_.SetLayerNames(std::move(names));
        Refilter();
        return true;
    }
    void LoadLayersFile() {
        if (options_.layersFile.empty()) return;
        std::string path = world_.AssetPath(options_.layersFile);
        std::ifstream in(path);
        if (!in) {
            Log::Line("Physics layers: cannot read ", path, "; only \"Default\" exists");
            return;
        }
        Json data;
        try {
            data = Json::parse(in);
        } catch (const std::exception& e) {
            Log::Line("Physics layers (", path, "): ", e.what());
            return;
        }
        LoadLayers(data, path);
    }

    // ---- bodies ----
    void AddBody(Rigidbody2D& rb) {
        auto rec = std::make_unique<BodyRec>();
        GameObject& o = rb.Object();
        rec->object = &o;
        rec->rigidbody = &rb;
        rec->depth = Depth(o);
        rec->lastPos = o.Position().XY();
        rec->lastRot = o.Rotation();
        b2BodyDef def;
        def.type = ToBox2D(rb.bodyType_);
        def.position.Set(rec->lastPos.x, rec->lastPos.y);
        def.angle = rec->lastRot * kDegToRad;
        def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
        def.linearDamping = rb.linearDrag_;
        def.angularDamping = kAngularDrag;
        def.fixedRotation = rb.fixedRotation_;
        def.allowSleep = false;
        def.enabled = rb.simulated_;
        rec->body = b2world_.CreateBody(&def);
        rb.rec_ = rec.get();
        o.AddWatches(1);
        NoteOf(o).body = rec.get();
        ApplyMass(*rec);
        InsertBody(std::move(rec));
        // Colliders at and below it may belong to it now.
        for (Collider* c : o.GetComponentsInChildren<Collider>(true))
            if (c->rec_) MarkPending(c->rec_);
    }

    void RemoveBody(Rigidbody2D& rb) {
        BodyRec* b = rb.rec_;
        if (!b) return;
        b2Vec2 v = b->body->GetLinearVelocity();
        rb.velocity_ = {v.x, v.y};
        // Entries of its colliders may name its object as the body's: held until they are out.
        bool heldObject = false;
        for (ColliderRec* c : b->colliders) {
            DestroyFixtures(*c);
            heldObject = heldObject || c->eventGen == eventGen_;
            c->owner = nullptr;
            MarkPending(c);
        }
        b->colliders.clear();
        b2world_.DestroyBody(b->body);
        rb.rec_ = nullptr;
        rb.Object().AddWatches(-1);
        if (ObjectRecs* n = Note(rb.Object())) {
            n->body = nullptr;
            DropNoteIfEmpty(rb.Object());
        }
        Hold(rb.Object(), heldObject);
        EraseBody(b);
    }

    void ApplyMass(BodyRec& b) {
        if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
        b.body->ResetMassData();
        b2MassData md;
        b.body->GetMassData(&md);
        float mass = b.rigidbody->mass_;
        if (md.mass > 0) md.I *= mass / md.mass;
        md.mass = mass;
        b.body->SetMassData(&md);
    }

    // ---- colliders ----
    void AddCollider(Collider& c) {
        auto* rec = new ColliderRec;
        rec->collider = &c;
        rec->serial = nextSerial_++;
        rec->layer = c.Object().Layer();
        c.rec_ = rec;
        c.Object().AddWatches(1);
        NoteOf(c.Object()).colliders.push_back(rec);
        rec->index = colliders_.size();
        colliders_.push_back(rec);
        MarkPending(rec);
    }

    void RemoveCollider(Collider& c) {
        ColliderRec* rec = c.rec_;
        if (!rec) return;
        DestroyFixtures(*rec);
        // Box2D ended every touching contact above; nothing may point at rec once it is gone.
        while (!rec->pairs.empty())
            EndPair(rec->pairs.back());
        // Entries naming it go out with the next step's: the collider and its objects stay.
        if (rec->eventGen == eventGen_) {
            held_.push_back(c.shared_from_this());
            Hold(c.Object(), true);
            if (GameObject* b = BodyObject(*rec)) Hold(*b, true);
        }
        Detach(*rec);
        colliders_.back()->index = rec->index;
        colliders_[rec->index] = colliders_.back();
        colliders_.pop_back();
        c.rec_ = nullptr;
        c.Object().AddWatches(-1);
        if (ObjectRecs* n = Note(c.Object())) {
            std::erase(n->colliders, rec);
            DropNoteIfEmpty(c.Object());
        }
        rec->collider = nullptr;
        if (rec->pending || rec->dirty)
            deadColliders_.push_back(rec);  // still listed: freed by the next step
        else
            delete rec;
    }

    void MarkPending(ColliderRec* rec) {
        if (rec->pending) return;
        rec->pending = true;
        pending_.push_back(rec);
    }

    Rigidbody2D* OwnerOf(const Collider& c) const {
        for (GameObject* o = &c.Object(); o; o = o->Parent())
            if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->rec_) return rb;
        return nullptr;
    }

    void Resolve(ColliderRec& rec) {
        DestroyFixtures(rec);
        Rigidbody2D* rb = OwnerOf(*rec.collider);
        BodyRec* target = rb ? rb->rec_ : nullptr;
        if (!target && rec.ownBody) target = rec.ownBody.get();
        if (!target || rec.owner != target) {
            Detach(rec);
            if (!target) target = MakeOwnBody(rec);
            rec.owner = target;
            target->colliders.push_back(&rec);
        }
        CreateFixtures(rec);
        ApplyMass(*rec.owner);
    }

    BodyRec* MakeOwnBody(ColliderRec& rec) {
        auto b = std::make_unique<BodyRec>();
        GameObject& o = rec.collider->Object();
        b->object = &o;
        b->depth = Depth(o);
        b->lastPos = o.Position().XY();
        b->lastRot = o.Rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(b->lastPos.x, b->lastPos.y);
        def.angle = b->lastRot * kDegToRad;
        b->body = b2world_.CreateBody(&def);
        rec.ownBody = std::move(b);
        return rec.ownBody.get();
    }

    void Detach(ColliderRec& rec) {
        if (rec.owner) std::erase(rec.owner->colliders, &rec);
        if (rec.ownBody) {
            b2world_.DestroyBody(rec.ownBody->body);
            rec.ownBody->body = nullptr;
            if (rec.ownBody->dirty) deadBodies_.push_back(std::move(rec.ownBody));
            rec.ownBody.reset();
        }
        rec.owner = nullptr;
    }

    void DestroyFixtures(ColliderRec& rec) {
        if (rec.fixtures.empty()) return;
        for (b2Fixture* f : rec.fixtures)
            f->GetBody()->DestroyFixture(f);  // the listener ends its contacts
        rec.fixtures.clear();
        if (rec.owner) ApplyMass(*rec.owner);
    }

    // A collider's object moved within its body (or was scaled) since its shapes were made.
    static bool PlacementChanged(const ColliderRec& rec) {
        const GameObject* o = &rec.collider->Object();
        for (const ColliderRec::Link& l : rec.placement) {
            if (o->Parent() != l.parent || o->LocalPosition() != l.pos ||
                o->LocalRotation() != l.rot || o->LocalScale() != l.scale)
                return true;
            o = o->Parent();
        }
        return rec.owner->object->LossyScale() != rec.bodyScale;
    }
    static void NotePlacement(ColliderRec& rec) {
        rec.placement.clear();
        const GameObject* body = rec.owner->object;
        for (const GameObject* o = &rec.collider->Object(); o && o != body; o = o->Parent())
            rec.placement.push_back(
                {o->Parent(), o->LocalPosition(), o->LocalRotation(), o->LocalScale()});
        rec.bodyScale = body->LossyScale();
    }

    void CreateFixtures(ColliderRec& rec) {
        Collider& c = *rec.collider;
        GameObject& o = c.Object();
        NotePlacement(rec);
        shapes_.clear();
        c.AppendShapes(shapes_);
        rec.sensor = c.isTrigger_;
        b2Body* body = rec.owner->body;
        const b2Transform& xf = body->GetTransform();
        auto local = [&](Vec2 p) {
            Vec2 w = o.TransformPoint(p);
            return b2MulT(xf, b2Vec2(w.x, w.y));
        };
        Vec2 scale = o.LossyScale();
        float circleScale = std::max(std::abs(scale.x), std::abs(scale.y));
        for (const ColliderShape& s : shapes_) {
            b2FixtureDef fd;
            fd.density = 1;
            fd.friction = kFriction;
            fd.isSensor = rec.sensor;
            fd.filter.categoryBits = LayerRow(rec.layer);  // read by ShouldCollide
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
            if (s.circle) {
                b2CircleShape cs;
                cs.m_p = local(s.center);
                cs.m_radius = s.radius * circleScale;
                if (!(cs.m_radius > 0) || !std::isfinite(cs.m_radius) || !std::isfinite(cs.m_p.x) ||
                    !std::isfinite(cs.m_p.y)) {
                    Log::Line(c.TypeName(), " on '", o.Name(),
                              "': radius must be above 0 and finite");
                    continue;
                }
                fd.shape = &cs;
                rec.fixtures.push_back(body->CreateFixture(&fd));
            } else {
                b2Vec2 pts[b2_maxPolygonVertices];
                int n = std::min(s.count, static_cast<int>(b2_maxPolygonVertices));
                for (int i = 0; i < n; ++i)
                    pts[i] = local(s.points[i]);
                Vec2 corners[b2_maxPolygonVertices];
                for (int i = 0; i < n; ++i)
                    corners[i] = {pts[i].x, pts[i].y};
                // Box2D asserts on what it cannot take; such a shape is left out, logged.
                if (std::string why = PolygonProblem(corners, s.count); !why.empty()) {
                    Log::Line(c.TypeName(), " on '", o.Name(), "': ", why);
                    continue;
                }
                b2PolygonShape ps;
                ps.Set(pts, n);
                fd.shape = &ps;
                rec.fixtures.push_back(body->CreateFixture(&fd));
            }
        }
    }

    // In the order the colliders were added: the broad phase meets the refiltered shapes in
    // this order, and so the pairs that begin afterwards begin in it.
    void Refilter() {
        std::vector<ColliderRec*> byAge = colliders_;
        std::sort(byAge.begin(), byAge.end(),
                  [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
        for (ColliderRec* c : byAge)
            for (b2Fixture* f : c->fixtures)
                f->Refilter();
    }

    // ---- Box2D callbacks: record only ----
    static ColliderRec* Rec(b2Fixture* f) {
        return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
    }
    // The layer rows sit in the fixtures' filter data: no record is read per candidate pair.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (meets_[a->GetFilterData().categoryBits] >> b->GetFilterData().categoryBits) & 1u;
    }
    void BeginContact(b2Contact* contact) override {
        ColliderRec* a = Rec(contact->GetFixtureA());
        ColliderRec* b = Rec(contact->GetFixtureB());
        if (a->serial > b->serial) std::swap(a, b);
        uint32_t id = FindPair(a, b);
        if (id != kNoPair) {
            pool_[id].fixtureContacts++;
            return;
        }
        if (!freeList_.empty()) {
            id = freeList_.back();
            freeList_.pop_back();
        } else {
            id = static_cast<uint32_t>(pool_.size());
            pool_.emplace_back();
        }
        Pair& p = pool_[id];
        p = Pair{a, b, 1, stepNo_, a->sensor || b->sensor, true, MakeSide(*a), MakeSide(*b)};
        a->pairs.push_back(id);
        b->pairs.push_back(id);
        active_.push_back(id);
        Record(Phase::Enter, p);
    }
    void EndContact(b2Contact* contact) override {
        ColliderRec* a = Rec(contact->GetFixtureA());
        ColliderRec* b = Rec(contact->GetFixtureB());
        uint32_t id = FindPair(a, b);
        if (id == kNoPair) return;
        if (--pool_[id].fixtureContacts > 0) return;
        EndPair(id);
    }
    void EndPair(uint32_t id) {
        Pair& p = pool_[id];
        p.alive = false;
        std::erase(p.a->pairs, id);
        std::erase(p.b->pairs, id);
        freed_.push_back(id);
        Record(Phase::Exit, p);
    }

    uint32_t FindPair(const ColliderRec* a, const ColliderRec* b) const {
        const ColliderRec* shorter = a->pairs.size() <= b->pairs.size() ? a : b;
        const ColliderRec* other = shorter == a ? b : a;
        for (uint32_t id : shorter->pairs) {
            const Pair& p = pool_[id];
            if (p.a == other || p.b == other) return id;
        }
        return kNoPair;
    }

    static GameObject* BodyObject(const ColliderRec& r) {
        GameObject* o = &r.collider->Object();
        if (r.owner && r.owner->rigidbody && r.owner->object != o) return r.owner->object;
        return nullptr;
    }
    static Side MakeSide(const ColliderRec& r) {
        return Side{r.collider, &r.collider->Object(), BodyObject(r)};
    }
    void Record(Phase phase, const Pair& p) {
        p.a->eventGen = p.b->eventGen = eventGen_;
        events_.push_back(Event{phase, p.trigger, p.sa, p.sb});
    }
    // Keeps a removed receiver alive until the entries naming it are out.
    void Hold(GameObject& o, bool named) {
        if (named) heldObjects_.push_back(o.shared_from_this());
    }

    // ---- changes made by code (TransformWatcher) ----
    void ObjectChanged(GameObject& o) override {
        if (&o == writing_) {
            // The step writing a body's position: only what hangs below it moved with it.
            for (GameObject* ch : o.Children())
                if (ch->Watches()) MarkTree(*ch);
            return;
        }
        MarkTree(o);
    }
    void MarkTree(GameObject& o) {
        unsigned below = 0;
        for (GameObject* ch : o.Children())
            if (ch->Watches()) {
                below += ch->Watches();
                MarkTree(*ch);
            }
        if (o.Watches() > below) MarkOwn(o);
    }
    void MarkOwn(GameObject& o) {
        const ObjectRecs* n = Note(o);
        if (!n) return;
        if (n->body) MarkBody(*n->body);
        for (ColliderRec* c : n->colliders) {
            if (!c->dirty) {
                c->dirty = true;
                dirtyColliders_.push_back(c);
            }
            if (c->ownBody) MarkBody(*c->ownBody);
        }
    }
    void MarkBody(BodyRec& b) {
        if (b.dirty) return;
        b.dirty = true;
        dirtyBodies_.push_back(&b);
    }

    // ---- the step ----
    // Bodies whose object was moved by code follow it; a non-finite place is put back.
    void FollowMovedBodies() {
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
            BodyRec* b = dirtyBodies_[i];
            if (!b->body) continue;  // removed since it was marked
            b->dirty = false;
            GameObject& o = *b->object;
            Vec2 p = o.Position().XY();
            float r = o.Rotation();
            if (!Finite(p) || !std::isfinite(r)) {
                // Box2D never sees it: the object goes back to where its body is.
                Log::Line("Error: '", o.Name(), "' was moved to a non-finite position (", p.x, ", ",
                          p.y, ", ", r, " degrees); it stays at its last one");
                const b2Vec2& at = b->body->GetPosition();
                o.SetPosition(Vec2{at.x, at.y});
                o.SetRotation(b->body->GetAngle() * kRadToDeg);
                b->lastPos = o.Position().XY();
                b->lastRot = o.Rotation();
                continue;  // the reset marked it (and what hangs below) again: checked once more
            }
            if (p != b->lastPos || r != b->lastRot) {
                b->body->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
                b->lastPos = p;
                b->lastRot = r;
            }
        }
        dirtyBodies_.clear();
        deadBodies_.clear();
        if (removedBodies_ > 0) {
            std::erase_if(bodies_, [](const std::unique_ptr<BodyRec>& b) { return !b->body; });
            removedBodies_ = 0;
        }
    }
    // Colliders whose object changed layer, or moved within its body, since the last step.
    void UpdateMovedColliders() {
        for (ColliderRec* c : dirtyColliders_) {
            if (!c->collider) continue;  // removed since it was marked
            c->dirty = false;
            int layer = c->collider->Object().Layer();
            if (layer != c->layer) {
                c->layer = layer;
                for (b2Fixture* f : c->fixtures) {
                    b2Filter filter = f->GetFilterData();
                    filter.categoryBits = LayerRow(layer);
                    f->SetFilterData(filter);
                }
            }
            if (!c->pending && c->owner && PlacementChanged(*c)) {
                DestroyFixtures(*c);
                MarkPending(c);
            }
        }
        dirtyColliders_.clear();
    }

    void Step(double dt) {
        ++stepNo_;
        DrawnMotion* drawn = world_.GetService<DrawnMotion>();
        if (drawn && !drawn->Enabled()) drawn = nullptr;
        if (drawn) drawn->BeginStep();
        FollowMovedBodies();
        UpdateMovedColliders();
        for (size_t i = 0; i < pending_.size(); ++i) {
            ColliderRec* rec = pending_[i];
            if (!rec->collider) continue;  // removed since it was marked
            rec->pending = false;
            Resolve(*rec);
        }
        pending_.clear();
        for (ColliderRec* c : deadColliders_)
            delete c;
        deadColliders_.clear();

        b2world_.Step(static_cast<float>(dt), options_.velocityIterations,
                      options_.positionIterations);

        // The records, bodies and objects lie apart in memory: each is fetched a few bodies
        // ahead, so the misses overlap instead of queueing.
        constexpr size_t kAhead = 16;
        const size_t count = bodies_.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + 2 * kAhead < count) __builtin_prefetch(bodies_[i + 2 * kAhead].get());
            if (i + kAhead < count) {
                const BodyRec* next = bodies_[i + kAhead].get();
                __builtin_prefetch(next->body);
                __builtin_prefetch(reinterpret_cast<const char*>(next->object) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(next->object) + 128);
            }
            BodyRec* b = bodies_[i].get();
            b2Body* body = b->body;
            if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
            GameObject& o = *b->object;
            const b2Vec2& p = body->GetPosition();
            const Vec2 from = b->lastPos;
            const float fromRot = b->lastRot;
            writing_ = &o;
            if (!o.Parent()) {
                // A root object's place is its local one: written and read back as it is.
                o.SetLocalPosition(Vec3{Vec2{p.x, p.y}, o.LocalPosition().z});
                b->lastPos = {p.x, p.y};
            } else {
                o.SetPosition(Vec2{p.x, p.y});
                b->lastPos = o.Position().XY();
            }
            if (!body->IsFixedRotation()) o.SetRotation(body->GetAngle() * kRadToDeg);
            b->lastRot = o.Rotation();
            writing_ = nullptr;
            if (drawn) drawn->Moved(o, from, fromRot, b->lastPos, b->lastRot);
        }
        Dispatch();
    }

    void Dispatch() {
        DispatchEvents();
        const size_t n = active_.size();
        constexpr size_t kAhead = 8;  // as in the write-back: pairs and objects lie apart
        for (size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) __builtin_prefetch(&pool_[active_[i + 2 * kAhead]]);
            if (i + kAhead < n) {
                const Pair& next = pool_[active_[i + kAhead]];
                // The receivers' liveness and entry mask, read first by Deliver.
                __builtin_prefetch(reinterpret_cast<const char*>(next.sa.object) + 96);
                __builtin_prefetch(reinterpret_cast<const char*>(next.sb.object) + 96);
            }
            uint32_t id = active_[i];
            if (!pool_[id].alive) continue;
            const Side a = pool_[id].sa, b = pool_[id].sb;  // copies: handlers may add pairs
            const bool trigger = pool_[id].trigger;
            Deliver(a.object, Phase::Stay, trigger, *b.collider);
            Deliver(a.bodyObject, Phase::Stay, trigger, *b.collider);
            if (!pool_[id].alive) continue;  // its end entry follows
            Deliver(b.object, Phase::Stay, trigger, *a.collider);
            Deliver(b.bodyObject, Phase::Stay, trigger, *a.collider);
        }
        DispatchEvents();
        if (!freed_.empty()) {
            std::erase_if(active_, [this](uint32_t id) { return !pool_[id].alive; });
            freeList_.insert(freeList_.end(), freed_.begin(), freed_.end());
            freed_.clear();
        }
        if (!held_.empty() || !heldObjects_.empty()) {
            // Released last: freeing them runs no entry, but may free their objects.
            auto held = std::move(held_);
            auto heldObjects = std::move(heldObjects_);
            held_.clear();
            heldObjects_.clear();
        }
    }

    void DispatchEvents() {
        for (size_t i = 0; i < events_.size(); ++i) {
            const Event e = events_[i];  // a copy: handlers may add entries
            Deliver(e.a.object, e.phase, e.trigger, *e.b.collider);
            Deliver(e.a.bodyObject, e.phase, e.trigger, *e.b.collider);
            Deliver(e.b.object, e.phase, e.trigger, *e.a.collider);
            Deliver(e.b.bodyObject, e.phase, e.trigger, *e.a.collider);
        }
        events_.clear();
        ++eventGen_;  // no entry names any record now
    }

    static unsigned EntryOf(Phase phase, bool trigger) {
        switch (phase) {
            case Phase::Enter:
                return trigger ? Component::kTriggerEnter : Component::kCollisionEnter;
            case Phase::Stay:
                return trigger ? Component::kTriggerStay : Component::kCollisionStay;
            default:
                return trigger ? Component::kTriggerExit : Component::kCollisionExit;
        }
    }

    void Deliver(GameObject* o, Phase phase, bool trigger, Collider& other) {
        if (!o || !o->Alive() || !(o->EntryMask() & EntryOf(phase, trigger))) return;
        for (size_t k = 0; k < o->Components().size(); ++k) {
            if (!o->ActiveInHierarchy()) return;
            Component* c = o->Components()[k].get();
            if (!c->Enabled() || c->Removed() || !c->HasEntry(EntryOf(phase, trigger))) continue;
            if (trigger) {
                switch (phase) {
                    case Phase::Enter:
                        world_.Invoke(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                        break;
                    case Phase::Stay:
                        world_.Invoke(*c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
                        break;
                    case Phase::Exit:
                        world_.Invoke(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                        break;
                }
            } else {
                switch (phase) {
                    case Phase::Enter:
                        world_.Invoke(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(other); });
                        break;
                    case Phase::Stay:
                        world_.Invoke(*c, "OnCollisionStay", [&] { c->OnCollisionStay(other); });
                        break;
                    case Phase::Exit:
                        world_.Invoke(*c, "OnCollisionExit", [&] { c->OnCollisionExit(other); });
                        break;
                }
            }
        }
    }

    bool IsTouching(const ColliderRec* a, const ColliderRec* b) const {
        return a && b && FindPair(a, b) != kNoPair;
    }
    int TouchingPairCount() const {
        int n = 0;
        for (uint32_t id : active_)
            n += pool_[id].alive ? 1 : 0;
        return n;
    }

    b2World& Box2D() { return b2world_; }
    const b2World& Box2D() const { return b2world_; }

  private:
    // Bodies in hierarchy depth order (parents write their transforms before children).
    void InsertBody(std::unique_ptr<BodyRec> b) {
        auto at =
            std::upper_bound(bodies_.begin(), bodies_.end(), b->depth,
                             [](int d, const std::unique_ptr<BodyRec>& x) { return d < x->depth; });
        bodies_.insert(at, std::move(b));
    }
    // The record stays listed until the next step drops every removed one in one pass: removing
    // many bodies at once costs no search per body.
    void EraseBody(BodyRec* b) {
        b->body = nullptr;
        ++removedBodies_;
    }

    World& world_;
    PhysicsOptions options_;
    b2World b2world_;
    std::array<uint32_t, Physics::kMaxLayers> meets_;
    // Rigid bodies' records, depth order; removed ones (null body) until the next step.
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    size_t removedBodies_ = 0;
    // Static bodies of removed colliders still listed as moved, freed by the next step.
    std::vector<std::unique_ptr<BodyRec>> deadBodies_;
    // The records on each object: its rigid body and its colliders.
    struct ObjectRecs {
        BodyRec* body = nullptr;
        std::vector<ColliderRec*> colliders;
    };
    // Owned here (addresses stay put); each object's note points at its entry.
    std::unordered_map<const GameObject*, ObjectRecs> recsOf_;
    static ObjectRecs* Note(const GameObject& o) { return static_cast<ObjectRecs*>(o.WatchNote()); }
    ObjectRecs& NoteOf(GameObject& o) {
        if (ObjectRecs* n = Note(o)) return *n;
        ObjectRecs& n = recsOf_[&o];
        o.SetWatchNote(&n);
        return n;
    }
    void DropNoteIfEmpty(GameObject& o) {
        ObjectRecs* n = Note(o);
        if (!n || n->body || !n->colliders.empty()) return;
        o.SetWatchNote(nullptr);
        recsOf_.erase(&o);
    }
    std::vector<BodyRec*> dirtyBodies_;         // moved by code since the last step
    std::vector<ColliderRec*> dirtyColliders_;  // moved or relayered since the last step
    GameObject* writing_ = nullptr;             // the object the step is placing
    std::vector<ColliderRec*> colliders_;       // any order
    std::vector<ColliderRec*> pending_;
    // Removed colliders still listed as pending or moved, freed by the next step.
    std::vector<ColliderRec*> deadColliders_;
    std::vector<ColliderShape> shapes_;  // scratch
    std::vector<Pair> pool_;
    std::vector<uint32_t> active_;    // touching pairs in the order they began
    std::vector<uint32_t> freed_;     // ended, free after this step's entries
    std::vector<uint32_t> freeList_;  // reusable pair slots
    std::vector<Event> events_;
    unsigned long long eventGen_ = 1;  // counts the times events_ was emptied
    // Removed receivers that entries still name, released once the entries are out.
    std::vector<std::shared_ptr<Component>> held_;
    std::vector<std::shared_ptr<GameObject>> heldObjects_;
    unsigned long long nextSerial_ = 1;
    long long stepNo_ = 0;
};

}  // namespace detail
}  // namespace engine
