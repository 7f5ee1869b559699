// Objects, entry points, lookups, templates, destruction and level data errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fixture.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Set by the fixture's SetUp to its own event list and cleared in TearDown. It stays null
// elsewhere, so Note has to check it before writing.
std::vector<std::string>* g_events = nullptr;

// Writes "label:EntryPoint" to g_events for the entry points it overrides, so a test can compare
// the order of calls as plain strings. An unlabelled probe writes "p:...", which the tests that
// build objects in code count on.
struct Probe : Component {
    ENGINE_COMPONENT(Probe)
    std::string label = "p";
    int hp = 3;
    // Level data gives this as an object path. A copy of a template must turn it towards the
    // copy's own object.
    ObjectHandle target;
    void Note(const char* e) {
        if (g_events) g_events->push_back(label + ":" + e);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnSceneLoaded(int) override { Note("OnSceneLoaded"); }
    void Hurt() { --hp; }
};

// Looks another object up from its Awake.
struct Finder : Component {
    ENGINE_COMPONENT(Finder)
    std::string look;
    // Starts false and takes the result of a lookup made inside Awake, so it tells what the world
    // could find at that moment, not later.
    bool found = false;
    void Awake() override { found = GetWorld().Find(look) != nullptr; }
};

// Leaves a child behind in its OnDestroy, as effects spawned on death do.
struct Spawner : Component {
    ENGINE_COMPONENT(Spawner)
    void OnDestroy() override { GetWorld().CreateObject("orphan", &Object()); }
};

// Asks for a scene at once from its Update.
struct Loader : Component {
    ENGINE_COMPONENT(Loader)
    bool answer = true;
    // The answer starts as true, so a false one proves both that Update ran and that the call
    // refused to load during the frame.
    void Update() override { answer = GetWorld().LoadSceneNow(6); }
};

// Throws from every Update. The counter goes up before the throw, so it counts the calls made and
// not the calls that finished.
struct Faulty : Component {
    ENGINE_COMPONENT(Faulty)
    int updates = 0;
    void Update() override {
        ++updates;
        throw Error("missing object");
    }
};

// Gives the tests a world that knows the component types above and a list of the entry points that
// probes ran. The list is declared after the world and so is destroyed before it.
struct ObjectFixture : ::testing::Test {
    TestWorld tw;
    std::vector<std::string> events;
    void SetUp() override {
        g_events = &events;
        // The names given here are the keys that level data, SetField and Call use; a key outside
        // this list is an error, as 'hq' shows further down.
        tw.Registry()
            .Add<Probe>()
            .Field("label", &Probe::label)
            .Field("hp", &Probe::hp)
            .Field("target", &Probe::target)
            .Op("Hurt", &Probe::Hurt);
        tw.Registry().Add<Faulty>();
        tw.Registry().Add<Finder>().Field("look", &Finder::look);
        tw.Registry().Add<Spawner>();
        tw.Registry().Add<Loader>();
    }
    // Runs before the members are destroyed. Without it a probe entry running while the world goes
    // down would write to a list that no longer exists.
    void TearDown() override { g_events = nullptr; }
};

}  // namespace

// Awake and OnEnable run inside the SetActive call that first shows the object, while Start and
// the first Update wait for the next frame.
TEST_F(ObjectFixture, EntryOrderForAnObjectShownLater) {
    tw.LoadJson(R"({"objects": [{"name": "late", "active": false,
                    "components": [{"type": "Probe", "label": "late"}]}]})");
    tw.Step(2);
    EXPECT_TRUE(events.empty()) << "an inactive object gets no entries";
    // Find skips inactive objects, so the object is taken from the world's full list.
    tw.World().AllObjects().front()->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    tw.Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start",
                                                "late:Update"}));
    events.clear();
    // Hiding and showing again, with no frame between, gives just the disable and enable pair:
    // Awake belongs to the first showing and is not repeated.
    tw.World().AllObjects().front()->SetActive(false);
    tw.World().AllObjects().front()->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"late:OnDisable", "late:OnEnable"}));
}

