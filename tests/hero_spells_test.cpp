// Spell slots and selection, pick-ups, loadouts, casting costs, the time stop and projectiles.
#include <gtest/gtest.h>

#include "hero/player_bullets.h"
#include "hero_scene.h"
#include "menus/quick_menu.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

using engine::Vec2;
using hero_test::HeroWorld;

namespace {

// Projectiles by tag, each counted once (the blade's child carries its tag too).
size_t Count(HeroWorld& w, const char* tag) {
    size_t n = 0;
    // Only the direct parent's tag is compared: a fire blast held by the hero has a parent with
    // another tag and still counts.
    for (auto* o : w.tw.World().FindAllWithTag(tag))
        if (!o->Parent() || o->Parent()->Tag() != tag) ++n;
    return n;
}

// Calls the aim component directly, without a button or touch event. The hold lasts until Release,
// however many frames are stepped between.
void Press(HeroWorld& w) {
    w.hero->RequireComponent<Aim>().Aiming();
}

// The other half of Press. Tests that leave it out check what happens while the button stays down.
void Release(HeroWorld& w) {
    w.hero->RequireComponent<Aim>().Shooting();
}

}  // namespace

TEST(HeroSpells, ChangePointerCases) {
    struct Case {
        const char* what;
        std::vector<int> slots;
        int pointer;
        int expected;
    };
    // The search goes upwards from the pointer and wraps after slot 4. With {0, 2, 0, 3, 0} and
    // pointer 3 it passes 4 and 0, both empty, and stops at 1; from -1 it passes 0 and stops at 1
    // too.
    const std::vector<Case> cases = {
        {"all empty: nothing moves", {0, 0, 0, 0, 0}, -1, -1},
        {"skips 4 and 0", {0, 2, 0, 3, 0}, 3, 1},
        {"from none", {0, 2, 0, 3, 0}, -1, 1},
        {"single filled slot comes back to itself", {0, 0, 4, 0, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        // Set after the world is built: the fixture resets the statics, and the hero's start would
        // already move the selection on.
        Spells::SpellsList = c.slots;
        Spells::Pointer = c.pointer;
        // A sword placed without casting, so that the change has one to remove. It must go in the
        // all-empty case too, where the pointer stays at -1.
        w.tw.World().Instantiate(*w.tw.World().GetTemplate("PlayerBullet2"), Vec2{3, 3});
        w.HeroSpells().ChangePointer();
        EXPECT_EQ(Spells::Pointer, c.expected) << c.what;
        w.tw.Step();
        EXPECT_EQ(Count(w, "PlayerBullet2"), 0u) << c.what << ": swords are removed";
        // With nothing selected the pointer is -1 and there is no slot to look up.
        if (c.expected >= 0) {
            // The two indicators show different numbers: "Spell" takes the spell code in the slot,
            // "MagicIcon" the slot's index. For {0, 2, 0, 3, 0} ending at slot 1 these are 2 and
            // 1.
            EXPECT_EQ(
                w.tw.Require("Spell").RequireComponent<engine::Animator>().GetInteger("Spell"),
                c.slots[c.expected])
                << c.what;
            EXPECT_EQ(
                w.tw.Require("MagicIcon").RequireComponent<engine::Animator>().GetInteger("Type"),
                c.expected)
                << c.what;
        }
    }
}

TEST(HeroSpells, SelectionAtTheStartOfAScene) {
    // Slot 0 selected with slots 0 and 2 filled: the start moves on to slot 2.
    testing_support::TestWorld tw;
    // These lines must stand between the fixture, which resets the statics, and the loading of the
    // scene, whose hero reads them at its start. HeroWorld does both in its constructor and leaves
    // no place for them.
    Spells::SpellsList = {1, 0, 3, 0, 0};
    Spells::Pointer = 0;
    tw.LoadJson(hero_test::HeroScene());
    tw.Step();
    EXPECT_EQ(Spells::Pointer, 2);
}

TEST(HeroSpells, PickUpsAndStealing) {
    struct Case {
        const char* what;
        std::vector<int> slots;
        int pointer;
        int type, slot;
        int expected;
    };
    // Taking a spell moves the selection to the next filled slot, which need not be the one just
    // filled. In the last case slot 0 receives spell 2, but the search from slot 1 meets slot 2
    // first.
    const std::vector<Case> cases = {
        {"into slot 2 while 1 is selected", {0, 1, 0, 0, 0}, 1, 3, 2, 2},
        {"into slot 0 while 3 is selected", {0, 0, 0, 2, 0}, 3, 1, 0, 0},
        {"into slot 0 while 1 is selected and 2 is filled", {0, 1, 4, 0, 0}, 1, 2, 0, 2},
    };
    for (const Case& c : cases) {
        // The pick-up lies at the hero's own starting point, so he is in its zone without walking.
        HeroWorld w(hero_test::AudioSystemJson() +
                    R"(, {"template": "SpellPickup", "name": "Pick", "position": [0, 0],
                        "fields": {"TakingSpell": {"type": )" +
                    std::to_string(c.type) + R"(, "SpellMagic": )" + std::to_string(c.slot) +
                    "}}}");
        Spells::SpellsList = c.slots;
        Spells::Pointer = c.pointer;
        w.tw.Step(2);  // the hero stands in the zone
        EXPECT_NE(Character1::Indicator.TryGet(), nullptr);
        EXPECT_TRUE(Character1::Indicator->ActiveSelf()) << c.what;
        // The use button gives a pulse in moveScript::activate. Taking the spell must clear it, or
        // it would still be there for the next thing that can be used.
        w.hero->RequireComponent<moveScript>().ActiveButt();
        w.tw.Step(2);
        EXPECT_EQ(Spells::SpellsList[c.slot], c.type) << c.what;
        EXPECT_EQ(Spells::Pointer, c.expected) << c.what;
        EXPECT_FALSE(moveScript::activate) << c.what;
        EXPECT_EQ(w.tw.Find("Pick"), nullptr) << c.what;
    }
    // A spell that is already in its slot: the pulse is used, the pick-up stays.
    HeroWorld w(hero_test::AudioSystemJson() +
                R"(, {"template": "SpellPickup", "name": "Pick", "position": [0, 0],
                    "fields": {"TakingSpell": {"type": 2, "SpellMagic": 1}}})");
    Spells::SpellsList = {0, 2, 0, 0, 0};
    Spells::Pointer = 0;
    // Moves the selection from the empty slot 0 to slot 1, so the indicator shows spell 2 before
    // the theft.
    w.HeroSpells().ChangePointer();
    w.tw.Step(2);
    w.hero->RequireComponent<moveScript>().ActiveButt();
    w.tw.Step(2);
    EXPECT_FALSE(moveScript::activate);
    EXPECT_NE(w.tw.Find("Pick"), nullptr);
    // Stealing empties the slot only; casting the empty selection does nothing.
    SpellsSetup::StealSpell(1);
    // Unlike DeleteSpell, stealing leaves the selection on the emptied slot, and the indicator
    // goes on showing the old code 2.
    EXPECT_EQ(Spells::Pointer, 1);
    EXPECT_EQ(w.tw.Require("Spell").RequireComponent<engine::Animator>().GetInteger("Spell"), 2);
    // The selected slot now holds 0, so half a second of holding must make no sword.
    Press(w);
    w.tw.Step(30);
    EXPECT_EQ(Count(w, "PlayerBullet2"), 0u);
    // The slots run from 0 to 4; 5 is the first index past the end.
    EXPECT_THROW(SpellsSetup::StealSpell(5), engine::Error);
}

TEST(HeroSpells, PresetLoadoutReplacesTheSlots) {
    // The object starts inactive so that the slots can be filled first; the loadout is applied
    // when it is switched on.
    HeroWorld w(R"({"name": "Loadout", "active": false, "components": [
                     {"type": "SpellsSetup", "TypesArr": [0, 3, 4], "SpellsArr": [0, 2, 3]}]})");
    Spells::SpellsList = {1, 1, 1, 1, 1};
    Spells::Pointer = 0;
    // Extra objects stand last in the scene's JSON, so the loadout is taken as the last object of
    // the world.
    w.tw.World().AllObjects().back()->SetActive(true);
    // The two arrays are read in pairs: type 3 goes to slot 2 and type 4 to slot 3. Slots 1 and 4
    // are not listed and still lose their old spell.
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{0, 0, 3, 4, 0}));
    // The selection ends on slot 3, the last one listed, not on slot 2, the first filled one.
    EXPECT_EQ(Spells::Pointer, 3);
}

