/*
 * Checks pixel conversions at several levels. A table fixes exact bytes for single pixels, then
 * pairs of formats are crossed with black and white, and a large image is compared with its
 * separate rows. The remaining tests call pixel access, half floats, colour spaces and packed rows
 * directly. Expected values include the rounding, so a change from truncating to rounding shows up
 * here even if it looks more accurate.
 */
#include "ImageLib/pixels/Conversions.h"

#include "ImageLib/pixels/ImagingColors.h"
#include "ImageLib/pixels/Rows.h"
#include "ImageLib/pixels/Samples.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;
using enum TImageFormat;

// Copies the values' memory as it stands, so the expected bytes follow the machine's byte order.
template <class T>
Bytes Samples(std::initializer_list<T> values)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.begin());
    return {first, first + values.size() * sizeof(T)};
}

// Fixing T here lets the tables list plain integers, and a constant that doesn't fit the type
// fails to compile.
constexpr auto Words = Samples<std::uint16_t>;
constexpr auto Floats = Samples<float>;

TEST(Conversions, GiveTheseExactPixels)
{
    // Bytes stand in memory order, so R8G8B8 begins with blue. The filler of X8R8G8B8 is written
    // as 0 but read as opaque. Red alone gives a gray of 0.299 * 255 = 76. Going from 8 to 16
    // bits, colours repeat their byte (1 becomes 0x101), while Gray8 is multiplied by 256 (200
    // becomes 51200). Floats are clamped first: 9 counts as 1 and gives 0.299 * 65535 = 19595, and
    // NAN becomes 0.
    const struct {
        TImageFormat From;
        Bytes Pixel;
        TImageFormat To;
        Bytes Expected;
    } cases[] = {
        {R8G8B8, {1, 2, 3}, A8R8G8B8, {1, 2, 3, 255}},
        {R8G8B8, {1, 2, 3}, X8R8G8B8, {1, 2, 3, 0}},
        {X8R8G8B8, {1, 2, 3, 0}, A8R8G8B8, {1, 2, 3, 255}},
        {A8R8G8B8, {1, 2, 3, 0}, R8G8B8, {1, 2, 3}},
        {A8R8G8B8, {0, 0, 255, 9}, A8Gray8, {76, 9}},
        {A8R8G8B8, {0xFF, 0x80, 0x08, 0x7F}, A1R5G5B5, Words({0b0'00001'10000'11111})},
        {A8R8G8B8, {1, 2, 3, 4}, A16B16G16R16, Words({0x303, 0x202, 0x101, 0x404})},
        {R5G6B5, Words({65535}), A8R8G8B8, {254, 254, 254, 255}},
        {A1R5G5B5, Words({0x001F}), A8R8G8B8, {254, 0, 0, 0}},
        // A full field of alpha stays opaque, while the colours widen by 256.
        {A1R5G5B5, Words({0x801F}), A8R8G8B8, {254, 0, 0, 255}},
        {A4R4G4B4, Words({0xF00F}), A8R8G8B8, {254, 0, 0, 255}},
        {A4R4G4B4, Words({0x8000}), A8R8G8B8, {0, 0, 0, 136}},
        {A1R5G5B5, Words({0x8000}), A16R16G16B16, Words({0, 0, 0, 65535})},
        {A4R4G4B4, Words({0xF000}), A8Gray8, {0, 255}},
        {B16G16R16, Words({1, 2, 3}), R16G16B16, Words({3, 2, 1})},
        {Gray8, {200}, Gray16, Words({51200})},
        {Gray8, {255}, Gray32, Words({0, 65535})},
        {Gray16, Words({51300}), Gray8, {200}},
        {Gray16, Words({32896}), A8R8G8B8, {128, 128, 128, 255}},
        {Gray16, Words({32768}), R8G8B8, {127, 127, 127}},
        {Gray16, Words({0x80FF}), Index8, {0x80}},
        {Gray32, Words({1, 2}), Gray64, Words({0, 0, 1, 2})},
        {R32F, Floats({0.5f}), A8R8G8B8, {0, 0, 127, 255}},
        {A32B32G32R32F, Floats({1.5f, -0.25f, NAN, 1}), A8R8G8B8, {0, 0, 255, 255}},
        {A32R32G32B32F, Floats({0, 0, 9, 0}), A16Gray16, Words({19595, 0})},
        {R32F, Floats({1}), A16B16G16R16F, Words({15360, 0, 0, 15360})},
        {Index8, {0}, A8R8G8B8, {255, 255, 255, 255}},
        {Index8, {0}, X8R8G8B8, {254, 254, 254, 254}},
        {Index8, {0}, A16Gray16, Words({65535, 65280})},
    };
    for (const auto& [from, pixel, to, expected] : cases) {
        TImageData image = ImageOfBytes(1, 1, from, pixel);
        // Makes index 0 white for the Index8 rows. For formats without a palette the range is
        // empty and nothing happens.
        std::ranges::fill(image.Palette, ToColor32Rec(0xFFFFFFFF));
        ASSERT_TRUE(ConvertImage(image, to));
        EXPECT_EQ(BytesOf(image), expected) << GetFormatName(from) << " to " << GetFormatName(to);
    }
}

TEST(Conversions, KeepBlackAndWhiteBetweenAllOrdinaryFormats)
{
    std::vector<TImageFormat> formats;
    // The table has gaps, hence the null check. Float formats with one channel are left out
    // because they carry red alone, as the R32F row above shows, and white would not survive them.
    for (const TImageFormatInfo* info : FormatInfoTable)
        if (info && !info->IsSpecial && (!info->IsFloatingPoint || info->ChannelCount > 1))
            formats.push_back(info->Format);

    const TImageData expected = ImageOfColors(3, 1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF});
    for (const TImageFormat from : formats)
        for (const TImageFormat to : formats)
            EXPECT_TRUE(SamePixels(ConvertedImage(ConvertedImage(expected, from), to), expected, 2))
                << GetFormatName(from) << " to " << GetFormatName(to);
}

TEST(Conversions, OfALargeImageEqualThoseOfItsRows)
{
    for (const TImageFormat from : {R5G6B5, A1R5G5B5, A8Gray8, Gray16, R16F}) {
        const TImageData image = NoiseImage(50000, 3, from);
        for (const TImageFormat to : {A8R8G8B8, Gray8}) {
            Bytes rows;
            // Each row is converted as an image of its own, so the large conversion must not let
            // pixels depend on their place or on the row before.
            for (int y = 0; y < image.Height; ++y)
                platform::Append(
                    rows,
                    ConvertedImage(
                        ImageOfBytes(image.Width, 1, from, {image.Row(y).begin(), image.Row(y).end()}), to)
                        .Bits);
            EXPECT_TRUE(BytesOf(ConvertedImage(image, to)) == rows) << GetFormatName(from);
        }
    }
}

TEST(PixelAccess, ByCoordinatesTruncatesWhereAFormatsOwnRoutineRounds)
{
    constexpr TColorFPRec Half{0.5f, 0.5f, 0.5f, 1};
    TImageData image = ImageOfBytes(2, 1, Gray8, {});
    // 0.5 * 255 = 127.5 becomes 127 here and 128 through the format's own routine.
    SetPixelFP(image, 0, 0, Half);
    image.Info().SetPixelFPProc(image.Pixel(1, 0), image.Info(), {}, Half);
    EXPECT_THAT(BytesOf(image), ElementsAre(127, 128));

    TImageData indexed = ImageOfBytes(1, 1, Index8, {9});
    // A colour can't be written to an indexed pixel. The call throws before it touches the index.
    EXPECT_THROW(SetPixel32(indexed, 0, 0, 0xFFFFFFFF), std::range_error);
    EXPECT_EQ(indexed.Bits[0], 9);
}

TEST(HalfFloats, RoundAtTheEdgesAndSurviveTheWayBack)
{
    EXPECT_EQ(FloatToHalf(1.0f), 15360);
    // 65520 lies halfway between 65504, the greatest finite half, and 65536. It rounds up to
    // infinity, which is 31744.
    EXPECT_EQ(FloatToHalf(65520.0f), 31744);
    EXPECT_EQ(FloatToHalf(1e30f), 31744);
    EXPECT_EQ(FloatToHalf(-0.0f), 0);
    // Rounding up carries from the mantissa into the exponent and gives exactly 2.
    EXPECT_EQ(FloatToHalf(std::nextafter(2.0f, 0.0f)), 16384);
    EXPECT_EQ(HalfToFloat(1), 0x1p-24f);
    constexpr int NegativeZero = 0x8000;
    // Runs through all 65536 patterns, including infinities and NaNs. Only negative zero changes,
    // since FloatToHalf drops its sign.
    for (int half = 0; half <= 0xFFFF; ++half)
        ASSERT_EQ(FloatToHalf(HalfToFloat(half)), half == NegativeZero ? 0 : half);
}

TEST(ColorSpaces, BecomeRgb)
{
    // Red and blue are neutral at 128. Here green is 255 - 0.714 * 127 = 164 or 0xA4, and red
    // would be 433 and is clamped to 255.
    EXPECT_EQ(ToColor32(YCbCrToRGB(255, 128, 255)), 0xFFFFA4FF);
    EXPECT_EQ(ToColor32(YCbCrToRGB(0, 0, 0)), 0xFF008700);
    EXPECT_EQ(YCbCrToRGB16(1000, 32768, 33768), (TColor64Rec{1000, 286, 2402, 65535}));
    EXPECT_EQ(ToColor32(CMYKToRGB(255, 0, 0, 0)), 0xFF00FFFF);
    EXPECT_EQ(CMYKToRGB16(0, 0, 0, 32768), (TColor64Rec{32767, 32767, 32767, 65535}));
    // Ink and black multiply: 65535 - 60000 = 5535, and 5535 * 5535 / 65535 = 467.
    EXPECT_EQ(CMYKToRGB16(60000, 60000, 60000, 60000).R, 467);
}

TEST(ColorSpaces, LabKeepsWhiteAndGraysAndReachesThePrimaries)
{
    EXPECT_EQ(ToColor32(LabToRGB(255, 128, 128)), 0xFFFFFFFF);
    EXPECT_EQ(ToColor32(LabToRGB(0, 128, 128)), 0xFF000000);
    EXPECT_EQ(ToColor32(LabToRGB(128, 128, 128)), 0xFF777777); // L* 50 is sRGB 119.
    EXPECT_EQ(LabToRGB16(65535, 32768, 32768), (TColor64Rec{65535, 65535, 65535, 65535}));

    // The published L*a*b* of the sRGB primaries, to two decimals, encoded in steps of 1/256 from 32768.
    const auto axis = [](double value) {
        // An axis value of 80.09 becomes 32768 + 20503 = 53271. Values from -128 to just below 128
        // fit in 16 bits.
        return static_cast<std::uint16_t>(std::lround(32768 + 256 * value));
    };
    const struct {
        double L, A, B;
        TColor64Rec Color;
    } primaries[] = {{53.24, 80.09, 67.20, {0, 0, 65535, 65535}},
                     {87.73, -86.18, 83.18, {0, 65535, 0, 65535}},
                     {32.30, 79.19, -107.86, {65535, 0, 0, 65535}}};
    for (const auto& [l, a, b, color] : primaries) {
        const TColor64Rec found =
            LabToRGB16(static_cast<std::uint16_t>(std::lround(l * 65535 / 100)), axis(a), axis(b));
        // The inputs have only two decimals, so the result can't be exact; 100 of 65535 is about
        // 0.15 percent.
        for (const Channel channel : AllChannels)
            EXPECT_NEAR(found[channel], color[channel], 100) << l;
    }
}

TEST(Rows, OfPackedFieldsStartAtTheirPitch)
{
    // Five fields of 2 bits fill 10 bits, with the first field in the highest bits. The set bits
    // after them and the third byte are padding that must not be read as fields. The second row
    // starts at byte 3, while the output has no gaps.
    const Bytes packed{0b11'10'01'00, 0b10'111111, 0xFF, 0b00'00'00'01, 0b11'000000, 0xFF};
    Bytes fields(10);
    Convert2To8(packed.data(), fields.data(), 5, 2, 3);
    EXPECT_THAT(fields, ElementsAre(3, 2, 1, 0, 2, 0, 0, 0, 1, 3));
}

} // namespace
} // namespace imaging