// Builds a template whose root refers to its own child by path, then checks that the stored
// template stays silent and unseen by lookups while a copy comes alive within Instantiate.
TEST_F(ObjectFixture, TemplateCopyRunsEntriesInsideTheCallAndRemapsReferences) {
    auto tpl = LevelData::BuildTemplateJson(tw.World(), Json::parse(R"({
        "name": "Bullet", "tag": "PlayerBullet1",
        "components": [{"type": "Probe", "label": "root", "hp": 7, "target": "Bullet/Tip"}],
        "children": [{"name": "Tip", "components": [{"type": "Probe", "label": "tip"}]}]})"),
                                            "templates/bullet.json");
    tw.World().AddTemplate("Bullet", tpl);
    // A frame has to pass here, or the empty event list would prove nothing about a template that
    // might be run by the frame.
    tw.Step(1);
    EXPECT_TRUE(events.empty()) << "a stored template never runs";
    EXPECT_EQ(tw.World().FindWithTag("PlayerBullet1"), nullptr);

    // The root gets both Awake and OnEnable before the child gets its Awake. No Step follows, so
    // the events must come from the call itself.
    GameObject& copy = tw.World().Instantiate(*tw.World().GetTemplate("Bullet"), Vec2{2, 3});
    EXPECT_EQ(events, (std::vector<std::string>{"root:Awake", "root:OnEnable", "tip:Awake",
                                                "tip:OnEnable"}));
    auto* probe = copy.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->hp, 7);
    // A handle copied as it stands would still lead to the template's Tip; comparing with the
    // copy's own child catches that.
    EXPECT_EQ(&probe->target.Get(), copy.FindChild("Tip")) << "points into the copy";
    EXPECT_EQ(copy.Position(), (Vec3{2, 3, 0}));
    // The same lookup gave null while just the template existed, so the tag travels with the copy
    // and the template's own stays out of the lookup.
    EXPECT_EQ(tw.World().FindWithTag("PlayerBullet1"), &copy);
}

// Destroy works in two stages: names and tags stop finding the object inside the call, but the
// object and its handles live until the frame ends.
TEST_F(ObjectFixture, DestroyedObjectLeavesLookupsAtOnceAndGoesAtTheFrameEnd) {
    GameObject& o = tw.World().CreateObject("doomed");
    o.SetTag("Doomed");
    o.AddComponent<Probe>();
    GameObject& heir = tw.World().CreateObject("doomed");
    // Taken before Destroy, so the test can watch one handle go from valid to invalid.
    ObjectHandle h = o.GetHandle();
    tw.World().Destroy(o);
    // The newer object of the same name is what lookups give from now on.
    EXPECT_EQ(tw.World().Find("doomed"), &heir);
    EXPECT_EQ(tw.World().FindAll("doomed"), std::vector<GameObject*>{&heir});
    EXPECT_EQ(tw.World().FindWithTag("Doomed"), nullptr);
    EXPECT_TRUE(tw.World().FindAllWithTag("Doomed").empty());
    // Code that holds a handle can still use the object during the rest of the frame.
    EXPECT_TRUE(h.Valid());
    // With the second object gone too, the name must find nothing after the step.
    tw.World().Destroy(heir);
    tw.Step(1);
    EXPECT_EQ(tw.World().Find("doomed"), nullptr);
    EXPECT_FALSE(h.Valid());
    // Get on a dead handle throws, so code that isn't sure must ask Valid first.
    EXPECT_THROW(h.Get(), Error);
    EXPECT_EQ(events.back(), "p:OnDestroy");
}

