/*
 * Tests the basic operations on images: creating, resizing, flipping, orienting, swapping
 * channels, working on rectangles and searching palettes. Most cases start from a few bytes whose
 * result can be worked out by hand, and larger images check that an operation can be undone. The
 * tests also fix how an operation reports its outcome: `false` can mean an invalid image or
 * nothing to do, while impossible arguments and failures raise exceptions.
 */
#include "ImageLib/core/Imaging.h"

#include "ImageLib/pixels/Palettes.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;
using enum TImageFormat;

TEST(NewImage, ResolvesTheDefaultFormatAndRefusesAnEmptySize)
{
    TImageData image;
    ASSERT_TRUE(NewImage(3, 5, Default, image));
    EXPECT_EQ(image.Format, A8R8G8B8);
    // 3 * 5 pixels of 4 bytes give 60 bytes, all zero.
    EXPECT_EQ(BytesOf(image), Bytes(60));

    // An empty size returns `false` and leaves the image invalid, and converting it afterwards
    // fails quietly too. Format numbers that cannot be used raise an assertion instead.
    EXPECT_FALSE(NewImage(0, 5, A8R8G8B8, image));
    EXPECT_FALSE(IsImageValid(image));
    EXPECT_FALSE(ConvertImage(image, Gray8));
    for (const int number : {0, 2, 226, -1})
        EXPECT_THROW(NewImage(1, 1, TImageFormat{number}, image), platform::EAssertionFailed);
}

TEST(NewImage, IsBlankEvenWhereMemoryIsReused)
{
    const PixelMemoryReuse reuse;
    // The temporary image is gone after this statement. The address is only compared, not read
    // through.
    const std::uint8_t* former = NoiseImage(64, 64).Bits.data();
    TImageData image;
    // Undefined content skips the clearing. That the address is the same shows that the noisy
    // block was taken again, so the zeros expected below can come only from clearing.
    NewImage(64, 60, Default, image, PixelBuffer::Content::Undefined);
    EXPECT_EQ(image.Bits.data(), former);
    NewImage(64, 60, Default, image);
    EXPECT_THAT(BytesOf(image), Each(0));
}

TEST(NewImage, RoundsSpecialFormatsUpToWholeBlocks)
{
    // 5 x 5 pixels need 2 x 2 blocks of 4 x 4, so the image becomes 8 x 8. Four blocks of 8 bytes
    // make 32 for DXT1, and four of 16 make 64 for DXT5.
    for (const auto& [format, size] : {std::pair{DXT1, 32}, {DXT5, 64}, {BTC, 16}, {ATI1N, 32}}) {
        const TImageData image = ImageOfBytes(5, 5, format, {});
        EXPECT_EQ(image.Whole(), (Region{0, 0, 8, 8}));
        EXPECT_EQ(image.Size(), size);
    }
}

TEST(ImagingError, ChainsTheMessagesOfNestedFailures)
{
    TImageData image = NoiseImage(2, 2);
    // 40000 * 40000 * 4 is 6.4 billion bytes, too many for a 32-bit size. Each level puts its own
    // message before the one it caught.
    EXPECT_THAT([&] { ResizeImage(image, 40000, 40000, ResizeFilter::Bicubic); },
                ThrowsMessage<EImagingError>(AllOf(
                    StartsWith("Error while resizing image.  Image @"),
                    EndsWith(" Exception Message: Error while creating image data with params: Width=40000 "
                             "Height=40000 Format=A8R8G8B8. Exception Message: Integer overflow"))));
    // The new image is created before the old one is given up, so a failure leaves the old pixels
    // in place.
    EXPECT_TRUE(SamePixels(image, NoiseImage(2, 2)));

    // Sizes up to 8192 are shown in bytes, and larger ones in KiB.
    EXPECT_THAT(ImageInfoText(ImageOfBytes(8192, 1, Gray8, {})),
                HasSubstr("Format = Gray8, Size = 8,192 B,"));
    EXPECT_THAT(ImageInfoText(ImageOfBytes(8193, 1, Gray8, {})), HasSubstr("Size = 8 KiB,"));
}

