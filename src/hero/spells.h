// The hero's spells: the five slots and the selection, mana and its regeneration, the casting
// sequences (Spells); preset loadouts (SpellsSetup); spell pick-ups (TakingSpell).
//
// Spell codes: 0 empty, 1 fire blast, 2 magic sword, 3 magic wand, 4 ancient sword, 5 time stop,
// 6 candle fire blast (three fire blasts at a time). SpellObj holds the projectile templates:
// 0 fire blast, 1 magic sword, 2 wand orb, 3 ancient-sword blade.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Slider;
}
class moveScript;
class AudioSystem;

class Spells : public engine::Component {
  public:
    ENGINE_COMPONENT(Spells)

    static constexpr int kSlots = 5;
    static constexpr float kFullMana = 100;

    // Spell code per slot; carried from scene to scene and stored in the save file.
    inline static std::vector<int> SpellsList = std::vector<int>(kSlots, 0);
    // Selected slot, -1 for none.
    inline static int Pointer = -1;

    std::vector<engine::ObjectHandle> SpellObj;
    // Mana regenerates (cleared while the fire control is held).
    bool Regen = true;
    // The slider of "HeroMana": its value is the mana.
    engine::Handle<engine::Slider> ManaSlider;
    engine::Handle<moveScript> move;
    engine::Handle<Spells> Spells1;
    int Mana = 100;

    // Selects the next filled slot and updates the "Spell" and "MagicIcon" indicators.
    void ChangePointer();
    // ChangePointer on the hero's Spells.
    static void ChangePointerStatic();
    static void DeleteSpell(const std::vector<int>& slots);
    // Casts the spell of the selected slot.
    void Spawn();

    float ManaValue();
    void SetMana(float value);

    static void ResetStatics();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Seq ManaRegen();
    engine::Seq Fireblast();
    engine::Seq CandleFireblast();
    engine::Seq MagicSword();
    engine::Seq MagicWand();
    engine::Seq AncientSword();
    engine::Seq TimeStop();
    // A projectile from SpellObj[element] at the hero's position plus a random offset within
    // +-range, as a child of the hero when attached.
    engine::Slider& ManaBar();
    void Create(int element, engine::Vec2 range, bool attached);
    static void UpdateIndicators();
    static void DestroySwords();
    void EndTimeStop(bool keepTimeScale);
    // Restores a time stop whose sequences are stopped with the hero.
    void EndTimeStops();

    int timeStops_ = 0;  // time-stop sequences running now
};

// A preset loadout: when enabled, replaces every slot with its entries.
class SpellsSetup : public engine::Component {
  public:
    ENGINE_COMPONENT(SpellsSetup)

    // Entry j puts TypesArr[j] into slot SpellsArr[j].
    std::vector<int> TypesArr;
    std::vector<int> SpellsArr;

    // Empties one slot; the selection and the indicators stay.
    static void StealSpell(int spell);

    void OnEnable() override;
};

// A spell pick-up: the use pulse in its zone puts the spell into its slot.
class TakingSpell : public engine::Component {
  public:
    ENGINE_COMPONENT(TakingSpell)

    int type = 1;
    int SpellMagic = 1;
    // Shown when the spell is taken.
    engine::ObjectHandle Comment;

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

  private:
    bool CanDo = false;
    engine::Handle<AudioSystem> Audio;
};