// Many destroyed in one frame (and an OnDestroy that looks at the world meanwhile): the world
// keeps exactly the rest, in creation order.
TEST_F(ObjectFixture, ManyDestroyedInOneFrameLeaveTheRestInOrder) {
    std::vector<GameObject*> kept;
    for (int i = 0; i < 60; ++i) {
        GameObject& o = tw.World().CreateObject("o" + std::to_string(i));
        // The child is made straight after its parent, so creation order runs parent, child,
        // parent, child. The kept list is filled in that same order.
        tw.World().CreateObject("child", &o);
        // Picks 0, 3, ... 57, which is 20 of the 60 objects. The other 40 stay with a child each,
        // so 80 pointers are expected to be left.
        if (i % 3 == 0) {
            o.AddComponent<Probe>();
            tw.World().Destroy(o);
        } else {
            kept.push_back(&o);
            kept.push_back(o.Children()[0]);
        }
    }
    tw.Step(1);
    std::vector<GameObject*> left;
    // The names filter the list down to objects made by this test, so others in the world would
    // not upset the comparison. A child of a destroyed parent would show up here, as its name
    // passes the filter.
    for (const auto& o : tw.World().AllObjects())
        if (o->Name()[0] == 'o' || o->Name() == "child") left.push_back(o.get());
    EXPECT_EQ(left, kept);
    // One call for each destroyed parent: a second would mean an object was taken down twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "p:OnDestroy"), 20);
}

// The delay runs out on the 30th step and not on the 29th. With steps of a sixtieth of a second,
// 29 of them make 0.483 s and 30 make 0.5 s.
TEST_F(ObjectFixture, DelayedDestroyCountsGameTime) {
    GameObject& o = tw.World().CreateObject("later");
    tw.World().Destroy(o, 0.5f);
    tw.Step(29);
    EXPECT_NE(tw.World().Find("later"), nullptr);
    tw.Step(1);
    EXPECT_EQ(tw.World().Find("later"), nullptr);
}

// Object c is not switched off itself but sits under an inactive parent, which hides it just as
// well. That leaves b and d, in the order of the file.
TEST_F(ObjectFixture, LookupsSkipInactiveObjectsInFileOrder) {
    tw.LoadJson(R"({"objects": [
        {"name": "a", "tag": "enemy", "active": false},
        {"name": "b", "tag": "enemy"},
        {"name": "parent", "active": false, "children": [{"name": "c", "tag": "enemy"}]},
        {"name": "d", "tag": "enemy"}]})");
    std::vector<std::string> names;
    for (auto* o : tw.World().FindAllWithTag("enemy"))
        names.push_back(o->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(tw.World().Find("a"), nullptr);
    EXPECT_EQ(tw.World().Find("c"), nullptr);
    // The single lookup must agree with the first entry of the full one: a comes earlier in the
    // file but is inactive.
    EXPECT_EQ(tw.World().FindWithTag("enemy")->Name(), "b");
}

