// The walk over the scene graph: a door, a scene switch or a title entry that names a scene
// missing from the list or one that does not load, and a listed scene nothing reaches from the
// title, each reported once with where it stands; the shipped data walks clean.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/scene_links.h"
#include "platform/level_data.h"

namespace {

using engine::Json;
using game::SceneWalkInput;

// A room with one door (a Level exit) to each of `to`.
Json Room(std::vector<int> to) {
    // The explicit array matters for Room({}): with no doors to push, the room still has an empty
    // "objects" list instead of a null value.
    Json objects = Json::array();
    // Each door carries its target in its name, so Room({9, 0}) holds 'Door9' and 'Door0'. The
    // expected lines below rely on these names to tell which door was reported.
    for (int t : to)
        objects.push_back({{"name", "Door" + std::to_string(t)},
                           {"components", {{{"type", "Level"}, {"NextLvlNum", t}}}}});
    return {{"objects", objects}};
}

// Builds a graph in which each given scene is both listed and loaded. The file name comes from the
// index, so scene 2 shows up in a report as "scene 2 (2.json)". Broken scenes, code links and
// exemptions are left for the test to fill in on the returned value.
SceneWalkInput Walk(std::map<int, Json> rooms) {
    SceneWalkInput in;
    for (auto& [index, json] : rooms) {
        in.listed[index] = std::to_string(index) + ".json";
        in.files[index] = json;
    }
    return in;
}

// Puts one report line on each text line, for failure messages only; no check compares this text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines)
        out += l + "\n";
    return out;
}

TEST(SceneLinks, FindsExitsSwitchesAndTheRushTableThroughTemplatesAndChildren) {
    // The Exit template supplies the default target 3. Ending names itself in its "Then" field, so
    // a search that follows template references has to notice a template it is already inside, or
    // it would not come to an end.
    const std::map<std::string, Json> templates = {
        {"Exit", {{"name", "Exit"}, {"components", {{{"type", "Level"}, {"NextLvlNum", 3}}}}}},
        {"Ending",
         {{"name", "Ending"},
          {"components",
           {{{"type", "NextLevelOnEnable"}, {"lvl", 8}},
            {{"type", "X"}, {"Then", "template:Ending"}}}}}},
    };
    // West overrides the template's target with 4, while East keeps the template's 3. The object
    // called 'Ending' is a plain object that only shares the template's name; its switch sits in a
    // child, which gives the path 'Ending/Switch'. Boss reaches the template through a list of
    // references, and "template:None" names no template here, so it must add no link.
    const Json scene = {
        {"objects",
         {{{"template", "Exit"}, {"name", "West"}, {"fields", {{"Level", {{"NextLvlNum", 4}}}}}},
          {{"template", "Exit"}, {"name", "East"}},
          {{"name", "Ending"},
           {"children",
            {{{"name", "Switch"}, {"components", {{{"type", "NextLevelOnEnable"}, {"lvl", 5}}}}}}}},
          {{"name", "Menu"}, {"components", {{{"type", "MainMenu"}, {"scenes", {6, 7}}}}}},
          {{"name", "Boss"},
           {"components", {{{"type", "Y"}, {"Ends", {"template:Ending", "template:None"}}}}}}}}};
    std::vector<std::pair<int, std::string>> got;
    // Every link must start from the scene number passed in, whether it was found on an object, in
    // a child or in a template.
    for (auto& l : game::SceneLinksOf(scene, 2, templates)) {
        EXPECT_EQ(l.from, 2);
        got.emplace_back(l.to, l.how);
    }
    // The vector comparison fixes the order as well as the content: links follow the objects of
    // the scene, and the two entries of the menu's list come out separately as 6 and 7. The link
    // found through Boss names both the object and the template, so the report shows where to
    // look.
    const std::vector<std::pair<int, std::string>> want = {
        {4, "object 'West', Level.NextLvlNum"},
        {3, "object 'East', Level.NextLvlNum"},
        {5, "object 'Ending/Switch', NextLevelOnEnable.lvl"},
        {6, "object 'Menu', MainMenu.scenes"},
        {7, "object 'Menu', MainMenu.scenes"},
        {8, "object 'Boss', template 'Ending', NextLevelOnEnable.lvl"},
    };
    EXPECT_EQ(got, want);
}