TEST(HeroSpells, DeleteSpellEmptiesTheListedSlotsAndChecksThem) {
    HeroWorld w;
    Spells::SpellsList = {1, 2, 3, 4, 5};
    Spells::Pointer = 0;
    // The list holds slot indices, not spell codes: {0, 2} removes the codes 1 and 3.
    Spells::DeleteSpell({0, 2});
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{0, 2, 0, 4, 5}));
    EXPECT_EQ(Spells::Pointer, 1) << "the selection moves off the emptied slot";
    // A slot out of range throws, and the slots stay as they were.
    EXPECT_THROW(Spells::DeleteSpell({7}), engine::Error);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{0, 2, 0, 4, 5}));
}

TEST(HeroSpells, ManaPerSpell) {
    struct Case {
        const char* what;
        int code;
        float mana;
        int frames;  // held
        const char* tag;
        size_t made;
        float manaAfter;
    };
    // The mana left gives the price. Two fire blasts take 70 down to 4, so 33 each; nine candle
    // blasts take 100 down to 1, so 11 each; one sword uses all of its 12. The wand makes nothing
    // at 15 and leaves that mana untouched.
    const std::vector<Case> cases = {
        {"fire blast", 1, 70, 60, "PlayerBullet1", 2, 4},
        {"candle fire blast", 6, 100, 60, "PlayerBullet1", 9, 1},
        {"magic sword", 2, 12, 30, "PlayerBullet2", 1, 0},
        {"magic wand without mana", 3, 15, 30, "PlayerBullet3", 0, 15},
        {"magic wand", 3, 100, 40, "PlayerBullet3", 1, 71},
        {"ancient sword", 4, 100, 150, "PlayerBullet4", 1, 5},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        Spells::SpellsList = {c.code, 0, 0, 0, 0};
        Spells::Pointer = 0;
        w.HeroSpells().SetMana(c.mana);
        // The button stays down to the end of the case, so `frames` is the length of the hold.
        Press(w);
        w.tw.Step(c.frames);
        EXPECT_EQ(Count(w, c.tag), c.made) << c.what;
        EXPECT_FLOAT_EQ(w.HeroSpells().ManaValue(), c.manaAfter) << c.what;
    }
}