// The error costs the failing component the rest of that one call. It is called again in the next
// frame, and the probe behind it on the same object still gets its Update.
TEST_F(ObjectFixture, AnErrorInAnEntryPointIsLoggedAndTheFrameGoesOn) {
    GameObject& o = tw.World().CreateObject("broken");
    auto& f = o.AddComponent<Faulty>();
    o.AddComponent<Probe>();
    tw.Step(3);
    EXPECT_EQ(f.updates, 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p:Update"), 3);
    // The log line has to name the component type, the entry point and the object, since the
    // exception text holds none of them.
    EXPECT_TRUE(tw.LogHas("Error in Faulty.Update on 'broken': missing object"));
}

// LoadScene just notes the request; the swap happens as the frame ends. Objects marked with
// DontDestroyOnLoad come through it, and OnSceneLoaded reaches both them and the newly built ones.
TEST_F(ObjectFixture, SceneLoadKeepsSurvivorsAndCallsAfterLoad) {
    tw.AddScene(5, R"({"objects": [{"name": "fresh", "components": [{"type": "Probe",
                      "label": "fresh"}]}]})");
    GameObject& keeper = tw.World().CreateObject("keeper");
    keeper.AddComponent<Probe>().label = "keeper";
    keeper.DontDestroyOnLoad();
    tw.World().CreateObject("gone");
    // Drops what adding the component recorded, so the events checked below belong to the load.
    events.clear();
    tw.World().LoadScene(5);
    EXPECT_NE(tw.World().Find("gone"), nullptr) << "the load waits for the end of the frame";
    tw.Step(1);
    EXPECT_EQ(tw.World().Find("gone"), nullptr);
    EXPECT_NE(tw.World().Find("keeper"), nullptr);
    EXPECT_EQ(tw.World().ActiveScene(), 5);
    // Checks that these entries ran, not their order.
    for (const char* e :
         {"fresh:Awake", "fresh:OnEnable", "keeper:OnSceneLoaded", "fresh:OnSceneLoaded"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

// Feeds broken files straight to the loader and checks two things for each: the message leads to
// the exact spot, and the world is left as it was.
TEST_F(ObjectFixture, BadLevelDataNamesFileObjectAndField) {
    struct Case {
        std::string json;
        const char* expected;
    };
    // Builds an object with 150 levels of children by opening them in one loop and closing them in
    // the next, well past the loader's limit of 100.
    std::string deep = R"({"name": "Hero")";
    for (int i = 0; i < 150; ++i)
        deep += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 150; ++i)
        deep += "}]";
    deep += "}";
    // Counted from the full list, because a leftover object that is inactive would escape Find.
    const size_t objectsBefore = tw.World().AllObjects().size();
    // The three numbers for hp fail for different reasons: 1e20 and 3000000000 don't fit an int (a
    // 32-bit one ends at 2147483647), and 2.5 is not whole. A name that is not a string appears in
    // the message as its JSON text, such as '42'.
    const Case cases[] = {
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Probe", "hp": 1e20}]}]})",
         "bad.json, object 'Hero', field 'hp': expected int"},
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Probe", "hp": 3000000000}]}]})",
         "bad.json, object 'Hero', field 'hp': expected int"},
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Probe", "hp": 2.5}]}]})",
         "bad.json, object 'Hero', field 'hp': expected int"},
        {R"({"objects": [{"name": "Hero", "position": [1e300, 0]}]})",
         "bad.json, object 'Hero', field 'position': number out of range"},
        {R"({"objects": [)" + deep + "]}", "children nested deeper than 100 levels"},
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Probe", "hp": "lots"}]}]})",
         "bad.json, object 'Hero', field 'hp': expected int"},
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Probe", "hq": 1}]}]})",
         "bad.json, object 'Hero', field 'hq': unknown field of Probe"},
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Nope"}]}]})",
         "bad.json, object 'Hero': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "Hero", "components": [{"type": "Probe",
             "target": "Nowhere/x"}]}]})",
         "bad.json, object 'Hero', field 'target': no object at path 'Nowhere/x'"},
        {R"({"objects": [{"name": "Hero", "children": [{"name": "Arm", "positon": [1, 2]}]}]})",
         "bad.json, object 'Hero/Arm', field 'positon': unknown object key"},
        {R"({"objects": [{"name": "Hero", "template": "NoSuchTemplate"}]})",
         "bad.json, object 'Hero', field 'template': no template named 'NoSuchTemplate'"},
        {R"({"objects": [{"name": 42, "components": [{"type": "Probe"}]}]})",
         "bad.json, object '42', field 'name': expected a string"},
        {R"({"objects": [{"name": "Hero", "children": [{"name": ["Arm"]}]}]})",
         "bad.json, object 'Hero/[\"Arm\"]', field 'name': expected a string"},
        {R"({"objects": [{"name": null, "template": "NoSuchTemplate"}]})",
         "bad.json, object 'null', field 'template': no template named"},
    };
    for (const Case& c : cases) {
        try {
            LevelData::BuildSceneJson(tw.World(), Json::parse(c.json), "bad.json");
            // Records the failure and carries on, so one case that slips through doesn't hide the
            // results of those after it.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Error& e) {
            // Looks for the expected text anywhere in the message, so a case may give just the
            // part that matters.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << "\n  wanted: " << c.expected;
        }
        // Destroyed objects leave the world's list at the end of a frame, so one must pass before
        // the count is compared.
        tw.Step(1);
        EXPECT_EQ(tw.World().Find("Hero"), nullptr) << "nothing of a bad file is built";
        // Also not the half-built object: a later file must not resolve a path into it.
        EXPECT_EQ(tw.World().AllObjects().size(), objectsBefore) << c.expected;
    }
    // Templates go through the same loader.
    try {
        LevelData::BuildTemplateJson(tw.World(), Json::parse(R"({"name": 7})"), "templates/T.json");
        ADD_FAILURE() << "no error for a template named 7";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("templates/T.json, object '7', field 'name'"),
                  std::string::npos)
            << e.what();
    }
}

