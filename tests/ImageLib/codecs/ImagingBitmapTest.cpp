#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Options.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;
using enum TImageFormat;

/// A bitmap with the plain header and a palette of zeros. `data` starts with the masks, if any.
Bytes BitmapOf(int width, int height, int bits, int compression, const Bytes& data)
{
    const int paletteSize = bits <= 8 ? 4 << bits : 0;
    const int offset = 54 + paletteSize;
    platform::MemoryStream file;
    ByteWriter out(file);
    out.WriteText("BM");
    for (const int field : {offset + static_cast<int>(data.size()), 0, offset + (compression == 3 ? 12 : 0),
                            40, width, height, 1 + (bits << 16), compression, 0, 0, 0, 0, 0})
        out.I32LE(field);
    out.WriteZeros(paletteSize);
    out.Write(data);
    return file.TakeData();
}

TEST(Bmp, ReadsWhatImageMagickWrites)
{
    const TempFolder folder;
    const struct {
        TImageFormat Source;
        std::vector<std::string> Options;
        TImageFormat Loaded;
    } cases[] = {
        {R8G8B8, {}, R8G8B8},
        {A8R8G8B8, {}, A8R8G8B8},
        {R8G8B8, {"-monochrome"}, Index8},
        {R8G8B8, {"-colors", "9", "-type", "Palette", "-compress", "None"}, Index8},
        {R8G8B8, {"-colors", "99", "-type", "Palette", "-compress", "RLE"}, Index8},
        {R8G8B8, {"-colors", "99", "-type", "Palette", "-define", "bmp:format=bmp2"}, Index8},
        {R8G8B8, {"-define", "bmp:subtype=RGB565"}, R5G6B5},
    };
    for (const auto& [source, options, loaded] : cases) {
        WriteWithMagick(folder / "a.bmp", NoiseImage(21, 9, source), options);
        const TImageData image = LoadWithCodec(folder / "a.bmp");
        EXPECT_EQ(image.Format, loaded);
        EXPECT_TRUE(SamePixels(image, ReadWithMagick(folder / "a.bmp"), loaded == R5G6B5 ? 2 : 0))
            << PrintToString(options);
    }
}

TEST(Bmp, WritesWhatImageMagickReads)
{
    const ScopedOptions options;
    const TempFolder folder;
    for (const bool rle : {true, false}) {
        SetOption(OptionBitmapRLE, rle);
        for (const TImageFormat format :
             {Index8, Gray8, R5G6B5, A1R5G5B5, X1R5G5B5, A4R4G4B4, X4R4G4B4, R8G8B8, A8R8G8B8}) {
            // Runs and literals that are too long for one packet, and a width that needs padding.
            TImageData image = ConvertedImage(
                NoiseImage(601, 3, InfoOf(format).HasAlphaChannel ? A8R8G8B8 : R8G8B8), format);
            FillImageRect(image, {300, 1, 299, 1}, image.Pixel(0, 0));
            SaveWithCodec(folder / "a.bmp", image);
            EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "a.bmp"), image)) << GetFormatName(format);

            // ImageMagick widens the narrow fields in a way of its own.
            const int tolerance = image.Info().UsePixelFormat ? 15 : 0;
            if (format != A1R5G5B5) { // It takes a single bit of alpha for half transparent.
                EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "a.bmp"), image, tolerance))
                    << GetFormatName(format);
            }
        }
    }
}

TEST(Bmp, DecodesRunsAndTheirEscapes)
{
    // A literal that crosses the end of the row, a step to the right and down, and a run.
    EXPECT_THAT(
        BytesOf(Decode("bmp", BitmapOf(3, -3, 8, 1, {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 2, 1, 1, 9, 7, 0, 1}))),
        ElementsAre(1, 2, 3, 0, 0, 0, 0, 7, 7));
    // The last literal has more pixels than the file has bytes left.
    EXPECT_THAT(BytesOf(Decode("bmp", BitmapOf(10, 1, 4, 2, {2, 0xAB, 0, 8, 0x12, 0x34, 0x56, 0x78, 0, 1}))),
                ElementsAre(10, 11, 1, 2, 3, 4, 5, 6, 7, 8));
}

TEST(Bmp, FillsACutFileWithZerosAndDropsAlphaThatIsUnused)
{
    EXPECT_THAT(ColorsOf(Decode("bmp", BitmapOf(2, 2, 32, 0, {1, 2, 3, 0, 4, 5, 6, 0, 7}))),
                ElementsAre(0xFF000007, 0xFF000000, 0xFF030201, 0xFF060504));
}

TEST(Bmp, RefusesWhatItCannotDecode)
{
    const Bytes pixels(64, 1);
    for (const Bytes& file :
         {BitmapOf(2, 2, 24, 4, pixels), BitmapOf(2, 2, 24, 1, pixels), BitmapOf(2, 2, 2, 0, pixels),
          BitmapOf(2, 2, 32, 3, pixels), BitmapOf(2, 2, 16, 3, pixels), BitmapOf(-2, 2, 24, 0, pixels),
          BitmapOf(2, 2, 24, 0, {}), BitmapOf(2, 2, 8, 1, {0, 2, 3, 0, 1, 1})})
        EXPECT_THROW(Decode("bmp", file), EImagingError);
}

} // namespace
} // namespace imaging
