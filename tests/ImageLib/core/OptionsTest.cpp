/*
 * Checks the option table, which outlives a single test. A ScopedOptions or a matching pop has to
 * restore what a test sets, because other tests expect the mask to be 255 again.
 */
#include "ImageLib/core/Options.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

TEST(Options, OfTheCoreAreClamped)
{
    const ScopedOptions scope;
    const struct {
        int Id, Given, Stored;
    } cases[] = {{OptionColorReductionMask, 300, 255},
                 {OptionColorReductionMask, -4, 0},
                 {OptionLoadFormat, 1, 1},
                 {OptionLoadFormat, 1000, 0},
                 {OptionSaveFormat, 2, 0},
                 {OptionResampleFilter, 12, 9}};
    for (const auto& [id, given, stored] : cases) {
        // True means that the id is known, not that the value was kept: 300 is stored as 255.
        EXPECT_TRUE(SetOption(id, given));
        EXPECT_EQ(GetOption(id), stored) << id;
    }
    EXPECT_FALSE(SetOption(99, 1));
    EXPECT_EQ(GetOption(99), InvalidOption);
}

TEST(Options, StayWithTheFirstField)
{
    OptionValue latecomer = 7;
    EXPECT_FALSE(RegisterOption(OptionColorReductionMask, &latecomer));
    EXPECT_FALSE(RegisterOption(-1, &latecomer));
    EXPECT_EQ(GetOption(OptionColorReductionMask), 255);
}

TEST(Options, AreStackedEightDeep)
{
    for (int level = 0; level < 8; ++level) {
        ASSERT_TRUE(PushOptions());
        SetOption(OptionColorReductionMask, 254 - level);
    }
    EXPECT_FALSE(PushOptions());
    // Each pop brings back the value held at its push. The push at level 7 saved 254 - 6 = 248,
    // which is 255 - 7.
    for (int level = 7; level >= 0; --level) {
        ASSERT_TRUE(PopOptions());
        EXPECT_EQ(GetOption(OptionColorReductionMask), 255 - level);
    }
    EXPECT_FALSE(PopOptions());
}

} // namespace
} // namespace imaging