namespace {
// Left out of every registry. AddComponent still takes it, but a copy, which needs the registered
// type, cannot be made.
struct Unlisted : Component {
    ENGINE_COMPONENT(Unlisted)
};
}  // namespace

// The unregistered component sits on the child while the root's own can be copied, so the failure
// concerns a part of the tree and the whole copy must be withdrawn.
TEST_F(ObjectFixture, CopyOfAnUnregisteredComponentFailsAndLeavesNoHalfCopy) {
    GameObject& src = tw.World().CreateObject("src");
    src.AddComponent<Probe>();
    tw.World().CreateObject("part", &src).AddComponent<Unlisted>();
    const size_t count = tw.World().AllObjects().size();
    EXPECT_THROW(tw.World().Instantiate(src, Vec2{1, 1}), Error);
    // Lets the frame end remove whatever the failed copy had already made.
    tw.Step(1);
    EXPECT_EQ(tw.World().AllObjects().size(), count);
}

namespace {
// Service hooks that throw are logged; the rest of the frame still runs.
struct FaultyService : Service {
    void PollInput(World&) override { throw Error("no pad"); }
    void PhysicsStep(World&, double) override { throw Error("bad step"); }
    void Animate(World&, double) override { throw Error("bad pose"); }
};
}  // namespace

// Three hooks from different parts of the frame throw. The probe's Update count shows that the
// middle of the frame still runs, and the destroyed object's absence that its end does.
TEST_F(ObjectFixture, AnErrorInAServiceHookIsLoggedAndTheFrameGoesOn) {
    // The world takes over ownership of the service through the unique_ptr.
    tw.World().AddService(std::make_unique<FaultyService>());
    GameObject& o = tw.World().CreateObject("busy");
    o.AddComponent<Probe>();
    GameObject& doomed = tw.World().CreateObject("doomed");
    tw.World().Destroy(doomed);
    tw.Step(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p:Update"), 2);
    EXPECT_EQ(tw.World().Find("doomed"), nullptr) << "the frame reached its end";
    EXPECT_TRUE(tw.LogHas("FaultyService.PollInput: no pad"));
    EXPECT_TRUE(tw.LogHas("FaultyService.PhysicsStep: bad step"));
    EXPECT_TRUE(tw.LogHas("FaultyService.Animate: bad pose"));
}

// The JSON breaks off in the middle, so parsing fails before an object can be built. The second
// step shows that frames go on after the failure.
TEST_F(ObjectFixture, ABrokenSceneFileIsLoggedAndTheGameGoesOn) {
    tw.AddScene(7, R"({"objects": [ {"name": "x", )");
    tw.World().LoadScene(7);
    tw.Step(2);
    EXPECT_TRUE(tw.LogHas("Scene 7 not loaded"));
}

// A load that fails must not leave the player in the old level or in a half-built one: scene 0
// takes its place.
TEST_F(ObjectFixture, AFailedLoadDuringPlayGoesBackToTheTitle) {
    tw.AddScene(0, R"({"objects": [{"name": "title"}]})");
    tw.AddScene(3, R"({"objects": [{"name": "level"}]})");
    // Valid JSON, but an unknown component: the build fails after some objects were made.
    tw.AddScene(8, R"({"objects": [{"name": "half"}, {"name": "bad",
                      "components": [{"type": "NoSuchType"}]}]})");
    // Called between frames, LoadSceneNow loads inside the call and returns true, unlike the same
    // call made from an Update.
    ASSERT_TRUE(tw.World().LoadSceneNow(3));
    // Scene 8 fails while it is being built, with "half" already made; scene 42 was never added,
    // so there is nothing to build from.
    for (int broken : {8, 42}) {  // a bad file, a scene not in the list
        tw.World().LoadScene(broken);
        tw.Step(1);
        EXPECT_EQ(tw.World().ActiveScene(), 0) << broken;
        EXPECT_NE(tw.World().Find("title"), nullptr) << broken;
        EXPECT_EQ(tw.World().Find("level"), nullptr) << broken;
        EXPECT_EQ(tw.World().Find("half"), nullptr) << "nothing of the failed build stays";
        EXPECT_TRUE(
            tw.LogHas("Scene " + std::to_string(broken) + " failed to load: back to the title"));
        // Back to the level, so that the next round starts from play again and not from the title.
        ASSERT_TRUE(tw.World().LoadSceneNow(3));
    }
}

