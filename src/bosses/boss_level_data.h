// Checked reads of a boss's level-data lists: a missing index or element raises the engine's
// error (the frame loop logs it and ends that sequence) instead of reading past the list.
#pragma once

#include <string>
#include <vector>

#include "bosses/base_boss_class.h"
#include "platform/error.h"
#include "platform/world.h"

namespace bosses {

inline engine::GameObject& ListItem(const std::vector<engine::ObjectHandle>& list, int k,
                                    const char* what) {
    return list[engine::CheckIndex(k, list.size(), what)].Get();
}

// A copy of Bullets[k] at `at`, without rotation.
inline engine::GameObject& SpawnBullet(BaseBossClass& boss, int k, engine::Vec2 at) {
    const engine::GameObject& tpl = ListItem(boss.Bullets, k, "Bullets");
    return boss.GetWorld().Instantiate(tpl, engine::Vec3{at.x, at.y, 0}, 0);
}

inline void ShowPhrase(BaseBossClass& boss, int k) {
    ListItem(boss.Phrases, k, "Phrases").SetActive(true);
}

// Level-data problems of a boss's lists: `bullets` and `phrases` name the indices the fight
// reads; each must hold an object.
inline void NeedItems(const std::vector<engine::ObjectHandle>& list, const std::vector<int>& ks,
                      const char* what, const std::string& who, std::vector<std::string>& out) {
    for (int k : ks)
        if (k < 0 || static_cast<std::size_t>(k) >= list.size() || !list[k].Valid())
            out.push_back(who + what + "[" + std::to_string(k) + "] is required");
}

}  // namespace bosses
