// The heart: which hits it accepts, how it counts them in one showing, how it hides itself and
// the owner's flash, and the endless blink.
#include <gtest/gtest.h>

#include "hero/move_script.h"
#include "platform/sprite.h"
#include "world/monster_life.h"
#include "world_test_support.h"

using engine::GameObject;
using world_test::FramesFor;
using world_test::Shot;

namespace {

// An owner sprite and its heart at the origin.
std::string HeartScene(int countDmg, bool offAfterDamaged, bool withPic = true) {
    // The owner stands at x 3 without a collider, so a shot fired at the origin can only meet the
    // heart. Without a picture the MonsterPic key is left out of the JSON altogether, which is the
    // case the missing-sprite test needs.
    return R"({"objects": [
        {"name": "Owner", "position": [3, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "objects/monster"}]},
        {"name": "Heart", "components": [
            {"type": "SpriteRenderer", "sprite": "objects/heart"},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
            {"type": "MonsterLife", "CountDmg": )" +
           std::to_string(countDmg) + R"(, "OffAfterDamaged": )" +
           (offAfterDamaged ? "true" : "false") + (withPic ? R"(, "MonsterPic": "Owner")" : "") +
           "}]}]}";
}

struct HeartWorld {
    testing_support::TestWorld tw;
    GameObject* heart = nullptr;
    GameObject* owner = nullptr;

    // moveyes is shared by all tests and the frozen-hero test leaves it false, so it is set again
    // here before the scene loads. A test that wants a frozen hero must clear it after building
    // the world. The step at the end gives the scene one frame before the first shot arrives.
    explicit HeartWorld(int countDmg = 3, bool off = false, bool withPic = true) {
        moveScript::moveyes = true;
        tw.LoadJson(HeartScene(countDmg, off, withPic));
        heart = tw.Find("Heart");
        owner = tw.Find("Owner");
        tw.Step();
    }
    MonsterLife& Life() { return heart->RequireComponent<MonsterLife>(); }
    float PicAlpha() { return owner->RequireComponent<engine::SpriteRenderer>().color.a; }
    bool ColliderOn() { return heart->RequireComponent<engine::CircleCollider2D>().Enabled(); }
    // Fires a shot into the heart and steps until it has entered (or a few frames passed).
    engine::ObjectHandle Hit(const std::string& tag = "PlayerBullet1") {
        GameObject& s = Shot(tw.World(), tag, {0, 0});
        engine::ObjectHandle h(&s);
        // A flag left over from an earlier hit would end the wait below at once, so it is cleared
        // first. After this call Damaged therefore speaks only of this shot.
        Life().Damaged = false;
        // Three things can end the wait: the hit was seen, the shot was used up, or the heart hid
        // itself. The last matters when a hit is lost, because Damaged then stays false. Four
        // frames is the limit for a shot that changes nothing.
        tw.StepUntil([&] { return Life().Damaged || !h.Valid() || !heart->ActiveSelf(); }, 4);
        // A shot that was not used up would stay in the heart and could disturb the next hit, so
        // it is destroyed. The blade is spared because its test moves it out and in again through
        // the returned handle.
        if (h.Valid() && tag != "PlayerBullet4") tw.World().Destroy(h.Get());
        return h;
    }
};

}  // namespace

TEST(Heart, TagsThatCountAndThoseThatDoNot) {
    struct Case {
        const char* tag;
        bool counts;
        bool shotRemoved;
    };
    const Case cases[] = {
        {"PlayerBullet1", true, true},    // fire blast
        {"PlayerBullet2", true, true},    // magic sword
        {"PlayerBullet4", true, false},   // ancient-sword blade stays
        {"PlayerBullet3", false, false},  // wand orb flies through
        {"bullets", false, false},       {"Player", false, false},
    };
    for (const Case& c : cases) {
        // Each tag gets its own world, so the count starts from 0 and no earlier shot is left in
        // the heart.
        HeartWorld w;
        GameObject& s = Shot(w.tw.World(), c.tag, {0, 0});
        // A counted hit may destroy the shot, after which the reference must not be used. The
        // handle can still be asked whether the object exists.
        engine::ObjectHandle shot(&s);
        w.tw.Step(3);
        EXPECT_EQ(w.Life().Damaged, c.counts) << c.tag;
        EXPECT_EQ(w.Life().HitsThisShowing(), c.counts ? 1 : 0) << c.tag;
        EXPECT_EQ(!shot.Valid(), c.shotRemoved) << c.tag;
        EXPECT_FLOAT_EQ(w.PicAlpha(), c.counts ? MonsterLife::kHitAlpha : 1.f) << c.tag;
    }
}

TEST(Heart, FrozenHeroHitsNothing) {
    HeartWorld w;
    // This has to come after the world is built, since the constructor sets the flag to true.
    moveScript::moveyes = false;
    GameObject& s = Shot(w.tw.World(), "PlayerBullet1", {0, 0});
    engine::ObjectHandle shot(&s);
    w.tw.Step(3);
    EXPECT_FALSE(w.Life().Damaged);
    EXPECT_TRUE(shot.Valid());
    EXPECT_FLOAT_EQ(w.PicAlpha(), 1);
}

TEST(Heart, ThreeHitsThenHidesAndAFourthIsLost) {
    HeartWorld w;
    for (int i = 1; i <= 3; ++i) {
        w.Hit();
        ASSERT_TRUE(w.Life().Damaged) << "hit " << i;
        EXPECT_EQ(w.Life().HitsThisShowing(), i);
        EXPECT_FLOAT_EQ(w.PicAlpha(), MonsterLife::kHitAlpha);
        w.Life().Damaged = false;  // the owner reads it
        // These short gaps keep the heart showing between hits, so the count climbs 1, 2, 3 within
        // one showing.
        w.tw.Step(6);
    }
    // The fourth comes within the 0.6 s after the third: hidden at once, never seen.
    w.Hit();
    EXPECT_FALSE(w.heart->ActiveSelf());
    // Hit() cleared the flag before firing, so false here means that the fourth hit itself was not
    // passed on to the owner.
    EXPECT_FALSE(w.Life().Damaged);
    EXPECT_FLOAT_EQ(w.PicAlpha(), 1);
    EXPECT_TRUE(w.ColliderOn());  // ready for the next showing

    // Shown again: a fresh count.
    w.heart->SetActive(true);
    // The count is read with no step after SetActive, so it must already be 0 when the heart is
    // shown, not a frame later.
    EXPECT_EQ(w.Life().HitsThisShowing(), 0);
    w.Hit();
    EXPECT_TRUE(w.Life().Damaged);
    EXPECT_EQ(w.Life().HitsThisShowing(), 1);
}

TEST(Heart, HidesItselfSixTenthsAfterTheLastCountedHit) {
    HeartWorld w;
    for (int i = 0; i < 3; ++i) {
        w.Hit();
        w.Life().Damaged = false;
    }
    EXPECT_TRUE(w.heart->ActiveSelf());
    // The two steps bracket the moment of hiding: two frames before 0.6 s the heart must still
    // show, and one frame after it (-2 + 3 = +1) it must be gone.
    w.tw.Step(FramesFor(0.6) - 2);
    EXPECT_TRUE(w.heart->ActiveSelf());
    w.tw.Step(3);
    EXPECT_FALSE(w.heart->ActiveSelf());
    EXPECT_FLOAT_EQ(w.PicAlpha(), 1);
}

TEST(Heart, SelfHidingVariants) {
    struct Case {
        const char* what;
        int countDmg;
        bool off;
        bool damagedAfterHit;  // what the owner can read right after the hit
        bool hiddenAtOnce;
        float alpha;
    };
    // The middle case follows the same rule as the fourth hit with CountDmg 3: a hit beyond the
    // allowed number hides the heart at once and is lost. With CountDmg 0 the first hit is already
    // one too many, while with CountDmg 1 it is the last one allowed.
    const Case cases[] = {
        {"OffAfterDamaged: seen, collider off, no flash", 3, true, true, false, 1},
        {"CountDmg 0: hidden at once, the hit is lost", 0, false, false, true, 1},
        {"CountDmg 1: seen, flash", 1, false, true, false, MonsterLife::kHitAlpha},
    };
    for (const Case& c : cases) {
        HeartWorld w(c.countDmg, c.off);
        w.Hit();
        EXPECT_EQ(w.Life().Damaged, c.damagedAfterHit) << c.what;
        EXPECT_EQ(!w.heart->ActiveSelf(), c.hiddenAtOnce) << c.what;
        EXPECT_FLOAT_EQ(w.PicAlpha(), c.alpha) << c.what;
        if (c.off) {
            EXPECT_FALSE(w.ColliderOn()) << c.what;
            // No second hit is possible while it waits to hide.
            GameObject& s = Shot(w.tw.World(), "PlayerBullet1", {0, 0});
            engine::ObjectHandle second(&s);
            w.tw.Step(2);
            // A counted PlayerBullet1 is removed, so a shot that survives two frames in the heart
            // shows that it was not accepted.
            EXPECT_TRUE(second.Valid()) << c.what;
        }
        // Never cleared by the owner: it stays until the heart hides.
        w.tw.Step(FramesFor(0.6) + 2);
        EXPECT_FALSE(w.heart->ActiveSelf()) << c.what;
        EXPECT_FALSE(w.Life().Damaged) << c.what;
        // Hiding must switch the collider back on even in the case that turned it off, or the
        // heart could not be hit in its next showing.
        EXPECT_TRUE(w.ColliderOn()) << c.what;
    }
}

TEST(Heart, BladeHitsAgainOnlyAfterLeaving) {
    // A limit of 5 keeps the two hits of this test well below the number that would make the heart
    // hide.
    HeartWorld w(5);
    engine::ObjectHandle blade = w.Hit("PlayerBullet4");
    ASSERT_TRUE(blade.Valid());
    EXPECT_EQ(w.Life().HitsThisShowing(), 1);
    w.tw.Step(10);  // stays inside
    EXPECT_EQ(w.Life().HitsThisShowing(), 1);
    // At x 2 the blade is far outside the heart's radius of 0.3. The frames spent there let the
    // contact end, so the return counts as a new entry.
    blade->SetPosition(engine::Vec2{2, 0});
    w.tw.Step(3);
    blade->SetPosition(engine::Vec2{0, 0});
    w.tw.Step(3);
    EXPECT_EQ(w.Life().HitsThisShowing(), 2);
}

TEST(Heart, HeartWithoutOwnerSpriteIsReportedAndStillCounts) {
    HeartWorld w(3, false, false);
    EXPECT_TRUE(w.tw.LogHas("MonsterLife on 'Heart': no MonsterPic set"));
    w.Hit();
    EXPECT_TRUE(w.Life().Damaged);
    w.tw.Step(FramesFor(0.6) + 2);
    // Hiding by hand must also work with no owner sprite to restore. There is no check after it:
    // getting through the call is the test.
    w.heart->SetActive(false);
}

TEST(Heart, DeathWaitBlinksOnItsCallerAndOutlivesHits) {
    HeartWorld w(10);
    auto& caller = w.tw.World().CreateObject("Boss").AddComponent<engine::SpriteRenderer>();
    // The blink is the heart's routine but runs on the caller's component. That is why a hit,
    // which stops the heart's own routines, cannot end it.
    caller.StartCoroutine(w.Life().DeathWait());
    auto& own = w.heart->RequireComponent<engine::SpriteRenderer>();
    // No frame has passed yet, so the routine must set the first alpha as soon as it is started.
    // After that it changes about every 0.6 s: hit alpha, 1, hit alpha.
    EXPECT_FLOAT_EQ(own.color.a, MonsterLife::kHitAlpha);
    w.tw.Step(FramesFor(0.6) + 1);
    EXPECT_FLOAT_EQ(own.color.a, 1);
    w.Hit();  // stops only the heart's own sequences
    w.tw.Step(FramesFor(0.6) + 1);
    EXPECT_FLOAT_EQ(own.color.a, MonsterLife::kHitAlpha);
    caller.StopAllCoroutines();
    w.tw.Step(FramesFor(1.2));
    EXPECT_FLOAT_EQ(own.color.a, MonsterLife::kHitAlpha);
}