// The registered type reaches a component by strings alone. Hurt takes hp from its default 3 to 2,
// SetField puts 9 there, and an unknown operation or a value of the wrong kind throws.
TEST_F(ObjectFixture, OperationsAndFieldsByName) {
    GameObject& o = tw.World().CreateObject("target");
    auto& p = o.AddComponent<Probe>();
    const ComponentType& type = tw.Registry().Require("Probe");
    type.Call(p, "Hurt");
    EXPECT_EQ(p.hp, 2);
    type.SetField(p, "hp", 9, LoadContext{});
    EXPECT_EQ(p.hp, 9);
    EXPECT_THROW(type.Call(p, "Heal"), Error);
    EXPECT_THROW(type.SetField(p, "hp", "x", LoadContext{}), Error);
}

TEST_F(ObjectFixture, ChildTransformsFollowTheParent) {
    GameObject& parent = tw.World().CreateObject("parent");
    GameObject& child = tw.World().CreateObject("child", &parent);
    child.SetLocalPosition({1, 0, 0});
    // The turn by 90 degrees carries the child's local (1, 0) to (0, 1), and the parent's (10, 5)
    // added to it gives (10, 6).
    parent.SetPosition(Vec2{10, 5});
    parent.SetLocalRotation(90);
    Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 6, 1e-5);
    // Setting a world position stores a local one. The offset (-10, -5) from the parent, turned
    // back by 90 degrees, is (-5, 10), and that is what stays when the parent turns to 0.
    child.SetPosition(Vec2{0, 0});
    parent.SetLocalRotation(0);
    EXPECT_NEAR(child.Position().x, 5, 1e-5);  // local (-5, 10) after undoing the turn
    EXPECT_NEAR(child.Position().y, 15, 1e-5);
}

// The whole file or copy has to exist before its first Awake runs; otherwise what a component
// finds would depend on where it stands in the file.
TEST_F(ObjectFixture, EveryObjectOfAFileOrCopyIsFindableFromAnyAwake) {
    tw.LoadJson(R"({"objects": [
        {"name": "early", "components": [{"type": "Finder", "look": "late-child"}]},
        {"name": "late", "children": [{"name": "late-child"}]},
        {"name": "hidden", "active": false},
        {"name": "seeker", "components": [{"type": "Finder", "look": "hidden"}]}]})");
    EXPECT_TRUE(tw.Require("early").RequireComponent<Finder>().found);
    // An inactive object stays hidden from Awake as well, which also shows that the finder can
    // report a miss.
    EXPECT_FALSE(tw.Require("seeker").RequireComponent<Finder>().found);

    // Here the root's Awake looks for its own child, which comes after it in the template.
    auto tpl = LevelData::BuildTemplateJson(tw.World(), Json::parse(R"({"name": "Hero",
        "components": [{"type": "Finder", "look": "LifePoint"}],
        "children": [{"name": "LifePoint"}]})"),
                                            "templates/hero.json");
    GameObject& hero = tw.World().Instantiate(*tpl, Vec2{0, 0});
    EXPECT_TRUE(hero.RequireComponent<Finder>().found);
}

