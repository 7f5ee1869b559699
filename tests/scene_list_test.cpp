#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/level_data.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(VESPER_SOURCE_DIR) / "assets" / "scenes";

}  // namespace

// Scene files read in story order: NNN_place.json, NNN the scene's index in the list, and no
// scene file lies in the folder outside the list.
TEST(SceneListTest, EveryFileIsNamedByItsIndexAndEveryFileIsListed) {
    const engine::Json list = engine::LevelData::ReadJsonFile((kScenes / "scenes.json").string());
    const std::regex pattern("([0-9]{3})_[a-z0-9]+(_[a-z0-9]+)*\\.json");
    std::set<std::string> listed;
    for (const auto& [index, file] : list.at("scenes").items()) {
        const std::string name = file.get<std::string>();
        listed.insert(name);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, pattern)) << "scene " << index << ": " << name;
        EXPECT_EQ(std::stoi(m[1].str()), std::stoi(index)) << name;
        EXPECT_TRUE(fs::exists(kScenes / name)) << name;
    }
    for (const auto& e : fs::directory_iterator(kScenes)) {
        const std::string name = e.path().filename().string();
        if (name == "scenes.json" || name == "events.json") continue;
        EXPECT_TRUE(listed.count(name)) << name << " is in the scene folder but not in the list";
    }
}