// Each broken graph, the line the walk must give and how many lines in all.
TEST(SceneWalk, ReportsMissingBrokenAndUnreachedScenes) {
    struct Case {
        const char* what;
        SceneWalkInput in;
        std::vector<std::string> expect;  // fragments, one line each, in order
    };
    std::vector<Case> cases;
    // Scene 2 has no door to the title, but 2 leads to 1 and 1 leads to 0, so it is no dead end.
    // The loop between 1 and 2 must not keep the walk going.
    cases.push_back(
        {"a chain walks clean", Walk({{0, Room({1})}, {1, Room({2, 0})}, {2, Room({1})}}), {}});
    // Scene 1 still has its door to 0, so only scene 2, which has no way out at all, may be
    // reported.
    cases.push_back({"a room whose only ways lead nowhere on",
                     Walk({{0, Room({1})}, {1, Room({2, 0})}, {2, Room({})}}),
                     {"scene 2 (2.json) is a dead end"}});
    {
        // The BossMode component names no scene in its fields. The walk has to count it as a way
        // back to the title by its type, or scene 100 would come out as a dead end.
        const Json rush = {
            {"objects", {{{"name", "BossMode"}, {"components", {{{"type", "BossMode"}}}}}}}};
        const Json title = {
            {"objects",
             {{{"name", "Menu"}, {"components", {{{"type", "MainMenu"}, {"scenes", {100}}}}}}}}};
        cases.push_back(
            {"a rush's score leads back to the title", Walk({{0, title}, {100, rush}}), {}});
    }
    // The second door, to scene 0, keeps scene 1 from being a dead end, so the unlisted target is
    // the only fault.
    cases.push_back({"a door to a scene that is not listed",
                     Walk({{0, Room({1})}, {1, Room({9, 0})}}),
                     {"scene 1 (1.json): object 'Door9', Level.NextLvlNum names scene 9, which "
                      "is not in the scene list"}});
    {
        // Scene 1 stays in the list but moves from the loaded files to the broken ones. The text
        // stored with it must appear at the end of the reported line.
        SceneWalkInput in = Walk({{0, Room({1})}, {1, Room({})}});
        in.files.erase(1);
        in.broken[1] = "unknown component type 'X'";
        cases.push_back({"a door to a scene that does not load",
                         in,
                         {"scene 0 (0.json): object 'Door1', Level.NextLvlNum names scene 1 "
                          "(1.json), which does not load: unknown component type 'X'"}});
    }
    {
        // Scene 1's only way on goes into the broken scene 2. What lies behind that scene is
        // unknown, so the walk must report the door alone and not also call scene 1 a dead end.
        // The JSON of scene 2 is still in `files` here, so the entry in `broken` has to take
        // precedence.
        SceneWalkInput in = Walk({{0, Room({1})}, {1, Room({2})}, {2, Room({0})}});
        in.broken[2] = "bad";
        cases.push_back({"the rooms before a story's end that does not load are no dead ends",
                         in,
                         {"scene 1 (1.json): object 'Door2', Level.NextLvlNum names scene 2 "
                          "(2.json), which does not load: bad"}});
    }
    // Being unreached is the one fault of scene 5. Its own door to 1 is a good link and gets no
    // line.
    cases.push_back({"a listed scene no door reaches; a door from it still counts",
                     Walk({{0, Room({1})}, {1, Room({0})}, {5, Room({1})}}),
                     {"scene 5 (5.json) cannot be reached from the title"}});
    // Doors of unreached scenes are checked too, and the faulty link is reported before the line
    // about reachability. The exact line count also means that neither scene is called a dead end
    // here.
    cases.push_back({"a door out of an unreached scene to nowhere",
                     Walk({{0, Room({})}, {5, Room({8})}}),
                     {"scene 5 (5.json): object 'Door8', Level.NextLvlNum names scene 8",
                      "scene 5 (5.json) cannot be reached"}});
    {
        // Scene 2 is reached only through scene 1, which does not load.
        SceneWalkInput in = Walk({{0, Room({1})}, {1, Room({2})}, {2, Room({})}});
        // The door from 1 to 2 is still present in `files`, yet it must not be followed. Otherwise
        // scene 2 would count as reached and the second expected line would not come.
        in.broken[1] = "bad";
        cases.push_back({"nothing is reached through a scene that does not load",
                         in,
                         {"names scene 1 (1.json), which does not load: bad",
                          "scene 2 (2.json) cannot be reached"}});
    }
    {
        // The title has no door in this graph, so the code link is the only way to scene 5. A link
        // gives the scene it starts from, the scene it names and the text used in the report.
        SceneWalkInput in = Walk({{0, Room({})}, {5, Room({0})}});
        in.codeLinks = {{0, 5, "the title's story entry 2"}};
        cases.push_back({"an entry the code makes reaches its scene", in, {}});
        // The case above holds its own copy of `in`, so changing it here is harmless. Pointing the
        // link at 6 gives two faults: the target is not listed, and scene 5 loses its only way in.
        in.codeLinks = {{0, 6, "the title's story entry 2"}};
        cases.push_back({"an entry the code makes to a missing scene",
                         in,
                         {"scene 0 (0.json): the title's story entry 2 names scene 6, which is "
                          "not in the scene list",
                          "scene 5 (5.json) cannot be reached"}});
    }
    {
        // Scene 90 has no way in and no way out. With a reason noted it must give no line at all,
        // neither as unreached nor as a dead end.
        SceneWalkInput in = Walk({{0, Room({1})}, {1, Room({0})}, {90, Room({})}});
        in.unreached = {{90, "a sample room"}};
        cases.push_back({"a noted exemption", in, {}});
        // A note without a reason still exempts its scene, so the one line is about the note and
        // none says that scene 90 cannot be reached.
        in.unreached = {{90, ""}};
        cases.push_back(
            {"an exemption without a reason", in, {"unreached scene 90 gives no reason"}});
        // The new map replaces the note for 90, which is therefore reported again. The stale note
        // for scene 1 comes after it, because notes are judged once the reached scenes are known.
        in.unreached = {{1, "why"}};
        cases.push_back({"an exemption for a scene the title reaches",
                         in,
                         {"scene 90 (90.json) cannot be reached",
                          "scene 1 (1.json) is noted as unreached but the title reaches it"}});
        // Scene 90 is properly exempt again, so only the note for the unlisted 91 is left to
        // report.
        in.unreached = {{90, "why"}, {91, "why"}};
        cases.push_back({"an exemption for a scene that is not listed",
                         in,
                         {"unreached scene 91 is not in the scene list"}});
    }
    // Without scene 0 the walk has nowhere to start, but it still goes on to report the listed
    // scenes as unreached.
    cases.push_back({"no title",
                     Walk({{1, Room({})}}),
                     {"the title, scene 0, is not in the scene list", "scene 1 (1.json) cannot"}});
    for (const Case& c : cases) {
        const std::vector<std::string> got = game::WalkScenes(c.in);
        // The count has to be asserted before the loop, which indexes `expect` by the position in
        // `got`. It also catches extra lines, which the fragment search alone would not notice. A
        // failure here ends the test, so later cases do not run.
        ASSERT_EQ(got.size(), c.expect.size()) << c.what << "\n" << Joined(got);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NE(got[i].find(c.expect[i]), std::string::npos) << c.what << "\n" << Joined(got);
    }
}