// OnDestroy runs while the parent is already being taken down, so a child added at that point was
// not there when the destruction was asked for.
TEST_F(ObjectFixture, AChildMadeDuringOnDestroyGoesWithItsParent) {
    GameObject& parent = tw.World().CreateObject("dying");
    parent.AddComponent<Spawner>();
    tw.World().Destroy(parent);
    tw.Step(2);
    // Goes through the full list, because Find would miss an inactive orphan.
    for (auto& o : tw.World().AllObjects())
        EXPECT_NE(o->Name(), "orphan");
}

TEST_F(ObjectFixture, ASceneAskedForAtOnceInsideAFrameLoadsAtItsEnd) {
    tw.AddScene(6, R"({"objects": [{"name": "six"}]})");
    GameObject& o = tw.World().CreateObject("asker");
    // The load removes the asker, so this shared pointer keeps its component alive for reading the
    // answer afterwards.
    auto keep = o.AddComponent<Loader>().shared_from_this();
    GameObject& later = tw.World().CreateObject("later");  // updated after the request
    later.AddComponent<Probe>();
    tw.Step(1);
    EXPECT_FALSE(static_cast<Loader&>(*keep).answer);
    EXPECT_TRUE(tw.LogHas("Scene 6 requested during a frame"));
    // The probe updated after the request, so the frame was finished with the old scene's objects
    // still in place.
    EXPECT_NE(std::find(events.begin(), events.end(), "p:Update"), events.end());
    EXPECT_EQ(tw.World().ActiveScene(), 6);
    EXPECT_NE(tw.World().Find("six"), nullptr);
}

namespace {

// Notes its Update; the one labelled "B" runs a change in its Update of frame 2.
struct Ticker : Component {
    ENGINE_COMPONENT(Ticker)
    static inline std::vector<std::string>* trace = nullptr;
    // Shared by every Ticker, like trace, so a test can change what B does without touching the
    // component.
    static inline std::function<void()> change;
    std::string label;
    void Update() override {
        // Writes without a null check: trace must be set before a frame updates a Ticker.
        trace->push_back(label + "@" + std::to_string(GetWorld().Time().frameCount));
        if (label == "B" && GetWorld().Time().frameCount == 2 && change) change();
    }
};

}  // namespace

