// UI: layout, slider values and events, pointer routing, data-bound clicks.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/input.h"
#include "platform/ui.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records what reaches it: pointer events and bound operations.
struct Probe : Component, PointerHandler {
    ENGINE_COMPONENT(Probe)
    std::vector<std::string> seen;
    // Starts at -1, below the 0 to 100 range of the slider test, so an unchanged value proves that
    // ReadSlider has not run.
    float senderValue = -1;
    void OnPointerDown(const PointerData& p) override { Note("down", p); }
    void OnDrag(const PointerData& p) override { Note("drag", p); }
    void OnPointerUp(const PointerData& p) override { Note("up", p); }
    void OnPointerClick(const PointerData& p) override { Note("click", p); }
    // Writes one event as name, pointer id, "@" and the position cut to whole numbers. Positions
    // arrive here with a bottom-left origin, so finger 1 pressed at x 10, 710 pixels from the top,
    // is noted as "down1@10,10".
    void Note(const char* what, const PointerData& p) {
        seen.push_back(std::string(what) + std::to_string(p.id) + "@" +
                       std::to_string(static_cast<int>(p.position.x)) + "," +
                       std::to_string(static_cast<int>(p.position.y)));
    }
    void Hit() { seen.push_back("Hit"); }
    // A bound operation gets no argument, so the value comes from the sender of the event being
    // dispatched. When that sender is no Slider, or there is none, the old value stays.
    void ReadSlider() {
        if (auto* s = UiEventSenderAs<Slider>()) senderValue = s->Value();
    }
};

struct UiFixture : ::testing::Test {
    TestWorld tw;
    // The operations must be in the registry before a test loads its scene, because the JSON names
    // both the Probe type and the operations "Hit" and "ReadSlider" as text.
    void SetUp() override {
        tw.Registry().Add<Probe>().Op("Hit", &Probe::Hit).Op("ReadSlider", &Probe::ReadSlider);
    }
    // Looks an object up by its full path from the root, such as "Low/A", and throws when there is
    // none, so a mistyped path fails the test with a message and not through a null reference. The
    // loop does not stop at a match: of two objects with the same path, the last would win.
    Probe& ProbeOf(std::string_view path) {
        GameObject* o = nullptr;
        for (auto& obj : tw.World().AllObjects())
            if (obj->Path() == path) o = obj.get();
        if (!o) throw Error("no object " + std::string(path));
        return o->RequireComponent<Probe>();
    }
    // Pointer events take top-left pixels.
    void Pointer(PointerEvent::Kind k, int id, float x, float yTop) {
        // Calls the UI directly, without Input or a frame step, so handlers have run when this
        // returns. The tests think in bottom-left points on a screen 720 high and therefore pass
        // 720 - y.
        UI::Get().HandlePointer(PointerEvent{k, id, Vec2{x, yTop}});
    }
};

// Builds the JSON of one object whose anchors and pivot are all zero, so x and y place its lower
// left corner relative to the parent's. `extra` is pasted right after the RectTransform and must
// begin with a comma; `children` is a list of objects joined by commas, without one at the end.
std::string Box(const char* name, int x, int y, int w, int h, const char* extra = "",
                const char* children = "") {
    // The finished text, nested children included, has to stay below 1024 bytes: snprintf cuts the
    // rest off, and the JSON would no longer parse.
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  R"({"name": "%s", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                  "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [%d, %d],
                  "sizeDelta": [%d, %d]}%s], "children": [%s]})",
                  name, x, y, w, h, extra, children);
    return buf;
}

TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndScale) {
    tw.LoadJson(R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "scaleFactor": 2}],
      "children": [{"name": "Panel", "components": [{"type": "RectTransform",
        "anchorMin": [0.5, 0], "anchorMax": [1, 1], "pivot": [0, 1],
        "anchoredPosition": [10, -20], "sizeDelta": [-40, -100]}],
        "children": [{"name": "Dot", "components": [{"type": "RectTransform",
          "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [10, 10]}]}]}]}]})");
    // Canvas units: 640 x 360. Panel anchors span x 320..640, y 0..360.
    auto& panel = tw.Require("Panel").RequireComponent<RectTransform>();
    // The size is the anchor span plus sizeDelta: 320 - 40 = 280 wide and 360 - 100 = 260 high.
    // The pivot (0, 1) is the top left corner, set at the same corner of the anchor span plus the
    // offset: (320 + 10, 360 - 20) = (330, 340), which leaves the bottom edge at 80.
    UiRect r = panel.CanvasRect();
    EXPECT_FLOAT_EQ(r.width, 280);
    EXPECT_FLOAT_EQ(r.height, 260);
    EXPECT_FLOAT_EQ(r.x, 330);
    EXPECT_FLOAT_EQ(r.y + r.height, 340);
    // Screen pixels are canvas units times the scale factor of 2: 330 becomes 660 and 280 becomes
    // 560.
    UiRect sr = panel.ScreenRect();
    EXPECT_FLOAT_EQ(sr.x, 660);
    EXPECT_FLOAT_EQ(sr.width, 560);
    auto& dot = tw.Require("Dot").RequireComponent<RectTransform>();
    // The dot is centred on the panel's top right corner, (610, 340) in canvas units, which is
    // (1220, 680) on the screen.
    EXPECT_EQ(dot.ScreenPosition(), (Vec2{(330 + 280) * 2.f, 340 * 2.f}));
    dot.SetScreenPosition({100, 50});
    EXPECT_EQ(dot.ScreenPosition(), (Vec2{100, 50}));
    // 20 pixels to the right of the pivot are 10 local units, since the scale is divided out
    // again.
    EXPECT_EQ(dot.ScreenToLocal({120, 50}), (Vec2{10, 0}));
    // The dot is 10 units wide, so 20 pixels, and covers x 90 to 110 and y 40 to 60 around its new
    // centre. The first point lies inside, the second one pixel past the right edge.
    EXPECT_TRUE(dot.ContainsScreenPoint({105, 55}));
    EXPECT_FALSE(dot.ContainsScreenPoint({111, 50}));
}

TEST_F(UiFixture, SliderClampsAndReportsEveryChange) {
    tw.LoadJson(R"({"objects": [
      {"name": "Listener", "components": [{"type": "Probe"}]},
      {"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "S", "components": [{"type": "RectTransform"},
          {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 150,
           "onValueChangedObject": "Listener", "onValueChangedComponent": "Probe",
           "onValueChangedOp": "ReadSlider"}]}]}]})");
    auto& s = tw.Require("S").RequireComponent<Slider>();
    auto& probe = tw.Require("Listener").RequireComponent<Probe>();
    EXPECT_FLOAT_EQ(s.Value(), 100);  // the scene value is clamped without an event
    EXPECT_FLOAT_EQ(probe.senderValue, -1);
    std::vector<float> heard;
    // A second listener beside the one bound in the scene data. Both have to hear the same
    // changes, and both read the value through the sender, which is only set during the dispatch.
    s.onValueChanged.AddListener([&] { heard.push_back(UiEventSenderAs<Slider>()->Value()); });

    // The rows depend on their order, as each starts from the value the row before left, the first
    // from 100. An event is due only if the clamped value differs from the stored one: 250 after 0
    // gives 100 with an event, then 100 again gives none.
    struct Case {
        float set, want;
        bool event;
    } cases[] = {{73.9f, 73.9f, true}, {73.9f, 73.9f, false}, {-5, 0, true},
                 {250, 100, true},     {100, 100, false},     {50, 50, true}};
    for (const Case& c : cases) {
        size_t before = heard.size();
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.want) << c.set;
        EXPECT_EQ(heard.size(), before + (c.event ? 1 : 0)) << c.set;
        if (c.event) {
            EXPECT_FLOAT_EQ(heard.back(), c.want);
            EXPECT_FLOAT_EQ(probe.senderValue, c.want);
        }
    }
    // Outside a dispatch there is no sender, so code that runs later cannot mistake an old slider
    // for the current one.
    EXPECT_EQ(UiEventSender(), nullptr);
    // A smaller range re-clamps the value, with its event.
    s.SetMaxValue(20);
    // The value was 50 from the last row, above the new maximum.
    EXPECT_FLOAT_EQ(s.Value(), 20);
    EXPECT_FLOAT_EQ(heard.back(), 20);
    s.wholeNumbers = true;
    s.SetValue(7.6f);
    // With whole numbers 7.6 is rounded to the nearest, 8, not cut to 7.
    EXPECT_FLOAT_EQ(s.Value(), 8);
    s.SetValueWithoutNotify(3);
    // The last value heard is still the 8: setting 3 without notice reached no listener.
    EXPECT_FLOAT_EQ(heard.back(), 8);
}

