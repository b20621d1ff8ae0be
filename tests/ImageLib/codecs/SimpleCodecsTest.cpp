// Targa, the portable maps, PSD, PCX and XPM.
#include "ImageLib/codecs/psd/PackBits.h"
#include "ImageLib/core/ImagingError.h"
#include "ImageLib/core/Options.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/Tools.h"

namespace imaging {
namespace {

using namespace support;
using namespace std::string_literals;
using enum TImageFormat;
using Colors = std::vector<TColor32>;

Colors ColorsIn(std::string_view extension, const std::string& content)
{
    return ColorsOf(Decode(extension, platform::AsBytes(content)));
}

/// Noise, with runs longer than a packet.
TImageData Picture(TImageFormat format)
{
    TImageData image = NoiseImage(301, 7, format);
    std::ranges::fill(image.Row(2), 0xFF);
    // With opaque entries, the comparison of colors does not depend on whether a format stores
    // alpha in its palette.
    for (TColor32Rec& entry : image.Palette)
        entry.A = Opaque;
    return image;
}

// Builds the 18 bytes (2 + 1 + 9 + 4 + 1 + 1) of a Targa header for a 2 x 2 image without a color
// map. The `s` suffix matters: a plain literal would end at its first zero byte. Tests that need a
// map overwrite the seven bytes from offset 1, which are map type, image type, first entry, entry
// count and entry size.
std::string TargaHeader(char type, char bits, char descriptor)
{
    return "\0\0"s + type + std::string(9, 0) + "\2\0\2\0"s + bits + descriptor;
}

// Builds the 128 bytes of a PCX header. The corners (0, 0) and (1, 0) are inclusive, so the image
// is 2 x 1. `planes` lands at offset 65 and `bytesPerLine` at 66, followed by its high byte, 0.
std::string PcxHeader(char bits, char planes, char bytesPerLine)
{
    return "\x0A\5\1"s + bits + "\0\0\0\0\1\0\0\0"s + std::string(53, 0) + planes + bytesPerLine + "\0\1"s +
           std::string(59, 0);
}

// Builds everything that precedes the samples of a 1 x 1 PSD with 8 bits per channel. The 13 zeros
// are the lengths of three empty sections, 4 bytes each, and the high byte of the compression
// field.
std::string PsdHeader(char channels, char mode, char compression)
{
    return "8BPS\0\1\0\0\0\0\0\0\0"s + channels + "\0\0\0\1\0\0\0\1\0\x08\0"s + mode + std::string(13, 0) +
           compression;
}

TEST(SimpleCodecs, ImageMagickReadsWhatTheyWrite)
{
    const std::pair<std::string, std::vector<TImageFormat>> cases[] = {
        {"tga", {Index8, Gray8, R8G8B8, A8R8G8B8}},
        {"pgm", {Gray8, Gray16}},
        {"ppm", {R8G8B8, R16G16B16}},
        {"pam", {Gray8, A8Gray8, A16Gray16, R8G8B8, A8R8G8B8, A16R16G16B16}},
        {"psd", {Gray8, Gray16, R8G8B8, R16G16B16}},
    };
    const TempFolder folder;
    const ScopedOptions options;
    // All four options change together, so each format is written once with them off and once with
    // them on.
    for (const OptionValue value : {OptionFalse, OptionTrue}) {
        for (const OptionId id :
             {OptionTargaRLE, OptionPgmSaveBinary, OptionPpmSaveBinary, OptionPsdSaveAsLayer})
            SetOption(id, value);
        for (const auto& [extension, formats] : cases) {
            for (const TImageFormat format : formats) {
                SCOPED_TRACE(fmt::format("{} {} {}", extension, GetFormatName(format), value));
                const TImageData image = Picture(format);
                const auto file = folder / ("image." + extension);
                SaveWithCodec(file, image);
                EXPECT_TRUE(SamePixels(ReadWithMagick(file), image, 1));
                // The file must give back the exact bytes through the library's own reader, while
                // ImageMagick's reading above may differ by 1.
                EXPECT_EQ(BytesOf(LoadWithCodec(file)), BytesOf(image));
            }
        }
    }
}

TEST(SimpleCodecs, ReadWhatImageMagickWrites)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"tga", {}},
        {"tga", {"-compress", "RLE"}},
        {"tga", {"-colors", "50", "-type", "Palette"}},
        {"pbm", {}},
        {"pbm", {"-compress", "None"}},
        {"pgm", {"-depth", "12"}},
        {"ppm", {"-compress", "None"}},
        {"ppm", {"-depth", "16"}},
        {"pam", {"-alpha", "on"}},
        {"psd", {"-compress", "None"}},
        {"psd", {"-compress", "RLE", "-depth", "16"}},
        {"psd", {"-colorspace", "Gray"}},
        {"pcx", {}},
        {"pcx", {"-colors", "50"}},
    };
    const TempFolder folder;
    // The case is copied because the orientation is appended to its options below.
    for (auto [extension, options] : cases) {
        SCOPED_TRACE(extension + testing::PrintToString(options));
        const auto file = folder / ("image." + extension);
        options.insert(options.end(), {"-orient", "TopLeft"});
        WriteWithMagick(file, Picture(R8G8B8), options);
        // The reference is ImageMagick's own reading of the file, not the source picture: options
        // such as `-colors 50` or `-colorspace Gray` change the pixels during writing.
        EXPECT_TRUE(SamePixels(LoadWithCodec(file), ReadWithMagick(file), 1));
    }
}