TEST(HeroSpells, AncientSwordEndsItselfWhenTheManaRunsOut) {
    HeroWorld w;
    Spells::SpellsList = {4, 0, 0, 0, 0};
    Spells::Pointer = 0;
    Press(w);
    w.tw.Step(100);
    // Aim::PLEE is false while the spell is being cast. Its return to true with no Release in
    // between shows that the sword ended by itself.
    EXPECT_FALSE(Aim::PLEE);
    w.tw.Step(30);
    EXPECT_TRUE(Aim::PLEE);  // still held
    // The blade outlives the cast: ManaPerSpell still counts it after 150 frames, and here, after
    // 200, it is gone.
    w.tw.Step(70);
    EXPECT_EQ(Count(w, "PlayerBullet4"), 0u);
}

TEST(HeroSpells, FrozenHeroCastsNothing) {
    HeroWorld w;
    Spells::SpellsList = {1, 0, 0, 0, 0};
    Spells::Pointer = 0;
    moveScript::moveyes = false;
    Press(w);
    w.tw.Step(10);
    EXPECT_EQ(Count(w, "PlayerBullet1"), 0u);
    // The press itself still takes effect: PLEE and Regen are false although no blast appears.
    EXPECT_FALSE(Aim::PLEE);
    EXPECT_FALSE(w.HeroSpells().Regen);
}