TEST_F(UiFixture, SliderFollowsTheDraggedPointerAndMovesItsHandle) {
    // The handle sits inside Area, and Area's 200 pixels from x 100 to 300 are the track the value
    // is measured on. S itself fills the whole canvas, so measuring on S would give other values.
    std::string handle = Box("Handle", 0, 0, 20, 20, R"(,{"type": "Image"})");
    std::string area = Box("Area", 100, 100, 200, 20, R"(,{"type": "Image"})", handle.c_str());
    tw.LoadJson(std::string(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}],
      "children": [{"name": "S", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Slider",
        "minValue": 10, "maxValue": 20, "handleRect": "C/S/Area/Handle"}], "children": [)") +
                area + "]}]}]}");
    auto& s = tw.Require("S").RequireComponent<Slider>();
    auto& h = tw.Require("Handle").RequireComponent<RectTransform>();
    Pointer(PointerEvent::Kind::Down, 0, 150, 720 - 110);  // a quarter along the track
    // (150 - 100) / 200 = 0.25 of the track, and 10 + 0.25 * (20 - 10) = 12.5. The handle shows
    // the same fraction through its anchor, not through a pixel offset.
    EXPECT_FLOAT_EQ(s.Value(), 12.5f);
    EXPECT_FLOAT_EQ(h.anchorMin.x, 0.25f);
    Pointer(PointerEvent::Kind::Drag, 0, 1000, 0);  // far outside: clamped, still followed
    EXPECT_FLOAT_EQ(s.Value(), 20);
    Pointer(PointerEvent::Kind::Up, 0, 1000, 0);
    // A press at x 100, the left end of the track, would mean 10; the value staying at 20 shows
    // that the press was ignored.
    s.interactable = false;
    Pointer(PointerEvent::Kind::Down, 0, 100, 720 - 110);
    EXPECT_FLOAT_EQ(s.Value(), 20);
}

