// The level-data checks of the asset validator: event numbers against the event table, and the
// references hearts, monsters and step zones need, also through template instances.
#include <gtest/gtest.h>

#include "world/level_checks.h"

using engine::Json;

namespace {

// Runs one scene through the checks with a small fixed setting: event 16 is the only one listed,
// and the Slime template has a heart, a sight collider and one shot but no HpRegen. Reading the
// table and checking the level write to the same list, so a fault in the table here would show up
// as an extra problem in each test.
std::vector<std::string> Check(const std::string& scene) {
    std::vector<std::string> problems;
    auto events = world::ReadEventTable(
        Json::parse(R"({"events": {"16": {"meaning": "m", "setBy": [], "readBy": []}}})"), "events",
        problems);
    std::map<std::string, Json> templates = {{"Slime", Json::parse(R"({"name": "Slime",
        "components": [{"type": "NebulaSlime", "MonsterLife": "Slime/Heart",
                        "VisionCollider": "Slime/Sight", "Bullets": ["template:Small"]}],
        "children": [{"name": "Heart", "components": [
            {"type": "MonsterLife", "MonsterPic": "Slime"}]}]})")}};
    world::CheckLevelFile(Json::parse(scene), "scene", templates, events, problems);
    return problems;
}

}  // namespace

TEST(LevelChecks, ReportsWhatLevelDataLeavesOut) {
    struct Case {
        const char* what;
        const char* objects;
        const char* expected;  // a fragment of the one problem, or "" for none
    };
    // Each entry leaves out one thing and fills in the rest, because the loop expects exactly one
    // problem. In the range case 16 is listed and only 50 is wrong, so 50 must not be reported a
    // second time as unlisted. In the Enemy case the null in Bullets does not count as a shot,
    // which leaves one of the two needed.
    const Case cases[] = {
        {"listed event", R"({"type": "IsUsedScene", "NumScene": 16})", ""},
        {"unlisted event", R"({"type": "IsUsedScene", "NumScene": 15})",
         "15 is not in the event table"},
        {"event out of range", R"({"type": "ActivateOnEvent", "TargetEvents": [16, 50]})",
         "50 is not an event number"},
        {"heart without owner sprite", R"({"type": "MonsterLife"})", "no MonsterPic"},
        {"step zone without object", R"({"type": "ActiveOnStep", "Obj": null})", "no Obj"},
        {"monster without heart",
         R"({"type": "Nautilus", "VisionCollider": "S", "Bullets": ["template:X"], "HpRegen": "template:H"})",
         "no heart"},
        {"enemy short of shots",
         R"({"type": "Enemy", "MonsterLife": "H", "VisionCollider": "S", "Bullets": ["template:X", null], "HpRegen": "template:H"})",
         "needs 2 Bullets"},
        {"nautilus without heal",
         R"({"type": "Nautilus", "MonsterLife": "H", "VisionCollider": "S", "Bullets": ["template:X"]})",
         "no HpRegen"},
    };
    for (const Case& c : cases) {
        // The component is wrapped in an object named O so that the last check can ask for the
        // object's name in the message.
        auto problems = Check(std::string(R"({"objects": [{"name": "O", "components": [)") +
                              c.objects + "]}]}");
        // The text is turned into a std::string because comparing two const char pointers would
        // compare addresses, not contents.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problems.empty())
                << c.what << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find(c.expected), std::string::npos)
                << c.what << ": " << problems[0];
            EXPECT_NE(problems[0].find("object 'O'"), std::string::npos) << problems[0];
        }
    }
}

TEST(LevelChecks, InstancesAreSeenThroughTheirTemplate) {
    // A splitting slime needs no heal; an instance that clears its heart does.
    EXPECT_TRUE(Check(R"({"objects": [{"template": "Slime"}]})").empty());
    // The fields override the template's values before the check. The template has no HpRegen
    // either, yet the plain instance above passes; with both the heart and the Bullets cleared,
    // two problems appear.
    auto problems = Check(
        R"({"objects": [{"template": "Slime", "fields": {"NebulaSlime": {"MonsterLife": null, "Bullets": []}}}]})");
    // The size must be asserted before the entries are read, and the order is part of the test:
    // the heart is reported before the heal.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("no heart"), std::string::npos);
    EXPECT_NE(problems[1].find("no HpRegen"), std::string::npos);
}

TEST(LevelChecks, EventTableShape) {
    struct Case {
        const char* table;
        const char* expected;
    };
    // The key 60 is a number but lies outside 0 to 49, and x is no number at all; both get the
    // same message. The third entry has a meaning but lacks setBy and readBy, and the fourth has
    // no events object at the top.
    const Case cases[] = {
        {R"({"events": {"60": {"meaning": "m", "setBy": [], "readBy": []}}})", "not a number 0-49"},
        {R"({"events": {"x": {"meaning": "m", "setBy": [], "readBy": []}}})", "not a number 0-49"},
        {R"({"events": {"3": {"meaning": "m"}}})", "needs \"meaning\""},
        {R"({"flags": {}})", "expected {\"events\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        auto events = world::ReadEventTable(Json::parse(c.table), "events.json", problems);
        // A rejected entry must also stay out of the returned table, or level data could go on to
        // refer to it as a listed event.
        EXPECT_TRUE(events.empty()) << c.table;
        ASSERT_EQ(problems.size(), 1u) << c.table;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}
