/*
 * Runs the Duke's fight: it picks each step, moves him, lets him speak, reacts to hits and plays
 * the endings. BossAttack sends the choice to the invincible or the normal fight, and the chosen
 * step runs as a sequence. Active is the gate between steps: a phrase lowers it and raises it
 * again, or leaves that to the sequence it starts. BossDamaged raises PhaseCount and sets
 * ReadyToTalk, and a later choice uses up that flag to play the step scripted for the count.
 */
#include "bosses/duke/duke.h"

#include "bosses/boss_checks.h"
#include "bosses/duke/duke_checks.h"
#include "bosses/duke/kinetic.h"
#include "hero/character1.h"
#include "hero/spells.h"
#include "menus/service_stubs.h"
#include "platform/error.h"
#include "platform/random.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

using engine::Seq;
using engine::Vec2;
using engine::WaitForSeconds;

namespace {

constexpr int kEndMusic = 16;   // death and spare
constexpr int kSpareMusic = 9;  // the level data's Spare
constexpr float kMusicVolume = 0.5f;
constexpr float kShiftStep = 1;
constexpr float kRestHeart = 6;
constexpr float kComboHeart = 3;
constexpr float kReaction = 1;
constexpr float kDeathPush = -100;
constexpr float kDeathDrag = 100;
constexpr float kSparedHold = 3;
constexpr float kRushSpareHold = 2;

}  // namespace

void Duke::Awake() {
    BaseBossClass::Awake();
    // Every teleport reads the list: broken level data is reported where it is loaded.
    if (postions.empty())
        throw engine::Error("Duke on '" + Object().Path() +
                            "': postions is empty (element 0 is the home point)");
}

void Duke::Start() {
    // The story fight's start is a save with the hero's position as the respawn point.
    if (BossModeFlag) return;
    Vec2 at = Hero();
    EventSavingSystem::SaveAll(at.x, at.y);
}

Vec2 Duke::Hero() const {
    return PlayerTransform->Position().XY();
}

void Duke::SetAttack(int value) {
    Animator->SetInteger("Attack", value);
}

engine::GameObject& Duke::PhraseObject(int k) {
    return Phrases[engine::CheckIndex(k, Phrases.size(), "Duke Phrases")].Get();
}

const engine::GameObject& Duke::Template(int k) {
    return Bullets[engine::CheckIndex(k, Bullets.size(), "Duke Bullets")].Get();
}

void Duke::Spawn(int k, Vec2 at) {
    GetWorld().Instantiate(Template(k), engine::Vec3{at.x, at.y, 0}, 0);
}

// ---- teleports and speech ----

void Duke::DukeShift(bool DefaultPose, Seq AdditionalIE, float time) {
    if (DefaultPose) {
        Vec2 home = postions[engine::CheckIndex(0, postions.size(), "Duke postions")];
        StartCoroutine(ShiftAnimation(home, std::move(AdditionalIE), kShiftStep));
        return;
    }
    int k = engine::Random::R(0, static_cast<int>(postions.size()));
    Vec2 to = postions[engine::CheckIndex(k, postions.size(), "Duke postions")];
    StartCoroutine(ShiftAnimation(to, Seq{}, time));
}

// The move takes twice `time`: with 1 the Duke stands in pose 0 for 1 s, jumps, and takes a random
// attack pose at 2 s. Then the follow-up starts, so a rest's heart window opens 2 s after the
// choice.
Seq Duke::ShiftAnimation(Vec2 pos, Seq AdditionalIE, float time) {
    SetAttack(0);
    co_await WaitForSeconds{time};
    Object().SetPosition(engine::Vec3{pos.x, pos.y, 0});
    co_await WaitForSeconds{time};
    SetAttack(engine::Random::R(1, 5));
    if (!AdditionalIE.Empty()) StartCoroutine(std::move(AdditionalIE));
}

