#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Options.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

#include <random>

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

/// Red, green, blue and alpha, in the order in which a file stores them.
using FieldMasks = std::array<std::uint32_t, 4>;

enum : int { BitFields = 3, AlphaBitFields = 6 };

/// A bitmap of one row whose masks follow a plain header of 40 bytes, as its compression asks, or lie
/// within a longer header.
Bytes BitFieldBitmapOf(int headerSize, int compression, int width, int bits, FieldMasks masks,
                       const Bytes& row)
{
    const int following = headerSize > 40 ? 0 : compression == AlphaBitFields ? 4 : 3;
    const int offset = 14 + headerSize + 4 * following;
    platform::MemoryStream file;
    ByteWriter out(file);
    out.WriteText("BM");
    for (const int field : {offset + static_cast<int>(row.size()), 0, offset, headerSize, width, 1,
                            1 + (bits << 16), compression, 0, 0, 0, 0, 0})
        out.I32LE(field);
    for (const std::uint32_t mask : std::span(masks).first(headerSize > 40 ? 4 : following))
        out.U32LE(mask);
    out.WriteZeros(offset - out.Position());
    out.Write(row);
    return file.TakeData();
}

Bytes Pixels16(std::initializer_list<std::uint16_t> pixels)
{
    Bytes bytes;
    for (const std::uint16_t pixel : pixels)
        platform::Append(bytes,
                         Bytes{static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8)});
    return bytes;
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

TEST(Bmp, WidensEveryFieldOfItsMasksToAByte)
{
    const struct {
        int HeaderSize;
        int Compression;
        int Bits;
        FieldMasks Masks;
        Bytes Row;
        std::vector<TColor32> Expected;
    } cases[] = {
        // clang-format off
        // Bytes red, green, blue, alpha.
        {108, BitFields, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
         {1, 2, 3, 4, 9, 8, 7, 255}, {0x04010203, 0xFF090807}},
        // The colours in the three high bytes, without alpha.
        {40, BitFields, 32, {0xFF000000, 0xFF0000, 0xFF00, 0},
         {9, 1, 2, 3, 0, 0, 0, 0xFF}, {0xFF030201, 0xFFFF0000}},
        // The same, with the alpha mask that only this compression gives a plain header.
        {40, AlphaBitFields, 32, {0xFF000000, 0xFF0000, 0xFF00, 0xFF},
         {9, 1, 2, 3, 0, 0, 0, 0xFF}, {0x09030201, 0x00FF0000}},
        {40, AlphaBitFields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {1, 2, 3, 4, 5, 6, 7, 8}, {0x04030201, 0x08070605}},
        // Ten bits a colour and two of alpha: the fields narrow, and full ones give 255.
        {56, BitFields, 32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x04, 0x08, 0x40}, {0xFFFFFFFF, 0x55007F00}},
        // Eight bits of red and of green, and no bit of blue.
        {40, BitFields, 16, {0xFF00, 0xFF, 0, 0},
         Pixels16({0x1234, 0xFFFF}), {0xFF123400, 0xFFFFFF00}},
        // Alpha in the lowest bit; a set one is opaque.
        {56, BitFields, 16, {0xF800, 0x07C0, 0x003E, 0x0001},
         Pixels16({0xFFFF, 0x0842}), {0xFFFFFFFF, 0x00080808}},
        // The standard layout with one bit of alpha keeps its colours as the format widens them.
        {56, BitFields, 16, {0x7C00, 0x03E0, 0x001F, 0x8000},
         Pixels16({0xFFFF, 0x7FFF}), {0xFFFEFEFE, 0x00FEFEFE}},
        // clang-format on
    };
    for (const auto& [headerSize, compression, bits, masks, row, expected] : cases)
        EXPECT_THAT(ColorsOf(Decode("bmp", BitFieldBitmapOf(headerSize, compression, 2, bits, masks, row))),
                    ElementsAreArray(expected))
            << headerSize << " " << compression << " " << bits << " " << masks[0];
}

TEST(Bmp, ReadsMasksOfItsOwnAsImageMagickDoes)
{
    // ImageMagick shifts fields narrower than a byte up without filling the low bits, so the fields
    // here have a byte or more, or five and six bits in 16-bit pixels, where it repeats the high bits.
    const TempFolder folder;
    const struct {
        int HeaderSize;
        int Bits;
        FieldMasks Masks;
    } cases[] = {
        {108, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
        {40, 32, {0xFF000000, 0xFF0000, 0xFF00, 0}},
        {40, 32, {0xFFE00000, 0x1FFC00, 0x3FF, 0}},
        {56, 32, {0x3FF00000, 0xFFC00, 0x3FF, 0}},
        {40, 16, {0xFF00, 0xFF, 0, 0}},
        {56, 16, {0x001F, 0x07E0, 0xF800, 0}},
    };
    std::minstd_rand noise(7);
    for (const auto& [headerSize, bits, masks] : cases) {
        SCOPED_TRACE(PrintToString(masks));
        Bytes row((9 * bits + 31) / 32 * 4);
        std::ranges::generate(row, [&] { return static_cast<std::uint8_t>(noise()); });
        const auto file =
            WriteFile(folder / "a.bmp", BitFieldBitmapOf(headerSize, BitFields, 9, bits, masks, row));
        const TImageData ours = LoadWithCodec(file);
        const TImageData theirs = ReadWithMagick(file);
        if (masks[3] != 0) {
            EXPECT_TRUE(SamePixels(ours, theirs, 1));
        } else { // It leaves the spare byte of a 32-bit pixel in its alpha.
            EXPECT_EQ(ours.Format, X8R8G8B8);
            EXPECT_TRUE(SamePixels(ConvertedImage(ours, R8G8B8), ConvertedImage(theirs, R8G8B8), 1));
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

    // Masks that share bits, have a gap, reach beyond the pixel or leave no colour; and masks of our
    // own for pixels that are not of 16 or 32 bits.
    const std::pair<int, FieldMasks> refused[] = {
        {32, {0xFF0000, 0xFF00, 0xFFFF, 0}},
        {32, {0xFF0000, 0xFF00, 0xFF, 0x81000000}},
        {32, {0xF0F00000, 0xFF00, 0xFF, 0}},
        {16, {0x1F0000, 0x03E0, 0x001F, 0}},
        {16, {0, 0, 0, 0x8000}},
        {24, {0xFF, 0xFF00, 0xFF0000, 0}},
        {8, {0xE0, 0x1C, 0x03, 0}},
    };
    for (const auto& [bits, masks] : refused)
        EXPECT_THROW(Decode("bmp", BitFieldBitmapOf(56, BitFields, 2, bits, masks, Bytes(8, 0x5A))),
                     EImagingError)
            << PrintToString(masks);
}

} // namespace
} // namespace imaging