TEST(SimpleCodecs, ReadWhatNetpbmWrites)
{
    const TempFolder folder;
    // Four distinct colors fit into the small palettes of the packed and planar PCX forms, and the
    // two green neighbours form a run.
    const TImageData image =
        ImageOfColors(3, 2, {0xFF102030, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FE, 0xFF102030});
    SaveWithCodec(folder / "in.ppm", image);
    const std::vector<std::string> commands[] = {
        {"ppmtotga", "-cmap"}, {"ppmtotga", "-rgb"},   {"ppmtopcx", "-packed"},  {"ppmtopcx", "-planes", "4"},
        {"ppmtopcx", "-8bit"}, {"ppmtopcx", "-24bit"}, {"ppmtoxpm", "-hexonly"}, {"pnmtoplainpnm"},
    };
    for (std::vector<std::string> command : commands) {
        SCOPED_TRACE(testing::PrintToString(command));
        command.push_back(folder / "in.ppm");
        // The name `out` has no extension, so it gives no hint of the format. No tolerance is
        // passed, since these conversions keep every color.
        EXPECT_TRUE(SamePixels(LoadWithCodec(WriteFile(folder / "out", RunTool(command))), image));
    }
}

TEST(SimpleCodecs, RefuseWhatTheyCannotDecode)
{
    // The 64 bytes are more than the tiny images below need, so a header followed by them is
    // refused for what it says and not for missing samples. The Targa case without `data` lacks
    // all its pixels, and the 30000 x 30000 map would need 900 million bytes. Sample values count
    // too: 0xFF exceeds the maximum of 100, and 2 is no bit in a `P1` map.
    const std::string data(64, 1);
    const std::pair<std::string_view, std::string> cases[] = {
        {"tga", TargaHeader(0, 24, 0) + data},
        {"tga", TargaHeader(3, 16, 0) + data},
        {"tga", TargaHeader(2, 8, 0) + data},
        {"tga", TargaHeader(1, 8, 0) + data},
        {"tga", TargaHeader(2, 24, 0)},
        {"pgm", "P5 1 1 0\n" + data},
        {"pgm", "P5 1 1 100\n\xFF"},
        {"pgm", "P5 30000 30000 255\n" + data},
        {"pgm", "P2 2 1 255 1 x"},
        {"pbm", "P1 2 1 12"},
        {"pam", "P7\nHEIGHT 1\nWIDTH 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + data},
        {"psd", PsdHeader(3, 3, 2) + data},
        {"psd", PsdHeader(3, 4, 0) + data},
        {"pcx", PcxHeader(4, 3, 2) + data},
        {"pcx", PcxHeader(8, 1, 1) + data},
        {"xpm", "/* XPM */\n\"1 2 1 1\"\n\"a c red\"\n\"a\""},
    };
    for (const auto& [extension, content] : cases)
        EXPECT_ANY_THROW(ColorsIn(extension, content)) << testing::PrintToString(content);
}

TEST(Targa, HonoursTheOriginAndTheFirstMapEntry)
{
    // Bit 0x20 puts the first stored row at the top and bit 0x10 stores rows from right to left.
    // With neither, the stored 1 2 3 4 is a bottom row 1 2 under a top row 3 4, hence 3 4 1 2.
    for (const auto& [descriptor, pixels] : {std::pair<char, Bytes>{0x00, {3, 4, 1, 2}},
                                             {0x10, {4, 3, 2, 1}},
                                             {0x20, {1, 2, 3, 4}},
                                             {0x30, {2, 1, 4, 3}}})
        EXPECT_EQ(BytesOf(Decode("tga", platform::AsBytes(TargaHeader(3, 8, descriptor) + "\1\2\3\4"))),
                  pixels);

    // The one run is longer than the image.
    const std::string mapped = TargaHeader(9, 8, 0).replace(1, 7, "\1\x09\5\0\1\0\x18"s) + "\1\2\3\xFF\5";
    // The map has one 24-bit entry, and its first index is 5. Its bytes 1 2 3 are blue, green and
    // red. Packet 0xFF repeats index 5 for 128 pixels, of which the image takes 4.
    EXPECT_EQ(ColorsIn("tga", mapped), Colors(4, 0xFF030201));
}

TEST(Targa, SpareBitsDoNotHideThePicture)
{
    // Each 32-bit pixel has a fourth byte of 0. Whether that means transparent depends on what the
    // rest of the file says about alpha.
    const std::string pixels = "\1\2\3\0\1\2\3\0\1\2\3\0\1\2\3\0"s;
    // An extension area of 0x01EF = 495 bytes whose last byte, the attribute type, is 0 for no
    // alpha, then the footer. The footer's offset 0x22 = 34 is the 18-byte header plus 16 bytes of
    // pixels, so it must change if either does.
    const std::string trailer = "\xEF\1" + std::string(493, 0) + "\x22\0\0\0\0\0\0\0TRUEVISION-XFILE.\0"s;
    EXPECT_EQ(ColorsIn("tga", TargaHeader(2, 32, 0) + pixels), Colors(4, 0xFF030201));
    EXPECT_EQ(ColorsIn("tga", TargaHeader(2, 32, 8) + pixels + trailer), Colors(4, 0xFF030201));
    // The descriptor declares 8 alpha bits and no extension area denies them, so the zero alpha is
    // kept.
    EXPECT_EQ(ColorsIn("tga", TargaHeader(2, 32, 8) + pixels), Colors(4, 0x00030201));

    // Two 16-bit entries, 0x7C00 and 0x8000, then a run of four pixels with index 0. The top bit
    // of the first entry is clear, yet the color comes out opaque. Red 31 becomes 31 * 8 = 0xF8.
    const std::string mapped =
        TargaHeader(9, 8, 0).replace(1, 7, "\1\x09\0\0\2\0\x10"s) + "\0\x7C\0\x80\x83\0"s;
    EXPECT_EQ(ColorsIn("tga", mapped), Colors(4, 0xFFF80000));
}

TEST(Targa, WritesRunsAndSinglePixels)
{
    const ScopedOptions options;
    SetOption(OptionTargaRLE, OptionTrue);
    const Bytes file = Encode("tga", ImageOfBytes(5, 1, Gray8, {7, 7, 7, 8, 9}));
    // Skips the 18-byte header. 0x82 is a run of (0x82 & 0x7F) + 1 = 3 pixels, and 8 and 9 each
    // get a packet of one.
    EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{0x82, 7, 0, 8, 0, 9}));
    // The width 32768 is one more than a signed 16-bit number holds.
    EXPECT_THROW(Encode("tga", ImageOfBytes(32768, 1, Gray8, {})), EImagingError);
}