TEST(HeroSpells, TimeStopEnds) {
    enum class End { Release, LowMana, Pause, Removal };
    struct Case {
        const char* what;
        End end;
        double timeScaleAfter;
    };
    for (Case c : {Case{"release", End::Release, 1}, Case{"mana", End::LowMana, 1},
                   Case{"pause menu", End::Pause, 0}, Case{"hero removed", End::Removal, 1}}) {
        HeroWorld w;
        Spells::SpellsList = {5, 0, 0, 0, 0};
        Spells::Pointer = 0;
        auto& time = w.tw.Time();
        Press(w);
        w.tw.Step(3);
        ASSERT_NEAR(time.timeScale, 0.2, 1e-6) << c.what;
        // The physics step shrinks with the time scale, 0.02 * 0.2 = 0.004, so the number of steps
        // per real second stays the same.
        ASSERT_NEAR(time.fixedDeltaTime, 0.004, 1e-9) << c.what;
        EXPECT_EQ(w.hero->RequireComponent<moveScript>().Speed, 8) << c.what;
        switch (c.end) {
            case End::Release:
                Release(w);
                break;
            case End::LowMana:
                w.HeroSpells().SetMana(4);
                break;
            case End::Pause:
                // The pause menu sets its flag and stops time itself. The spell must then end
                // without putting the scale back to 1, which would run the game behind the menu,
                // but still restore the physics step.
                QuickMenu::pause_now = true;
                time.timeScale = 0;
                break;
            case End::Removal:
                w.tw.World().Destroy(*w.hero);
                break;
        }
        // At 60 frames a second 8 frames are about 0.13 s, a little more than the spell needs.
        // They count as real time even while the scale is 0.
        w.tw.Step(8);  // within 0.1 s of real time
        EXPECT_NEAR(time.timeScale, c.timeScaleAfter, 1e-6) << c.what;
        EXPECT_NEAR(time.fixedDeltaTime, 0.02, 1e-9) << c.what;
        // After the removal w.hero points at a destroyed object and must not be read.
        if (c.end != End::Removal) {
            EXPECT_EQ(w.hero->RequireComponent<moveScript>().Speed, 6) << c.what;
        }
    }
}

TEST(HeroSpells, TimeStopGoesOnWhileOnlyTheComponentIsOffAndEndsWithTheHero) {
    HeroWorld w;
    Spells::SpellsList = {5, 0, 0, 0, 0};
    Spells::Pointer = 0;
    auto& time = w.tw.Time();
    Press(w);
    w.tw.Step(3);
    // Switching off only the component leaves its sequences running.
    w.HeroSpells().SetEnabled(false);
    // As long a wait as ends the spell in TimeStopEnds, so a time stop that was going to end would
    // have done so by now.
    w.tw.Step(8);
    EXPECT_NEAR(time.timeScale, 0.2, 1e-6);
    w.tw.World().Destroy(*w.hero);
    w.tw.Step(2);
    EXPECT_NEAR(time.timeScale, 1, 1e-6);
    EXPECT_NEAR(time.fixedDeltaTime, 0.02, 1e-9);
}

TEST(HeroSpells, TimeStopHeldThroughTheGamepadPauseSlowsAgain) {
    HeroWorld w;
    Spells::SpellsList = {5, 0, 0, 0, 0};
    Spells::Pointer = 0;
    auto& time = w.tw.Time();
    Press(w);
    w.tw.Step(3);
    time.timeScale = 0;  // the gamepad pause leaves QuickMenu::pause_now clear
    w.tw.Step(8);
    // With pause_now clear the spell takes the 0 for a scale to correct and sets 0.2 again; in
    // TimeStopEnds the flag makes it end instead.
    EXPECT_NEAR(time.timeScale, 0.2, 1e-6);
    Release(w);
    w.tw.Step(8);
    EXPECT_NEAR(time.timeScale, 1, 1e-6);
}

TEST(HeroSpells, TimeStopWithoutEnoughMana) {
    HeroWorld w;
    Spells::SpellsList = {5, 0, 0, 0, 0};
    Spells::Pointer = 0;
    w.HeroSpells().SetMana(20);
    Press(w);
    // The failed cast still costs: the press takes the remaining 20 at once, before any frame, and
    // time keeps its normal speed.
    EXPECT_FLOAT_EQ(w.HeroSpells().ManaValue(), 0);
    EXPECT_DOUBLE_EQ(w.tw.Time().timeScale, 1);
}

TEST(HeroProjectiles, FireBlastsWaitAndFlyAlongTheFacingOnRelease) {
    HeroWorld w;
    Spells::SpellsList = {1, 0, 0, 0, 0};
    Spells::Pointer = 0;
    // The aim stick is left centred in this test, so the facing alone decides the direction.
    w.Anim().SetInteger("Vector", 1);  // facing left
    Press(w);
    w.tw.Step(40);
    auto blasts = w.tw.World().FindAllWithTag("PlayerBullet1");
    ASSERT_EQ(blasts.size(), 2u);
    for (auto* b : blasts)
        EXPECT_FALSE(b->RequireComponent<playerBullet1>().Launched());
    Release(w);
    w.tw.Step();
    for (auto* b : blasts) {
        EXPECT_TRUE(b->RequireComponent<playerBullet1>().Launched());
        EXPECT_EQ(b->RequireComponent<playerBullet1>().Vector, (Vec2{-1, 0}));
    }
    w.tw.Step(5);
    // One impulse of 4 on a body of mass 1, no drag.
    for (auto* b : blasts) {
        auto& body = b->RequireComponent<engine::Rigidbody2D>();
        EXPECT_FLOAT_EQ(body.Mass(), 1);
        EXPECT_NEAR(body.Velocity().x, -4, 1e-4);
        EXPECT_NEAR(body.Velocity().y, 0, 1e-4);
    }
}

