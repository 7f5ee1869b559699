// The boss-rush controller of a rush scene: the rush loadout and 100 health at the start, the
// real-time run clock with the run counters, and on a won run the fade to black and the score
// panel with the letter grade. The statics are shared with other subsystems and survive loads.
#pragma once

#include <array>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class BossMode : public engine::Component {
  public:
    ENGINE_COMPONENT(BossMode)

    // The run is won; the controller reacts in its next frame.
    bool win = false;
    bool lose = false;
    // The score has been started (once per scene).
    bool winlose = false;
    // Norms the run met, 0 to 3.
    inline static int combo = 0;
    engine::Handle<engine::Image> BlackImage;
    // The score panel; its animation controller has the trigger "ScoreDisappear".
    engine::ObjectHandle Score;
    int NormaTime = 200;
    // Compared by magnitude.
    float NormaDmg = -30;
    float NormaAttacks = 15;
    // Whole real seconds since the clock started.
    inline static int BossTime = 0;
    // Damage the hero took, as a negative sum (Character1::MinusHp lowers it).
    inline static float BossDmg = 0;
    // Attacks the boss started in this run.
    float BossAttacks = 0;
    inline static std::string BossCategory;
    // Its int parameter "Category" follows combo.
    engine::Handle<engine::Animator> CategoryImage;
    // Score lines: each value is appended to the caption the text already holds.
    engine::Handle<engine::Text> BossTimeText;
    engine::Handle<engine::Text> BossDmgText;
    engine::Handle<engine::Text> BossAttacksText;
    engine::Handle<engine::Text> BossCategoryText;
    // Spell codes given to slots 1 to 4 at the start.
    std::array<int, 4> spells{};

    // Starts the run clock on this controller.
    void StartTimer();
    void IncAttacks() { BossAttacks += 1; }
    // The run clock: zeroes the run counters, then counts real seconds until stopped.
    engine::Seq Timer();
    // The score panel's button: back to the title.
    void GoMenu();

    // Grade letter for a number of met norms (0 to 3); null outside (the grade stays).
    static const char* Grade(int norms);
    // A float in its shortest round-trip decimal form (-25, 2.5).
    static std::string FloatText(float value);

    static void ResetStatics();

    void Start() override;
    void Update() override;

  private:
    engine::Seq ScoreAppear();
    engine::Seq ScoreDisappear();

    engine::ObjectHandle Player;
};
