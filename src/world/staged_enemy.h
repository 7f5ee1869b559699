// A small arena fight against one enemy: when the hero comes near, a door closes and an endless
// chain of four shot patterns begins; after a line sweep the enemy may open up, and a touch then
// costs it 20 of its points. Three touches move the fight from its circle cycle to its line
// cycle, two more win it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace engine {

// 16-bit signed whole numbers (the staged enemy's points).
template <>
struct FieldIO<std::int16_t> {
    static const char* Kind() { return "int16"; }
    static void Load(std::int16_t& v, const Json& j, const LoadContext& ctx) {
        int wide = 0;
        FieldIO<int>::Load(wide, j, ctx);
        if (wide < INT16_MIN || wide > INT16_MAX) ctx.Fail("expected int16, got " + j.dump());
        v = static_cast<std::int16_t>(wide);
    }
    static void Copy(std::int16_t& d, const std::int16_t& s, const CopyContext&) { d = s; }
};

}  // namespace engine

class Attack : public engine::Component {
  public:
    ENGINE_COMPONENT(Attack)

    static constexpr float kWake = 3;
    static constexpr float kTouch = 1;
    static constexpr std::int16_t kTouchCost = 20;
    static constexpr float kCircleSpeed = 2;
    static constexpr float kLineSpeed = 1.9f;

    int Stage = 0;
    std::int16_t EnHp = 100;
    float Speed = 3;
    std::vector<engine::ObjectHandle> bullets;
    engine::ObjectHandle enemy;
    engine::ObjectHandle Door1;
    engine::ObjectHandle Door2;
    engine::ObjectHandle LifeObject;

    inline static engine::ObjectHandle hero;

    // Which cycle has been started: 0 none, 1 circle, 2 line. Shared by every Attack.
    static int Cycle() { return Iterat; }
    static void ResetStatics();

    // Starts a fight afresh: the cycle of an earlier fight that was left while it ran (the hero
    // died or left the scene) does not hold this one.
    void Start() override;
    void Update() override;

    void CheckStage();
    engine::Seq CircleAttack();
    engine::Seq directedAttack();
    engine::Seq SlowCircleAttack();
    engine::Seq LineAttack();

  private:
    bool Near(float reach) const;
    engine::GameObject& Template(int index) const;
    engine::GameObject& CircleTemplate() const;
    void Shoot(engine::GameObject& templ, float dx, float dy);
    inline static int Iterat = 0;
};