TEST(HeroProjectiles, SwordKeepsTheAimOfItsCreation) {
    HeroWorld w;
    Spells::SpellsList = {0, 2, 0, 0, 0};
    Spells::Pointer = 1;
    // The aim is set before the press because the sword takes its direction when it is made.
    w.AimStick().input = {-1, 0};
    Press(w);
    // Long enough for the first sword and too short for a second, which the size check below
    // relies on.
    w.tw.Step(8);
    auto swords = w.tw.World().FindAllWithTag("PlayerBullet2");
    ASSERT_EQ(swords.size(), 1u);
    Release(w);
    // Turned upwards while the sword is already flying: one that read the stick again would leave
    // its course to the left.
    w.AimStick().input = {0, 1};
    w.tw.Step(32);
    // One impulse of 6 on a body of mass 1, along the aim of its creation.
    auto& body = swords[0]->RequireComponent<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body.Mass(), 1);
    EXPECT_NEAR(body.Velocity().x, -6, 1e-4);
    EXPECT_NEAR(body.Velocity().y, 0, 1e-4);
    // Rotation 0 is up and angles grow counter-clockwise, so left is 90 and down, as for the blade
    // further below, is 180.
    EXPECT_FLOAT_EQ(swords[0]->Rotation(), 90);
}

TEST(HeroProjectiles, WandOrbStopsFollowingAtLowMana) {
    HeroWorld w;
    Spells::SpellsList = {0, 0, 3, 0, 0};
    Spells::Pointer = 2;
    Press(w);
    w.tw.Step(2);
    auto orbs = w.tw.World().FindAllWithTag("PlayerBullet3");
    ASSERT_EQ(orbs.size(), 1u);
    engine::ObjectHandle orb(orbs[0]);  // a handle: the object's memory goes with it
    // The level at which ManaPerSpell shows the wand refusing to cast.
    Character1::MP = 15;
    w.tw.Step();
    // The tag goes first, so tag searches no longer find the orb while it is still fading; the
    // object itself follows about a second later.
    EXPECT_EQ(orb->Tag(), "Untagged");
    EXPECT_TRUE(orb->RequireComponent<playerBullet3>().Removing());
    w.tw.Step(62);
    EXPECT_FALSE(orb.Valid());
}

TEST(HeroProjectiles, HeldProjectilesRideWithTheWalkingHero) {
    // The fire blasts and the blade are children of the hero until they go: walking carries
    // them along.
    struct Case {
        const char* what;
        int code;
        const char* tag;
    };
    for (Case c :
         {Case{"fire blast", 1, "PlayerBullet1"}, Case{"ancient sword", 4, "PlayerBullet4"}}) {
        HeroWorld w;
        Spells::SpellsList = {c.code, 0, 0, 0, 0};
        Spells::Pointer = 0;
        Press(w);
        w.tw.Step();
        auto held = w.tw.World().FindAllWithTag(c.tag);
        // Not a check for exactly one: the blade's child carries the same tag.
        ASSERT_FALSE(held.empty()) << c.what;
        Vec2 offset = held[0]->Position().XY() - w.Pos();
        w.MoveStick().input = {1, 0};
        w.tw.Step(20);
        // Makes sure that he really walked; with a hero standing still the offsets would agree
        // without proving anything. At speed 6, 20 frames are about 2 units.
        ASSERT_GT(w.Pos().x, 1) << c.what;
        Vec2 now = held[0]->Position().XY() - w.Pos();
        EXPECT_NEAR(now.x, offset.x, 0.05) << c.what;
        EXPECT_NEAR(now.y, offset.y, 0.05) << c.what;
    }
}

