// A small Beatrix arena for the tests: her four layers TC1 to TC4, ten shadow layers, the start
// zone, seven speech objects, the thirteen attack templates of the real scenes, the ending
// object and Beatrix at (-22.5, 3) with her heart and life bar; in a rush the controller named
// "BOSS2". The hero stands at (-22.5, -1). A recorder notes every object the fight creates.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boss_scene.h"
#include "bosses/beatrix.h"
#include "hero/character1.h"
#include "platform/random.h"
#include "world_test_support.h"

namespace beatrix_test {

struct Options {
    // Links Beatrix to a rush controller through BossModeflag and BossModeObj, and adds that
    // controller to the scene.
    bool rush = false;
};

// Builds the scene's objects as one run of JSON text. Every piece after the audio system brings
// its own leading comma, so an optional piece can be left out without breaking the list.
inline std::string ArenaJson(const Options& o) {
    // All layers share one place and one row of two tiles; they differ in name and in whether they
    // start shown. TC2 and TC3 start visible, TC1 and TC4 hidden.
    auto map = [](const std::string& name, bool active) {
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
               R"(, "position": [-27, -4], "components": [{"type": "Tilemap", "rows": ["~~"],
                  "legend": {"~": "tiles/floor_1"}}]})";
    };
    std::string s = hero_test::AudioSystemJson();
    s += ",\n" + map("TC1", false) + ",\n" + map("TC2", true) + ",\n" + map("TC3", true) + ",\n" +
         map("TC4", false);
    // Quoted names gathered for the Tiles and Phrases arrays of Beatrix. The separator is skipped
    // at i = 0, which gives "Tile0", "Tile1" and so on, with each name at its own index.
    std::string tiles, phrases;
    for (int i = 0; i < 10; ++i) {
        s += ",\n" + map("Tile" + std::to_string(i), true);
        tiles += std::string(i ? ", " : "") + "\"Tile" + std::to_string(i) + "\"";
    }
    for (int i = 0; i < 7; ++i) {
        s += R"(, {"name": "Phrase)" + std::to_string(i) + R"(", "active": false})";
        phrases += std::string(i ? ", " : "") + "\"Phrase" + std::to_string(i) + "\"";
    }
    // The order of Bullets matters, as the fight picks templates by index. Slots 2, 3, 5, 6, 7 and
    // 8 all hold BeatrixSpark, so a recorded name alone does not tell which of those six was used.
    s += R"(,
        {"name": "Ending", "active": false},
        {"name": "StartZone", "layer": "Zone", "position": [-22.5, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "StepTrigger"}]},
        {"name": "WitchCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "WitchLife", "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 11, "value": 11}]}]},
        {"name": "Beatrix", "tag": "Boss", "layer": "Monster", "position": [-22.5, 3],
         "components": [
            {"type": "SpriteRenderer", "sprite": "beatrix/witch_0"},
            {"type": "Animator", "controller": "beatrix"},
            {"type": "Beatrix", "slider": "WitchCanvas/WitchLife", "Heart": "Beatrix/Heart",
             "HpHeal": "template:MonsterHeal", "AreaTrigger": "StartZone", "Director": "Ending",
             "TC1": "TC1", "TC2": "TC2", "TC3": "TC3", "TC4": "TC4", "AchivId": "beatrix",
             "Tiles": [)" +
         tiles + R"(], "Phrases": [)" + phrases + R"(],
             "posX": [-25, -22.5, -20], "posY": [3.5, 4, 3.5],
             "Bullets": ["template:BeatrixOrb", "template:BeatrixBolt", "template:BeatrixSpark",
                 "template:BeatrixSpark", "template:BeatrixPuddle", "template:BeatrixSpark",
                 "template:BeatrixSpark", "template:BeatrixSpark", "template:BeatrixSpark",
                 "template:BeatrixFrog", "template:BeatrixCauldron", "template:BeatrixFog",
                 "template:BeatrixStar"])" +
         (o.rush ? R"(, "BossModeflag": true, "BossModeObj": "BOSS2")" : "") + R"(}],
         "children": [
            {"name": "Heart", "layer": "Heart", "active": false, "position": [0, 1.2],
             "components": [
                {"type": "SpriteRenderer", "sprite": "beatrix/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "Beatrix", "CountDmg": 1}]}]})";
    if (o.rush) {
        std::string rush = boss_test::RushControllerJson();
        // The text searched for is 18 characters long, quotes and space included, and must match
        // the shared JSON exactly. If it is absent, replace throws std::out_of_range. The new name
        // has to equal BossModeObj above.
        auto at = rush.find(R"("name": "BossMode")");
        rush.replace(at, 18, R"("name": "BOSS2")");
        s += ",\n" + rush;
    }
    return s;
}

// An object the fight created: its template name, frame and place, and the hero's place.
struct Creation {
    std::string name;
    // Both places are read when the object is recorded, after the step that made it, so they are
    // end-of-frame positions. Steps count from 1.
    int frame;
    engine::Vec2 at, hero;
};

// Runs the fight one frame at a time and keeps a log of what it creates. Tests should advance it
// through Frame and its callers: a direct tw.Step leaves the frame count behind and puts new
// objects under a later frame.
struct Arena : boss_test::BossWorld {
    std::vector<Creation> made;
    int frame = 0;
    unsigned long long seenOrder = 0;

    explicit Arena(const Options& o = {}) : BossWorld(ArenaJson(o), "[-22.5, -1]") {
        // HP is static and would otherwise carry over from an earlier test.
        Character1::HP = 100;
        // Recording once moves seenOrder past the scene's own objects; clearing the list then
        // drops their entries but keeps that mark, so they do not show up as creations in frame 1.
        Record();
        made.clear();  // the scene itself
    }
    engine::GameObject& WitchObject() { return tw.Require("Beatrix"); }
    Beatrix& Witch() { return WitchObject().RequireComponent<Beatrix>(); }
    Beatrix* WitchOrNull() {
        // Named skips objects that are no longer alive, so this gives null once Beatrix is
        // destroyed.
        engine::GameObject* o = Named("Beatrix");
        return o ? o->GetComponent<Beatrix>() : nullptr;
    }
    engine::GameObject& Heart() { return *WitchObject().FindChild("Heart"); }
    engine::GameObject& Bar() { return *Named("WitchLife"); }
    // This Stage is the animator's parameter, not the Stage member that Begin writes.
    int Pose() { return WitchObject().RequireComponent<engine::Animator>().GetInteger("Stage"); }
    engine::Tilemap& Map(const std::string& name) {
        return Named(name)->RequireComponent<engine::Tilemap>();
    }
    engine::GameObject* Named(const std::string& name) {
        // Hidden objects and templates are not filtered out; the first living match in the world's
        // list wins.
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    // Starts the fight as the zone would, then stops what the start began.
    void Begin(int stage, int stageCount, int lifes = 11) {
        // Only these four members are written and no frame runs, so the fight meets the new values
        // at the next step. The life bar is not touched; the default of 11 matches its starting
        // value.
        Beatrix& w = Witch();
        w.Stage = stage;
        w.StageCount = stageCount;
        w.Lifes = lifes;
        w.CanDoDamage = true;
    }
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
        // The condition is tested before each step and once more after the last, so a condition
        // that already holds costs no frame, and a limit of 3 means up to three steps and four
        // tests.
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    void Record() {
        // The threshold stays fixed during the pass, so the list need not be sorted: with
        // seenOrder 10, objects of order 12 and then 11 are both recorded, whereas raising the
        // mark at once would lose 11.
        unsigned long long newest = seenOrder;
        for (auto& obj : tw.World().AllObjects()) {
            if (obj->Order() <= seenOrder) continue;
            newest = std::max(newest, obj->Order());
            // Keeps living root objects that are neither templates nor named with the prefix
            // "Shot-". The mark has already risen, so an object rejected here is not looked at
            // again, even if it later loses its parent.
            if (obj->Alive() && !obj->IsTemplate() && !obj->Parent() &&
                obj->Name().rfind("Shot-", 0) != 0)
                made.push_back({obj->Name(), frame, obj->Position().XY(), hero->Position().XY()});
        }
        seenOrder = newest;
    }
    // Seeds the generator so that the next R(0, n) gives `value`.
    static void SeedFor(int n, int value) {
        // The value must be one that R(0, n) can return, or the search does not end. Testing a
        // seed uses up its first draw, hence the second Seed call. Call this right before the draw
        // in question, since any other draw in between takes the value.
        for (unsigned long long seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::R(0, n) == value) {
                engine::Random::Seed(seed);
                return;
            }
        }
    }
};

}  // namespace beatrix_test