TEST(PortableMaps, ReadEveryFormOfHeaderAndSample)
{
    // One whitespace character ends the header, so in the first case the second line feed is
    // already the sample 10. Samples are scaled to the full range and rounded down: 50 of 100
    // gives 127. A missing last sample reads as 0. With a maximum of 256, a single byte of data is
    // taken as an 8-bit sample, 255 * 255 / 256 = 254, but two bytes as a 16-bit one. In `P1` a 1
    // is black, while in PAM it is white. A positive PFM scale means big-endian, so the four bytes
    // are reversed.
    const std::tuple<std::string_view, std::string, Bytes> cases[] = {
        {"pgm", "P5\n2\n1\n255\n\n ", {10, 32}},
        {"pgm", "P5 2 # width\n1 255 \r\n", {13, 10}},
        {"pgm", "P5\r\n1 1\r\n65535\r\n\n\1", {10, 1}},
        {"pgm", "P5\n1 1\n65534\n\xFF\xFE", {255, 255}},
        {"pgm", "P5\n2 1\n100\n\x32", {127, 0}},
        {"pgm", "P5\n1 1\n256\n\xFF", {254}},
        {"pgm", "P5\n1 1\n256\n\1\0"s, {255, 255}},
        {"pbm", "P1\n3 1\n101", {0, 255, 0}},
        {"pam",
         "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 2\nMAXVAL 1\nTUPLTYPE blackandwhite_alpha\nENDHDR\n\0\1"s,
         {0, 255}},
        {"pfm", "Pf\n1 1\n1.0\n\1\2\3\4", {4, 3, 2, 1}},
    };
    for (const auto& [extension, content, pixels] : cases)
        EXPECT_EQ(BytesOf(Decode(extension, platform::AsBytes(content))), pixels) << content;
}