TEST(HeroProjectiles, AimWithoutInputAndAfterTheStickWasLetGo) {
    // Fire blast: the last deflected aim holds after the stick is let go.
    {
        HeroWorld w;
        Spells::SpellsList = {1, 0, 0, 0, 0};
        Spells::Pointer = 0;
        Press(w);
        w.tw.Step();
        // One frame of deflection and one with the stick centred, both before the release: the
        // blast must keep the earlier aim and not fall back to the facing.
        w.AimStick().input = {0.7f, 0.7f};
        w.tw.Step();
        w.AimStick().input = {0, 0};
        w.tw.Step();
        Release(w);
        w.tw.Step();
        auto blasts = w.tw.World().FindAllWithTag("PlayerBullet1");
        ASSERT_EQ(blasts.size(), 1u);
        // Each axis is brought to its full value: {0.7, 0.7} becomes {1, 1}, not a vector of
        // length 1.
        EXPECT_EQ(blasts[0]->RequireComponent<playerBullet1>().Vector, (Vec2{1, 1}));
    }
    // Blade without aim: along the facing (down: 180).
    {
        HeroWorld w;
        Spells::SpellsList = {4, 0, 0, 0, 0};
        Spells::Pointer = 0;
        Press(w);
        w.tw.Step(2);
        auto blades = w.tw.World().FindAllWithTag("PlayerBullet4");
        ASSERT_FALSE(blades.empty());
        EXPECT_FLOAT_EQ(blades[0]->Rotation(), 180);
    }
    // Wand orb with the stick centred: the facing for its first frame, then it stands still; an
    // enemy shot it touches is destroyed.
    {
        // The shot lies 3 units to the left, the way the hero faces, so the orb must stay clear of
        // it until it is placed there.
        HeroWorld w(R"({"name": "Shot", "tag": "bullets", "position": [-3, 0], "components": [
                          {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]})");
        Spells::SpellsList = {3, 0, 0, 0, 0};
        Spells::Pointer = 0;
        w.Anim().SetInteger("Vector", 1);  // facing left
        Press(w);
        // No step since the press: the orb is made within the call, so its first steering can be
        // read before a frame changes it.
        auto orbs = w.tw.World().FindAllWithTag("PlayerBullet3");
        ASSERT_EQ(orbs.size(), 1u);
        EXPECT_EQ(orbs[0]->RequireComponent<playerBullet3>().Steering(), (Vec2{-1, 0}));
        w.tw.Step(3);
        EXPECT_EQ(orbs[0]->RequireComponent<playerBullet3>().Steering(), (Vec2{0, 0}));
        Vec2 at = orbs[0]->Position().XY();
        w.tw.Step(10);
        EXPECT_EQ(orbs[0]->Position().XY(), at);
        // Steered onto the shot.
        orbs[0]->SetPosition(Vec2{-3, 0});
        w.tw.Step(3);
        EXPECT_EQ(w.tw.Find("Shot"), nullptr);
        // The touch uses up the shot but not the orb.
        EXPECT_TRUE(orbs[0]->Alive());
    }
}

// A cutscene hides the touch controls; the spell button still changes the selection, and the
// indicator shows it once it is back.
TEST(HeroSpells, TheSpellIndicatorFollowsTheSelectionWhenShownAgain) {
    HeroWorld w;
    Spells::SpellsList = {1, 2, 0, 0, 0};
    Spells::Pointer = 0;
    w.HeroSpells().ChangePointer();
    w.tw.Step();
    // Taken while the controls are shown; hiding them does not destroy the object, so the
    // reference holds to the end.
    engine::GameObject& spell = w.tw.Require("Spell");
    engine::GameObject* controls = &spell;
    // Climbs to the topmost parent, so that the whole set of controls is hidden and not just the
    // indicator.
    while (controls->Parent())
        controls = controls->Parent();
    controls->SetActive(false);
    // Drops what was logged so far, so the check below sees only messages from the time the
    // indicator is hidden.
    engine::Log::ClearCapture();
    auto& input = engine::Input::Get();
    // Down for one frame, then up: one press, one change of selection. From slot 1 the search
    // passes the empty 2, 3 and 4 and comes back to 0.
    input.SetButton("SpellButton", true);
    w.tw.Step();
    input.SetButton("SpellButton", false);
    w.tw.Step(2);
    EXPECT_EQ(Spells::Pointer, 0);
    for (const std::string& line : engine::Log::Captured())
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    controls->SetActive(true);
    w.tw.Step(2);
    // Before the hiding the two showed code 2 and slot 1. Now they must show code 1 and slot 0, so
    // the change made while they were hidden has reached both.
    EXPECT_EQ(spell.RequireComponent<engine::Animator>().GetInteger("Spell"), 1);
    EXPECT_EQ(w.tw.Require("MagicIcon").RequireComponent<engine::Animator>().GetInteger("Type"), 0);
}
