// The PenekKing's and Beatrix's fights played on their real arenas by the test pilot: it walks the
// hero between two spots that the boss's attacks miss more often than not and fires at every heart
// shown. The pilot dodges badly, so its health is put back when low; the fight's course is what
// the tests check.
#pragma once

#include <functional>
#include <initializer_list>
#include <iterator>

#include "boss_pilot.h"
#include "bosses/beatrix.h"
#include "bosses/penek_king.h"
#include "dialogue/comment1.h"
#include "hero/character1.h"

namespace boss_test {

inline bool Loaded(testing_support::TestWorld& tw, int scene) {
    return tw.World().ActiveScene() == scene && !tw.World().SceneLoadPending() &&
           tw.World().FindWithTag("Player");
}

// Walks the hero along `way` (the last point lies past the room's exit) until `scene` has
// loaded, holding still while a cutscene or a fade has him.
inline bool WalkInto(Pilot& p, std::initializer_list<engine::Vec2> way, int scene,
                     int maxFrames = world_test::FramesFor(90)) {
    auto next = way.begin();
    for (int f = 0; f < maxFrames; ++f) {
        if (Loaded(p.tw, scene)) {
            p.Until([] { return false; }, 10);
            return true;
        }
        if (!p.tw.World().FindWithTag("Player") || !moveScript::moveyes || moveScript::CSMoveLock) {
            p.Until([] { return false; }, 1);
            continue;
        }
        if (std::next(next) != way.end() && (*next - p.HeroAt()).Length() < 0.3f) ++next;
        p.StepToward(*next, 0.f);
    }
    return false;
}

// From the Boardwalk's south end round its walls and into Bog Hollow.
inline bool WalkTheBoardwalk(Pilot& p) {
    return WalkInto(
        p, {{0, -1}, {-4.5f, -1}, {-4.5f, 1}, {-1.5f, 1}, {-1.5f, 3}, {-0.5f, 3}, {-0.5f, 5}}, 19);
}

// Waits while a talk holds the hero (the meeting before a fight).
inline bool WaitOutTheTalk(Pilot& p, int maxFrames) {
    return p.Until([] { return comment1::IsLock && moveScript::moveyes; }, maxFrames);
}

inline PenekKing* FindKing(testing_support::TestWorld& tw) {
    engine::GameObject* o = tw.World().Find("PenekKing");
    return o ? o->GetComponent<PenekKing>() : nullptr;
}

inline Beatrix* FindWitch(testing_support::TestWorld& tw) {
    engine::GameObject* o = tw.World().Find("Beatrix");
    return o ? o->GetComponent<Beatrix>() : nullptr;
}

// Fights until the king's choice opens (or the rush end begins), keeping the hero in front of a
// rock so the dashes end in it. Returns the refills, -1 when the fight did not end.
inline int FightTheKing(Pilot& p, int maxFrames, const std::function<void()>& eachFrame = {}) {
    const engine::Vec2 spots[2] = {{-19.8f, 2.2f}, {-19.8f, -1.3f}};
    int refills = 0, spot = 0, lastShot = -100;
    for (int i = 0; i < maxFrames; ++i) {
        PenekKing* king = FindKing(p.tw);
        if (!king) return -1;
        if (king->Lifes <= 0) return refills;
        if (i % 40 == 0) spot ^= 1;
        if (i - lastShot > 10 && p.Fire(king->Heart->Object())) lastShot = i;
        if (Character1::HP < 40) {
            Character1::HP = 100;
            ++refills;
        }
        p.StepToward(spots[spot]);
        if (eachFrame) eachFrame();
    }
    return -1;
}

// Fights until the witch's end is taken, walking back and forth below her. Returns the refills,
// -1 when the end did not come.
inline int FightTheWitch(Pilot& p, int maxFrames) {
    const engine::Vec2 spots[2] = {{-26, -2}, {-19, -2}};
    int refills = 0, spot = 0, lastShot = -100;
    for (int i = 0; i < maxFrames; ++i) {
        Beatrix* witch = FindWitch(p.tw);
        if (!witch) return -1;
        if (witch->Ended()) return refills;
        if (i % 90 == 0) spot ^= 1;
        if (i - lastShot > 10 && p.Fire(witch->Heart->Object())) lastShot = i;
        if (Character1::HP < 40) {
            Character1::HP = 100;
            ++refills;
        }
        p.StepToward(spots[spot]);
    }
    return -1;
}

}  // namespace boss_test
