/*
 * Checks the resampler on three levels: the weights a target pixel takes from the source, short
 * lines that can be worked out by hand, and whole images against two other results. One of these
 * comes from ImageMagick and may differ by one level; the other comes from PlainResample and must
 * match byte for byte on each instruction set that Highway can use here. That last comparison
 * changes Highway's global choice of targets and has to reset it.
 */
#include "ImageLib/pixels/Stretch.h"

#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>
#include <hwy/targets.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;

Bytes ResizedLine(const Bytes& line, int width, ResizeFilter filter)
{
    return BytesOf(ResizedImage(ImageOfBytes(static_cast<int>(line.size()), 1, TImageFormat::Gray8, line),
                                width, 1, filter));
}

TEST(MappingTable, RepeatsTheEdgeOrWrapsAround)
{
    using C = TContributor;
    // Shrinking 4 to 2 widens the triangle to a radius of 2. Target 0 is centred at source
    // position 1, so the pixel centres -0.5, 0.5, 1.5 and 2.5 weigh 0.25, 0.75, 0.75 and 0.25,
    // halved to sum to 1. Index -1 becomes 0 but stays an entry of its own.
    EXPECT_THAT(BuildMappingTable(0, 2, 0, 4, 4, KernelTriangle, 1, false)[0],
                ElementsAre(C{0, 0.125f}, C{0, 0.375f}, C{1, 0.375f}, C{2, 0.125f}));
    // Here the centre lies at 0.25. Index -1 wraps to 4, the end of the extent of 5, not of the 2
    // pixels being mapped.
    EXPECT_THAT(BuildMappingTable(0, 4, 0, 2, 5, KernelTriangle, 1, true)[0],
                ElementsAre(C{4, 0.25f}, C{0, 0.75f}));
}

TEST(Kernels, HaveTheirKnownValues)
{
    constexpr std::array AtAQuarter{1.0f,      0.75f,     0.853553f, 0.84375f,  0.6875f,
                                    0.704131f, 0.611979f, 0.890067f, 0.782118f, 0.867188f};
    constexpr std::array AtFiveQuarters{0.0f,      0.0f,      0.0f,       0.0f,       0.03125f,
                                        0.035057f, 0.070313f, -0.132871f, -0.023438f, -0.070313f};
    for (std::size_t i = 0; i < KernelFunctions.size(); ++i) {
        EXPECT_NEAR(KernelFunctions[i](0.25f), AtAQuarter[i], 1e-5) << i;
        EXPECT_NEAR(KernelFunctions[i](-1.25f), AtFiveQuarters[i], 1e-5) << i;
    }
}

TEST(Stretch, GivesTheseLines)
{
    using enum ResizeFilter;
    // Nearest takes the pixel at floor(i * source / target), not the one under the centre: 3 to 2
    // reads 0 and 1, where centres would read 0 and 2.
    EXPECT_THAT(ResizedLine({1, 2, 3}, 2, Nearest), ElementsAre(1, 2));
    EXPECT_THAT(ResizedLine({1, 2}, 3, Nearest), ElementsAre(1, 1, 2));
    // The inner values are exactly 2.5 and 7.5; the halves go to the even neighbour.
    EXPECT_THAT(ResizedLine({0, 10}, 4, Bilinear), ElementsAre(0, 2, 8, 10));
    // Catmull-Rom overshoots at the step: the third pixel comes to about -18 and the sixth to
    // about 273, so both must be clamped. The fourth is 0.203 * 255 = 52.
    EXPECT_THAT(ResizedLine({0, 0, 255, 255}, 8, Bicubic), ElementsAre(0, 0, 0, 52, 203, 255, 255, 255));
    EXPECT_THAT(ResizedLine({77}, 3, Bicubic), ElementsAre(77, 77, 77));

    Bytes wide(80000, 1);
    wide[40000] = 2;
    EXPECT_THAT(ResizedLine(wide, 2, Nearest), ElementsAre(1, 2));
}

