/*
 * Runs a boss-rush attempt from loadout to score panel. Start fills the spell slots and health,
 * Timer counts seconds until Update sees win, and Update then stops the clock and starts
 * ScoreAppear, which fades out, counts the met norms in combo and turns them into the grade.
 * GoMenu plays the panel's exit and loads the title scene.
 */
#include "bosses/boss_mode.h"

#include <charconv>
#include <cmath>

#include "hero/character1.h"
#include "hero/spells.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/event_saving_system.h"

namespace {

constexpr int kRushHp = 100;
constexpr float kClockStep = 1;        // real seconds
constexpr float kFadeWait = 0.00001f;  // game seconds: in effect one frame
constexpr float kFadeRate = 3;
constexpr float kPanelDelay = 0.5f;
constexpr float kLeaveDelay = 3;

}  // namespace

void BossMode::ResetStatics() {
    combo = 0;
    BossTime = 0;
    BossDmg = 0;
    BossCategory.clear();
}

const char* BossMode::Grade(int norms) {
    static constexpr const char* kGrades[] = {"C", "B", "A", "S"};
    return norms >= 0 && norms < 4 ? kGrades[norms] : nullptr;
}

// The shortest form of a float fits easily in 32 characters, so the error code of to_chars is not
// examined.
std::string BossMode::FloatText(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void BossMode::Start() {
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    // Slots count from 1: spells[0] goes to slot 1 and spells[3] to slot 4.
    for (std::size_t i = 0; i < spells.size(); ++i)
        Spells::SpellsList.at(i + 1) = spells[i];
    Character1::HP = kRushHp;
    Player->RequireComponent<Spells>().ChangePointer();
}

void BossMode::StartTimer() {
    StartCoroutine(Timer());
}

// The loop has no exit of its own; StopAllCoroutines in Update ends it. "B" is the letter that
// remains if Grade later returns null.
engine::Seq BossMode::Timer() {
    BossTime = 0;
    BossDmg = 0;
    BossAttacks = 0;
    combo = 0;
    BossCategory = "B";
    for (;;) {
        co_await engine::WaitForRealSeconds{kClockStep};
        BossTime += 1;
    }
}

void BossMode::Update() {
    if (combo >= 0 && combo <= 3) CategoryImage->SetInteger("Category", combo);
    // The clock is stopped before the score starts; the other way round, StopAllCoroutines would
    // end ScoreAppear too. winlose keeps this from running again while win stays true.
    if (win && !winlose) {
        StopAllCoroutines();
        StartCoroutine(ScoreAppear());
        winlose = true;
    }
}

engine::Seq BossMode::ScoreAppear() {
    float b = 0;
    while (b < 1) {
        BlackImage->color = engine::Color{0, 0, 0, b};
        co_await engine::WaitForSeconds{kFadeWait};
        b += kFadeRate * static_cast<float>(GetWorld().Time().deltaTime);
    }
    BlackImage->color = engine::Color{0, 0, 0, 1};
    BossTimeText->text += std::to_string(BossTime) + "s.";
    BossDmgText->text += FloatText(BossDmg);
    BossAttacksText->text += FloatText(BossAttacks);
    // Time and damage must beat their norm, attacks may equal it. With the default norms, 150 s,
    // -20 damage and 15 attacks raise combo from 0 to 3, grade "S"; exactly 200 s or -30 damage
    // earns nothing.
    if (BossTime < NormaTime) combo += 1;
    if (std::abs(NormaDmg) > std::abs(BossDmg)) combo += 1;
    if (NormaAttacks >= BossAttacks) combo += 1;
    if (const char* grade = Grade(combo)) BossCategory = grade;
    BossCategoryText->text += BossCategory;
    co_await engine::WaitForSeconds{kPanelDelay};
    Score->SetActive(true);
}

void BossMode::GoMenu() {
    StartCoroutine(ScoreDisappear());
}

engine::Seq BossMode::ScoreDisappear() {
    Score->RequireComponent<engine::Animator>().SetTrigger("ScoreDisappear");
    co_await engine::WaitForSeconds{kLeaveDelay};
    GetWorld().LoadScene(EventSavingSystem::kTitleScene);
}
