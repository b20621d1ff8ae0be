/*
 * Tests the GIF codec against ImageMagick and giftopnm in both directions, and against a small
 * file assembled by hand. Reading is checked for interlacing, colour counts, disposal of animation
 * frames and damaged data; writing is checked for the code table and the header. The fixture gives
 * each test its own folder and one file path, which the tests overwrite from case to case.
 */
#include "ImageLib/core/FormatRegistry.h"
#include "platform/base/FileStream.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;
using enum TImageFormat;

// File is built from Folder, so Folder has to be declared before it.
struct Gif : Test {
    ScopedOptions Options;
    TempFolder Folder;
    std::filesystem::path File = Folder / "image.gif";
};

TEST_F(Gif, ReadsWhatImageMagickWrites)
{
    for (const auto& [colors, interlacing] : {std::pair{"2", "None"}, {"256", "None"}, {"16", "GIF"}}) {
        // With three rows, the second interlacing pass, which starts at row 4, is empty and has to
        // be skipped.
        for (const int height : {3, 150}) {
            WriteWithMagick(File, NoiseImage(131, height, R8G8B8),
                            {"-colors", colors, "-interlace", interlacing});
            EXPECT_TRUE(SamePixels(LoadWithCodec(File), ReadWithMagick(File))) << colors << ", " << height;
        }
    }
}

TEST_F(Gif, WritesWhatOthersReadAcrossManyResetsOfItsTable)
{
    // Noise ends a string at nearly every pixel, so these widths also end the data around a reset.
    for (const auto& [width, height] : {std::pair{1, 1}, {300, 200}, {255, 1}, {256, 1}, {3950, 1}}) {
        const TImageData image = NoiseImage(width, height, Gray8);
        SaveWithCodec(File, image);
        // A second decoder reads the file here, and its PNM output is what gets compared.
        WriteFile(Folder / "image.pnm", RunTool({"giftopnm", File}));
        EXPECT_TRUE(SamePixels(ReadWithMagick(Folder / "image.pnm"), image)) << width;
    }

    const std::array frames{ConvertedImage(GradientImage(90, 200), Index8), ImageOfBytes(300, 9, Gray8, {})};
    ASSERT_TRUE(FindFormatByExtension("gif")->SaveToFile(File, frames, false));
    // The screen takes the larger width and the larger height of the frames, 300 (2C 01) by 200
    // (C8 00), a size that neither frame has. The length of 22 is given because the text contains
    // zero bytes.
    EXPECT_THAT(ReadText(File), StartsWith({"GIF89a\x2C\x01\xC8\0\x70\0\0!\xF9\x04\0\x41\0\0\0,", 22}));
    EXPECT_TRUE(SamePixels(ReadWithMagick(File, 0), frames[0]));
    EXPECT_TRUE(SamePixels(ReadWithMagick(File, 1), frames[1]));
}

TEST_F(Gif, PlaysTheFramesByTheirDisposal)
{
    RunTool({"convert", "-size",    "1x1",        "-dispose", "None",     "-page",    "4x1+0+0",  "(",
             "xc:red",  "xc:none",  "+append",    ")",        "-dispose", "Previous", "-page",    "+1+0",
             "xc:lime", "-dispose", "Background", "-page",    "+2+0",     "(",        "xc:blue",  "xc:none",
             "+append", ")",        "-dispose",   "None",     "-page",    "+3+0",     "xc:white", File});
    // Pixels with an alpha of zero may carry any colour, so they are reduced to 0 before
    // comparing.
    const auto visible = [](const TImageData& image) {
        std::vector<TColor32> colors = ColorsOf(image);
        std::ranges::replace_if(
            colors, [](TColor32 color) { return ToColor32Rec(color).A == 0; }, 0);
        return colors;
    };
    const TDynImageDataArray pictures = DecodeAll("gif", platform::ReadFile(File));
    ASSERT_THAT(pictures, SizeIs(4));
    // Red stays throughout. Lime is taken back after its turn, as its disposal is Previous, and
    // blue is cleared after its turn, as its disposal is Background.
    EXPECT_THAT(visible(pictures[0]), ElementsAre(0xFFFF0000, 0, 0, 0));
    EXPECT_THAT(visible(pictures[1]), ElementsAre(0xFFFF0000, 0xFF00FF00, 0, 0));
    EXPECT_THAT(visible(pictures[2]), ElementsAre(0xFFFF0000, 0, 0xFF0000FF, 0));
    EXPECT_THAT(visible(pictures[3]), ElementsAre(0xFFFF0000, 0, 0, 0xFFFFFFFF));

    SetOption(OptionGifLoadAnimated, OptionFalse);
    // Without animation the frame comes back as stored: its own 2 x 1 pixels with their indices,
    // not the 4 x 1 canvas.
    const TImageData frame = Decode("gif", platform::ReadFile(File));
    EXPECT_EQ(frame.Format, Index8);
    EXPECT_THAT(visible(frame), ElementsAre(0xFFFF0000, 0));
}

TEST_F(Gif, CopesWithOddFiles)
{
    // No colour table, a screen of 1 x 1, an unknown extension, and a frame of 2 x 1 with the pixels 3 and 1.
    Bytes file{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x07, 0, 0, '!',          0x77,    1, ',',
               0,   ',', 0,   0,   0,   0,   2, 0, 1, 0, 0,    2, 2, 0b01'011'100, 0b101'0, 0, ';'};
    // Codes have 3 bits and are read from the lowest bit up: 4 clears the table, 3 and 1 are the
    // pixels, and 5 ends the data. With no colour table, index 3 gives a blue of 0xFF and index 1
    // a blue of 0x55. The comma inside the extension must not be taken for the start of a frame.
    EXPECT_THAT(ColorsOf(Decode("gif", file)), ElementsAre(0xFF0000FF, 0xFF000055));
    // Dropping three bytes leaves only the first byte of codes. Pixel 3 is complete in it, and the
    // second pixel falls back to black. Dropping one more byte leaves no pixel, which is an error.
    EXPECT_THAT(ColorsOf(Decode("gif", ByteView(file).first(file.size() - 3))),
                ElementsAre(0xFF0000FF, 0xFF000000));
    EXPECT_THROW(Decode("gif", ByteView(file).first(file.size() - 4)), EImagingError);

    file.end()[-4] = 0b11'011'100; // The second code is 7, which the table does not have yet.
    file.end()[-3] = 0b101'1;
    EXPECT_THROW(Decode("gif", file), EImagingError);
}

} // namespace
} // namespace imaging
