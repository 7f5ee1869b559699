// The asset checks of the level objects: missing references, unlisted events, bad spell types,
// short template lists and a RLEnemy without its tile map.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "world/level_objects.h"

namespace {

// Builds a throwaway world from a JSON list of objects and returns what CheckLevelObjects reports
// about its roots; the table below pairs each setup with the one message expected, or with none.
// Only living objects without a parent are handed over. `listed` holds the event numbers taken as
// known, 0 and 1 by default, so a Wall with Num 1 passes and one with Num 7 is reported.
std::vector<std::string> Problems(const std::string& objects, std::vector<int> listed = {0, 1}) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [)" + objects + "]}");
    std::vector<engine::GameObject*> roots;
    for (const auto& o : tw.World().AllObjects())
        if (o->Alive() && !o->Parent()) roots.push_back(o.get());
    return CheckLevelObjects(roots, listed);
}

TEST(LevelObjectChecks, Table) {
    struct Case {
        std::string objects;
        const char* problem;  // fragment of the only problem, or none
    };
    // A faulty row breaks one thing only, because the loop demands exactly one problem. References
    // name the row's own object, so they resolve without further objects.
    const Case cases[] = {
        {R"({"name": "Door", "components": [{"type": "Animator"}, {"type": "BoxCollider2D"},
            {"type": "Wall", "Num": 1, "Anim": "Door", "Wall1": "Door"}]})",
         nullptr},
        {R"({"name": "Door", "components": [{"type": "BoxCollider2D"},
            {"type": "Wall", "Num": 1, "Wall1": "Door"}]})",
         "Wall.Anim is not set"},
        {R"({"name": "Door", "components": [{"type": "Animator"}, {"type": "BoxCollider2D"},
            {"type": "Wall", "Num": 7, "Anim": "Door", "Wall1": "Door"}]})",
         "Wall.Num 7 is not listed"},
        {R"({"name": "Stone", "components": [{"type": "RosesEvent", "Num": 60,
            "Symbol": "Stone"}]})",
         "RosesEvent.Num 60 is no event number"},
        {R"({"name": "Switch", "components": [{"type": "Animator"},
            {"type": "SpellButton", "SpellType": 5}]})",
         "SpellType must be 1 to 4"},
        {R"({"name": "Fight", "components": [{"type": "Attack", "bullets": ["Fight", "Fight"],
            "enemy": "Fight"}, {"type": "Animator"}, {"type": "SpriteRenderer"}]})",
         "needs 4 templates"},
        {R"({"name": "Walker", "components": [{"type": "SpriteRenderer"},
            {"type": "BoxCollider2D"}, {"type": "RLEnemy"}]})",
         "'solidmiddle'"},
        {R"({"name": "Bush", "components": [{"type": "Animator"}, {"type": "BoxCollider2D"},
            {"type": "Rigidbody2D"}, {"type": "SpriteRenderer"}, {"type": "State"},
            {"type": "Bush", "Bullet": "Bush", "MonsterLife": "Bush"}]})",
         "heart object with a MonsterLife"},
    };
    for (const Case& c : cases) {
        auto problems = Problems(c.objects);
        if (!c.problem) {
            // The streamed text is evaluated only on failure, so front() is not called on an empty
            // list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // ASSERT ends the test here, which keeps problems[0] below from reading an empty vector.
        ASSERT_EQ(problems.size(), 1u) << c.problem << (problems.empty() ? "" : problems[0]);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

}  // namespace
