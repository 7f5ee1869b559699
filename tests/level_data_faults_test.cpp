// Level data that must give a clear error, never a crash: templates that name themselves, deep
// nesting, shapes the physics cannot take, asset names that leave the asset folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "fixture.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/timeline.h"

using namespace engine;
using testing_support::FixtureOptions;
using testing_support::TestWorld;

namespace {

// A component with one field of each kind the tests need: a handle that can name a template, and
// an int that can be given a value of the wrong type.
struct Dropper : Component {
    ENGINE_COMPONENT(Dropper)
    ObjectHandle drop;
    int hp = 1;
};

// A world whose templates come from JSON texts by name.
struct TemplateFixture : ::testing::Test {
    TestWorld tw{FixtureOptions{.gameComponents = false}};
    std::map<std::string, std::string> templates;
    // Counts calls of the loader, failed ones included, so a test can tell a stored template from
    // one loaded again and a refused name from one that was looked up.
    int loads = 0;
    void SetUp() override {
        // These field names are the keys used in the JSON texts. The type must be registered
        // before a template or scene that uses it is built.
        tw.Registry().Add<Dropper>().Field("drop", &Dropper::drop).Field("hp", &Dropper::hp);
        tw.World().SetTemplateLoader(
            [this](World& w, std::string_view name) -> std::shared_ptr<GameObject> {
                ++loads;
                auto it = templates.find(std::string(name));
                if (it == templates.end()) return nullptr;
                std::string file = "templates/" + it->first + ".json";
                try {
                    // The file name is made up and serves only to give error messages a place to
                    // point to.
                    return LevelData::BuildTemplateJson(w, Json::parse(it->second), file);
                } catch (const std::exception& e) {
                    // A failed build becomes a log line and a null template, so the tests look in
                    // the log for the reason instead of catching an exception.
                    Log::Line("Template '", name, "' not loaded: ", e.what());
                    return nullptr;
                }
            });
    }
    // The error a scene file gives, "" when it loads.
    std::string SceneError(const std::string& json) {
        try {
            // Parsing sits inside the try as well, so text refused before the scene check comes
            // back as an error in the same way.
            LevelData::CheckSceneJson(tw.World(), LevelData::ParseJson(json, "s.json"), "s.json");
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

}  // namespace

TEST_F(TemplateFixture, AChildInstanceOfItselfIsAClearErrorNotARecursion) {
    templates["Self"] = R"({"name": "Self", "children": [{"template": "Self"}]})";
    EXPECT_EQ(tw.World().GetTemplate("Self"), nullptr);
    EXPECT_TRUE(
        tw.LogHas("templates/Self.json, object 'Self/GameObject', field 'template': "
                  "templates cannot contain template instances"));
    // One load means the inner "Self" was refused where it was read. Following it would have
    // called the loader again.
    EXPECT_EQ(loads, 1);
}

TEST_F(TemplateFixture, AnObjectFieldNamingItsOwnTemplateResolvesOnceStored) {
    // A slime that drops its own kind; two that drop each other.
    templates["Slime"] =
        R"({"name": "Slime", "components": [{"type": "Dropper", "drop": "template:Slime"}]})";
    templates["Egg"] =
        R"({"name": "Egg", "components": [{"type": "Dropper", "drop": "template:Hen"}]})";
    templates["Hen"] =
        R"({"name": "Hen", "components": [{"type": "Dropper", "drop": "template:Egg"}]})";
    GameObject* slime = tw.World().GetTemplate("Slime");
    ASSERT_NE(slime, nullptr);
    // Compares pointers: the handle must lead to the stored template itself, not to a second copy
    // of it.
    EXPECT_EQ(slime->GetComponent<Dropper>()->drop.TryGet(), slime);
    GameObject* egg = tw.World().GetTemplate("Egg");
    GameObject* hen = tw.World().GetTemplate("Hen");
    ASSERT_NE(egg, nullptr);
    ASSERT_NE(hen, nullptr);
    EXPECT_EQ(egg->GetComponent<Dropper>()->drop.TryGet(), hen);
    EXPECT_EQ(hen->GetComponent<Dropper>()->drop.TryGet(), egg);
    // Slime, Egg and Hen make three. If a name inside a template started a fresh load instead of
    // using the stored one, the Egg and Hen pair would raise this count.
    EXPECT_EQ(loads, 3) << "each template loads once";
}

TEST_F(TemplateFixture, DeepNestingIsRefusedWithAShortMessage) {
    // Too deep for any level file: refused before parsing, with the line named.
    std::string deep = R"({"objects": [{"name": "Hero", "components": [{"type": "Dropper", "hp": )";
    deep += std::string(70000, '[') + std::string(70000, ']') + "}]}]}";
    EXPECT_NE(SceneError(deep).find("s.json: line 1: nested deeper than"), std::string::npos);

    // Deep values made in memory reach the loader's messages as a short excerpt.
    Json value = 1;
    // Each round wraps the value in one more list, moving it both times. Copying would walk the
    // whole nest again on every round.
    for (int i = 0; i < 70000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    Json scene = {{"objects", Json::array()}};
    Json hero = {{"name", "Hero"}, {"components", Json::array()}};
    Json dropper = {{"type", "Dropper"}};
    dropper["hp"] = std::move(value);
    hero["components"].push_back(std::move(dropper));
    scene["objects"].push_back(std::move(hero));
    try {
        LevelData::CheckSceneJson(tw.World(), scene, "s.json");
        ADD_FAILURE() << "a list is no int";
    } catch (const Error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("s.json, object 'Hero', field 'hp': expected int, got [[[["),
                  std::string::npos)
            << what.substr(0, 200);
        // The count is that of the outermost list, which holds a single item however deep the nest
        // goes.
        EXPECT_NE(what.find("(a list of 1 items)"), std::string::npos) << what.substr(0, 200);
        // The value written out in full would be over 140000 characters; the message has to stay
        // short all the same.
        EXPECT_LT(what.size(), 200u);
    }
}

TEST(LevelDataExcerpt, ShortValuesStayAsWrittenLongOnesAreCut) {
    EXPECT_EQ(Excerpt(Json::parse(R"([1, "two", {"k": null}])")), R"([1,"two",{"k":null}])");
    EXPECT_EQ(Excerpt(Json("x")), "\"x\"");
    std::string cut = Excerpt(Json(std::string(500, 'a')));
    // The opening quote counts as one of the four characters, so three letters follow it.
    EXPECT_EQ(cut.substr(0, 4), "\"aaa");
    EXPECT_NE(cut.find("... (a string of 500 bytes)"), std::string::npos) << cut;
    // Never inside a UTF-8 character, and never a throw on bytes that are not UTF-8.
    std::string ru = Excerpt(Json(std::string(100, 'a') + "\xD0\x96\xD0\x96"));
    // 100 letters and two characters of two bytes each make 104 bytes, already long enough to be
    // cut.
    EXPECT_NE(ru.find("..."), std::string::npos);
    EXPECT_NO_THROW(Excerpt(Json(std::string("\xff\xfe"))));
    std::string many = Excerpt(Json(std::vector<int>(1000, 7)));
    EXPECT_NE(many.find("(a list of 1000 items)"), std::string::npos) << many;
}

TEST_F(TemplateFixture, ShapesThePhysicsCannotTakeAreLoadErrorsNamingTheObject) {
    // Builds a scene with one object around the given colliders. The scale is a parameter because
    // a shape of good size can still become too small once scaled.
    auto scene = [](const std::string& colliders, const char* scale = "[1, 1]") {
        return R"({"objects": [{"name": "Ledge", "scale": )" + std::string(scale) +
               R"(, "components": [)" + colliders + "]}]}";
    };
    // Size times scale is what counts: a 1 x 1 box at scale 0.001 is as bad as a thin one, and a
    // circle of 0.5 at scale 0 has no radius left. Three points on one line have no area. A box
    // 0.002 wide is refused and one 0.01 wide loads, but a circle needs only a radius above 0.
    struct Case {
        std::string json;
        const char* error;  // "" when it loads
    } cases[] = {
        {scene(R"({"type": "BoxCollider2D", "size": [0.002, 1]})"), "too thin"},
        {scene(R"({"type": "BoxCollider2D", "size": [0.002, 0.002]})"), "too thin"},
        {scene(R"({"type": "BoxCollider2D", "size": [1, 1]})", "[0.001, 1]"), "too thin"},
        {scene(R"({"type": "BoxCollider2D", "size": [0, 1]})"), "too thin"},
        {scene(R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]]})"), "too thin"},
        {scene(R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})"), "3 to 8"},
        {scene(R"({"type": "CircleCollider2D", "radius": 0})"), "radius must be above 0"},
        {scene(R"({"type": "CircleCollider2D", "radius": 0.5})", "[0, 0]"),
         "radius must be above 0"},
        // What the physics takes.
        {scene(R"({"type": "BoxCollider2D", "size": [0.01, 1]})"), ""},
        {scene(R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]})"), ""},
        {scene(R"({"type": "CircleCollider2D", "radius": 0.001})"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error = SceneError(c.json);
        if (!*c.error) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find("s.json, object 'Ledge': "), std::string::npos) << error;
        // "too thin" in the table is short for the wording of the real message. It is compared as
        // a std::string because == on two char pointers would compare addresses, not text.
        std::string want = c.error == std::string("too thin") ? "thinner or smaller" : c.error;
        EXPECT_NE(error.find(want), std::string::npos) << error;
    }
}

TEST(PhysicsShapes, AShapeMadeTooThinInPlayIsLeftOutAndLoggedNotAnAbort) {
    TestWorld tw{FixtureOptions{.gameComponents = false}};
    GameObject& ledge = tw.World().CreateObject("Ledge");
    auto& box = ledge.AddComponent<BoxCollider2D>();
    box.SetSize({0.002f, 1});
    tw.Step(2);
    // In play nothing is thrown: the collider stays on its object, just without a shape, and the
    // log names the object.
    EXPECT_EQ(box.ShapeCount(), 0);
    EXPECT_TRUE(tw.LogHas("BoxCollider2D on 'Ledge': the shape is thinner or smaller"));
    // Leaving the shape out is not final: a usable size brings it back after stepping.
    box.SetSize({0.5f, 1});
    tw.Step(2);
    EXPECT_EQ(box.ShapeCount(), 1);
}

TEST_F(TemplateFixture, AssetNamesThatLeaveTheAssetFolderAreRefused) {
    // The bad names are a step up, an absolute path, a step up hidden in the middle, an empty name
    // and a backslash. The good ones below show that subfolders and a dot within a name are
    // allowed.
    for (std::string_view bad : {"../secret", "/etc/passwd", "a/../../b", "", "a\\b"})
        EXPECT_FALSE(World::SafeAssetName(bad)) << bad;
    for (std::string_view good : {"Slime", "bosses/pillar", "hero.v2"})
        EXPECT_TRUE(World::SafeAssetName(good)) << good;

    // Instances and template fields of a scene; the loader never asks for such a name.
    EXPECT_NE(SceneError(R"({"objects": [{"template": "../../etc/passwd"}]})")
                  .find("field 'template': bad template name '../../etc/passwd'"),
              std::string::npos);
    // Zero loads shows that the name was refused before the loader was asked, so no path was ever
    // made from it.
    EXPECT_EQ(loads, 0);

    // The real loaders of controllers, timelines and templates.
    TestWorld real;
    for (const char* bad : {"../scenes/title", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        try {
            Animations::Get().Controller(bad);
            ADD_FAILURE() << "controller loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("bad animation controller name"),
                      std::string::npos)
                << e.what();
        }
        try {
            Timelines::Get().Load(bad);
            ADD_FAILURE() << "timeline loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("bad timeline name"), std::string::npos)
                << e.what();
        }
        // Empties the log for each name, so a message left from the name before cannot satisfy the
        // check below.
        Log::ClearCapture();
        // Unlike the two loaders above, which throw, a template lookup returns null and logs the
        // reason.
        EXPECT_EQ(real.World().GetTemplate(bad), nullptr);
        EXPECT_TRUE(real.LogHas("bad template name")) << bad;
    }
}

TEST(LevelDataSceneList, AFileNameOutsideTheScenesFolderIsRefused) {
    TestWorld tw{FixtureOptions{.gameComponents = false}};
    auto root = std::filesystem::path(tw.DataDir()) / "assets";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes/scenes.json")
        << R"({"scenes": {"0": "000_title.json", "1": "../../../../etc/passwd"}})";
    WorldOptions options;
    options.assetRoot = root.string();
    World world(options);
    // Cleared just before the scene list is used, so the message checked below can come only from
    // LevelData.
    Log::ClearCapture();
    LevelData levels(world);
    // A refused entry acts as a scene without a file: the caller gets an empty optional, not an
    // exception, and the log says which scene and which name.
    EXPECT_FALSE(levels.SceneFile(1).has_value());
    EXPECT_TRUE(Log::Contains("scene 1: bad file name '../../../../etc/passwd'"));
}