TEST(PortableMaps, FloatRowsRunFromTheTop)
{
    const TempFolder folder;
    TImageData image = Picture(R8G8B8);
    SaveWithCodec(folder / "ours.pfm", image);
    WriteWithMagick(folder / "theirs.pfm", image);
    // Both files were written before this flip. The codec stores the top row first and ImageMagick
    // the bottom row, so a file passed between them arrives upside down.
    FlipImage(image);
    EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "ours.pfm"), image, 1));
    EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "theirs.pfm"), image, 1));
}

TEST(Psd, TheLayerHoldsTheImageWithItsAlpha)
{
    const TempFolder folder;
    const TImageData image = Picture(A8R8G8B8);
    SaveWithCodec(folder / "image.psd", image);
    // ImageMagick counts the merged picture of a PSD as image 0 and its layers from 1.
    EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "image.psd", 1), image));
    EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "image.psd"), image));
}

TEST(Psd, ThePaletteIsStoredPlaneByPlane)
{
    TImageData image = ImageOfBytes(1, 1, Index8, {1});
    image.Palette[1] = ToColor32Rec(0xFF102030);
    const Bytes file = Encode("psd", image);
    // The palette starts at 30, after the 26-byte header and a 4-byte length. Entry 1 therefore
    // has its red at 31, with green and blue 256 and 512 bytes further on.
    EXPECT_EQ((Bytes{file.at(31), file.at(31 + 256), file.at(31 + 512)}), (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(ColorsOf(Decode("psd", file)), Colors{0xFF102030});
}

TEST(Psd, ConvertsInksAndSkipsSpotChannels)
{
    // Ink samples are stored inverted: 0 is full cyan and 0xFF no ink, which makes red 0 and
    // leaves green and blue at 255. In both files the fifth channel is ignored, and in the RGB one
    // the fourth becomes alpha.
    EXPECT_EQ(ColorsIn("psd", PsdHeader(5, 4, 0) + "\0\xFF\xFF\xFF\7"s), Colors{0xFF00FFFF});
    EXPECT_EQ(ColorsIn("psd", PsdHeader(5, 3, 0) + "\1\2\3\4\5"), Colors{0x04010203});
}

TEST(Psd, PacksRunsOfThreeAndStopsAtTheEndOfARow)
{
    Bytes buffer(8);
    // The buffer shrinks to the 4 bytes that were written. This size is also the row length for
    // the decoding below.
    buffer.resize(EncodePackBits(Bytes{7, 7, 7, 8}, buffer));
    EXPECT_EQ(buffer, (Bytes{0xFE, 7, 0, 8}));
    // 0x80 does nothing, `0, 1` copies one byte, and 0x81 asks for 128 copies of 2, of which only
    // three fit. The result counts bytes produced.
    EXPECT_EQ(DecodePackBits(Bytes{0x80, 0, 1, 0x81, 2}, buffer), 4u);
    EXPECT_EQ(buffer, (Bytes{1, 2, 2, 2}));
}

TEST(Pcx, MakesUpForAMissingPaletteAndTakesAlphaFirst)
{
    // No palette follows the pixels, so index 0x10 becomes the gray 0x101010. 0xC9 starts a run of
    // 9, cut off after the second byte of the row.
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(8, 1, 2) + "\x10\xC9\xFF"), (Colors{0xFF101010, 0xFFFFFFFF}));
    // 0x40 is binary 01000000: the first pixel is 0 and the second 1. They come out black and
    // white although the palette bytes in the header are all zero.
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(1, 1, 1) + "\x40"), (Colors{0xFF000000, 0xFFFFFFFF}));
    // Each plane holds one byte per pixel, so the planes are 1 5, 2 6, 3 7 and 4 8. The first is
    // alpha, followed by red, green and blue.
    EXPECT_EQ(ColorsIn("pcx", PcxHeader(8, 4, 2) + "\1\5\2\6\3\7\4\x08"), (Colors{0x01020304, 0x05060708}));
}

TEST(Xpm, MapsKeysToNamedAndNumberedColors)
{
    const std::string text = "/* XPM */\r\n\"5 1 5 2\",\r\"aa c Red\",\n\"aA c None\",\n\"aa c blue\",\n"
                             "\"   c #102030\",\n\"bb c #F80\",\n/* pixels */\n\"aaaA  bb??\"};";
    EXPECT_EQ(ColorsIn("xpm", text), (Colors{0xFFFF0000, 0, 0xFF102030, 0xFFFF8800, 0}));
}

} // namespace
} // namespace imaging
