// Achievement, sign-in and link hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "menus/service_stubs.h"
#include "platform/log.h"

namespace {
// Compares whole lines, not parts of them, so a count for "achiv " takes in only the line of an
// empty id and not the lines of other achievements.
long Count(const std::string& line) {
    const auto& lines = engine::Log::Captured();
    return std::count(lines.begin(), lines.end(), line);
}
}  // namespace

TEST(ServiceStubs, AchievementsAreLoggedAndSignInDoesNothing) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Grant", "active": false,
         "components": [{"type": "GetAchievement", "Id": "chest"}]},
        {"name": "Auth", "components": [{"type": "GoogleAuth"}]},
        {"name": "Ids", "components": [{"type": "Achievements", "GoogleID": ["g1", "g2"],
                                        "SteamID": ["s1"], "RuStoreID": []}]}]})");
    tw.Step();
    // Drops what loading and the first frame logged, so the size check below counts only the calls
    // made here.
    engine::Log::ClearCapture();
    GetAchievement::Achieve("boss_duke");
    GetAchievement::Achieve("");
    GoogleAuth::Achievement("boss_beatrix");
    EXPECT_EQ(Count("achiv boss_duke"), 1);
    EXPECT_EQ(Count("achiv "), 1);  // an empty id still makes the line
    // Three calls but two lines: the one through GoogleAuth must log nothing at all.
    EXPECT_EQ(engine::Log::Captured().size(), 2u);
    // A GetAchievement logs its own id each time its object is shown.
    engine::GameObject* grant = nullptr;
    // Grant starts inactive, so it is looked up in the list of all objects.
    for (auto& o : tw.World().AllObjects())
        if (o->Name() == "Grant") grant = o.get();
    ASSERT_NE(grant, nullptr);
    grant->SetActive(true);
    grant->SetActive(false);
    grant->SetActive(true);
    // Shown, hidden, shown again: two lines, so hiding adds none and a second showing is not
    // skipped as a repeat.
    EXPECT_EQ(Count("achiv chest"), 2);
    EXPECT_EQ(Achievements::_GoogleID, (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(Achievements::_SteamID, (std::vector<std::string>{"s1"}));
    EXPECT_TRUE(Achievements::_RuStoreID.empty());
    Achievements::GetAchivement();
    EXPECT_EQ(Count("Android"), 1);
}

TEST(ServiceStubs, LinksOpenOnlyForHttpAndHttps) {
    testing_support::TestWorld tw;
    tw.LoadJson(R"({"objects": [
        {"name": "Site", "components": [{"type": "GoURL", "url": "https://example.org/vesper"}]},
        {"name": "Bad", "components": [{"type": "GoURL", "url": "file:///etc/passwd"}]}]})");
    // GoToUrl is called by its registered name, so the binding is tested along with the method.
    auto& type = tw.Registry().Require("GoURL");
    type.Call(tw.Require("Site").RequireComponent<GoURL>(), "GoToUrl");
    EXPECT_EQ(Count("OpenURL https://example.org/vesper"), 1);
    type.Call(tw.Require("Bad").RequireComponent<GoURL>(), "GoToUrl");
    EXPECT_TRUE(tw.LogHas("OpenURL refused 'file:///etc/passwd'"));
    // The refusal reads "OpenURL refused 'file:", which does not contain this text; only a link
    // let through would log it.
    EXPECT_FALSE(tw.LogHas("OpenURL file:"));
}