TEST(ResizeImage, KeepsThePaletteAndNeverBlendsIndices)
{
    TImageData image = ImageOfBytes(2, 1, Index8, {0, 200});
    image.Palette[200] = {1, 2, 3, 4};
    // The size is already right, so there is nothing to do and the result is `false`.
    EXPECT_FALSE(ResizeImage(image, 2, 1, ResizeFilter::Bicubic));
    EXPECT_THROW(ResizeImage(image, 0, 1, ResizeFilter::Bicubic), platform::EAssertionFailed);

    ASSERT_TRUE(ResizeImage(image, 4, 1, ResizeFilter::Bicubic));
    // Each index is repeated despite the bicubic filter. A mean of 0 and 200 would be index 100,
    // an unrelated color.
    EXPECT_THAT(ColorsOf(image), ElementsAre(0, 0, 0x04030201, 0x04030201));
}

TEST(FlipImage, LeavesTheMiddleRow)
{
    TImageData image = ImageOfBytes(2, 3, Gray8, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(FlipImage(image));
    EXPECT_THAT(BytesOf(image), ElementsAre(5, 6, 3, 4, 1, 2));
}

TEST(OrientImage, StandsEachOrientationUpright)
{
    // The stored pixels   1 2 3
    //                     4 5 6
    using enum ImageOrientation;
    const struct {
        ImageOrientation Orientation;
        int Width;
        Bytes Seen;
    } cases[] = {
        {TopRight, 3, {3, 2, 1, 6, 5, 4}},   {BottomRight, 3, {6, 5, 4, 3, 2, 1}},
        {BottomLeft, 3, {4, 5, 6, 1, 2, 3}}, {LeftTop, 2, {1, 4, 2, 5, 3, 6}},
        {RightTop, 2, {4, 1, 5, 2, 6, 3}},   {RightBottom, 2, {6, 3, 5, 2, 4, 1}},
        {LeftBottom, 2, {3, 6, 2, 5, 1, 4}},
    };
    for (const auto& [orientation, width, seen] : cases) {
        for (const TImageFormat format : {Gray8, A8R8G8B8, A16R16G16B16}) {
            const int pixelSize = InfoOf(format).BytesPerPixel;
            TImageData image = ImageOfBytes(3, 2, format, {});
            // Only the first byte of each pixel is marked, so the same expected order serves 1, 4
            // and 8 bytes per pixel.
            for (int pixel = 0; pixel < 6; ++pixel)
                image.Bits[pixel * pixelSize] = pixel + 1;
            ASSERT_TRUE(OrientImage(image, orientation));
            // The last four orientations exchange the sides, so 3 x 2 becomes 2 x 3.
            EXPECT_EQ(image.Whole(), (Region{0, 0, width, 6 / width}));
            Bytes firstBytes;
            for (int pixel = 0; pixel < 6; ++pixel)
                firstBytes.push_back(image.Bits[pixel * pixelSize]);
            EXPECT_EQ(firstBytes, seen) << static_cast<int>(orientation) << " " << GetFormatName(format);
        }
    }
}

TEST(OrientImage, KeepsTheRestOfTheRecordAndEveryPixelOfALargeImage)
{
    using enum ImageOrientation;
    TImageData image = ImageOfBytes(150, 70, Index8, {});
    // The term `pixel / 150` adds the row number, which shifts the pattern from row to row so that
    // misplaced rows show up.
    for (int pixel = 0; pixel < image.Size(); ++pixel)
        image.Bits[pixel] = static_cast<std::uint8_t>(pixel * 7 + pixel / 150);
    image.Palette[9] = {1, 2, 3, 4};
    const Bytes stored = BytesOf(image);
    // The image is already upright, so nothing is done.
    EXPECT_FALSE(OrientImage(image, TopLeft));
    EXPECT_THROW(OrientImage(image, ImageOrientation{9}), platform::EAssertionFailed);

    // Each pair undoes itself: a quarter turn each way, and each mirroring twice.
    for (const auto& [there, back] : {std::pair{RightTop, LeftBottom},
                                      {LeftTop, LeftTop},
                                      {RightBottom, RightBottom},
                                      {BottomRight, BottomRight}}) {
        ASSERT_TRUE(OrientImage(image, there));
        EXPECT_EQ(image.Whole(),
                  (Region{0, 0, ExchangesSides(there) ? 70 : 150, ExchangesSides(there) ? 150 : 70}));
        // Without this check, an operation that did nothing would pass the round trip.
        EXPECT_NE(BytesOf(image), stored);
        ASSERT_TRUE(OrientImage(image, back));
        EXPECT_EQ(BytesOf(image), stored) << static_cast<int>(there);
    }
    EXPECT_EQ(image.Palette[9], (TColor32Rec{1, 2, 3, 4}));
}

TEST(OrientImage, DecodesTheBlocksOfASpecialFormat)
{
    TImageData image = ConvertedImage(GradientImage(8, 4), DXT1);
    // The reference is decoded before turning, so it is turned pixel by pixel. The other image is
    // compressed again after its turn, hence the tolerance of 24.
    TImageData seen = ConvertedImage(image, A8R8G8B8);
    ASSERT_TRUE(OrientImage(image, ImageOrientation::RightTop));
    ASSERT_TRUE(OrientImage(seen, ImageOrientation::RightTop));
    EXPECT_EQ(image.Format, DXT1);
    EXPECT_TRUE(SamePixels(ConvertedImage(image, A8R8G8B8), seen, 24));
}

TEST(SwapImageChannels, StaysWithinThePixelOfEveryKind)
{
    const struct {
        TImageFormat Format;
        Channel Other;
        Bytes Before, After;
    } cases[] = {
        {R8G8B8, Channel::Red, {1, 2, 3}, {3, 2, 1}},
        {R8G8B8, Channel::Alpha, {1, 2, 3}, {255, 2, 3}},
        {A8R8G8B8, Channel::Alpha, {1, 2, 3, 4}, {4, 2, 3, 1}},
        {R5G6B5, Channel::Red, {0x1F, 0x00}, {0x00, 0xF8}},
        {A8Gray8, Channel::Alpha, {1, 2}, {2, 1}},
        {Gray8, Channel::Red, {7}, {7}},
        {A16R16G16B16F, Channel::Green, {0, 0x3C, 0, 0x38, 0, 0, 0, 0}, {0, 0x38, 0, 0x3C, 0, 0, 0, 0}},
    };
    for (const auto& [format, other, before, after] : cases) {
        TImageData image = ImageOfBytes(1, 1, format, before);
        ASSERT_TRUE(SwapImageChannels(image, Channel::Blue, other));
        EXPECT_EQ(BytesOf(image), after) << GetFormatName(format);
    }
}

TEST(ImageRects, AreClippedToTheImages)
{
    TImageData image = ImageOfBytes(3, 2, Gray8, {});
    const std::uint8_t five = 5;
    const std::uint8_t six = 6;
    // A rectangle wholly outside the image changes nothing but still counts as success.
    // `CopyImageRect` below returns `false` in that case.
    EXPECT_TRUE(FillImageRect(image, {9, 9, 2, 2}, &six));
    EXPECT_TRUE(FillImageRect(image, {1, -1, 9, 9}, &five));
    // Clipping leaves the first two pixels of the lower row. Of its values 0 5 5, only the middle
    // one is both inside and equal to five, which gives 0 6 5.
    EXPECT_TRUE(ReplaceImageColor(image, {-1, 1, 3, 9}, &five, &six));
    EXPECT_THAT(BytesOf(image), ElementsAre(0, 5, 5, 0, 6, 5));

    const TImageData colors = ImageOfColors(2, 1, {0xFF010101, 0xFF020202});
    EXPECT_FALSE(CopyImageRect(colors, colors.Whole(), image, {3, 0}));
    // Starting at -1 cuts off the first source pixel, so the second, gray 2, lands at the left
    // edge.
    EXPECT_TRUE(CopyImageRect(colors, colors.Whole(), image, {-1, 0}));
    // Source and target overlap in the same image. The upper row's 2 5 arrives in the lower row as
    // 0 2 5.
    EXPECT_TRUE(CopyImageRect(image, image.Whole(), image, {1, 1}));
    EXPECT_THAT(BytesOf(image), ElementsAre(2, 5, 5, 0, 2, 5));
}

TEST(Palettes, AreFilledAndSearched)
{
    std::vector<TColor32Rec> palette(256);
    // Every entry is zero and so as far from opaque white as a color can be, which finds nothing.
    // One step closer, and entry 0 is found.
    EXPECT_EQ(FindColor(palette, 0xFFFFFFFF), -1);
    EXPECT_EQ(FindColor(palette, 0xFFFFFFFE), 0);

    FillCustomPalette(palette, 3, 3, 2, Opaque);
    EXPECT_EQ(ToColor32(palette[3]), 0xFF0000FF);
    // Red has the top three bits of the index, green the next three and blue the last two. Red 1
    // of 7 gives 36 = 0x24, green 2 of 7 gives 72 = 0x48 and blue 1 of 3 gives 85 = 0x55, all
    // rounded down.
    EXPECT_EQ(ToColor32(palette[0b001'010'01]), 0xFF244855);
    EXPECT_EQ(FindColor(palette, 0xFFFAFAFA), 255);
}

} // namespace
} // namespace imaging
