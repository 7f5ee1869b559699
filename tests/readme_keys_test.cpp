// The README's keyboard table against the input map: a desktop player finds every key the game
// binds, with the control it drives.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/level_data.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The README's table rows that name the key `key` ("the arrow keys" for the arrows).
std::string RowsWith(const std::string& readme, const std::string& key) {
    std::string rows;
    std::istringstream in(readme);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| ", 0) != 0) continue;
        std::string keys = line.substr(2, line.find(" |", 2) - 2);
        std::istringstream words(keys);
        for (std::string w; words >> w;)
            if (w == key) rows += line + "\n";
    }
    return rows;
}

}  // namespace

TEST(Readme, TheKeyboardTableListsEveryKeyOfTheInputMap) {
    const std::string root = VESPER_SOURCE_DIR;
    const std::string readme = ReadFile(root + "/README.md");
    ASSERT_NE(readme.find("### Keyboard and gamepad"), std::string::npos);
    engine::Json input = engine::LevelData::ReadJsonFile(root + "/assets/input.json");
    // Key names of the input map as the README writes them.
    auto shown = [](const std::string& key) {
        static const std::map<std::string, std::string> kArrows = {{"UpArrow", "arrow"},
                                                                   {"DownArrow", "arrow"},
                                                                   {"LeftArrow", "arrow"},
                                                                   {"RightArrow", "arrow"}};
        auto it = kArrows.find(key);
        return it == kArrows.end() ? key : it->second;
    };
    int keys = 0;
    for (auto& [name, axis] : input["axes"].items())
        for (const char* side : {"positive", "negative"})
            for (auto& k : axis.value(side, engine::Json::array())) {
                ++keys;
                EXPECT_NE(RowsWith(readme, shown(k.get<std::string>())), "")
                    << k << " of the axis " << name;
            }
    for (auto& [name, button] : input["buttons"].items())
        for (auto& k : button.value("keys", engine::Json::array())) {
            ++keys;
            EXPECT_NE(RowsWith(readme, shown(k.get<std::string>())), "")
                << k << " of the button " << name;
        }
    EXPECT_GE(keys, 20);
    // E, which the game reads directly for chests and shrines.
    EXPECT_NE(RowsWith(readme, "E").find("chests"), std::string::npos);
    // Keyboard play needs gamepad mode: the section says how to switch it on.
    const size_t at = readme.find("### Keyboard and gamepad");
    const std::string section = readme.substr(at, readme.find("\n| key", at) - at);
    EXPECT_NE(section.find("gamepad mode"), std::string::npos) << section;
    EXPECT_NE(section.find("Return"), std::string::npos) << section;
}
