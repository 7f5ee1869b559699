// The Duke's attacks: copies of the Bullets templates (0 pyroblast, 1 crescent, 2 rapier,
// 3 scythe) at points around the hero, read again for every projectile, then Active handed
// back. A stop-all ends an attack midway; what it made flies on.
#include "bosses/duke/duke.h"

#include "platform/random.h"
#include "platform/world.h"

using engine::Seq;
using engine::Vec2;
using engine::WaitForSeconds;

namespace {

enum Template { kPyroblast = 0, kCrescent = 1, kRapier = 2, kScythe = 3 };

// Signs of the corners a, b, c, d.
constexpr float kSx[4] = {1, -1, 1, -1};
constexpr float kSy[4] = {1, 1, -1, -1};

constexpr float kPyroK = 1.5f;
constexpr float kBladeK = 1;
constexpr float kStep = 0.2f;
constexpr float kVolleyStep = 0.1f;
constexpr float kTeleport = 1;
// The final attack's wide volleys, whatever its count.
constexpr int kFinalWide = 6;

int Corner(int corner) {
    return corner & 3;
}

}  // namespace

// Near corner point: each step 0.3 farther out in x and 0.2 closer to the hero's line in y
// (past it from i = 8).
Vec2 Duke::NearPoint(Vec2 p, float k, int corner, int i) {
    int c = Corner(corner);
    return {p.x + kSx[c] * (k + 0.3f * static_cast<float>(i)),
            p.y + kSy[c] * (1.5f - 0.2f * static_cast<float>(i))};
}

Vec2 Duke::WidePoint(Vec2 p, int corner, int i) {
    int c = Corner(corner);
    return {p.x + kSx[c] * (2 + 0.1f * static_cast<float>(i)),
            p.y + kSy[c] * (2 - 0.1f * static_cast<float>(i))};
}

Vec2 Duke::SidePoint(Vec2 p, float sx, int i) {
    return {p.x + sx * (1.5f + 0.3f * static_cast<float>(i)), p.y};
}

// `time` is not read: the teleport keeps 1 s steps.
Seq Duke::PyroblastAttackCombo(int corner, int count, float /*time*/) {
    Active = false;
    DukeShift(false, Seq{}, kTeleport);
    for (int i = 0; i < count; ++i) {
        Spawn(kPyroblast, NearPoint(Hero(), kPyroK, corner, i));
        co_await WaitForSeconds{kStep};
    }
    co_await WaitForSeconds{1};
    Active = true;
}

Seq Duke::CrescentCombo(int corner, int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        Spawn(kCrescent, NearPoint(Hero(), kBladeK, corner, i));
        co_await WaitForSeconds{kStep};
    }
    co_await WaitForSeconds{WaitBetweenAttacks + 3};
    Active = true;
}

Seq Duke::RapierCombo(int corner, int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        Spawn(kRapier, NearPoint(Hero(), kBladeK, corner, i));
        co_await WaitForSeconds{kStep};
    }
    co_await WaitForSeconds{WaitBetweenAttacks + 1};
    Active = true;
}

Seq Duke::ScytcheAttackCombo3a() {
    Active = false;
    DukeShift(false, Seq{}, kTeleport);
    Spawn(kScythe, Hero() + Vec2{-2, 0});
    Spawn(kScythe, Hero() + Vec2{2, 0});
    co_await WaitForSeconds{kStep};
    for (int k = 1; k <= 3; ++k) {
        float dx = -0.6f + 0.3f * static_cast<float>(k);
        Spawn(kPyroblast, Hero() + Vec2{dx, 1});
        Spawn(kPyroblast, Hero() + Vec2{dx, -1});
    }
    co_await WaitForSeconds{WaitBetweenAttacks + 9};
    Active = true;
}

Seq Duke::ScytcheAttackCombo3b() {
    Active = false;
    DukeShift(false, Seq{}, kTeleport);
    Spawn(kScythe, Hero() + Vec2{0, 2});
    Spawn(kScythe, Hero() + Vec2{0, -2});
    co_await WaitForSeconds{kStep};
    Spawn(kCrescent, Hero() + Vec2{2, 0});
    Spawn(kCrescent, Hero() + Vec2{-2, 0});
    co_await WaitForSeconds{WaitBetweenAttacks + 9};
    Active = true;
}

// A new corner for every projectile; i starts again in every volley.
Seq Duke::BigPyroblastAttackCombo0(int count, int iterat, float time) {
    Active = false;
    DukeShift(false, Seq{}, time);
    for (int volley = 0; volley < iterat; ++volley) {
        for (int i = 0; i < count; ++i) {
            int corner = engine::Random::R(0, 4);
            Spawn(kPyroblast, NearPoint(Hero(), kPyroK, corner, i));
            co_await WaitForSeconds{kVolleyStep};
        }
    }
    co_await WaitForSeconds{1};
    Active = true;
}

Seq Duke::FirstAttack(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c)
            Spawn(kPyroblast, NearPoint(Hero(), kPyroK, c, i));
        Spawn(kCrescent, SidePoint(Hero(), 1, i));
        Spawn(kCrescent, SidePoint(Hero(), -1, i));
        co_await WaitForSeconds{kVolleyStep};
    }
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c)
            Spawn(kPyroblast, WidePoint(Hero(), c, i));
        co_await WaitForSeconds{kVolleyStep};
    }
    for (int i = 0; i < count / 2; ++i) {
        for (int c = 0; c < 4; ++c)
            Spawn(kRapier, WidePoint(Hero(), c, i));
        co_await WaitForSeconds{kVolleyStep};
    }
    // The invincible fight's next choice is the rest with its heart window.
    AttackCounter = 7;
    Active = true;
}

// Never hands Active back: the fight ends after it.
Seq Duke::FinalAttack(int count) {
    Active = false;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c)
            Spawn(kPyroblast, NearPoint(Hero(), kPyroK, c, i));
        Spawn(kRapier, SidePoint(Hero(), 1, i));
        Spawn(kRapier, SidePoint(Hero(), -1, i));
        co_await WaitForSeconds{kVolleyStep};
    }
    for (int i = 0; i < kFinalWide; ++i) {
        for (int c = 0; c < 4; ++c)
            Spawn(kPyroblast, WidePoint(Hero(), c, i));
        co_await WaitForSeconds{kVolleyStep};
    }
    co_await WaitForSeconds{1};
    for (int i = 0; i < count / 2; ++i) {
        for (int c = 0; c < 4; ++c)
            Spawn(kRapier, WidePoint(Hero(), c, i));
        co_await WaitForSeconds{kVolleyStep};
    }
    AttackCounter = 7;
    co_await WaitForSeconds{3};
    PhraseObject(7).SetActive(true);
    co_await WaitForSeconds{7};
    Slider->Object().SetActive(false);
    if (BossModeFlag) {
        Active = false;
        BossModeEnd();
        co_return;
    }
    CutsceneObj->SetActive(true);
    // Hiding ends every sequence of the Duke, this one with it.
    Object().SetActive(false);
}
