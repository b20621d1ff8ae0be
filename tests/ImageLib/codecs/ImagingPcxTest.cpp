/*
 * Checks the PCX reader from two sides. Files written by ImageMagick and Netpbm must decode to
 * what those tools show, and tiny files built on PcxHeader must decode to colours spelled out
 * here. The handmade files carry no palette, so their colours also show which one the decoder
 * falls back on.
 */
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/Files.h"

namespace imaging {
namespace {

using namespace support;
using namespace std::string_literals;

/// Of two pixels in one line, with an empty palette.
std::string PcxHeader(char bits, char planes, char bytesPerLine)
{
    // The corners are inclusive: last column 1 and last row 0 give 2 x 1 pixels. The plane count
    // lands at byte 65 and the line size at 66.
    return "\x0A\5\1"s + bits + "\0\0\0\0\1\0\0\0"s + std::string(53, 0) + planes + bytesPerLine + "\0\1"s +
           std::string(59, 0);
}

TEST(Pcx, ReadsWhatOthersWrite)
{
    ExpectReadsMagick("pcx", {{}, {"-colors", "50"}});
    ExpectReadsNetpbm({{"ppmtopcx", "-packed"},
                       {"ppmtopcx", "-planes", "4"},
                       {"ppmtopcx", "-8bit"},
                       {"ppmtopcx", "-24bit"}});
}

TEST(Pcx, ReadsTheAlphaPlaneThatImageMagickWrites)
{
    const TempFolder folder;
    const auto file = folder / "alpha.pcx";
    WriteWithMagick(file, NoiseWithRuns(TImageFormat::A8R8G8B8));
    constexpr std::size_t PlanesAt = 65;
    // With fewer planes in the file, the test would not reach the alpha path.
    ASSERT_EQ(ReadText(file).at(PlanesAt), 4);
    const TImageData image = LoadWithCodec(file);
    EXPECT_EQ(image.Format, TImageFormat::A8R8G8B8);
    EXPECT_TRUE(SamePixels(image, ReadWithMagick(file), 1));
}

TEST(Pcx, RefusesWhatItCannotDecode)
{
    const std::string data(64, 1);
    // In turn: four bits in three planes, a line of one byte for two 8-bit pixels, and a header
    // without data.
    ExpectRefused("pcx", {PcxHeader(4, 3, 2) + data, PcxHeader(8, 1, 1) + data, PcxHeader(8, 1, 2)});
}

TEST(Pcx, ALargeImageMayBePackedToTheUtmostButNoFurther)
{
    // 2520 x 2000 pixels, in runs of 63.
    std::string file = PcxHeader(8, 1, 0).replace(8, 4, "\xD7\x09\xCF\x07").replace(66, 2, "\xD8\x09");
    // A count byte of 0xFF means 63 times the next byte, so 40 runs fill a line of 2520.
    for (int run = 0; run < 40 * 2000; ++run)
        file += "\xFF\x20";
    EXPECT_EQ(ColorsIn("pcx", file).back(), 0xFF202020);
    // Half the file holds just under 1000 of the 2000 lines.
    file.resize(file.size() / 2);
    EXPECT_ANY_THROW(ColorsIn("pcx", file));
}

TEST(Pcx, MakesUpForAMissingPaletteAndTakesPlanesAsRedGreenBlueAlpha)
{
    // 0xC9 asks for nine pixels where one is left, and the surplus is dropped.
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(8, 1, 2) + "\x10\xC9\xFF"), (Colors{0xFF101010, 0xFFFFFFFF}));
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(1, 1, 1) + "\x40"), (Colors{0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(4, 1, 1) + "\x1F"), (Colors{0xFF111111, 0xFFFFFFFF}));
    // A line stores its planes one after another: red 1 and 4, green 2 and 5, blue 3 and 6.
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(8, 3, 2) + "\1\4\2\5\3\6"), (Colors{0xFF010203, 0xFF040506}));
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(8, 4, 2) + "\1\5\2\6\3\7\4\x08"), (Colors{0x04010203, 0x08050607}));
}

} // namespace
} // namespace imaging