TEST(Stretch, AgreesWithImageMagick)
{
    const TempFolder folder;
    const TImageData image = NoiseImage(60, 45, TImageFormat::R8G8B8);
    for (const auto& [filter, name] :
         {std::pair{ResizeFilter::Bilinear, "Triangle"}, {ResizeFilter::Bicubic, "Catrom"}}) {
        WriteWithMagick(folder / "out.ppm", image, {"-filter", name, "-resize", "20x15!"});
        const TImageData expected = ReadWithMagick(folder / "out.ppm");
        for (const TImageFormat format :
             {TImageFormat::R8G8B8, TImageFormat::A16R16G16B16, TImageFormat::A32B32G32R32F}) {
            TImageData resized = ResizedImage(ConvertedImage(image, format), 20, 15, filter);
            // The two treat the edges differently.
            for (const Region edge : {Region{0, 0, 20, 2}, {0, 13, 20, 2}, {0, 0, 2, 15}, {18, 0, 2, 15}})
                CopyImageRect(expected, edge, resized, {edge.X, edge.Y});
            // Only the inner 16 x 11 pixels still count. At 3 to 1 Catmull-Rom reaches 6 source
            // pixels: target pixel 2, centred at 7.5, stays inside the image, while pixel 1,
            // centred at 4.5, does not.
            EXPECT_TRUE(SamePixels(resized, expected, 1)) << name << " " << GetFormatName(format);
        }
    }
}

TEST(Stretch, TouchesOnlyItsRegions)
{
    const TImageData source = ImageOfBytes(4, 1, TImageFormat::Gray8, {255, 40, 40, 255});
    for (std::size_t kernel = 0; kernel < KernelFunctions.size(); ++kernel) {
        TImageData target = ImageOfBytes(5, 2, TImageFormat::Gray8, {});
        // Wide kernels reach past the two source pixels. They must repeat the 40 at the region's
        // edge, as a 255 from beside it would change the result.
        StretchResample(source, {1, 0, 2, 1}, target, {1, 1, 3, 1}, static_cast<Kernel>(kernel), false);
        EXPECT_THAT(BytesOf(target), ElementsAre(0, 0, 0, 0, 0, 0, 40, 40, 40, 0)) << kernel;
    }
}

void ExpectThePlainResult(const TImageData& source, Region from, Region to, Kernel kernel)
{
    const auto index = static_cast<std::size_t>(kernel);
    const auto axis = [&](int target, int targetLength, int start, int length, int extent) {
        return BuildMappingTable(target, target + targetLength, start, start + length, extent,
                                 KernelFunctions[index], KernelRadii[index], false);
    };
    const auto blank = [&] {
        // The extra column and row stay zero unless a form writes past its region.
        return ImageOfBytes(to.X + to.Width + 1, to.Y + to.Height + 1, source.Format, {});
    };
    TImageData plain = blank();
    PlainResample(source, plain, {to.X, to.Y}, axis(to.X, to.Width, from.X, from.Width, source.Width),
                  axis(to.Y, to.Height, from.Y, from.Height, source.Height));

    for (const std::int64_t instructions : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(instructions);
        TImageData fast = blank();
        StretchResample(source, from, fast, to, kernel, false);
        EXPECT_TRUE(BytesOf(fast) == BytesOf(plain)) << hwy::TargetName(instructions) << ", kernel " << index
                                                     << ", " << from.Width << " to " << to.Width;
    }
    // Zero lifts the restriction; otherwise later tests would run on the last target alone.
    hwy::SetSupportedTargetsForTest(0);
}

TEST(Stretch, OnEveryInstructionSetEqualsThePlainForm)
{
    // The fourth source region ends at the image's last column and row (1083 + 17 = 1100), where
    // reading too far would leave the image. Others have a single column, a single target pixel or
    // an exact halving.
    const std::pair<Region, Region> cases[] = {
        {{0, 0, 1100, 61}, {0, 0, 283, 17}}, {{3, 2, 531, 40}, {2, 1, 530, 42}},
        {{0, 0, 17, 9}, {0, 0, 200, 131}},   {{1083, 60, 17, 1}, {0, 0, 5, 3}},
        {{0, 0, 1, 61}, {1, 0, 7, 4}},       {{0, 0, 1100, 61}, {0, 0, 1, 1}},
        {{0, 0, 64, 32}, {0, 0, 32, 16}},
    };
    for (const TImageFormat format : {TImageFormat::A8R8G8B8, TImageFormat::X8R8G8B8}) {
        const TImageData source = NoiseImage(1100, 61, format);
        for (const auto& [from, to] : cases)
            for (const Kernel kernel : {Kernel::Box, Kernel::Triangle, Kernel::Lanczos3, Kernel::CatmullRom})
                ExpectThePlainResult(source, from, to, kernel);
    }
}

} // namespace
} // namespace imaging