TEST_F(UiFixture, PointersGoToTheTopmostCatcherAndStayWithIt) {
    const char* probe = R"(,{"type": "Image"},{"type": "Probe"})";
    // The child has an Image but no Probe: it catches the pointer, and the event then goes up to
    // the nearest handler, A.
    std::string child = Box("Child", 50, 50, 50, 50, R"(,{"type": "Image"})");
    std::string a = Box("A", 0, 0, 200, 200, probe, child.c_str());
    std::string b = Box("B", 100, 100, 200, 200, probe);
    std::string glass = Box("Glass", 0, 0, 1280, 720,
                            R"(,{"type": "Image", "raycastTarget": false},{"type": "Probe"})");
    // Hidden is the last sibling, covers the whole screen and has all it needs to catch, so only
    // its being inactive keeps it from taking each press on the Low canvas.
    std::string hidden = Box("Hidden", 0, 0, 1280, 720, probe);
    std::string top = Box("Top", 250, 250, 100, 100, probe);
    // High is listed before Low on purpose: by scene order alone Low would lie on top, so at (300,
    // 300) the sortingOrder of 5 has to decide.
    tw.LoadJson(R"({"objects": [
      {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [)" +
                top + R"(]},
      {"name": "Low", "components": [{"type": "Canvas"}], "children": [)" +
                a + "," + b + "," + glass + "," + hidden + "]}]}");
    tw.Require("Hidden").SetActive(false);
    struct Case {
        float x, y;  // screen points (bottom-left origin)
        const char* want;
    } cases[] = {
        {10, 10, "Low/A"},       // only A
        {150, 150, "Low/B"},     // B is the later sibling, above A
        {75, 75, "Low/A"},       // A's child catches, A handles (no handler on the child)
        {300, 300, "High/Top"},  // a higher canvas is above a later one
        {600, 600, ""},          // nothing catches (glass does not, hidden is inactive)
    };
    for (const Case& c : cases) {
        for (const char* p : {"Low/A", "Low/B", "High/Top", "Low/Glass"})
            ProbeOf(p).seen.clear();
        Pointer(PointerEvent::Kind::Down, 0, c.x, 720 - c.y);
        Pointer(PointerEvent::Kind::Up, 0, c.x, 720 - c.y);
        for (const char* p : {"Low/A", "Low/B", "High/Top", "Low/Glass"}) {
            bool wanted = std::string(p) == c.want;
            // A full press makes three entries, down, up and click, on the wanted probe. The
            // others must stay empty, which also shows that an event does not reach objects lying
            // underneath.
            EXPECT_EQ(ProbeOf(p).seen.size(), wanted ? 3u : 0u) << p << " at " << c.x << "," << c.y;
        }
    }

    // Two fingers at once: each id keeps its handler from down to up, even when it leaves it.
    auto& pa = ProbeOf("Low/A");
    auto& pt = ProbeOf("High/Top");
    pa.seen.clear();
    pt.seen.clear();
    Pointer(PointerEvent::Kind::Down, 1, 10, 720 - 10);
    Pointer(PointerEvent::Kind::Down, 2, 300, 720 - 300);
    Pointer(PointerEvent::Kind::Drag, 1, 600, 720 - 600);
    Pointer(PointerEvent::Kind::Drag, 2, 310, 720 - 300);
    Pointer(PointerEvent::Kind::Up, 1, 600, 720 - 600);  // released outside: no click
    Pointer(PointerEvent::Kind::Up, 2, 310, 720 - 300);
    // Nothing lies under (600, 600), yet A still gets the drag and the up there. The second finger
    // moves only to (310, 300), inside Top's 250 to 350, so its release counts as a click and
    // follows the up.
    EXPECT_EQ(pa.seen, (std::vector<std::string>{"down1@10,10", "drag1@600,600", "up1@600,600"}));
    EXPECT_EQ(pt.seen, (std::vector<std::string>{"down2@300,300", "drag2@310,300", "up2@310,300",
                                                 "click2@310,300"}));
    EXPECT_EQ(UI::Get().ActivePointers(), 0u);

    // An id pressed again before its up (the up was lost) ends where it was, without a click;
    // a stray drag or up of an id that is not down reaches nobody.
    pt.seen.clear();
    Pointer(PointerEvent::Kind::Down, 3, 300, 720 - 300);
    Pointer(PointerEvent::Kind::Drag, 3, 320, 720 - 300);
    Pointer(PointerEvent::Kind::Down, 3, 330, 720 - 330);
    Pointer(PointerEvent::Kind::Up, 3, 330, 720 - 330);
    Pointer(PointerEvent::Kind::Drag, 4, 300, 720 - 300);
    Pointer(PointerEvent::Kind::Up, 4, 300, 720 - 300);
    // The second down first ends the old press with an up at its last known position, (320, 300),
    // not at the new one. Only then does the new press begin, with its own up and click. Id 4
    // leaves no entry.
    EXPECT_EQ(pt.seen,
              (std::vector<std::string>{"down3@300,300", "drag3@320,300", "up3@320,300",
                                        "down3@330,330", "up3@330,330", "click3@330,330"}));
    EXPECT_EQ(UI::Get().ActivePointers(), 0u);
}

// A nested canvas that sorts on its own lies above a later, higher canvas; without the switch
// it stays in its parent's tree, below.
TEST_F(UiFixture, ANestedCanvasCanSortOnItsOwn) {
    // Both passes build the same tree; only the Canvas on the panel differs. With it the panel
    // sorts at 9, above Dialogue's 5; without it the panel counts as part of Hud at 2, below.
    for (bool own : {true, false}) {
        const char* probe = R"(,{"type": "Image"},{"type": "Probe"})";
        std::string panel = Box("Panel", 0, 0, 1280, 720,
                                own ? R"(,{"type": "Canvas",
            "sortingOrder": 9, "overrideSorting": true},{"type": "Image"},{"type": "Probe"})"
                                    : probe);
        std::string box = Box("Box", 0, 0, 1280, 200, probe);
        tw.LoadJson(R"({"objects": [
          {"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [)" +
                    panel + R"(]},
          {"name": "Dialogue", "components": [{"type": "Canvas", "sortingOrder": 5}],
           "children": [)" +
                    box + "]}]}");
        // The point (100, 100) lies in both the full-screen panel and the box, which is 200 high,
        // so sorting alone decides who gets the three events.
        Pointer(PointerEvent::Kind::Down, 0, 100, 720 - 100);
        Pointer(PointerEvent::Kind::Up, 0, 100, 720 - 100);
        EXPECT_EQ(ProbeOf("Hud/Panel").seen.size(), own ? 3u : 0u) << own;
        EXPECT_EQ(ProbeOf("Dialogue/Box").seen.size(), own ? 0u : 3u) << own;
        // Above the box it is the panel either way.
        ProbeOf("Hud/Panel").seen.clear();
        Pointer(PointerEvent::Kind::Down, 0, 100, 720 - 500);
        Pointer(PointerEvent::Kind::Up, 0, 100, 720 - 500);
        EXPECT_EQ(ProbeOf("Hud/Panel").seen.size(), 3u) << own;
        // The next pass uses the same paths, so the old roots must be gone before it loads;
        // otherwise ProbeOf and the pointer could meet objects of both passes.
        for (const char* root : {"Hud", "Dialogue"})
            tw.World().Destroy(tw.Require(root));
        tw.Step(1);
    }
}

TEST_F(UiFixture, ButtonClickBoundInDataCallsTheOperation) {
    std::string ok = Box("Ok", 0, 0, 100, 40,
                         R"(,{"type": "Image"},{"type": "Button", "onClickObject": "Menu",
                            "onClickComponent": "Probe", "onClickOp": "Hit"})");
    std::string off = Box("Off", 200, 0, 100, 40,
                          R"(,{"type": "Image"},{"type": "Button", "interactable": false,
                             "onClickObject": "Menu", "onClickComponent": "Probe", "onClickOp": "Hit"})");
    // Loading accepts the unknown operation name; it shows up only when the button is clicked, as
    // a log line and not as an exception.
    std::string broken = Box("Broken", 400, 0, 100, 40,
                             R"(,{"type": "Image"},{"type": "Button", "onClickObject": "Menu",
                                "onClickComponent": "Probe", "onClickOp": "Nope"})");
    tw.LoadJson(R"({"objects": [{"name": "Menu", "components": [{"type": "Probe"}]},
      {"name": "C", "components": [{"type": "Canvas"}], "children": [)" +
                ok + "," + off + "," + broken + "]}]}");
    auto& menu = tw.Require("Menu").RequireComponent<Probe>();
    tw.Require("Ok").RequireComponent<Button>().Click();
    EXPECT_EQ(menu.seen, std::vector<std::string>{"Hit"});
    // 700 pixels from the top is 20 from the bottom, the middle of the 40 high buttons. They cover
    // x 0 to 100, 200 to 300 and 400 to 500.
    Pointer(PointerEvent::Kind::Down, 0, 50, 700);
    Pointer(PointerEvent::Kind::Up, 0, 50, 700);
    EXPECT_EQ(menu.seen.size(), 2u);
    Pointer(PointerEvent::Kind::Down, 0, 250, 700);  // not interactable
    Pointer(PointerEvent::Kind::Up, 0, 250, 700);
    EXPECT_EQ(menu.seen.size(), 2u);
    tw.Require("Off").RequireComponent<Button>().Click();  // code still can
    EXPECT_EQ(menu.seen.size(), 3u);
    Pointer(PointerEvent::Kind::Down, 0, 450, 700);
    Pointer(PointerEvent::Kind::Up, 0, 450, 700);
    EXPECT_TRUE(tw.LogHas("Probe has no operation 'Nope'"));
    // Pressed on the button, released off it: no click.
    Pointer(PointerEvent::Kind::Down, 0, 50, 700);
    // x 150 lies in the gap between Ok and Off, so the release is over no button at all.
    Pointer(PointerEvent::Kind::Up, 0, 150, 700);
    EXPECT_EQ(menu.seen.size(), 3u);
    // Also through the registry, as clip events and timelines do.
    tw.Registry().Require("Button").Call(tw.Require("Ok").RequireComponent<Button>(), "Click");
    EXPECT_EQ(menu.seen.size(), 4u);

    // A listener that adds a listener (a menu wiring its next page): the new one runs from the
    // next click on; a listener that throws is logged and the others still run.
    auto& button = tw.Require("Ok").RequireComponent<Button>();
    int added = 0, after = 0;
    // Each click adds one more counting listener. The first click adds one that does not run yet;
    // the second runs that one and adds another, so `added` is 1 and not 2.
    button.onClick.AddListener([&] { button.onClick.AddListener([&] { ++added; }); });
    // Throws an int, not an exception class, so the dispatch has to catch anything thrown. The
    // counter registered after it proves that the loop went on.
    button.onClick.AddListener([] { throw 42; });
    button.onClick.AddListener([&] { ++after; });
    button.Click();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(UiEventSender(), nullptr) << "the sender is reset after a throwing listener";
    button.Click();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(after, 2);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsGraphic) {
    std::string mark = Box("Mark", 0, 0, 10, 10, R"(,{"type": "Image", "raycastTarget": false})");
    std::string box =
        Box("Box", 0, 0, 40, 40,
            R"(,{"type": "Image"},{"type": "Toggle", "isOn": true, "graphic": "C/Box/Mark"})",
            mark.c_str());
    tw.LoadJson(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [)" +
                box + "]}]}");
    auto& t = tw.Require("Box").RequireComponent<Toggle>();
    // The graphic is shown and hidden by switching the object's own active flag, so ActiveSelf
    // tells what the toggle displays.
    GameObject& markObj = *tw.Require("Box").FindChild("Mark");
    EXPECT_TRUE(markObj.ActiveSelf());
    int events = 0;
    t.onValueChanged.AddListener([&] { ++events; });
    Pointer(PointerEvent::Kind::Down, 0, 20, 700);
    Pointer(PointerEvent::Kind::Up, 0, 20, 700);
    EXPECT_FALSE(t.IsOn());
    EXPECT_FALSE(markObj.ActiveSelf());
    EXPECT_EQ(events, 1);
    // The click has already turned it off, so this changes nothing and sends no event; the next
    // call does change it, and sends one even though it comes from code.
    t.SetIsOn(false);
    EXPECT_EQ(events, 1);
    t.SetIsOn(true);
    EXPECT_TRUE(markObj.ActiveSelf());
    EXPECT_EQ(events, 2);
}

