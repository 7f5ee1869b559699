// The ring spawn of the Procurator and Weiss: its four draws and where the point lands.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bosses/ring_spawn.h"
#include "platform/random.h"

// Each seed is used twice: once to take the expected draws by hand, once to let RingSpawn take its
// own. Equal results then prove both the order and the number of draws.
TEST(RingSpawn, DrawsXSignXSizeYSignYSizeInThatOrder) {
    struct Case {
        float inner;
        unsigned seed;
    };
    // Off the origin and different on each axis, so a swapped or forgotten centre shows.
    const engine::Vec2 hero{3, -2};
    std::set<std::pair<bool, bool>> corners;
    for (Case c : {Case{1.0f, 1},
                   {1.0f, 2},
                   {1.2f, 3},
                   {1.2f, 4},
                   {1.0f, 5},
                   {1.2f, 6},
                   {1.0f, 7},
                   {1.2f, 8},
                   {1.0f, 9},
                   {1.0f, 10}}) {
        engine::Random::Seed(c.seed);
        // Declarators run left to right, which fixes the draw order. A sign draw below 0.5 means
        // plus: 0.3 with size 1.2 gives x = 3 + 1.2 = 4.2.
        const float xs = engine::Random::U(0, 1), xd = engine::Random::U(c.inner, 1.5f);
        const float ys = engine::Random::U(0, 1), yd = engine::Random::U(c.inner, 1.5f);
        const float after = engine::Random::U(0, 1);
        engine::Random::Seed(c.seed);
        const engine::Vec2 p = RingSpawn(hero, c.inner);
        EXPECT_FLOAT_EQ(p.x, hero.x + (xs < 0.5f ? xd : -xd)) << c.seed;
        EXPECT_FLOAT_EQ(p.y, hero.y + (ys < 0.5f ? yd : -yd)) << c.seed;
        EXPECT_EQ(engine::Random::U(0, 1), after) << "four draws, no more";
        const float dx = std::abs(p.x - hero.x), dy = std::abs(p.y - hero.y);
        EXPECT_TRUE(dx >= c.inner && dx <= 1.5f && dy >= c.inner && dy <= 1.5f) << c.seed;
        corners.insert({p.x > hero.x, p.y > hero.y});
    }
    // The ten seeds together must reach all four sign pairs.
    EXPECT_EQ(corners.size(), 4u);
}
