// A small PenekKing arena for the tests: the four named walls and the gate wall, a floor layer,
// a "DamageForBoss" rock, the life bar, five speech objects and the king at its home (-16, 1)
// with its heart; in a rush the start zone and the controller named "Boss". The hero stands at
// (-16, -2). A recorder notes every root created, with its frame and place.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boss_scene.h"
#include "bosses/penek_king.h"
#include "hero/character1.h"
#include "platform/random.h"
#include "world_test_support.h"

namespace penek_test {

struct KingOptions {
    bool rush = false;
    int lifes = 25;
    float force = 2;
    bool active = false;  // story: ready at once (as if its KingActive had gone)
};

inline std::string Wall(const char* name, engine::Vec2 at, const std::string& rows,
                        bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "components": [{"type": "Tilemap", "rows": )" + rows +
           R"(, "legend": {"#": "tiles/wall"}, "solid": "#"}, {"type": "TilemapCollider2D"}]})";
}

inline std::string KingArenaJson(const KingOptions& o) {
    std::string sides = "[";
    for (int i = 0; i < 10; ++i)
        sides += std::string(i ? "," : "") + R"("#              #")";
    sides += "]";
    std::string s = hero_test::AudioSystemJson() + ",\n" +
                    Wall("solidtop", {-24, 6}, R"(["################"])") + ",\n" +
                    Wall("solidbottom", {-24, -5}, R"(["#######"])") + ",\n" +
                    Wall("solidbottom2", {-15, -5}, R"(["#########"])") + ",\n" +
                    Wall("solidmiddle", {-24, -4}, sides) + ",\n" +
                    Wall("Gate", {-17, -5}, R"(["##"])", false) + R"(,
        {"name": "Floor", "position": [-23, -4], "components": [
            {"type": "Tilemap", "rows": ["~~~~~~~~~~~~~~"], "legend": {"~": "tiles/floor_1"}}]},
        {"name": "Rock", "tag": "DamageForBoss", "position": [-21, 4], "components": [
            {"type": "BoxCollider2D", "size": [1, 1]}]},
        {"name": "KingCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "KingLife", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 25, "value": 25}]}]},
        {"name": "Phrase0", "active": false}, {"name": "Phrase1", "active": false},
        {"name": "Phrase2", "active": false}, {"name": "Phrase3", "active": false},
        {"name": "Phrase4", "active": false},
        {"name": "DeleteObjects"},
        {"name": "PenekKing", "tag": "Boss", "layer": "Monster", "position": [-16, 1],
         "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 1},
            {"type": "BoxCollider2D", "size": [1.2, 1.2]},
            {"type": "SpriteRenderer", "sprite": "level_monsters/penek_0"},
            {"type": "Animator", "controller": "penek_king"},
            {"type": "PenekKing", "Force": )" +
                    std::to_string(o.force) + R"(, "Lifes": )" + std::to_string(o.lifes) +
                    R"(, "slider": "KingCanvas/KingLife", "Heart": "PenekKing/Heart",
             "TC5": "Gate", "Koren": "template:KorenBullet1", "AchivId": "penek_king",
             "Phrases": ["Phrase0", "Phrase1", "Phrase2", "Phrase3", "Phrase4"],
             "Tiles": ["Floor"], "Active": )" +
                    (o.active ? "true" : "false") +
                    (o.rush ? R"(, "BossModeflag": true, "ActiveArea": "RushStart",
             "BossModeObj": "Boss")"
                            : "") +
                    R"(}],
         "children": [
            {"name": "Heart", "layer": "Heart", "active": false, "position": [0, 0.9],
             "components": [
                {"type": "SpriteRenderer", "sprite": "objects/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "PenekKing", "CountDmg": 1}]}]})";
    if (o.rush) {
        std::string rush = boss_test::RushControllerJson();
        // The Part's controller object is named "Boss".
        auto at = rush.find(R"("name": "BossMode")");
        rush.replace(at, 18, R"("name": "Boss")");
        s += R"(,
        {"name": "RushBanner", "active": false},
        {"name": "RushStart", "layer": "Zone", "position": [-16, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "ActiveOnStep", "Obj": "RushBanner"}]},
        )" + rush;
    }
    return s;
}

// A root created: the frame (counted from the recorder's start), its place and the hero's.
struct Creation {
    int frame;
    engine::Vec2 at;
    engine::Vec2 hero;  // where the hero stood
};

struct KingArena : boss_test::BossWorld {
    std::vector<Creation> roots;
    int frame = 0;
    unsigned long long seenOrder = 0;

    explicit KingArena(const KingOptions& o = {}) : BossWorld(KingArenaJson(o), "[-16, -2]") {
        Character1::HP = 100;  // the arena's scale: the king's hits cost 25 and 30
        Record();
    }

    engine::GameObject& KingObject() { return tw.Require("PenekKing"); }
    PenekKing& King() { return KingObject().RequireComponent<PenekKing>(); }
    PenekKing* KingOrNull() {
        engine::GameObject* o = Named("PenekKing");
        return o ? o->GetComponent<PenekKing>() : nullptr;
    }
    engine::GameObject& Heart() { return *KingObject().FindChild("Heart"); }
    MonsterLife& Life() { return Heart().RequireComponent<MonsterLife>(); }
    engine::Animator& Anim() { return KingObject().RequireComponent<engine::Animator>(); }
    engine::Rigidbody2D& Body() { return KingObject().RequireComponent<engine::Rigidbody2D>(); }
    engine::GameObject& Bar() { return *Named("KingLife"); }
    engine::GameObject* Named(const std::string& name) {
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    int Stage() { return Anim().GetInteger("Stage"); }
    // Steps one frame and notes the roots it created.
    void Frame() {
        tw.Step();
        ++frame;
        Record();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    bool FrameUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    void Record() {
        unsigned long long newest = seenOrder;
        for (auto& obj : tw.World().AllObjects()) {
            if (obj->Order() <= seenOrder) continue;
            newest = std::max(newest, obj->Order());
            if (obj->Alive() && !obj->IsTemplate() && obj->GetComponent<KorenBullet1>())
                roots.push_back({frame, obj->Position().XY(), hero->Position().XY()});
        }
        seenOrder = newest;
    }
    int LiveRoots() {
        int n = 0;
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && !obj->DestroyPending() && obj->GetComponent<KorenBullet1>()) ++n;
        return n;
    }
    // Starts the next attack in the next frame with the given kind: the seed is chosen so the
    // boss's one draw gives it.
    void NextAttack(int type) {
        for (unsigned long long seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::R(1, 5) == type) {
                engine::Random::Seed(seed);
                break;
            }
        }
        King().TypeAttack = 1;
        King().Active = true;
    }
    // A heart hit as the heart reports it.
    void HitHeart() {
        Heart().SetActive(true);
        Life().Damaged = true;
    }
};

}  // namespace penek_test
