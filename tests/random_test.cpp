// The run's random generator: ranges and repeatability.
#include "engine/base/random.h"

#include <gtest/gtest.h>

TEST(Random, RangesKeepTheirEnds) {
    eng::Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        // k can be 1 to 15. In 5000 draws both ends should turn up many times, and the fixed seed
        // gives the same outcome on every run.
        const int k = r.range(1, 16);
        ASSERT_GE(k, 1);
        ASSERT_LT(k, 16) << "integer ranges leave out their upper end";
        sawLow = sawLow || k == 1;
        sawHigh = sawHigh || k == 15;
        const float f = r.range(0.95f, 1.05f);
        ASSERT_GE(f, 0.95f);
        // Unlike the integer range, the float range may reach its upper end.
        ASSERT_LE(f, 1.05f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.range(4, 4), 4) << "an empty range gives its start";
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Each generator keeps its own state, so taking turns does not disturb the repeat.
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs = differs || x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
