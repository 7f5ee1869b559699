// The boss rush as a player starts it: each arena picked on the title's boss page by its arrows,
// started with the Fight button and played to its graded win with the pilot its fight's own
// tests use. (The PenekKing's and Beatrix's rushes are started from the title in their own
// tests.)
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "boss_player.h"
#include "bosses/boss_mode.h"
#include "duke_player.h"
#include "heart_shooter.h"
#include "menus/main_menu.h"
#include "menus_support.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

using menus_test::OpenTitle;
using menus_test::Shown;
using menus_test::Tap;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each pilot plays the started rush until `rush.win`; false when the hero fell or time ran out.
// The framework bosses' player: dodges, heals and throws swords at the heart. The hero is kept
// alive: the title's own draws put the fight on another random course than the arena's own
// tests, and the run is about reaching the grade (the damage taken still counts).
bool Dodging(testing_support::TestWorld& tw, BossMode& rush) {
    boss_test::BossPlayer p(tw, true);
    for (int f = 0; f < 60 * 600 && !rush.win; ++f) {
        if (Character1::HP < 40) Character1::HP = 100;
        p.Frame();
    }
    return rush.win;
}

// On the start zone, then a sword into the heart whenever it shows; the hero is kept alive.
bool Shooting(testing_support::TestWorld& tw, BossMode& rush) {
    boss_test::HeartShooter<> f{tw};
    f.StepOn({0, -1.6f}, 2);
    for (int i = 0; i < 60 * 900 && !rush.win; ++i) {
        if (Character1::HP < 40) Character1::HP = 100;
        f.Frame();
    }
    return rush.win;
}

bool DukeFight(testing_support::TestWorld& tw, BossMode& rush) {
    duke_test::DukePlayer p(tw);
    Duke* duke = p.TheDuke();
    if (!duke) return false;
    p.rest = {0, -1.5f};
    p.strike = false;
    if (!p.PlayUntil([&] { return duke->Active || duke->Tilelocked(); }, 60 * 5)) return false;
    p.rest = {0, -2.8f};
    p.strike = true;
    // Kept alive like the others; the damage still counts.
    return p.PlayUntil(
        [&] {
            if (Character1::HP < 40) Character1::HP = 100;
            return rush.win;
        },
        60 * 240);
}

struct Arena {
    const char* boss;
    int scene;
    bool (*play)(testing_support::TestWorld&, BossMode&);
};

// One arena a test, so the six run side by side.
class CampaignRush : public testing::TestWithParam<Arena> {};

TEST_P(CampaignRush, FromTheTitlesBossPageToTheGradedWin) {
    const Arena& a = GetParam();
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    Tap(tw, "Menu/MainPage/Bosses");
    tw.Step(60);
    // Right through the table to the arena's picture.
    const std::vector<int>& table = menus_test::Menu(tw).scenes;
    const auto at = std::find(table.begin(), table.end(), a.scene);
    ASSERT_NE(at, table.end()) << "the title's boss table has no scene " << a.scene;
    for (auto i = table.begin(); i != at; ++i) {
        Tap(tw, "Menu/BossesPage/BossRight");
        tw.Step(40);
    }
    EXPECT_TRUE(Shown(tw, "Menu/Pictures/BossPicture" + std::to_string(a.scene)));
    const std::string file = FileBytes(VesperRoraSaving::Path());
    Tap(tw, "Menu/BossesPage/Fight");
    ASSERT_TRUE(tw.StepUntil(
        [&] { return tw.World().ActiveScene() == a.scene && !tw.World().SceneLoadPending(); },
        240));
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100) << "a rush starts at full health";
    auto modes = tw.World().FindObjectsOfType<BossMode>();
    ASSERT_EQ(modes.size(), 1u);
    BossMode& rush = *modes.front();
    ASSERT_TRUE(a.play(tw, rush)) << "HP " << Character1::HP;
    ASSERT_TRUE(tw.StepUntil([&] { return rush.Score->ActiveSelf(); }, 180));
    const std::string& g = BossMode::BossCategory;
    EXPECT_TRUE(g == "S" || g == "A" || g == "B" || g == "C") << g;
    EXPECT_GT(BossMode::BossTime, 0);
    EXPECT_EQ(FileBytes(VesperRoraSaving::Path()), file) << "a rush writes no save";
    std::printf("[ rush ] %s from the title: %d s, grade %s\n", a.boss, BossMode::BossTime,
                g.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    EachArena, CampaignRush,
    testing::Values(Arena{"Vortex", 102, Dodging}, Arena{"Silvia", 103, Dodging},
                    Arena{"Weiss", 104, Shooting}, Arena{"Procurator", 105, Shooting},
                    Arena{"Nokturne", 106, Dodging}, Arena{"Duke", 107, DukeFight}),
    [](const testing::TestParamInfo<Arena>& info) { return std::string(info.param.boss); });

}  // namespace
