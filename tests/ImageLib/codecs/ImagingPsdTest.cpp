/*
 * Checks the PSD codec against ImageMagick, and against one-pixel files built on PsdHeader where a
 * tool cannot produce or read the case. Several tests patch the mode byte at ModeOffset, or the
 * depth two bytes before it, to turn one kind of document into another. This gets round
 * ImageMagick's limits with indexed and Lab files. The PackBits routines are also called directly,
 * on a few bytes.
 */
#include "ImageLib/codecs/psd/PackBits.h"
#include "ImageLib/core/Options.h"
#include "platform/base/FileStream.h"
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

namespace imaging {
namespace {

using namespace support;
using namespace std::string_literals;
using enum TImageFormat;

// The low byte of the 16-bit colour mode, after the signature, version, reserved bytes, channel
// count, height, width and depth.
constexpr int ModeOffset = 25;

/// Of one pixel with 8 bits a channel.
std::string PsdHeader(char channels, char mode, char compression)
{
    // The 13 zeros are three empty sections, each a length of four bytes, and the high byte of the
    // compression. The pixel data therefore starts at byte 40, with one byte for each channel.
    return "8BPS\0\1\0\0\0\0\0\0\0"s + channels + "\0\0\0\1\0\0\0\1\0\x08\0"s + mode + std::string(13, 0) +
           compression;
}

TEST(Psd, MagickReadsWhatWeWrite)
{
    const ScopedOptions options;
    for (const OptionValue asLayer : {OptionFalse, OptionTrue}) {
        SetOption(OptionPsdSaveAsLayer, asLayer);
        ExpectMagickReads("psd", {Gray8, Gray16, R8G8B8, R16G16B16});
    }
}

TEST(Psd, ReadsWhatMagickWrites)
{
    ExpectReadsMagick("psd", {{"-compress", "None"},
                              {"-compress", "RLE", "-depth", "16"},
                              {"-colorspace", "Gray"},
                              {"-colorspace", "CMYK"}});
}

TEST(Psd, RefusesWhatItCannotDecode)
{
    const std::string data(64, 1);
    // In turn: an unsupported compression, CMYK with three channels, RGB with two, an indexed
    // image without a palette, no channels at all, missing data, and Lab with 32 bits a channel.
    ExpectRefused("psd", {PsdHeader(3, 3, 2) + data, PsdHeader(3, 4, 0) + data, PsdHeader(2, 3, 0) + data,
                          PsdHeader(1, 2, 0) + data, PsdHeader(0, 1, 0) + data, PsdHeader(3, 3, 0),
                          PsdHeader(3, 9, 0).replace(ModeOffset - 2, 1, 1, 32) + data});
}

TEST(Psd, TheLayerHoldsTheImageWithItsAlpha)
{
    const TempFolder folder;
    const TImageData image = NoiseWithRuns(A8R8G8B8);
    SaveWithCodec(folder / "image.psd", image);
    // ImageMagick numbers the merged image 0 and the first layer 1. The codec's own loader is
    // checked on the same file below.
    EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "image.psd", 1), image));
    EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "image.psd"), image));
}

TEST(Psd, IndexedImagesGoToMagickAndComeFromIt)
{
    const TempFolder folder;
    const TImageData image = NoiseWithRuns(Index8);
    WriteWithMagick(folder / "theirs.psd", image, {"-type", "Palette"});
    const TImageData loaded = LoadWithCodec(folder / "theirs.psd");
    EXPECT_EQ(loaded.Format, Index8);
    EXPECT_TRUE(SamePixels(loaded, image));

    // ImageMagick refuses every indexed file, its own too, but applies the palette of a gray one.
    Bytes ours = Encode("psd", image);
    // Mode 2 is indexed and 1 is gray. The exchange returns the old byte, which also proves that
    // the codec wrote an indexed file.
    EXPECT_EQ(std::exchange(ours.at(ModeOffset), 1), 2);
    // The suffix [0] picks the merged image. Setting the colour space relabels the pixels without
    // converting them, so the palette colours reach the PPM unchanged.
    RunTool({"convert", WriteFile(folder / "ours.psd", ours).string() + "[0]", "-set", "colorspace", "sRGB",
             folder / "ours.ppm"});
    EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "ours.ppm"), image));
}

TEST(Psd, MagickReadsFloatImages)
{
    const TempFolder folder;
    const TImageData color = GradientImage(9, 5, A32R32G32B32F);
    // The detour through R8G8B8 drops the alpha and leaves levels that 8 bits can hold, so a
    // tolerance of 1 is enough. The gradient with its alpha is compared byte by byte in our own
    // round trip.
    const TImageData opaque = ConvertedImage(ConvertedImage(color, R8G8B8), A32R32G32B32F);
    SaveWithCodec(folder / "color.psd", opaque);
    EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "color.psd"), opaque, 1));
    EXPECT_EQ(BytesOf(Decode("psd", Encode("psd", color))), BytesOf(color));

    TImageData gray = ImageOfBytes(2, 1, R32F, {});
    // One store fills both pixels, as each is a single float. 0.2 * 255 = 51, or 0x33.
    platform::Store(gray.Pixel(0, 0), std::array{0.2f, 1.0f});
    SaveWithCodec(folder / "gray.psd", gray);
    EXPECT_EQ(ColorsOf(ReadWithMagick(folder / "gray.psd")), (Colors{0xFF333333, 0xFFFFFFFF}));
    EXPECT_EQ(BytesOf(LoadWithCodec(folder / "gray.psd")), BytesOf(gray));
}

