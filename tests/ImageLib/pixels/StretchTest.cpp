#include "ImageLib/pixels/Stretch.h"

#include "ImageLib/pixels/MappingTable.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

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
    EXPECT_THAT(BuildMappingTable(0, 2, 0, 4, 4, KernelTriangle, 1, false)[0],
                ElementsAre(C{0, 0.125f}, C{0, 0.375f}, C{1, 0.375f}, C{2, 0.125f}));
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
    EXPECT_THAT(ResizedLine({1, 2, 3}, 2, Nearest), ElementsAre(1, 2));
    EXPECT_THAT(ResizedLine({1, 2}, 3, Nearest), ElementsAre(1, 1, 2));
    EXPECT_THAT(ResizedLine({0, 10}, 4, Bilinear), ElementsAre(0, 2, 8, 10));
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
            EXPECT_TRUE(SamePixels(resized, expected, 1)) << name << " " << GetFormatName(format);
        }
    }
}

TEST(Stretch, TouchesOnlyItsRegions)
{
    const TImageData source = ImageOfBytes(4, 1, TImageFormat::Gray8, {255, 40, 40, 255});
    for (std::size_t kernel = 0; kernel < KernelFunctions.size(); ++kernel) {
        TImageData target = ImageOfBytes(5, 2, TImageFormat::Gray8, {});
        StretchResample(source, {1, 0, 2, 1}, target, {1, 1, 3, 1}, static_cast<Kernel>(kernel), false);
        EXPECT_THAT(BytesOf(target), ElementsAre(0, 0, 0, 0, 0, 0, 40, 40, 40, 0)) << kernel;
    }
}

} // namespace
} // namespace imaging
