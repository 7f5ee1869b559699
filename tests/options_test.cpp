// Settings and their preferences.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "fixture.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/options.h"

namespace {

// Checks how Options fills its settings from the preference store, what a first launch writes
// there and what each change handler stores. Loading a scene with an Options component triggers
// the read, so a test prepares the store or the static fields first, loads next and compares last.
// The settings are static and the store is reached through one global accessor, so a value set in
// one step stays visible to the next.
const char* kOptionsScene = R"({"objects": [{"name": "Options", "components": [
    {"type": "Options"}]}]})";

class Settings : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;
    // Members are built in order, so the test world exists before the store is fetched.
    engine::Prefs& store = engine::Prefs::Get();

    // A fresh title scene's Options reads the store.
    void ReadStore() { tw.LoadJson(kOptionsScene); }
};

TEST_F(Settings, FirstLaunchStoresItsDefaults) {
    ReadStore();
    EXPECT_EQ(Options::TheFirstLaunch, 1);
    EXPECT_EQ(Options::MusicVolume, 50.0f);
    EXPECT_EQ(Options::SoundVolume, 50.0f);
    EXPECT_EQ(Options::Language, 0);
    EXPECT_FALSE(Options::IsRealJoystick);
    EXPECT_FALSE(Options::ToDoPauseInCutscenes);
    struct Key {
        const char* key;
        bool present;
        int value;
    };
    // A first launch does not write the two switches: their keys stay absent and GetInt gives 0
    // for them.
    const Key keys[] = {{"TheFirstLaunch", true, 1},  {"MusicVolume", true, 50},
                        {"SoundVolume", true, 50},    {"Language", true, 0},
                        {"IsRealJoystick", false, 0}, {"ToDoPauseInCutscenes", false, 0}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(store.HasKey(k.key), k.present);
        EXPECT_EQ(store.GetInt(k.key), k.value);
    }
}

// The first launch saves the language already chosen in this run; it does not put it back to 0.
TEST_F(Settings, FirstLaunchStoresTheLanguageOfThisRun) {
    Options::Language = 1;
    ReadStore();
    EXPECT_EQ(store.GetInt("Language"), 1);
    EXPECT_EQ(Options::Language, 1);
}

// Taken before main, before any test or reset ran: the class-start values themselves.
const float kStartMusic = Options::MusicVolume;
// These copies need the Options fields to be set before this file's start-up code runs. A constant
// initialiser guarantees that; a computed one in another source file would not.
const float kStartSound = Options::SoundVolume;
const int kStartFirstLaunch = Options::TheFirstLaunch;
const int kStartLanguage = Options::Language;
const bool kStartJoystick = Options::IsRealJoystick;
const bool kStartPauseLock = Options::ToDoPauseInCutscenes;

TEST_F(Settings, ClassStartValuesHoldBeforeTheStoreIsRead) {
    // Volumes 40, English, touch mode, no pause lock.
    EXPECT_EQ(kStartMusic, 40.0f);
    EXPECT_EQ(kStartSound, 40.0f);
    EXPECT_EQ(kStartFirstLaunch, 0);
    EXPECT_EQ(kStartLanguage, 0);
    EXPECT_FALSE(kStartJoystick);
    EXPECT_FALSE(kStartPauseLock);
    // A stored value changes nothing until a title scene's Options reads the store.
    store.SetInt("TheFirstLaunch", 1);
    store.SetInt("MusicVolume", 70);
    EXPECT_EQ(Options::MusicVolume, 40.0f);
    EXPECT_EQ(Options::TheFirstLaunch, 0);
    // TheFirstLaunch is now 1 in the store, so this load takes the stored 70 and does not put the
    // default 50 there.
    ReadStore();
    EXPECT_EQ(Options::MusicVolume, 70.0f);
}

