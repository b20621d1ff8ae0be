/*
 * Exchanges BMP, GIF and TIFF files with ImageMagick in both directions and checks that damaged
 * ones are refused. MagickReads saves with the library and compares what ImageMagick reads;
 * ReadsMagicks lets ImageMagick write and takes its own reading as the reference. The tests for
 * damage encode a good file in memory and patch bytes at fixed offsets.
 */
#include "ImageLib/core/Options.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

namespace imaging {
namespace {

using enum TImageFormat;
using namespace support;

// ImageMagick reads first; the library loads the file back only if that agreed, so the result is
// the first failure.
testing::AssertionResult MagickReads(const char* name, const TImageData& image, int tolerance = 0)
{
    const TempFolder folder;
    SaveWithCodec(folder / name, image);
    const auto result = SamePixels(ReadWithMagick(folder / name), image, tolerance);
    return result ? SamePixels(LoadWithCodec(folder / name), image, tolerance) : result;
}

testing::AssertionResult ReadsMagicks(const char* name, const std::vector<std::string>& options)
{
    const TempFolder folder;
    WriteWithMagick(folder / name, NoiseImage(131, 97, R8G8B8), options);
    return SamePixels(LoadWithCodec(folder / name), ReadWithMagick(folder / name));
}

TImageData IndexedNoise()
{
    return ConvertedImage(NoiseImage(301, 200, R8G8B8), Index8);
}

TEST(Bitmap, IsExchangedWithAnotherProgram)
{
    EXPECT_TRUE(MagickReads("rle.bmp", IndexedNoise()));
    EXPECT_TRUE(MagickReads("rgb.bmp", GradientImage(33, 9)));
    // The tolerance is about one step of a five-bit field, 255 / 31 = 8.2.
    EXPECT_TRUE(MagickReads("565.bmp", GradientImage(33, 9, R5G6B5), 8));
    for (const char* colors : {"2", "16", "200"})
        EXPECT_TRUE(ReadsMagicks("a.bmp", {"-colors", colors, "-type", "Palette"})) << colors;
}

TEST(Bitmap, RefusesWhatItCannotDecode)
{
    constexpr int Compression = 30;
    constexpr int RedMask = 54;
    for (const int field : {Compression, RedMask}) {
        Bytes file = Encode("bmp", GradientImage(4, 4, R5G6B5));
        // Changes only the lowest byte of a little-endian field: a red mask of 0xF800 becomes
        // 0xF809, which has gaps and shares bits with blue's 0x001F.
        file[field] = 9;
        EXPECT_ANY_THROW(Decode("bmp", file)) << field;
    }
}

TEST(Bitmap, KeepsALiteralRle4RunAtTheEndOfTheData)
{
    constexpr int BitCount = 28;
    constexpr int Compression = 30;
    // 54 bytes of headers and 256 palette entries of 4 bytes: 54 + 1024 = 1078.
    constexpr int Data = 1078;
    Bytes file = Encode("bmp", ImageOfBytes(4, 1, Index8, {}));
    file[BitCount] = 4;
    file[Compression] = 2;
    file.resize(Data);
    // A zero and the count 4 start a literal, whose nibbles are the pixels 1, 2, 3 and 4. No end
    // marker follows.
    platform::Append(file, Bytes{0, 4, 0x12, 0x34});
    EXPECT_EQ(BytesOf(Decode("bmp", file)), (Bytes{1, 2, 3, 4}));
}

TEST(Gif, IsExchangedWithAnotherProgram)
{
    EXPECT_TRUE(MagickReads("many-tables.gif", IndexedNoise()));
    EXPECT_TRUE(ReadsMagicks("a.gif", {"-interlace", "GIF"}));
    EXPECT_TRUE(ReadsMagicks("a.gif", {"-colors", "2"}));
}

TEST(Tiff, WritesEveryCompression)
{
    const ScopedOptions options;
    for (int compression = 0; compression <= 4; ++compression) {
        SetOption(OptionTiffCompression, compression);
        // Compression 4 may alter the colours here, yet the image with alpha below must come back
        // exact under it too.
        EXPECT_TRUE(MagickReads("rgb.tif", GradientImage(65, 43), compression == 4 ? 12 : 0)) << compression;
        EXPECT_TRUE(MagickReads("alpha.tif", NoiseImage(9, 7))) << compression;
        EXPECT_TRUE(MagickReads("palette.tif", IndexedNoise(), 1)) << compression;
    }
}

TEST(Tiff, ReadsTilesAndPlanes)
{
    EXPECT_TRUE(ReadsMagicks("a.tif", {"-define", "tiff:tile-geometry=32x48"}));
    EXPECT_TRUE(ReadsMagicks("a.tif", {"-interlace", "Plane"}));
}

TEST(Tiff, RefusesAPageWithoutAReadableRow)
{
    Bytes file = Encode("tif", NoiseImage(16, 16));
    // Spares the 8-byte header, so the file still looks like a TIFF.
    std::fill_n(file.begin() + 8, 64, 0xFF);
    EXPECT_ANY_THROW(Decode("tif", file));
}

} // namespace
} // namespace imaging
