// Helpers of the menu tests: taps on interface objects through the real pointer routing, and
// the title scene's menu.
#pragma once

#include <string>

#include "fixture.h"
#include "menus/main_menu.h"
#include "menus/menu_appearance.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace menus_test {

// An object by its path "Root/child/...", shown or not; null when there is none.
inline engine::GameObject* At(testing_support::TestWorld& tw, const std::string& path) {
    auto slash = path.find('/');
    engine::GameObject* root = nullptr;
    for (auto& o : tw.World().AllObjects())
        if (o->Alive() && !o->Parent() && o->Name() == path.substr(0, slash)) root = o.get();
    if (!root || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}

inline bool Shown(testing_support::TestWorld& tw, const std::string& path) {
    engine::GameObject* o = At(tw, path);
    return o && o->ActiveInHierarchy();
}

// A pointer tap (down, then up a frame later) on the centre of an interface object.
inline void Tap(testing_support::TestWorld& tw, const std::string& path) {
    engine::GameObject* o = At(tw, path);
    ASSERT_TRUE(o && o->ActiveInHierarchy()) << "no shown object " << path;
    auto* rect = o->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    engine::Vec2 c = rect->ScreenRect().Center();
    engine::Vec2 pixels{c.x, engine::UI::ToScreenPoint({0, 0}).y - c.y};
    auto& input = engine::Input::Get();
    input.QueuePointer({engine::PointerEvent::Kind::Down, 0, pixels});
    tw.Step();
    input.QueuePointer({engine::PointerEvent::Kind::Up, 0, pixels});
    tw.Step();
}

// A named button pressed for one frame and released in the next.
inline void Press(testing_support::TestWorld& tw, const std::string& button) {
    engine::Input::Get().SetButton(button, true);
    tw.Step();
    engine::Input::Get().SetButton(button, false);
    tw.Step();
}

inline MainMenu& Menu(testing_support::TestWorld& tw) {
    return tw.Require("Menu").RequireComponent<MainMenu>();
}

// The title with its intro already answered: the cover fades, the first page shows.
inline bool OpenTitle(testing_support::TestWorld& tw) {
    MenuAppearance::AttentionNext = true;
    if (!tw.LoadScene(0)) return false;
    return tw.StepUntil([&] { return At(tw, "Menu/Cover") == nullptr; }, 1200);
}

inline std::string Label(testing_support::TestWorld& tw, const std::string& path) {
    engine::GameObject* o = At(tw, path);
    return o ? o->RequireComponent<engine::Text>().text : "(no object " + path + ")";
}

}  // namespace menus_test
