/*
 * Checks the reduction of colours to a palette, mostly through the conversion to Index8 and once
 * by calling the median cut directly. Small images have results that can be worked out by hand,
 * and large ones test closeness and the size of the sums. The mask option affects every reduction,
 * so the test that changes it holds a ScopedOptions.
 */
#include "ImageLib/pixels/ColorReduction.h"

#include "ImageLib/core/Options.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;

TEST(ColorReduction, PutsTheMostFrequentColourFirstAndTellsAlphaApart)
{
    const TImageData image =
        ImageOfColors(6, 1, {0x80112233, 0xFF445566, 0xFF112233, 0xFF445566, 0xFF112233, 0xFF112233});
    const TImageData indexed = ConvertedImage(image, TImageFormat::Index8);
    // Opaque 112233 occurs three times and gets index 0, and 445566 twice and gets 1. The
    // half-transparent 112233 is a colour of its own and comes last.
    EXPECT_THAT(BytesOf(indexed), ElementsAre(2, 1, 0, 1, 0, 0));
    EXPECT_TRUE(SamePixels(indexed, image));
    EXPECT_EQ(indexed.Palette[3], OpaqueBlack);
}

TEST(ColorReduction, SplitsTheWidestWeightedRangeInTheMiddle)
{
    // Green's range of 30 outweighs blue's of 100.
    const TImageData image = ImageOfColors(4, 1, {0xFF000000, 0xFF000F64, 0xFF000F64, 0xFF001E00});
    TImageData indexed = ImageOfBytes(4, 1, TImageFormat::Index8, {});
    ReduceColorsMedianCut(
        {4, image.Bits.data(), indexed.Bits.data(), image.Info(), indexed.Info(), {}, indexed.Palette}, 1,
        255, AllReductionActions);
    // Green is cut at 15, the middle of 0 to 30, and not by pixel count. The three lower pixels
    // average to green 30 / 3 = 10 and blue 200 / 3 = 66.
    EXPECT_THAT(ColorsOf(indexed), ElementsAre(0xFF000A42, 0xFF000A42, 0xFF000A42, 0xFF001E00));
}

TEST(ColorReduction, MergesWhatTheMaskCannotTellApart)
{
    const ScopedOptions scope;
    // The mask applies to alpha too: 0xF1F2F3 and 0xFFFFFF both become 0xF0F0F0, and an alpha of
    // 255 becomes 0xF0.
    SetOption(OptionColorReductionMask, 0xF0);
    const TImageData image =
        ImageOfColors(5, 1, {0xFF000000, 0xFF000000, 0xFF000000, 0xFFF1F2F3, 0xFFFFFFFF});
    EXPECT_THAT(ColorsOf(ConvertedImage(image, TImageFormat::Index8)),
                ElementsAre(0xF0000000, 0xF0000000, 0xF0000000, 0xF0F0F0F0, 0xF0F0F0F0));
}

TEST(ColorReduction, StaysCloseToAnImageOfManyColours)
{
    const TImageData image = GradientImage(200, 200);
    EXPECT_TRUE(SamePixels(ConvertedImage(image, TImageFormat::Index8), image, 16));
}

TEST(ColorReduction, AveragesMoreThanThirtyTwoBitsCanSum)
{
    // 4200 * 4200 * 250 is 4,410,000,000, just above the 4,294,967,295 that an unsigned 32-bit sum
    // can hold.
    TImageData image = ImageOfBytes(4200, 4200, TImageFormat::R8G8B8, {});
    std::ranges::fill(image.Bits, 250);
    ASSERT_TRUE(ConvertImage(image, TImageFormat::Index8));
    EXPECT_EQ(GetPixel32(image, 4199, 4199), 0xFFFAFAFA);
}

} // namespace
} // namespace imaging