// Active is down while he speaks, which keeps the driver from choosing another step. With a
// follow-up sequence it stays down at the end, and that sequence has to raise it.
Seq Duke::Phrase(int comment, float wait, Seq method) {
    Active = false;
    PhraseObject(comment).SetActive(true);
    co_await WaitForSeconds{wait};
    if (!method.Empty()) {
        StartCoroutine(std::move(method));
    } else {
        Active = true;
    }
}

Seq Duke::StealSpell(int comment, int spell, float wait, Seq method) {
    // Resumes in the frame the phrase ends, before the driver's next call sees Active.
    co_await StartCoroutine(Phrase(comment, wait, std::move(method)));
    // A follow-up has been started by now, so at the ninth hit the slot empties as the final
    // attack begins, not when the speech does.
    SpellsSetup::StealSpell(spell);
}

// ---- attack choice ----

void Duke::BossAttack() {
    if (IsInvinciblePhase) {
        InvincibleAttack();
    } else {
        NormalAttack();
    }
}

bool Duke::InvincibleStep() {
    // Hits 2 and 5 have no scripted step: they return false and the caller goes on to a random
    // attack, with ReadyToTalk already used up.
    switch (PhaseCount) {
        case 1:
            StartCoroutine(Phrase(3, 3, FirstAttack(8)));
            return true;
        case 3:
            StartCoroutine(StealSpell(0, 3, 3, Seq{}));
            return true;
        case 4:
            StartCoroutine(Phrase(4, 5, Seq{}));
            return true;
        case 6:
            StartCoroutine(StealSpell(1, 2, 3, Seq{}));
            return true;
        case 7:
            StartCoroutine(Phrase(5, 8, Seq{}));
            return true;
        case 8:
            StartCoroutine(Phrase(6, 8, Seq{}));
            return true;
        case 9:
            StartCoroutine(StealSpell(2, 1, 6, FinalAttack(12)));
            // Both objects vanish as the 6 s speech begins, while slot 1 is emptied at its end.
            // TryGet lets the fight go on if either object is not set.
            if (auto* spells = SpellsToHide.TryGet()) spells->SetActive(false);
            if (auto* controls = ControlsToHide.TryGet()) controls->SetActive(false);
            return true;
        default:
            return false;
    }
}

void Duke::InvincibleAttack() {
    // The counter makes a cycle of eight calls: the first seven, scripted steps included, raise it
    // from 0 to 7 and the eighth rests. The rest returns before ReadyToTalk is read, so a pending
    // scripted step waits for the next call.
    if (AttackCounter > 6) {
        // The rest: home, then a 6 s heart window.
        AttackCounter = 0;
        Active = false;
        SetAttack(0);
        DukeShift(true, EnableHeart(kRestHeart), kShiftStep);
        return;
    }
    AttackCounter += 1;
    if (ReadyToTalk) {
        ReadyToTalk = false;
        if (InvincibleStep()) return;
    }
    switch (engine::Random::R(0, 5)) {
        case 0:
            StartCoroutine(PyroblastAttackCombo(engine::Random::R(0, 4), 10, 0));
            break;
        case 1:
            StartCoroutine(CrescentCombo(engine::Random::R(0, 4), 6));
            break;
        case 2:
            StartCoroutine(RapierCombo(engine::Random::R(0, 4), 5));
            break;
        case 3:
            // The counter is already raised, so 6 and 7 are the last two steps before the rest; a
            // draw of 3 then gives the big pyroblast and not combo 3a or 3b.
            if (AttackCounter > 5) {
                StartCoroutine(BigPyroblastAttackCombo0(5, 3, 1));
            } else if (engine::Random::R(0, 2) == 0) {
                StartCoroutine(ScytcheAttackCombo3a());
            } else {
                StartCoroutine(ScytcheAttackCombo3b());
            }
            break;
        default:
            StartCoroutine(BigPyroblastAttackCombo0(5, 3, 1));
            break;
    }
}

