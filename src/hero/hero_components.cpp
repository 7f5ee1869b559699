/*
 * Publishes the hero's components, the sticks, spells, bullets, scene switches and save points to
 * the component registry, and the hero's static resets to StaticResets. Each entry ties a text
 * name to a member: Field for data, Op for a method that can be called by name. Game setup runs
 * the component half first and the statics half after it. The text names are independent of the
 * C++ names, so renaming a member leaves its published name as it was, and changing a string
 * breaks whatever refers to it.
 */
#include "hero/hero_components.h"

#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "hero/player_bullets.h"
#include "hero/spells.h"
#include "platform/animation.h"
#include "platform/statics.h"
#include "state/save_point.h"
#include "state/scene_switch.h"

void RegisterHeroComponents(engine::ComponentRegistry& reg) {
    // BlackImg has to be reachable by name because the death animation sets it; Character1::Update
    // then starts the fade to black. References such as Rigi and DeathText are left out, as Awake
    // finds them itself.
    reg.Add<Character1>()
        .Field("BlackImg", &Character1::BlackImg)
        .Field("VecTest", &Character1::VecTest);
    reg.Add<moveScript>()
        .Field("Speed", &moveScript::Speed)
        .Op("ActiveButt", &moveScript::ActiveButt);
    reg.Add<moveGame1>()
        .Field("verticalSpeed", &moveGame1::verticalSpeed)
        .Field("horizontalSpeed", &moveGame1::horizontalSpeed)
        .Field("hero", &moveGame1::hero);
    reg.Add<Aim>().Op("Aiming", &Aim::Aiming).Op("Shooting", &Aim::Shooting);
    {
        // The builder is kept in a variable so that AddJoystickFields can add the shared stick
        // fields to it. All three stick types go through that helper, so a field added there
        // reaches each of them.
        auto b = reg.Add<Joystick>();
        AddJoystickFields(b);
    }
    {
        auto b = reg.Add<FixedJoystick>();
        AddJoystickFields(b);
    }
    {
        auto b = reg.Add<AimJoystick>();
        AddJoystickFields(b);
        b.Field("Controls", &AimJoystick::Controls);
    }
    // These forward to the hero's own components; Pointr ends in Spells::ChangePointer.
    reg.Add<CanvasControls>()
        .Op("Aiming", &CanvasControls::Aiming)
        .Op("Shooting", &CanvasControls::Shooting)
        .Op("ActiveButt", &CanvasControls::ActiveButt)
        .Op("Pointr", &CanvasControls::Pointr);
    reg.Add<Spells>()
        .Field("SpellObj", &Spells::SpellObj)
        .Field("Regen", &Spells::Regen)
        .Field("Mana", &Spells::Mana)
        .Op("ChangePointer", &Spells::ChangePointer);
    reg.Add<SpellsSetup>()
        .Field("TypesArr", &SpellsSetup::TypesArr)
        .Field("SpellsArr", &SpellsSetup::SpellsArr);
    reg.Add<TakingSpell>()
        .Field("type", &TakingSpell::type)
        .Field("SpellMagic", &TakingSpell::SpellMagic)
        .Field("Comment", &TakingSpell::Comment);
    reg.Add<playerBullet1>()
        .Field("Vector", &playerBullet1::Vector)
        .Field("ForceD", &playerBullet1::ForceD)
        .Field("multiplier", &playerBullet1::multiplier);
    reg.Add<playerBullet2>()
        .Field("Vector", &playerBullet2::Vector)
        .Field("ForceD", &playerBullet2::ForceD)
        .Field("multiplier", &playerBullet2::multiplier);
    reg.Add<playerBullet3>().Field("Force", &playerBullet3::Force);
    reg.Add<playerBullet4>();
    reg.Add<Level>()
        .Field("NextLvlNum", &Level::NextLvlNum)
        .Field("NextX", &Level::NextX)
        .Field("NextY", &Level::NextY)
        .Field("HeroWasHere", &Level::HeroWasHere)
        .Field("scale", &Level::scale);
    reg.Add<NextLevelOnEnable>()
        .Field("lvl", &NextLevelOnEnable::lvl)
        .Field("HeroWasHere", &NextLevelOnEnable::HeroWasHere)
        .Field("BlackImage", &NextLevelOnEnable::BlackImage)
        .Field("BlackImageName", &NextLevelOnEnable::BlackImageName)
        .Field("scale", &NextLevelOnEnable::scale);
    reg.Add<SavePoint>().Field("titre", &SavePoint::titre);
}

void RegisterHeroStatics() {
    using engine::StaticResets;
    // Inline statics outlive any one world, so values such as health need a reset to their start
    // values. Each class uses its own name, since registering a name again replaces the earlier
    // reset.
    StaticResets::Register("Character1", Character1::ResetStatics);
    StaticResets::Register("moveScript", moveScript::ResetStatics);
    StaticResets::Register("Aim", Aim::ResetStatics);
    StaticResets::Register("Spells", Spells::ResetStatics);
}
