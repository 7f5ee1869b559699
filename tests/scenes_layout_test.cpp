// The rooms as the player sees them, on the real level data: each control mode shows only its
// own controls, the interface leaves the doors and the things to use in sight, the death screen
// covers the pause button, the title's story entries name the places they start, and the
// treasure of a vase shines once it is out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hero/character1.h"
#include "menus/canvas_joystick_control.h"
#include "platform/camera.h"
#include "platform/level_data.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "state/scene_switch.h"
#include "world/hazards.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::UiRect;
using engine::Vec2;

namespace {

// A room of the scene list (every scene with a hero, loaded as the player enters it).
struct Room {
    testing_support::TestWorld tw;
    explicit Room(int scene, bool gamepad = false) {
        Options::IsRealJoystick = gamepad;
        EventSavingSystem::ThisLvl = scene;
        loaded = tw.LoadScene(scene);
        tw.Step(2);
    }
    bool loaded = false;
    // An object by its path from a top-level object ("HeroHud/PauseButton"), shown or not.
    GameObject* At(const std::string& path) {
        size_t slash = path.find('/');
        GameObject* root = tw.Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->FindChild(path.substr(slash + 1));
    }
    GameObject& Need(const std::string& path) {
        GameObject* o = At(path);
        if (!o) ADD_FAILURE() << "no " << path;
        return o ? *o : tw.Require(path);
    }
    bool Shown(const std::string& path) {
        GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    UiRect Rect(const std::string& path) {
        return Need(path).RequireComponent<engine::RectTransform>().ScreenRect();
    }
    // The screen rectangle of a square of `half` world units round a point.
    UiRect Around(Vec2 p, float half) {
        engine::Camera* cam = engine::Camera::Main();
        Vec2 a = cam->WorldToScreen(p - Vec2{half, half});
        Vec2 b = cam->WorldToScreen(p + Vec2{half, half});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::vector<int> LevelScenes() {
    std::vector<int> out;
    for (int s : world_test::SceneIndices())
        if (s != 90) out.push_back(s);  // the service scene has no interface
    return out;
}

const char* kTouchControls[] = {
    "TouchControls/PhoneControls/Move", "TouchControls/PhoneControls/Attack",
    "TouchControls/PhoneControls/Action", "TouchControls/PhoneControls/Spell"};

}  // namespace

TEST(RoomInterface, EachControlModeShowsOnlyItsOwnControls) {
    for (int scene : LevelScenes()) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(std::to_string(scene) + (pad ? " gamepad" : " touch"));
            Room l(scene, pad);
            ASSERT_TRUE(l.loaded);
            // A cutscene that runs from the start holds the touch controls back too.
            const bool touch = !pad && !CanvasJoystickControl::IsCutscene;
            EXPECT_EQ(l.Shown("TouchControls/PhoneControls/Move/Fixed Joystick"), touch);
            EXPECT_EQ(l.Shown("TouchControls/PhoneControls/Attack/AimJoystick"), touch);
            EXPECT_EQ(l.Shown("TouchControls/PhoneControls/Action"), touch);
            EXPECT_EQ(l.Shown("TouchControls/PhoneControls/Spell"), touch);
            EXPECT_EQ(l.Shown("HeroHud/PauseButton"), !pad);
            // The end of a dialogue shows the touch controls again: gamepad mode hides them.
            l.Need("TouchControls/PhoneControls").SetActive(true);
            l.tw.Step();
            EXPECT_EQ(l.Shown("TouchControls/PhoneControls"), !pad);
        }
    }
}

TEST(RoomInterface, DoorsAndThingsToUseStayClearOfTheInterface) {
    for (int scene : LevelScenes()) {
        SCOPED_TRACE(scene);
        Room l(scene);
        ASSERT_TRUE(l.loaded);
        std::vector<std::pair<std::string, UiRect>> ui;
        for (const char* path : {"LevelTexts/Title", "HeroHud/Slots", "HeroHud/HeroLife",
                                 "HeroHud/HeroMana", "HeroHud/PauseButton"})
            if (l.At(path)) ui.emplace_back(path, l.Rect(path));
        for (const char* path : kTouchControls)
            ui.emplace_back(path, l.Rect(path));
        // A room that opens the bag's window from the start keeps its doors out from under it.
        if (l.Shown("Inventory/Window"))
            ui.emplace_back("Inventory/Window", l.Rect("Inventory/Window"));
        ASSERT_GE(ui.size(), 6u);
        // Exits by their trigger, the things to use by the tile they stand on.
        std::vector<std::pair<GameObject*, float>> things;
        for (auto* exit : l.tw.World().FindObjectsOfType<::Level>())
            things.emplace_back(&exit->Object(), 0.5f);
        for (auto& o : l.tw.World().AllObjects()) {
            if (!o->Alive() || !o->ActiveInHierarchy()) continue;
            for (auto& c : o->Components())
                for (std::string type : {"SavePoint", "TakingSpell", "HpOnStep", "EnableOnActivate",
                                         "chestopen", "Event_Heart", "Event_Heart_new"})
                    if (c->TypeName() == type) things.emplace_back(o.get(), 0.45f);
        }
        for (auto& [thing, half] : things) {
            UiRect at = l.Around(thing->Position().XY(), half);
            for (auto& [name, rect] : ui)
                EXPECT_FALSE(Overlap(at, rect)) << thing->Name() << " under " << name;
        }
    }
}

TEST(RoomInterface, TheDeathScreenCoversThePauseButton) {
    Room l(1);
    ASSERT_TRUE(l.loaded);
    ASSERT_TRUE(l.Shown("HeroHud/PauseButton"));
    Character1::MinusHp(100);
    ASSERT_TRUE(l.tw.StepUntil([&] { return l.Shown("HeroHud/YouDead"); }, 600));
    l.tw.Step(60);  // the fade has reached black
    UiRect pause = l.Rect("HeroHud/PauseButton");
    SDL_Surface* s = engine::Renderer::Get().RenderToSurface();
    ASSERT_NE(s, nullptr);
    // Screen points have y up, the surface's rows go down.
    Vec2 c = pause.Center();
    engine::Color px =
        engine::Renderer::PixelAt(s, static_cast<int>(c.x), static_cast<int>(s->h - c.y));
    EXPECT_LT(std::max({px.r, px.g, px.b}), 0.1f) << px.r << " " << px.g << " " << px.b;
}

// A talk may run as the hero dies: the way back to the last save stays clear of its box.
TEST(RoomInterface, TheDeathScreensButtonStaysClearOfTheDialogueBox) {
    Room l(1);
    ASSERT_TRUE(l.loaded);
    Character1::MinusHp(100);
    ASSERT_TRUE(l.tw.StepUntil([&] { return l.Shown("HeroHud/YouDead"); }, 600));
    UiRect reload = l.Rect("HeroHud/YouDead/Reload"), box = l.Rect("DialogueHud/DialogBox");
    EXPECT_FALSE(Overlap(reload, box))
        << "Reload at y " << reload.y << " under the box's top " << box.y + box.height;
}

// Each story entry of the title names the place of the scene it starts (the scene's caption
// reads "English · Russian").
TEST(TitleMenu, StoryEntriesNameThePlacesTheyStart) {
    const std::string dir = std::string(VESPER_SOURCE_DIR) + "/assets/scenes/";
    engine::Json list = engine::LevelData::ReadJsonFile(dir + "scenes.json");
    engine::Json title =
        engine::LevelData::ReadJsonFile(dir + list["scenes"]["0"].get<std::string>());
    engine::Json menu;
    for (auto& o : title["objects"])
        if (o.value("name", "") == "Menu")
            for (auto& c : o["components"])
                if (c["type"] == "MainMenu") menu = c;
    ASSERT_FALSE(menu.is_null());
    const int entries[] = {1, 27, 62, 82};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(entries[i]);
        Room l(entries[i]);
        ASSERT_TRUE(l.loaded);
        std::string caption = l.Need("LevelTexts/Title").RequireComponent<engine::Text>().text;
        size_t dot = caption.find(" · ");
        ASSERT_NE(dot, std::string::npos) << caption;
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            return s;
        };
        std::string eng = lower(caption.substr(0, dot));
        // The place's first word ("The Caves" -> "caves"), in English: the Russian names
        // inflect ("Двор замка" under "Замок").
        if (eng.rfind("the ", 0) == 0) eng = eng.substr(4);
        const std::string place = eng.substr(0, eng.find(' '));
        EXPECT_NE(lower(menu["TitlesEng"][i].get<std::string>()).find(place), std::string::npos)
            << menu["TitlesEng"][i] << " / " << caption;
    }
}

// A broken vase leaves its treasure with the light the level gives it shining above it.
TEST(Vases, TheTreasureOfEveryVaseShinesOnceOut) {
    int vases = 0;
    for (int scene : LevelScenes()) {
        Room l(scene);
        ASSERT_TRUE(l.loaded);
        for (Vase* vase : l.tw.World().FindObjectsOfType<Vase>()) {
            GameObject* light = vase->light.TryGet();
            if (!light || !vase->treasure.TryGet()) continue;
            ++vases;
            SCOPED_TRACE(std::to_string(scene) + " " + vase->Object().Name());
            world_test::Shot(l.tw.World(), "PlayerBullet2", vase->Object().Position().XY());
            l.tw.Step(3);
            EXPECT_TRUE(vase->Broken());
            EXPECT_TRUE(light->ActiveInHierarchy());
        }
    }
    EXPECT_GE(vases, 2);
}

// The lantern of the village square at dusk is drawn as a lantern.
TEST(Village, TheLanternOfTheSquareHasALanternsSprite) {
    Room l(14);
    ASSERT_TRUE(l.loaded);
    auto& sprite = l.tw.Require("Lantern").RequireComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite.sprite.rfind("shots/lamp", 0), 0u) << sprite.sprite;
}
