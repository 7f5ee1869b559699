// The PenekKing on a small arena: the root rain per density, the dashes and their walls, the
// heart hit and the hazard stun with the dash home, both story endings with the events and the
// save file they leave, the rush start, count and win, and the story trigger and the roots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "hero/character1.h"
#include "penek_king_scene.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

using penek_test::KingArena;
using penek_test::KingOptions;
using world_test::FramesFor;

namespace {

bool SaveFileExists() {
    return std::filesystem::exists(VesperRoraSaving::Path());
}

// Brings the king to its end: one life left, a heart hit, then the dash home and its line.
void DefeatKing(KingArena& a) {
    a.King().Lifes = 1;
    a.HitHeart();
    ASSERT_TRUE(a.FrameUntil([&] { return a.King().LastStady; }, FramesFor(5)));
}

}  // namespace

TEST(PenekKingRoots, CountsAndPlacesPerDensity) {
    struct Case {
        int attack;
        float xfast;
        int volleys;           // Attack2: single roots
        int minSize, maxSize;  // roots per volley
        int gapFrames;         // between volleys
    };
    const std::vector<Case> cases = {
        {2, 1, 8, 1, 1, 30}, {2, 3, 10, 1, 1, 30}, {2, 5, 12, 1, 1, 30},
        {3, 1, 9, 4, 5, 60}, {3, 5, 13, 8, 9, 60}, {3, 2.5f, 11, 6, 7, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("attack " + std::to_string(c.attack) + ", Xfast " + std::to_string(c.xfast));
        KingArena a;
        a.King().Xfast = c.xfast;
        a.NextAttack(c.attack);
        a.Frame();  // the choice
        const int start = a.frame;
        ASSERT_TRUE(a.FrameUntil([&] { return a.King().Active; }, FramesFor(30)));
        // Group by frame.
        std::vector<std::pair<int, int>> volleys;
        for (const auto& r : a.roots) {
            if (volleys.empty() || volleys.back().first != r.frame) volleys.push_back({r.frame, 0});
            volleys.back().second += 1;
        }
        ASSERT_EQ(static_cast<int>(volleys.size()), c.volleys);
        EXPECT_EQ(volleys[0].first - start, FramesFor(1));  // the 1 s wind-up
        int sizeSeen = volleys[0].second;
        for (std::size_t i = 0; i < volleys.size(); ++i) {
            EXPECT_GE(volleys[i].second, c.minSize);
            EXPECT_LE(volleys[i].second, c.maxSize);
            EXPECT_EQ(volleys[i].second, sizeSeen) << "one X per attack";
            if (i > 0) {
                EXPECT_EQ(volleys[i].first - volleys[i - 1].first, c.gapFrames);
            }
        }
        // Places: Attack2 just above-right of the hero, Attack3 in the square hero +- 1.
        for (const auto& r : a.roots) {
            engine::Vec2 d = r.at - r.hero;
            if (c.attack == 2) {
                EXPECT_TRUE(d.x >= 0 && d.x <= 0.05f && d.y >= 0 && d.y <= 0.05f);
            } else {
                EXPECT_TRUE(std::abs(d.x) <= 1 && std::abs(d.y) <= 1);
            }
        }
        // After the rain the heart and bar stay shown for 4 s before the next choice.
        EXPECT_EQ(a.frame - volleys.back().first,
                  (c.attack == 2 ? FramesFor(0.5) : FramesFor(2)) + FramesFor(4));
    }
}

TEST(PenekKingDash, ImpulseGrowsWithDistanceAndEndsAtTheWall) {
    for (engine::Vec2 at : {engine::Vec2{-19, -2}, engine::Vec2{-13, -3}}) {
        SCOPED_TRACE("hero at x " + std::to_string(at.x));
        KingArena a;
        a.hero->SetPosition(at);
        a.NextAttack(1);
        a.Frame();
        EXPECT_EQ(a.Stage(), 3);
        ASSERT_TRUE(a.FrameUntil([&] { return a.Stage() == 4; }, FramesFor(2)));
        // Not normalised: Force times the whole offset.
        engine::Vec2 want = (at - engine::Vec2{-16, 1}) * 2.0f;
        engine::Vec2 v = a.Body().Velocity();
        EXPECT_NEAR(v.x, want.x, 0.05f);
        EXPECT_NEAR(v.y, want.y, 0.05f);
        EXPECT_TRUE(a.King().CanDoDamage);
        auto& col = a.KingObject().RequireComponent<engine::BoxCollider2D>();
        EXPECT_TRUE(col.IsTrigger());
        // The dash overshoots into the bottom wall, which makes the body solid again.
        ASSERT_TRUE(a.FrameUntil([&] { return !col.IsTrigger(); }, FramesFor(1)));
        EXPECT_EQ(a.Stage(), 4) << "stopped by the wall, not by the dash end";
        // Dash end 1 s after the dash; contact damage 1 s after that.
        ASSERT_TRUE(a.FrameUntil([&] { return a.Stage() == 1; }, FramesFor(1)));
        const int end = a.frame;
        ASSERT_TRUE(a.FrameUntil([&] { return !a.King().CanDoDamage; }, FramesFor(2)));
        EXPECT_EQ(a.frame - end, FramesFor(1));
        EXPECT_TRUE(a.King().Active) << "the next choice follows";
    }
}

TEST(PenekKingDash, BodyHurtsTheHitBoxOnlyWhileDashing) {
    KingArena a;
    Character1::HP = 100;
    Character1::Alert();
    a.hero->SetPosition(engine::Vec2{-16, -1});
    // Standing next to the resting king costs nothing.
    a.Frames(10);
    EXPECT_EQ(Character1::HP, 100);
    a.NextAttack(1);
    ASSERT_TRUE(a.FrameUntil([&] { return Character1::HP < 100; }, FramesFor(3)));
    EXPECT_EQ(Character1::HP, 70);
    EXPECT_EQ(a.Stage(), 4);
}

TEST(PenekKingHeart, HitCostsALifeRaisesDensityAndSendsItHome) {
    struct Case {
        float xfast, after;
    };
    for (const Case& c : std::vector<Case>{{1, 2}, {4, 5}, {5, 5}, {4.5f, 5.5f}}) {
        SCOPED_TRACE("Xfast " + std::to_string(c.xfast));
        KingArena a;
        a.King().Xfast = c.xfast;
        a.KingObject().SetPosition(engine::Vec2{-19, -1});
        a.hero->SetPosition(engine::Vec2{-17, -1});
        a.NextAttack(2);
        a.Frame();
        a.HitHeart();
        a.Frame();
        EXPECT_EQ(a.King().Lifes, 24);
        EXPECT_FLOAT_EQ(a.Bar().RequireComponent<engine::Slider>().Value(), 24);
        EXPECT_FLOAT_EQ(a.King().Xfast, c.after);
        EXPECT_EQ(a.Stage(), 99);
        // Knocked away from the hero (west).
        EXPECT_LT(a.Body().Velocity().x, 0);
        EXPECT_TRUE(a.roots.empty()) << "the attack was stopped";
        // 2.02 s of real time, then the dash home toward (-16, 1).
        const int hit = a.frame;
        engine::Vec2 from;
        ASSERT_TRUE(a.FrameUntil(
            [&] {
                from = a.KingObject().Position().XY();
                return a.King().CanDoDamage;
            },
            FramesFor(3)));
        EXPECT_NEAR(a.frame - hit, FramesFor(2.02), 1);
        engine::Vec2 want = (engine::Vec2{-16, 1} - from) * 2.0f;
        EXPECT_NEAR(a.Body().Velocity().x, want.x, 0.05f);
        EXPECT_NEAR(a.Body().Velocity().y, want.y, 0.05f);
        ASSERT_TRUE(a.FrameUntil([&] { return a.King().Active; }, FramesFor(2)));
        engine::Vec2 home = a.KingObject().Position().XY();
        EXPECT_NEAR(home.x, -16, 0.5f);
        EXPECT_NEAR(home.y, 1, 0.5f);
    }
}

TEST(PenekKingHeart, LastLifeAlwaysRunsTheFinalAttack) {
    KingArena a;
    a.King().Lifes = 1;
    for (int type : {1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        a.roots.clear();
        a.NextAttack(type);
        a.Frame();
        // The final attack opens with a volley at once, no wind-up.
        a.Frame();
        EXPECT_EQ(a.Stage(), 2);
        EXPECT_FALSE(a.roots.empty());
        a.King().Active = false;
        a.KingObject().RequireComponent<PenekKing>().StopAllCoroutines();
    }
}

TEST(PenekKingHazard, DashIntoARockCostsThreeLivesAndStuns) {
    struct Case {
        int lifes;
        int after;
        bool ends;  // no life left: the end follows the stun
    };
    for (const Case& c : std::vector<Case>{{10, 7, false}, {4, 1, false}, {2, -1, true}}) {
        SCOPED_TRACE("lives " + std::to_string(c.lifes));
        KingArena a;
        a.King().Lifes = c.lifes;
        a.hero->SetPosition(engine::Vec2{-20, 3});  // the rock lies beyond the hero
        a.NextAttack(1);
        ASSERT_TRUE(a.FrameUntil([&] { return a.King().Lifes != c.lifes; }, FramesFor(3)));
        EXPECT_EQ(a.King().Lifes, c.after);
        EXPECT_FLOAT_EQ(a.King().Xfast, 1) << "a rock does not thicken the roots";
        EXPECT_EQ(a.Stage(), 5);
        EXPECT_FALSE(a.King().CanDoDamage);
        const int stun = a.frame;
        if (c.ends) {
            // No life left: the heart stays hidden until the choice opens, 2 + 1.5 s later.
            a.Frame();
            EXPECT_FALSE(a.Heart().ActiveSelf());
            ASSERT_TRUE(a.FrameUntil([&] { return a.King().LastStady; }, FramesFor(4)));
            EXPECT_NEAR(a.frame - stun, FramesFor(3.5), 1);
            continue;
        }
        EXPECT_TRUE(a.Heart().ActiveSelf());
        EXPECT_TRUE(a.Bar().ActiveSelf());
        ASSERT_TRUE(a.FrameUntil([&] { return !a.Heart().ActiveSelf(); }, FramesFor(3)));
        EXPECT_EQ(a.frame - stun, FramesFor(2));
        ASSERT_TRUE(a.FrameUntil([&] { return a.King().Active; }, FramesFor(3)));
        if (c.after == 1) {
            a.Frame();
            a.Frame();
            EXPECT_EQ(a.Stage(), 2) << "the final attack";
        }
    }
}

TEST(PenekKingHazard, HeartHitDuringTheStunCounts) {
    KingArena a;
    a.King().Lifes = 10;
    a.hero->SetPosition(engine::Vec2{-20, 3});
    a.NextAttack(1);
    ASSERT_TRUE(a.FrameUntil([&] { return a.King().Lifes == 7; }, FramesFor(3)));
    a.Frames(10);
    a.HitHeart();
    a.Frame();
    EXPECT_EQ(a.King().Lifes, 6);
    EXPECT_FLOAT_EQ(a.King().Xfast, 2);
    EXPECT_EQ(a.Stage(), 99);
}

TEST(PenekKingEnd, SpareDistanceIsMeasuredWhenTheChoiceOpens) {
    // The hero stands 2 units from the boss's rest point when the choice opens.
    for (float margin : {-0.1f, 0.1f}) {
        SCOPED_TRACE(margin);
        KingArena a;
        a.hero->SetPosition(engine::Vec2{-16, -1});
        DefeatKing(a);
        const float d0 = a.King().SpareDistance();
        engine::Vec2 boss = a.KingObject().Position().XY();
        EXPECT_TRUE(a.Heart().ActiveSelf());
        a.hero->SetPosition(engine::Vec2{boss.x, boss.y - (d0 + 3 + margin)});
        a.Frames(3);
        bool spared = margin > 0;
        EXPECT_EQ(EventSavingSystem::UsedEvents[9], spared);
        EXPECT_FALSE(EventSavingSystem::UsedEvents[8]);
        EXPECT_EQ(a.Named("PenekKing") == nullptr, spared);
        EXPECT_EQ(a.Named("Phrase4")->ActiveSelf(), spared);
        EXPECT_FALSE(SaveFileExists()) << "events reach the file only at a commit";
    }
}

TEST(PenekKingEnd, KillSetsEightOnceAndTheCommitWritesIt) {
    KingArena a;
    // Two attacks raise the alert twice; the end lowers it once, the death once more.
    for (int i = 0; i < 2; ++i) {
        a.NextAttack(1);
        a.Frame();
        ASSERT_TRUE(a.FrameUntil([&] { return a.King().Active; }, FramesFor(4)));
        a.King().Active = false;
    }
    EXPECT_EQ(Character1::AlertCount(), 2);
    DefeatKing(a);
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_TRUE(a.Named("Phrase2")->ActiveSelf());
    a.Frames(2);
    a.Life().Damaged = true;
    a.Frame();
    EXPECT_TRUE(EventSavingSystem::UsedEvents[8]);
    EXPECT_TRUE(a.Anim().GetBool("Died"));
    EXPECT_TRUE(a.Named("Phrase3")->ActiveSelf());
    EXPECT_FALSE(a.Heart().ActiveSelf());
    EXPECT_TRUE(a.King().ChoiceClosed());
    // Walking away after the kill spares nothing.
    a.hero->SetPosition(engine::Vec2{-9.5f, -3.5f});
    a.Frames(FramesFor(4.5));
    EXPECT_FALSE(EventSavingSystem::UsedEvents[9]);
    EXPECT_EQ(a.KingOrNull(), nullptr) << "removed 4 s after the kill";
    EXPECT_NE(a.Named("PenekKing"), nullptr) << "the body stays";
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FALSE(SaveFileExists());
    // The arena brightened again after the kill.
    EXPECT_FLOAT_EQ(a.Named("Floor")->RequireComponent<engine::Tilemap>().color.r, 1);
    VesperRoraSaving::UpdateEvents();
    auto disk = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
    EXPECT_TRUE(disk._UsedEvents[8]);
    EXPECT_FALSE(disk._UsedEvents[9]);
}

TEST(PenekKingRush, ZoneStartsTheClockAttacksCountAndTheWinRemovesIt) {
    KingArena a(KingOptions{.rush = true});
    a.Frames(5);
    EXPECT_FALSE(a.King().Active);
    a.hero->SetPosition(engine::Vec2{-16, -3});
    ASSERT_TRUE(a.FrameUntil([&] { return a.Stage() != 1; }, 10));
    BossMode& rush = a.tw.Require("Boss").RequireComponent<BossMode>();
    EXPECT_EQ(BossMode::BossCategory, "B") << "the clock started";
    EXPECT_EQ(rush.BossAttacks, 1);
    // The final attack is not counted.
    a.King().StopAllCoroutines();
    a.King().Lifes = 1;
    a.NextAttack(3);
    a.Frame();
    EXPECT_EQ(rush.BossAttacks, 1);
    a.HitHeart();
    a.Frame();
    EXPECT_EQ(a.King().Lifes, 0);
    const int hit = a.frame;
    // Walking away does not stop the win.
    a.hero->SetPosition(engine::Vec2{-9.5f, -3.5f});
    ASSERT_TRUE(a.FrameUntil([&] { return rush.win; }, FramesFor(8)));
    // 2.02 s of reaction, then the end's 0.5 s and 3 s.
    EXPECT_NEAR(a.frame - hit, FramesFor(2.02 + 3.5), 2);
    a.Frame();
    EXPECT_EQ(a.KingOrNull(), nullptr);
    EXPECT_FALSE(a.Named("KingLife")->ActiveSelf());
    EXPECT_FALSE(EventSavingSystem::UsedEvents[8] || EventSavingSystem::UsedEvents[9]);
    EXPECT_FALSE(SaveFileExists());
}

TEST(PenekKingTrigger, DestroyingItReadiesTheKingAndAGoneKingIsIgnored) {
    KingArena a;
    auto& trigger = a.tw.World().CreateObject("KingTrigger");
    auto& k = trigger.AddComponent<KingActive>();
    auto& banner = a.tw.World().CreateObject("Banner");
    banner.SetActive(false);
    k.King = {a.KingObject().GetHandle(), banner.GetHandle()};
    a.tw.World().Destroy(trigger);
    a.Frame();
    EXPECT_TRUE(a.King().Active);
    a.Frame();
    EXPECT_TRUE(a.Anim().GetBool("Attack")) << "the first attack began";
    EXPECT_TRUE(banner.ActiveSelf());

    auto& late = a.tw.World().CreateObject("LateTrigger");
    late.AddComponent<KingActive>().King = {a.KingObject().GetHandle()};
    a.tw.World().Destroy(a.KingObject());
    a.Frame();
    engine::Log::ClearCapture();
    a.tw.World().Destroy(late);
    a.Frame();
    EXPECT_FALSE(a.tw.LogHas("KingActive"));
}

TEST(PenekKingRoots, HurtTheHeroBodyAndGoOnlyWhenTheirAnimationSaysSo) {
    KingArena a;
    Character1::HP = 100;
    auto& root = a.tw.World().Instantiate(*a.tw.World().GetTemplate("KorenBullet1"),
                                          engine::Vec3{-16, -2, 0});
    engine::ObjectHandle h(&root);
    // The spike breaks out of the ground a moment later: a hero who steps away is spared.
    a.Frames(FramesFor(0.4));
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(a.FrameUntil([&] { return Character1::HP < 100; }, FramesFor(0.2)));
    EXPECT_EQ(Character1::HP, 75);
    EXPECT_TRUE(h.Valid()) << "a hit does not remove the root";
    ASSERT_TRUE(a.FrameUntil([&] { return !h.Valid(); }, FramesFor(3)));
}