// The per-frame pass calls what is live when it reaches it, in lookup order: a change made by
// an Update shows in the same pass for the components after it, and from the next frame for
// those before it; new components wait for their Start, removed ones are never called again.
TEST(ObjectLists, ChangesDuringThePerFramePassTakeEffectInLookupOrder) {
    using T = Ticker;
    using Fn = std::function<void(TestWorld&, T&, T&)>;  // (world, A, C)
    // A null setup means the case starts from three running components; change is given in every
    // case.
    struct Case {
        const char* what;
        Fn setup, change;
        std::vector<std::string> frames2and3;
    };
    // Switching C off spares it the call still to come in frame 2, while destroying its object or
    // removing the component leaves it that call and takes it away from frame 3 on. The added A2
    // first runs in frame 3, right behind A, because it shares A's object.
    const Case cases[] = {
        {"later object shown",
         [](TestWorld&, T&, T& c) { c.Object().SetActive(false); },
         [](TestWorld&, T&, T& c) { c.Object().SetActive(true); },
         {"A@2", "B@2", "C@2", "A@3", "B@3", "C@3"}},
        {"earlier object shown",
         [](TestWorld&, T& a, T&) { a.Object().SetActive(false); },
         [](TestWorld&, T& a, T&) { a.Object().SetActive(true); },
         {"B@2", "C@2", "A@3", "B@3", "C@3"}},
        {"earlier one switched on",
         [](TestWorld&, T& a, T&) { a.SetEnabled(false); },
         [](TestWorld&, T& a, T&) { a.SetEnabled(true); },
         {"B@2", "C@2", "A@3", "B@3", "C@3"}},
        {"later one switched off",
         nullptr,
         [](TestWorld&, T&, T& c) { c.SetEnabled(false); },
         {"A@2", "B@2", "A@3", "B@3"}},
        {"later object destroyed",
         nullptr,
         [](TestWorld& tw, T&, T& c) { tw.World().Destroy(c.Object()); },
         {"A@2", "B@2", "C@2", "A@3", "B@3"}},
        {"later component removed",
         nullptr,
         [](TestWorld& tw, T&, T& c) { tw.World().RemoveComponent(c); },
         {"A@2", "B@2", "C@2", "A@3", "B@3"}},
        {"component added to an earlier object",
         nullptr,
         [](TestWorld&, T& a, T&) { a.Object().AddComponent<Ticker>().label = "A2"; },
         {"A@2", "B@2", "C@2", "A@3", "A2@3", "B@3", "C@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case starts the frame count again, so the step below is frame 1 and
        // the two after it are frames 2 and 3.
        TestWorld tw;
        tw.Registry().Add<Ticker>();
        std::vector<std::string> trace;
        Ticker::trace = &trace;
        Ticker* t[3];
        for (int i = 0; i < 3; ++i) {
            const std::string label(1, static_cast<char>('A' + i));
            t[i] = &tw.World().CreateObject(label).AddComponent<Ticker>();
            t[i]->label = label;
        }
        tw.Step();  // all started
        // Runs after frame 1, so a component hidden here has already had its Start and can update
        // as soon as it is shown.
        if (c.setup) c.setup(tw, *t[0], *t[2]);
        // Captures the loop's locals by reference and must be replaced before the next case
        // reaches frame 2.
        Ticker::change = [&] { c.change(tw, *t[0], *t[2]); };
        trace.clear();
        tw.Step(2);
        EXPECT_EQ(trace, c.frames2and3);
    }
    // Both statics refer to locals of the loop and must not outlive them.
    Ticker::change = nullptr;
    Ticker::trace = nullptr;
}

// Entries added during a pass: one before the entry the pass is at waits for the next pass, one
// behind it is visited in this one, also when the additions move the whole list in memory.
TEST(ObjectLists, APassGoesOnInOrderWhenEntriesAreAddedDuringIt) {
    using Key = ComponentList::Key;
    // Owns the components, as the list is handed plain references. Holding them through unique_ptr
    // keeps their addresses fixed while this vector grows.
    std::vector<std::unique_ptr<Ticker>> comps;
    auto make = [&](unsigned long long order) {
        comps.push_back(std::make_unique<Ticker>());
        comps.back()->label = std::to_string(order);
        return std::pair<Ticker*, Key>{comps.back().get(), Key{order, 0}};
    };
    ComponentList list;
    for (unsigned long long k : {10ull, 20ull, 30ull})
        list.Add(*make(k).first, Key{k, 0});
    std::vector<std::string> seen;
    bool added = false;
    list.ForEach([&](Component& c) {
        auto& t = static_cast<Ticker&>(c);
        seen.push_back(t.label);
        // Adds once, while the pass stands at 20, so there is an entry behind it and one ahead of
        // it.
        if (t.label != "20" || added) return;
        added = true;
        auto add = [&](unsigned long long k) {
            auto [p, key] = make(k);
            list.Add(*p, key);
        };
        // Key 5 sorts before 20, where the pass has already been; 25 falls between 20 and 30 and
        // is still to come.
        add(5);
        add(25);
        for (unsigned long long k = 100; k < 164; ++k)  // past any reserve: the list moves
            add(k);
    });
    std::vector<std::string> want{"10", "20", "25", "30"};
    for (int k = 100; k < 164; ++k)
        want.push_back(std::to_string(k));
    EXPECT_EQ(seen, want);
    seen.clear();
    list.ForEach([&](Component& c) { seen.push_back(static_cast<Ticker&>(c).label); });
    // Stops the test here if the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "5");
    // The 3 first entries, 5 and 25, and the 64 from 100 to 163 make 69; the first pass saw 68,
    // without the 5.
    EXPECT_EQ(seen.size(), 69u);
}