TEST(Psd, AFloatImageWithoutAlphaIsOpaque)
{
    const std::string header = PsdHeader(3, 3, 0).replace(ModeOffset - 2, 1, 1, 32);
    // The big-endian floats 1.0, 0.2 and 0 are red, green and blue, one plane each.
    EXPECT_EQ(ColorsIn("psd", header + "\x3F\x80\0\0\x3E\x4C\xCC\xCD\0\0\0\0"s), Colors{0xFFFF3300});
}

TEST(Psd, ThePaletteIsStoredPlaneByPlane)
{
    TImageData image = ImageOfBytes(1, 1, Index8, {1});
    image.Palette[1] = ToColor32Rec(0xFF102030);
    const Bytes file = Encode("psd", image);
    // The palette starts at byte 30, behind its length, with 256 reds, then 256 greens, then 256
    // blues. Entry 1 is thus found at 31 and at steps of 256 from there.
    EXPECT_EQ((Bytes{file.at(31), file.at(31 + 256), file.at(31 + 512)}), (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(ColorsOf(Decode("psd", file)), Colors{0xFF102030});
}

TEST(Psd, ConvertsInksAndSkipsSpotChannels)
{
    // Inks are stored inverted: 0 is full cyan and 0xFF is no ink. The fifth channel is a spot
    // colour here, and in the RGB file below, where the fourth is alpha.
    EXPECT_EQ(ColorsIn("psd", PsdHeader(5, 4, 0) + "\0\xFF\xFF\xFF\7"s), Colors{0xFF00FFFF});
    EXPECT_EQ(ColorsIn("psd", PsdHeader(5, 3, 0) + "\1\2\3\4\5"), Colors{0x04010203});
}

TEST(Psd, LabShowsTheColoursThatImageMagickShows)
{
    // ImageMagick writes the channels of L*a*b* only into an RGB document; the colour mode makes them Lab.
    // It reads a neutral a or b as half a step above 0, which near black moves a channel by dozens of
    // levels, so the mean decides.
    constexpr char LabMode = 9;
    const TempFolder folder;
    const struct {
        TImageFormat Source;
        Arguments Options;
        TImageFormat Loaded;
    } cases[] = {{R8G8B8, {"-compress", "None"}, R8G8B8},
                 {R8G8B8, {"-compress", "RLE", "-depth", "16"}, R16G16B16},
                 {A8R8G8B8, {"-compress", "RLE"}, A8R8G8B8},
                 {A8R8G8B8, {"-compress", "None", "-depth", "16"}, A16R16G16B16}};
    for (const auto& [source, options, loaded] : cases) {
        // The pixels are converted to Lab and then merely labelled sRGB, so that the writer stores
        // the Lab values as they are.
        Arguments asLab{"-colorspace", "Lab", "-set", "colorspace", "sRGB"};
        asLab.insert(asLab.end(), options.begin(), options.end());
        WriteWithMagick(folder / "channels.psd", NoiseImage(37, 21, source), asLab);
        Bytes file = platform::ReadFile(folder / "channels.psd");
        // The old mode must be 3, RGB, or the relabelling did not work and the rest would prove
        // nothing.
        ASSERT_EQ(std::exchange(file.at(ModeOffset), LabMode), 3);
        const TImageData image = Decode("psd", file);
        EXPECT_EQ(image.Format, loaded);
        const ColorDistance distance = DistanceOf(image, ReadWithMagick(WriteFile(folder / "lab.psd", file)));
        EXPECT_LE(distance.Mean, 2.0) << testing::PrintToString(options) << testing::PrintToString(distance);
        EXPECT_EQ(distance.MostOfAlpha, 0)
            << testing::PrintToString(options) << testing::PrintToString(distance);
    }
    // Lab samples are offset here: 0x80 is a neutral a or b, and L at 0xFF is white.
    EXPECT_EQ(ColorsIn("psd", PsdHeader(3, LabMode, 0) + "\xFF\x80\x80"s), Colors{0xFFFFFFFF});
}

TEST(Psd, PacksRunsOfThreeAndStopsAtTheEndOfARow)
{
    Bytes buffer(8);
    buffer.resize(EncodePackBits(Bytes{7, 7, 7, 8}, buffer));
    // 0xFE is -2 as a signed byte and repeats the next byte 1 + 2 = 3 times. The 0 announces one
    // literal byte.
    EXPECT_EQ(buffer, (Bytes{0xFE, 7, 0, 8}));
    // 0x80 does nothing, 0 copies one byte, and 0x81 asks for 128 copies, of which the buffer has
    // room for three. The result counts the bytes written.
    EXPECT_EQ(DecodePackBits(Bytes{0x80, 0, 1, 0x81, 2}, buffer), 4u);
    EXPECT_EQ(buffer, (Bytes{1, 2, 2, 2}));
}

} // namespace
} // namespace imaging