void Duke::NormalAttack() {
    // From the eleventh call a heart window runs beside every step; the counter stays at 10.
    if (AttackCounter > 9) {
        StartCoroutine(ComboWithHeart(true));
    } else {
        AttackCounter += 1;
    }
    if (ReadyToTalk) {
        ReadyToTalk = false;
        Animator->SetBool("Fight", true);
        // -1 means no line for this count. A count of 3, for example, still uses up ReadyToTalk
        // and sets Fight, then falls through to a random attack; a count of 2 shows phrase 9 for 5
        // s.
        int line = -1, hold = 5;
        switch (PhaseCount) {
            // A hit raises the count before it sets ReadyToTalk, so from a start at 0 this opening
            // line needs the flag preset in the level data.
            case 0:
                line = 8;
                hold = 10;
                break;
            case 2:
                line = 9;
                break;
            case 5:
                line = 10;
                break;
            case 8:
                line = 11;
                break;
            default:
                break;
        }
        if (line >= 0) {
            StartCoroutine(Phrase(line, static_cast<float>(hold), Seq{}));
            return;
        }
    }
    if (engine::Random::R(0, 2) == 1) {
        StartCoroutine(RapierCombo(engine::Random::R(0, 4), 5));
    } else {
        StartCoroutine(BigPyroblastAttackCombo0(3, 3, 0.3f));
    }
}

Seq Duke::ComboWithHeart(bool heart) {
    Active = false;
    // The heart window opens at once and not after the move, as it does in the invincible rest:
    // the Duke jumps 1 s into the 3 s window.
    DukeShift(false, Seq{}, kShiftStep);
    if (heart) StartCoroutine(EnableHeart(kComboHeart));
    co_await WaitForSeconds{kComboHeart};
    // The window's own end sets Active first and the framework stops this sequence here, so
    // what would follow never runs: the sequence only holds the window's place.
    co_await WaitForSeconds{2};
    Active = true;
}

// ---- hits and endings ----

Seq Duke::BossDamaged() {
    PhaseCount += 1;
    ReadyToTalk = true;
    SetAttack(0);
    if (IsInvinciblePhase) {
        GodAnimator->Object().SetActive(true);
        GodAnimator->SetBool("Shift", true);
        // Gives back the life that the hit took, so the bar set below stays at the same value.
        Lifes += 1;
    } else {
        Animator->SetBool("Damaged", true);
        if (Lifes <= 1) {
            // The last line: the heart stays shown with its hit flag raised, so the framework
            // counts the same hit again next frame (spare offer, or in a rush death).
            StartCoroutine(Phrase(12, 4, Seq{}));
            Slider->Object().SetActive(false);
            CutsceneObj->SetActive(true);
            Active = false;
            co_return;
        }
    }
    MonsterLife->Damaged = false;
    SetHeart(false);
    Slider->SetValue(static_cast<float>(Lifes));
    Active = false;
    co_await WaitForSeconds{kReaction};
    if (IsInvinciblePhase) {
        GodAnimator->Object().SetActive(false);
        SetAttack(1);
    } else {
        Animator->SetBool("Damaged", false);
    }
    Slider->Object().SetActive(false);
    Active = true;
}

Seq Duke::BossDeath() {
    AudioSystem::_CallMusic(kEndMusic, kMusicVolume, 0, 1);
    MonsterLife->Damaged = false;
    Active = false;
    Defeated = true;
    // Spare reads Alive to see that a death has begun, and in the story fight then leaves it
    // alone.
    Alive = false;
    Animator->SetBool("Death", true);
    SetHeart(false);
    Rigibody->SetLinearDrag(0);
    Vec2 away = (Hero() - Object().Position().XY()).Normalized();
    // The unit vector points at the hero and the negative force turns it round: with the hero at
    // (5, 0) and the Duke at (2, 0) the push is (-100, 0). With drag at 0 he slides for 1 s, until
    // the high drag brakes him.
    Rigibody->AddForce(away * kDeathPush);
    co_await WaitForSeconds{1};
    Rigibody->SetLinearDrag(kDeathDrag);
    PhraseObject(10).SetActive(true);
    // The event is set only after the 1 s slide: if the Duke's sequences are stopped before that,
    // DeathId is not recorded.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(DeathId)] = true;
}

