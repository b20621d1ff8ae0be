/*
 * Checks the Targa codec against ImageMagick and Netpbm, and against 2 x 2 images built on
 * TargaHeader. The handmade files cover what depends on single header bits: the origin, the first
 * entry of a colour map, and whether the bits beside the colours are alpha or spare. The writer's
 * run packets and the stream position after a load are checked to the byte.
 */
#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/core/ImagingError.h"
#include "ImageLib/core/Options.h"
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

namespace imaging {
namespace {

using namespace support;
using namespace std::string_literals;
using enum TImageFormat;

/// Of two by two pixels.
std::string TargaHeader(char type, char bits, char descriptor)
{
    // The 18 bytes hold the map flag at 1, the image type at 2 and the map's description at 3 to
    // 7. Tests with a colour map replace bytes 1 to 7 in one go.
    return "\0\0"s + type + std::string(9, 0) + "\2\0\2\0"s + bits + descriptor;
}

TEST(Targa, MagickReadsWhatWeWrite)
{
    const ScopedOptions options;
    for (const OptionValue runLength : {OptionFalse, OptionTrue}) {
        SetOption(OptionTargaRLE, runLength);
        ExpectMagickReads("tga", {Index8, Gray8, R8G8B8, A8R8G8B8, A1R5G5B5});
    }
}

TEST(Targa, ReadsWhatOthersWrite)
{
    ExpectReadsMagick("tga",
                      {{}, {"-compress", "RLE"}, {"-colors", "50", "-type", "Palette"}, {"-depth", "5"}});
    ExpectReadsNetpbm({{"ppmtotga", "-cmap"}, {"ppmtotga", "-rgb"}});
}

TEST(Targa, KeepsASetAlphaBitOpaque)
{
    const TempFolder folder;
    const auto alphaOf = [](const TImageData& image) {
        std::vector<int> alpha;
        for (const TColor32 color : ColorsOf(image))
            alpha.push_back(ToColor32Rec(color).A);
        return alpha;
    };
    for (const bool seeThrough : {false, true}) {
        SCOPED_TRACE(seeThrough);
        TImageData image = NoiseImage(9, 4, A8R8G8B8);
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                image.Pixel(x, y)[3] = seeThrough && (x + y) % 3 == 0 ? 0 : Opaque;
        // Five bits a channel give a 16-bit file with one bit of alpha.
        WriteWithMagick(folder / "a.tga", image, {"-depth", "5", "-orient", "TopLeft"});

        const TImageData loaded = LoadWithCodec(folder / "a.tga");
        const TImageData theirs = ReadWithMagick(folder / "a.tga");
        EXPECT_EQ(loaded.Format, A1R5G5B5);
        // Alpha is compared exactly and on its own, since the pixel comparison below allows a
        // difference of 2.
        EXPECT_EQ(alphaOf(loaded), alphaOf(theirs));
        EXPECT_TRUE(SamePixels(loaded, theirs, 2));

        SaveWithCodec(folder / "a.png", loaded);
        // A set alpha bit has to widen to the full 255. Anything less would make the PNG count as
        // translucent.
        EXPECT_EQ(RunTool({"identify", "-format", "%[opaque]", folder / "a.png"}),
                  seeThrough ? "false" : "true");
    }
}

TEST(Targa, RefusesWhatItCannotDecode)
{
    const std::string data(64, 1);
    // In turn: a type without an image, gray with 16 bits, true colour with 8, a mapped image
    // without a map, and missing data.
    ExpectRefused("tga", {TargaHeader(0, 24, 0) + data, TargaHeader(3, 16, 0) + data,
                          TargaHeader(2, 8, 0) + data, TargaHeader(1, 8, 0) + data, TargaHeader(2, 24, 0)});
}

TEST(Targa, HonoursTheOriginAndTheFirstMapEntry)
{
    // Bit 0x20 of the descriptor puts the first row at the top, and bit 0x10 starts each row at
    // the right. With neither, the data 1 2 3 4 fills the bottom row first, giving 3 4 1 2.
    for (const auto& [descriptor, pixels] : {std::pair<char, Bytes>{0x00, {3, 4, 1, 2}},
                                             {0x10, {4, 3, 2, 1}},
                                             {0x20, {1, 2, 3, 4}},
                                             {0x30, {2, 1, 4, 3}}})
        EXPECT_EQ(BytesOf(Decode("tga", platform::AsBytes(TargaHeader(3, 8, descriptor) + "\1\2\3\4"))),
                  pixels);

    // The one run is longer than the image.
    const std::string mapped = TargaHeader(9, 8, 0).replace(1, 7, "\1\x09\5\0\1\0\x18"s) + "\1\2\3\xFF\5";
    // The map's one entry has number 5, so index 5 must find it. 0xFF stands for a run of 128
    // pixels, four of which are used.
    EXPECT_EQ(ColorsIn("tga", mapped), Colors(4, 0xFF030201));
}

TEST(Targa, SpareBitsDoNotHideThePicture)
{
    const std::string pixels = "\1\2\3\0\1\2\3\0\1\2\3\0\1\2\3\0"s;
    // An extension area of 495 bytes (0x1EF), whose last byte, the kind of alpha, is 0 for none.
    // The footer points to it at 0x22 = 34, behind 18 bytes of header and 16 of pixels.
    const std::string trailer = "\xEF\1" + std::string(493, 0) + "\x22\0\0\0\0\0\0\0TRUEVISION-XFILE.\0"s;
    // The fourth byte of these pixels is 0. It is ignored if the descriptor declares no alpha bits
    // or the extension area denies them. It counts as alpha if 8 bits are declared and nothing
    // contradicts them.
    EXPECT_EQ(ColorsIn("tga", TargaHeader(2, 32, 0) + pixels), Colors(4, 0xFF030201));
    EXPECT_EQ(ColorsIn("tga", TargaHeader(2, 32, 8) + pixels + trailer), Colors(4, 0xFF030201));
    EXPECT_EQ(ColorsIn("tga", TargaHeader(2, 32, 8) + pixels), Colors(4, 0x00030201));

    const std::string mapped =
        TargaHeader(9, 8, 0).replace(1, 7, "\1\x09\0\0\2\0\x10"s) + "\0\x7C\0\x80\x83\0"s;
    // Entry 0 is 0x7C00, full red with its top bit clear. It stays opaque although the top bit of
    // entry 1 is set. Red 31 becomes 31 * 8 = 0xF8.
    EXPECT_EQ(ColorsIn("tga", mapped), Colors(4, 0xFFF80000));
    const std::string wide = TargaHeader(9, 8, 0).replace(1, 7, "\1\x09\0\0\1\0\x20"s) + "\1\2\3\0\x83\0"s;
    EXPECT_EQ(ColorsIn("tga", wide), Colors(4, 0xFF030201));
}

TEST(Targa, WritesRunsAndSinglePixels)
{
    const ScopedOptions options;
    SetOption(OptionTargaRLE, OptionTrue);
    const Bytes file = Encode("tga", ImageOfBytes(5, 1, Gray8, {7, 7, 7, 8, 9}));
    // 0x82 is a run of three. The single pixels 8 and 9 each get a packet of their own, and
    // nothing follows the last one.
    EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{0x82, 7, 0, 8, 0, 9}));
    EXPECT_THROW(Encode("tga", ImageOfBytes(32768, 1, Gray8, {})), EImagingError);
}

TEST(Targa, ALoadEndsBehindTheFooter)
{
    const std::string file =
        TargaHeader(11, 8, 0) + "\x83\7\xEF\1" + std::string(501, 0) + "TRUEVISION-XFILE.\0"s;
    // With a second file behind the first, a loader that reads on to the end of the stream would
    // be noticed.
    const std::string two = file + file;
    platform::MemoryStream stream(Bytes(two.begin(), two.end()));
    TDynImageDataArray images;
    ASSERT_TRUE(FindFormatByExtension("tga")->LoadFromStream(stream, images, true));
    // One file has 541 bytes: 18 of header, 2 of pixels, 495 of extension area and 26 of footer.
    EXPECT_EQ(stream.Position(), std::ssize(file));
}

} // namespace
} // namespace imaging