TEST(SceneWalk, ReadsTheSceneListsNotesOfUnreachedScenes) {
    std::vector<std::string> problems;
    // JSON keys are text, so each must be read as a whole number: "7a" begins with a digit and is
    // still refused. The good note survives next to the two bad ones, and each bad key gives one
    // problem.
    auto notes = game::ReadUnreachedNotes(
        Json::parse(R"({"unreached": {"90": "why", "x": "no", "7a": "no"}, "scenes": {}})"),
        problems);
    EXPECT_EQ(notes, (std::map<int, std::string>{{90, "why"}}));
    EXPECT_EQ(problems.size(), 2u) << Joined(problems);
    // Emptied so that the next count covers only the second call.
    problems.clear();
    // A list in place of an object gives one problem for the whole block and no notes, although 90
    // looks like a scene number.
    EXPECT_TRUE(game::ReadUnreachedNotes(Json::parse(R"({"unreached": [90]})"), problems).empty());
    EXPECT_EQ(problems.size(), 1u);
}

// The shipped scenes and templates, and the ways between the scenes (the title's entries
// left out: they are not the story's ways).
struct Shipped {
    std::map<std::string, Json> templates;
    std::map<int, Json> scenes;
    // A multimap, because one scene can have several exits.
    std::multimap<int, int> ways;
    bool credits = false;  // scene 119 is listed

    // Gives every scene that can be reached from `from`, which is itself always in the result. A
    // scene is queued only when it is first inserted into `seen`, so loops in the graph end.
    std::set<int> Reach(int from) const {
        std::set<int> seen{from};
        std::vector<int> next{from};
        while (!next.empty()) {
            const int at = next.back();
            next.pop_back();
            auto [b, e] = ways.equal_range(at);
            for (auto it = b; it != e; ++it)
                if (seen.insert(it->second).second) next.push_back(it->second);
        }
        return seen;
    }
};