TEST_F(Settings, StoredValuesAreReadAsTheTableSays) {
    struct Case {
        const char* key;
        int stored;
        bool joystick, pauseLock;
    };
    // Only a stored 2 reads as gamepad on; 0, 1 and 3 read as off. The pause lock is on for each
    // nonzero number tried, -1 included.
    const Case cases[] = {
        {"IsRealJoystick", 0, false, false},       {"IsRealJoystick", 1, false, false},
        {"IsRealJoystick", 2, true, false},        {"IsRealJoystick", 3, false, false},
        {"ToDoPauseInCutscenes", 0, false, false}, {"ToDoPauseInCutscenes", 1, false, true},
        {"ToDoPauseInCutscenes", 5, false, true},  {"ToDoPauseInCutscenes", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        // The row's world comes first and the preferences after it, so nothing its construction
        // does to the store can touch the row's values.
        testing_support::TestWorld world;
        auto& prefs = engine::Prefs::Get();
        // Without this mark the load would count as a first launch and store 50 over the volumes
        // 12 and 88.
        prefs.SetInt("TheFirstLaunch", 1);
        prefs.SetInt("MusicVolume", 12);
        prefs.SetInt("SoundVolume", 88);
        prefs.SetInt("Language", 1);
        prefs.SetInt(c.key, c.stored);
        world.LoadJson(kOptionsScene);
        EXPECT_EQ(Options::IsRealJoystick, c.joystick);
        EXPECT_EQ(Options::ToDoPauseInCutscenes, c.pauseLock);
        EXPECT_EQ(Options::MusicVolume, 12.0f);
        EXPECT_EQ(Options::SoundVolume, 88.0f);
        EXPECT_EQ(Options::Language, 1);
        EXPECT_EQ(Options::TheFirstLaunch, 1);
    }
}

// The title scene's Options with the two volume sliders bound to it as the menu binds them.
const char* kSlidersScene = R"({"objects": [
  {"name": "Options", "components": [{"type": "Options"}]},
  {"name": "Music", "components": [{"type": "Slider", "minValue": -1e10, "maxValue": 1e12,
     "onValueChangedObject": "Options", "onValueChangedComponent": "Options",
     "onValueChangedOp": "ChangeMusic"}]},
  {"name": "Sound", "components": [{"type": "Slider", "minValue": 0, "maxValue": 100,
     "onValueChangedObject": "Options", "onValueChangedComponent": "Options",
     "onValueChangedOp": "ChangeSound"}]},
  {"name": "Lang", "components": [{"type": "Button", "onClickObject": "Options",
     "onClickComponent": "Options", "onClickOp": "ChangeLang"}]}]})";

TEST_F(Settings, HandlersStoreAtOnce) {
    tw.LoadJson(kSlidersScene);
    auto slider = [&](const char* name) -> engine::Slider& {
        return tw.Require(name).RequireComponent<engine::Slider>();
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* key;
        int stored;
    };
    // Stored volumes lose their fraction: 73.9 becomes 73 and 0.5 becomes 0. The Music slider's
    // range reaches from -1e10 to 1e12, so 1e12 and -5e9 pass the slider unchanged and it is the
    // conversion to int that must clamp them. The gamepad switch stores 2 or 1, which matches the
    // read, where only 2 means on.
    const Case cases[] = {
        {"music 73.9", [&] { slider("Music").SetValue(73.9f); }, "MusicVolume", 73},
        // Beyond the int range: clamped, never an undefined conversion.
        {"music 1e12", [&] { slider("Music").SetValue(1e12f); }, "MusicVolume", INT32_MAX},
        {"music -5e9", [&] { slider("Music").SetValue(-5e9f); }, "MusicVolume", INT32_MIN},
        {"sound 0.5", [&] { slider("Sound").SetValue(0.5f); }, "SoundVolume", 0},
        {"sound 100", [&] { slider("Sound").SetValue(100); }, "SoundVolume", 100},
        {"pause lock on", [] { Options::ChangePauseLocker(true); }, "ToDoPauseInCutscenes", 1},
        {"pause lock off", [] { Options::ChangePauseLocker(false); }, "ToDoPauseInCutscenes", 0},
        {"gamepad on", [] { Options::EnableOrDisableJoystick(true); }, "IsRealJoystick", 2},
        {"gamepad off", [] { Options::EnableOrDisableJoystick(false); }, "IsRealJoystick", 1},
        {"language",
         [&] {
             // The button carries no value of its own; the click stores the language that is
             // current at that moment.
             Options::Language = 1;
             tw.Require("Lang").RequireComponent<engine::Button>().Click();
         },
         "Language", 1},
    };
    // No audio service here: a volume change is stored before the missing channels' error,
    // which the slider's event logs.
    for (const Case& c : cases) {
        // The rows run in order in one world, so the checks after the loop see what the last row
        // for each setting left behind.
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(store.GetInt(c.key), c.stored);
    }
    EXPECT_FLOAT_EQ(Options::SoundVolume, 100.0f);
    // This run keeps the exact value; the next title scene reads the stored one.
    slider("Music").SetValue(73.9f);
    EXPECT_FLOAT_EQ(Options::MusicVolume, 73.9f);
    EXPECT_FALSE(Options::IsRealJoystick);
    // The load replaces the running 73.9 by the stored 73, so the fraction lasts only until a
    // title scene is loaded.
    ReadStore();
    EXPECT_EQ(Options::MusicVolume, 73.0f);
    EXPECT_EQ(Options::Language, 1);
}

TEST_F(Settings, VolumeHandlerOutsideASliderIsALoggedError) {
    tw.LoadJson(R"({"objects": [
      {"name": "Options", "components": [{"type": "Options"}]},
      {"name": "Wrong", "components": [{"type": "Button", "onClickObject": "Options",
         "onClickComponent": "Options", "onClickOp": "ChangeMusic"}]}]})");
    // A button has no slider value for ChangeMusic to take. The error ends in the log and does not
    // leave Click, so the test goes on.
    tw.Require("Wrong").RequireComponent<engine::Button>().Click();
    EXPECT_TRUE(tw.LogHas("ChangeMusic is called by a slider"));
    // 50 is the first-launch default set by the load above; the failed call left it alone.
    EXPECT_EQ(Options::MusicVolume, 50.0f);
}

}  // namespace
