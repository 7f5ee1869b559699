// The hero's live health and spell slots as the progress code reads and writes them. Both belong
// to the hero's classes (Character1::HP, Spells::SpellsList); those bind them here at start-up,
// so saving and loading build and run without the hero's headers. Unbound, a plain value with
// the same start values stands in.
#pragma once

#include <functional>
#include <vector>

class HeroLink {
  public:
    static constexpr int kStartHp = 10;
    static constexpr int kSpellSlots = 5;

    struct Binding {
        std::function<int()> getHp;
        std::function<void(int)> setHp;
        std::function<std::vector<int>()> getSpells;
        std::function<void(std::vector<int>)> setSpells;
    };

    static void Bind(Binding binding) { binding_ = std::move(binding); }

    static int HP() { return binding_.getHp ? binding_.getHp() : hp_; }
    static void SetHP(int hp) { binding_.setHp ? binding_.setHp(hp) : void(hp_ = hp); }
    static std::vector<int> SpellsList() {
        return binding_.getSpells ? binding_.getSpells() : spells_;
    }
    static void SetSpellsList(std::vector<int> slots) {
        binding_.setSpells ? binding_.setSpells(std::move(slots))
                           : void(spells_ = std::move(slots));
    }
    // All slots empty.
    static std::vector<int> EmptySpells() { return std::vector<int>(kSpellSlots, 0); }

    // Start values of the stand-in (a binding stays).
    static void ResetStatics() {
        hp_ = kStartHp;
        spells_ = EmptySpells();
    }

  private:
    inline static Binding binding_;
    inline static int hp_ = kStartHp;
    inline static std::vector<int> spells_ = std::vector<int>(kSpellSlots, 0);
};