Shipped ReadShipped() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VESPER_SOURCE_DIR) / "assets";
    Shipped out;
    // The templates are read in full before any links are collected, because an object may take
    // its exit from one. The file stem is the template's name, so Door.json would be found as
    // "Door".
    for (auto& e : fs::directory_iterator(root / "templates"))
        if (e.path().extension() == ".json")
            out.templates[e.path().stem().string()] =
                engine::LevelData::ReadJsonFile(e.path().string());
    const Json list = engine::LevelData::ReadJsonFile((root / "scenes" / "scenes.json").string());
    for (auto& [key, file] : list.at("scenes").items())
        out.scenes[std::stoi(key)] =
            engine::LevelData::ReadJsonFile((root / "scenes" / file.get<std::string>()).string());
    out.credits = out.scenes.count(119) > 0;
    // The title is left out on purpose. It names scenes all over the story, so with its entries
    // included any scene that leads back to 0 would seem to reach them, and a broken chain could
    // pass.
    for (auto& [index, scene] : out.scenes)
        if (index != 0)
            for (auto& l : game::SceneLinksOf(scene, index, out.templates))
                out.ways.emplace(l.from, l.to);
    return out;
}

// The shipped story is one chain: from each part's entry its ways (not the title's entries) lead
// on to the next part's, and from the later point of part 3 to the credits and back to the title.
TEST(SceneWalk, TheStoryLeadsFromEachPartsEntryToTheNext) {
    const Shipped game = ReadShipped();
    // The credits end the story once they are in the scene list.
    const int end = game.credits ? 119 : 0;
    // When the credits are not listed, `end` is 0: the fourth leg then runs from 82 straight to
    // the title, and the last one, 0 to 0, holds because Reach counts its start.
    const std::pair<int, int> legs[] = {{1, 27}, {27, 62}, {62, 82}, {82, end}, {end, 0}};
    for (auto [from, to] : legs)
        EXPECT_TRUE(game.Reach(from).count(to))
            << "no way from scene " << from << " to scene " << to;
}

TEST(ReturnPositions, AnExitsReturnPositionIsJustInsideItAndNotOnTheLineXZero) {
    const std::map<std::string, Json> templates = {
        {"Door",
         {{"name", "Door"}, {"position", {6.75, 0}}, {"components", {{{"type", "Level"}}}}}},
    };
    auto exit = [](Json fields) {
        fields["type"] = "Level";
        return Json{{"name", "Exit"}, {"position", {6.75, 0}}, {"components", {fields}}};
    };
    // The exit stands at x 6.75, so a return at 5.5 is 1.25 away and -5.5 is 12.25 away. The child
    // shows that parent positions add up: -10 + 6.75 = -3.25, and -4.5 is 1.25 from there. The
    // instance has no position of its own and is judged by its template's. The exit to the title
    // stores no return position and needs none.
    const struct {
        const char* what;
        Json object;
        const char* fault;  // "" when none
    } cases[] = {
        {"just inside", exit({{"NextLvlNum", 5}, {"NextX", 5.5}, {"NextY", 0}}), ""},
        {"the other side of the room", exit({{"NextLvlNum", 5}, {"NextX", -5.5}, {"NextY", 0}}),
         "scene 3, exit 'Exit' to scene 5: its return position (-5.5, 0) is not by the exit at "
         "(6.75, 0)"},
        {"on the line x 0", exit({{"NextLvlNum", 5}, {"NextX", 0}, {"NextY", -2.4}}),
         "scene 3, exit 'Exit' to scene 5: its return position has x 0"},
        {"to the title", exit({{"NextLvlNum", 0}}), ""},
        {"a child, placed by its parent", Json::parse(R"({"name": "Room", "position": [-10, 0],
            "children": [{"name": "Exit", "position": [6.75, 0], "components": [
              {"type": "Level", "NextLvlNum": 5, "NextX": -4.5, "NextY": 0}]}]})"),
         ""},
        {"an instance, placed by its template", Json::parse(R"({"template": "Door", "name": "East",
            "fields": {"Level": {"NextLvlNum": 4, "NextX": -5.5, "NextY": 0.5}}})"),
         "exit 'East' to scene 4: its return position (-5.5, 0.5) is not by the exit at (6.75, 0)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (auto& f : game::ReturnPositionFaults({{"objects", {c.object}}}, 3, templates))
            got.push_back(f.line);
        if (*c.fault == 0) {
            EXPECT_TRUE(got.empty()) << c.what << "\n" << Joined(got);
        } else {
            // Exactly one fault is wanted, so the exit on x 0 must not be reported a second time
            // for its distance.
            ASSERT_EQ(got.size(), 1u) << c.what << "\n" << Joined(got);
            EXPECT_NE(got[0].find(c.fault), std::string::npos) << c.what << "\n" << got[0];
        }
    }
}