// An unknown name must stop the load with an Error, not fall back to a default, so that a typing
// mistake in level data is noticed at once.
TEST_F(UiFixture, BadEnumNamesAreLoadErrors) {
    EXPECT_THROW(LevelData::BuildSceneJson(tw.World(), Json::parse(R"({"objects": [{"name": "T",
        "components": [{"type": "Text", "alignment": "Middle"}]}]})"),
                                           "bad.json"),
                 Error);
    EXPECT_THROW(LevelData::BuildSceneJson(tw.World(), Json::parse(R"({"objects": [{"name": "C",
        "components": [{"type": "Canvas", "renderMode": "World"}]}]})"),
                                           "bad.json"),
                 Error);
}

}  // namespace

TEST_F(UiFixture, ScriptedPointerEventsReachTheButtonThroughInput) {
    std::string ok = Box("Ok", 0, 0, 100, 40,
                         R"(,{"type": "Image"},{"type": "Button", "onClickObject": "Menu",
                            "onClickComponent": "Probe", "onClickOp": "Hit"})");
    tw.LoadJson(R"({"objects": [{"name": "Menu", "components": [{"type": "Probe"}]},
      {"name": "C", "components": [{"type": "Canvas"}], "children": [)" +
                ok + "]}]}");
    long long now = tw.Time().frameCount;
    // Each script line begins with an absolute frame number, hence the current count is added.
    // Down and up fall on different frames, and the six steps below run past both. Positions are
    // top-left pixels, as in Pointer.
    Input::Get().Script(std::to_string(now + 2) + " pointer down 0 50 700\n" +
                        std::to_string(now + 4) + " pointer up 0 50 700\n");
    tw.Step(6);
    EXPECT_EQ(tw.Require("Menu").RequireComponent<Probe>().seen, std::vector<std::string>{"Hit"});
}
