// The keyboard inventory window on a small scene: the listed items, the cursor and its
// scrolling at both ends, the picture and the Tab toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "menus/inventory.h"
#include "menus_support.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

const char* kScene = R"({"objects": [
  {"name": "Inv", "components": [{"type": "Canvas"}, {"type": "InvSys"},
                                 {"type": "ActiveInv", "InventoryObject": "Inv/Window"}],
   "children": [{"name": "Window", "components": [{"type": "RectTransform"}], "children": [
     {"name": "List", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                     {"type": "TextboxInv", "ImgObj": "Inv/Window/Picture"}]},
     {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                        {"type": "Animator", "controller": "inventory_item"}]}]}]}]})";

struct Window {
    testing_support::TestWorld& tw;
    std::string Text() { return tw.Require("List").RequireComponent<engine::Text>().text; }
    int Picture() {
        return tw.Require("Picture").RequireComponent<engine::Animator>().GetInteger("id");
    }
    int Row() { return tw.Require("List").RequireComponent<TextboxInv>().SelectedRow(); }
    void Key(engine::Key k) {
        engine::Input::Get().SetKey(k, true);
        tw.Step();
        engine::Input::Get().SetKey(k, false);
        tw.Step();
    }
};

// The window's nine rows as text, the selected one with ">".
std::string Rows(std::vector<std::string> names) {
    std::string s;
    for (auto& n : names)
        s += n + "\n";
    return s;
}

TEST(Inventory, ListsTheNonEmptyItemsAndScrollsAtBothEnds) {
    testing_support::TestWorld tw;
    tw.LoadJson(kScene);
    tw.Step();
    Window w{tw};
    // Items 8 and 12 have a count of 0 and are never listed.
    EXPECT_EQ(w.Text(), Rows({">heart", "vesperkey", "bottle", "ghosttle", "sword", "item1",
                              "item2", "item4", "item5"}));
    EXPECT_EQ(w.Picture(), 1);

    for (int i = 0; i < 7; ++i)
        w.Key(engine::Key::DownArrow);
    EXPECT_EQ(w.Row(), 8);
    EXPECT_EQ(w.Picture(), 9);
    // Down from row 8 lands on 9 and scrolls at once: the cursor stays on row 8.
    w.Key(engine::Key::DownArrow);
    EXPECT_EQ(w.Row(), 8);
    EXPECT_EQ(w.Text(), Rows({"vesperkey", "bottle", "ghosttle", "sword", "item1", "item2", "item4",
                              ">item5", "item6"}));
    w.Key(engine::Key::DownArrow);
    w.Key(engine::Key::DownArrow);
    w.Key(engine::Key::DownArrow);
    // The last item (id 14) comes onto row 9 without a scroll; further downs change nothing.
    const std::string end =
        Rows({"ghosttle", "sword", "item1", "item2", "item4", "item5", "item6", "item8", ">item9"});
    EXPECT_EQ(w.Text(), end);
    EXPECT_EQ(w.Row(), 9);
    w.Key(engine::Key::DownArrow);
    EXPECT_EQ(w.Text(), end);
    EXPECT_EQ(w.Picture(), 14);

    // Up from row 2 lands on row 1 and scrolls one item back at once, the cursor on row 2.
    for (int i = 0; i < 7; ++i)
        w.Key(engine::Key::UpArrow);
    EXPECT_EQ(w.Row(), 2);
    w.Key(engine::Key::UpArrow);
    EXPECT_EQ(w.Row(), 2);
    EXPECT_EQ(w.Text(), Rows({"bottle", ">ghosttle", "sword", "item1", "item2", "item4", "item5",
                              "item6", "item8"}));
    EXPECT_EQ(w.Picture(), 4);
}

TEST(Inventory, ScrollingUpStopsBelowAnEmptyEntry) {
    testing_support::TestWorld tw;
    tw.LoadJson(kScene);
    tw.Step();
    Window w{tw};
    // Start the window at item 9, right after the empty item 8.
    InvSys::Uitrace(8, 1);
    auto& box = tw.Require("List").RequireComponent<TextboxInv>();
    box.Updateops(0);
    w.Key(engine::Key::DownArrow);
    w.Key(engine::Key::UpArrow);
    w.Key(engine::Key::UpArrow);
    EXPECT_EQ(w.Row(), 2);
    EXPECT_EQ(w.Text(), Rows({"item4", ">item5", "item6", "item8", "item9", "", "", "", ""}));
}

TEST(Inventory, TabTogglesTheWindowStartingShown) {
    testing_support::TestWorld tw;
    tw.LoadJson(kScene);
    tw.Step();
    Window w{tw};
    w.Key(engine::Key::Tab);
    EXPECT_FALSE(menus_test::Shown(tw, "Inv/Window"));
    w.Key(engine::Key::Tab);
    EXPECT_TRUE(menus_test::Shown(tw, "Inv/Window"));
}

TEST(Inventory, AddedItemsAreListedFromTheNextRebuildAndCountsWrap) {
    testing_support::TestWorld tw;
    tw.LoadJson(kScene);
    tw.Step();
    InvSys::AddItem(8);
    EXPECT_EQ(InvSys::Items[8].count, 1);
    InvSys::Uitrace(0, 1);
    EXPECT_EQ(InvSys::UImas[8].name, "item3");
    InvSys::Items[5].count = 255;
    InvSys::AddItem(5);
    EXPECT_EQ(InvSys::Items[5].count, 0);
    // An id outside the table is an error, never a write past it.
    EXPECT_THROW(InvSys::AddItem(15), engine::Error);
    EXPECT_THROW(InvSys::AddItem(-1), engine::Error);
}

}  // namespace