// Exits of the rooms being built that still store the arrival point of the next room, or x 0,
// as their own return position; the lead empties this list at merge. As "scene/object".
const std::set<std::string> kPendingReturnPositions = {};

// Coming back through a door puts the hero just inside it, in every shipped room the hero can
// come back to that way (not a part's last door or the way into the credits).
TEST(ReturnPositions, EveryShippedExitStoresAReturnPositionByItself) {
    const Shipped game = ReadShipped();
    std::string faults;
    std::set<std::string> pending;
    // Faults are gathered over all scenes before the check, so one run lists every exit concerned.
    for (auto& [index, scene] : game.scenes)
        for (const auto& f : game::ReturnPositionFaults(scene, index, game.templates)) {
            const std::string id = std::to_string(index) + "/" + f.object;
            // The stored position matters only if the hero can get from the exit's target back to
            // this scene. The title's entries are not among the ways, so starting a part from the
            // menu does not count as coming back.
            if (!game.Reach(f.to).count(index)) continue;
            if (kPendingReturnPositions.count(id))
                pending.insert(id);
            else
                faults += f.line + "\n";
        }
    EXPECT_EQ(faults, "");
    std::string mended;
    // A pending entry that no longer shows a fault is only printed and does not fail the test.
    for (const std::string& id : kPendingReturnPositions)
        if (!pending.count(id)) mended += " " + id;
    if (!mended.empty())
        std::printf("[ exits ] mended now, to leave the pending list:%s\n", mended.c_str());
}

// The asset validator walks a tiny broken game: the title's door to a scene that does not load
// and to one not listed, a room nothing reaches, and a room the scene list exempts with a reason.
TEST(SceneWalk, TheValidatorReportsTheWalksFaultsInABrokenGame) {
    namespace fs = std::filesystem;
    // The validator is looked for in the folder of the game's executable.
    const std::string tool =
        (fs::path(VESPER_GAME_BINARY).parent_path() / "validate_assets").string();
    testing_support::TestWorld tw;  // for its temporary folder
    const fs::path root = fs::path(tw.DataDir()) / "walk-assets";
    fs::create_directories(root / "scenes");
    fs::copy_file(std::string(VESPER_SOURCE_DIR) + "/assets/input.json", root / "input.json");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the tool reads it. The helper below relies on the same.
    std::ofstream(root / "scenes" / "scenes.json") << R"({"unreached": {"3": "a sample room"},
               "scenes": {"0": "000_a.json", "1": "001_b.json", "2": "002_c.json",
                          "3": "003_d.json"}})";
    auto room = [&](const char* file, const Json& json) {
        std::ofstream(root / "scenes" / file) << json.dump();
    };
    // Door1 leads to the scene with the unknown component and Door7 to a number the list does not
    // have. Scene 2 has a door out but none leading in.
    room("000_a.json", Room({1, 7}));
    room("001_b.json", {{"objects", {{{"name", "X"}, {"components", {{{"type", "NoSuch"}}}}}}}});
    room("002_c.json", Room({0}));
    room("003_d.json", Room({}));
    const std::string out = (root / "out.txt").string();
    const int rc = std::system((tool + " " + root.string() + " > " + out + " 2>&1").c_str());
    // std::system returns a wait status; the exit code in it means something only if the tool
    // ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fragments are searched for in the whole output, so their order and any other lines do
    // not matter. The first stops before the reason, which is the loader's own wording.
    for (const char* line :
         {"scene 0 (000_a.json): object 'Door1', Level.NextLvlNum names scene 1 (001_b.json), "
          "which does not load: ",
          "scene 0 (000_a.json): object 'Door7', Level.NextLvlNum names scene 7, which is not in "
          "the scene list",
          "scene 2 (002_c.json) cannot be reached from the title"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The reason noted for scene 3 must carry through from the scene list file to the walk.
    EXPECT_EQ(text.find("scene 3 (003_d.json) cannot"), std::string::npos) << text;
}

}  // namespace
