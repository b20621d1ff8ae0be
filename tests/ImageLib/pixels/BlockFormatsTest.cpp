/*
 * Checks the compressed formats, which store 4 x 4 pixels per block. Known blocks are decoded and
 * encoded byte for byte, which fixes the order of endpoints and index bits. The later tests work
 * on whole images and compare them with uncompressed ones that went through the same steps.
 */
#include "tests/support/Images.h"

namespace imaging {
namespace {

using enum TImageFormat;
using namespace support;

TEST(BlockFormats, DecodeTheFirstRowOfKnownBlocks)
{
    // Blocks are given up to their last byte that matters, and the rest is zero. Index byte 0xE4
    // counts 0, 1, 2, 3 from its low bits. In DXT1 a first endpoint above the second gives four
    // colours; otherwise index 2 is the middle and index 3 is transparent. DXT3 gives four colours
    // in either order. In the DXT5 row alpha 0 is below 255, so index 2 is 255 / 5 = 0x33, and
    // indexes 6 and 7 are 0 and 255.
    const struct {
        TImageFormat Format;
        Bytes Block;
        std::vector<TColor32> Row;
    } cases[] = {
        {DXT1, {0, 0xF8, 31, 0, 0xE4}, {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        {DXT1, {31, 0, 0, 0xF8, 0xE4}, {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0}},
        {DXT3,
         {0x12, 0xF0, 0, 0, 0, 0, 0, 0, 31, 0, 0, 0xF8, 0xE4},
         {0x220000FF, 0x11FF0000, 0x5500AA, 0xFFAA0055}},
        {DXT5, {0, 255, 0xAA, 0x0F}, {0x33000000, 0xCC000000, 0, 0xFF000000}},
        {BTC, {10, 30, 0b0110}, {0xFF0A0A0A, 0xFF1E1E1E, 0xFF1E1E1E, 0xFF0A0A0A}},
        {ATI1N, {70, 0, 0x88, 0x0E}, {0xFF464646, 0xFF000000, 0xFF3C3C3C, 0xFF0A0A0A}},
        {ATI2N, {1, 2, 8, 0, 0, 0, 0, 0, 3, 4, 1}, {0xFF010400, 0xFF020300, 0xFF010300, 0xFF010300}},
    };
    for (const auto& [format, block, row] : cases) {
        std::vector<TColor32> colors = ColorsOf(ImageOfBytes(4, 4, format, block));
        colors.resize(4);
        EXPECT_EQ(colors, row) << GetFormatName(format);
    }
}

TEST(BlockFormats, EncodeKnownBlocks)
{
    std::vector<TColor32> colors(16, 0xFF0000FF);
    colors[1] = 0xFFFF0000;
    colors[2] = 0xFFA00060;
    const auto encoded = [&](TImageFormat format) {
        return BytesOf(ConvertedImage(ImageOfColors(4, 4, colors), format));
    };
    EXPECT_EQ(encoded(DXT1), (Bytes{0, 0xF8, 31, 0, 0x61, 0x55, 0x55, 0x55}));
    // Red 160 lies nearest to step 4, (4 * 255 + 3 * 0) / 7 = 146. The indexes 1, 0, 4, 1 and so
    // on pack to 0x9301, stored low byte first.
    EXPECT_EQ(encoded(ATI2N), (Bytes{255, 0, 0x01, 0x93, 0x24, 0x49, 0x92, 0x24, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Alpha below one half makes the pixel transparent. The endpoints must then swap, as their
    // order selects the mode that has a transparent index.
    colors[3] = 0x7F0000FF;
    EXPECT_EQ(encoded(DXT1), (Bytes{31, 0, 0, 0xF8, 0xE4, 0, 0, 0}));

    // The mean is 313 / 16 = 19. The pixels 200 and 100 lie above it and average 150, the others
    // average 0, and bits 0 and 2 give 5.
    EXPECT_EQ(BytesOf(ConvertedImage(ImageOfBytes(4, 4, Gray8, {200, 0, 100, 13}), BTC)),
              (Bytes{0, 150, 5, 0}));
}

TEST(BlockFormats, ConversionsStretchToWholeBlocks)
{
    // Neither side is a multiple of 4, so the picture is scaled to 64 x 64 before compression, not
    // padded.
    const TImageData image = GradientImage(61, 62, Gray8);
    const TImageData stretched = ResizedImage(image, 64, 64, ResizeFilter::Nearest);
    for (const TImageFormat format : {DXT1, DXT3, DXT5, BTC, ATI1N})
        EXPECT_TRUE(SamePixels(ConvertedImage(image, format), stretched, 12)) << GetFormatName(format);
    EXPECT_TRUE(SamePixels(ConvertedImage(ConvertedImage(image, ATI1N), DXT5), stretched, 12));
}

TEST(BlockFormats, TheCoreOperationsWorkThroughPixels)
{
    constexpr TColor32 Red = 0xFFFF0000;
    constexpr TColor32 Green = 0xFF00FF00;
    constexpr TColor32 Black = 0xFF000000;
    // The fill crosses a block edge and covers blocks only in part. No block ever holds more than
    // two colours, which its two endpoints can carry, so compressing again after each step adds no
    // drift.
    const auto edited = [&](TImageFormat format) {
        TImageData image = ConvertedImage(ImageOfColors(8, 8, std::vector(64, Black)), format);
        FillImageRect(image, {1, 0, 5, 2}, &Red);
        FlipImage(image);
        SwapImageChannels(image, Channel::Red, Channel::Blue);
        ReplaceImageColor(image, {0, 0, 4, 3}, &Black, &Green);
        CopyImageRect(image, {0, 4, 4, 4}, image, {4, 0});
        ResizeImage(image, 16, 12, ResizeFilter::Nearest);
        EXPECT_EQ(image.Format, format);
        return image;
    };
    for (const TImageFormat format : {DXT1, DXT3, DXT5})
        EXPECT_TRUE(SamePixels(edited(format), edited(A8R8G8B8))) << GetFormatName(format);
}

} // namespace
} // namespace imaging