Seq Duke::BossSpared() {
    AudioSystem::_CallMusic(kEndMusic, kMusicVolume, 0, 1);
    Active = false;
    Defeated = true;
    SetHeart(false);
    PhraseObject(9).SetActive(true);
    // Set before the hold, so the spare counts even if the 3 s are cut short; it must also precede
    // the hiding, which ends this sequence.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(SpareId)] = true;
    co_await WaitForSeconds{kSparedHold};
    // Hiding ends the framework's calls and every sequence of the Duke.
    Object().SetActive(false);
}

Seq Duke::Spare() {
    // A kill blow that came first has started the death: stopping the Duke's sequences now
    // would cut it off before its event, leaving neither ending.
    if (!BossModeFlag && !Alive) co_return;
    AudioSystem::_CallMusic(kSpareMusic, kMusicVolume, 0, 1);
    GetAchievement::Achieve(AchivId);
    Active = false;
    if (!BossModeFlag) {
        PhraseObject(8).SetActive(true);
        // Element 0 must exist: on an empty list CheckIndex raises an error and the spare offer
        // below is not reached.
        TileMapSolid[engine::CheckIndex(0, TileMapSolid.size(), "Duke TileMapSolid")]
            ->Object()
            .SetActive(false);
        // Stops every sequence of the Duke, this one included, and renews the spare offer.
        BossSpare();
        co_return;
    }
    PhraseObject(9).SetActive(true);
    co_await WaitForSeconds{kRushSpareHold};
    BossModeEnd();
}

void Duke::CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const {
    CheckDukeData(*this, limits.musicTracks, out);
}

// ---- registration ----

void RegisterDuke(engine::ComponentRegistry& reg) {
    AddBossType<Duke>(reg)
        .Field("postions", &Duke::postions)
        .Field("PhaseCount", &Duke::PhaseCount)
        .Field("IsInvinciblePhase", &Duke::IsInvinciblePhase)
        .Field("ReadyToTalk", &Duke::ReadyToTalk)
        .Field("SpellsToHide", &Duke::SpellsToHide)
        .Field("ControlsToHide", &Duke::ControlsToHide)
        .Field("GodAnimator", &Duke::GodAnimator)
        .Op("Spare", &Duke::Spare);
    // These three members are inherited, so &KineticProjectile::Dmg is a pointer to a member of
    // the base; the cast turns it into one of T, the type the builder is for.
    auto kinetic = []<class T>(engine::TypeBuilder<T> b) {
        b.Field("Dmg", static_cast<int T::*>(&KineticProjectile::Dmg))
            .Field("ForceD", static_cast<float T::*>(&KineticProjectile::ForceD))
            .Field("multiplier", static_cast<float T::*>(&KineticProjectile::multiplier));
        return b;
    };
    kinetic(reg.Add<KineticBullet1>());
    kinetic(reg.Add<KineticBullet2>()).Field("CanMove", &KineticBullet2::CanMove);
    kinetic(reg.Add<KineticCrescent>()).Field("CanMove", &KineticCrescent::CanMove);
    kinetic(reg.Add<KineticRapier>()).Field("CanMove", &KineticRapier::CanMove);
    // CanMove comes from KineticRapier, so it needs the same cast.
    kinetic(reg.Add<KineticRapierDuke>())
        .Field("CanMove", static_cast<bool KineticRapierDuke::*>(&KineticRapier::CanMove));
    kinetic(reg.Add<KineticReaper>()).Field("CanMove", &KineticReaper::CanMove);
    kinetic(reg.Add<KineticStar>());
    kinetic(reg.Add<KineticWall>())
        .Field("CanMove", &KineticWall::CanMove)
        .Field("x", &KineticWall::x)
        .Field("y", &KineticWall::y);
    reg.Add<DukeSwordEpic>().Op("DestroyBullet", &DukeSwordEpic::DestroyBullet);
}
