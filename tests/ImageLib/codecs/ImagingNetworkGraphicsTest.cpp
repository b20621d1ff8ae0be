/*
 * Tests the codecs for PNG, JNG and MNG, which share one chunk structure. Ordinary images travel
 * to and from ImageMagick, while unusual or broken files are put together from chunks: Header
 * makes the image header, Deflated compresses the filtered rows, and FileOf wraps both with a
 * signature. Expected values for such files are given as exact colours or as part of the error
 * message. Options for filters and lossy compression are set before each save that depends on
 * them.
 */
#include "ImageLib/codecs/png/Chunks.h"
#include "ImageLib/codecs/png/Zlib.h"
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

// The caller supplies the rows as they are stored, each with its filter byte in front, so a test
// can also pass a wrong filter or too few bytes.
Bytes Deflated(const Bytes& rows)
{
    Deflater deflater(1);
    deflater.Write(rows);
    return deflater.Finish();
}

/// With checksums of zero, which must not matter.
Bytes FileOf(FileKind kind, const std::vector<std::pair<std::string_view, Bytes>>& chunks)
{
    // A chunk is its length, its type, the data and a checksum. The length counts the data alone.
    // No end chunk is added, so a test that wants one has to list it.
    platform::MemoryStream file;
    ByteWriter out(file);
    out.WriteText(SignatureOf(kind));
    for (const auto& [type, data] : chunks) {
        out.U32BE(std::ssize(data));
        out.WriteText(type);
        out.Write(data);
        out.U32BE(0);
    }
    return file.TakeData();
}

// Builds the 13 bytes of an IHDR chunk without interlacing. Width and height fill only the lowest
// byte of their fields, which limits them to 255; larger sizes have to be written out by hand.
Bytes Header(std::uint8_t width, std::uint8_t height, std::uint8_t depth, std::uint8_t colorType,
             std::uint8_t filter = 0)
{
    return {0, 0, 0, width, 0, 0, 0, height, depth, colorType, 0, filter, 0};
}

struct NetworkGraphics : Test {
    ScopedOptions Options;
    TempFolder Folder;
};

TEST_F(NetworkGraphics, PngReadsEveryLayoutThatImageMagickWrites)
{
    const struct {
        int ColorType, Depth;
        TImageFormat Format;
    } layouts[] = {{0, 1, Gray8},        {0, 2, Gray8},   {0, 4, Gray8},      {0, 8, Gray8},
                   {0, 16, Gray16},      {2, 8, R8G8B8},  {2, 16, R16G16B16}, {3, 2, Index8},
                   {3, 8, Index8},       {4, 8, A8Gray8}, {4, 16, A16Gray16}, {6, 8, A8R8G8B8},
                   {6, 16, A16R16G16B16}};
    const auto file = Folder / "image.png";
    for (const auto& [colorType, depth, format] : layouts) {
        // An interlaced image 3 pixels wide has no pixels in the second pass, which begins at
        // column 4. At depths below 8, a width of 21 ends inside a byte.
        for (const auto& [width, interlacing] : {std::pair{1, "None"}, {3, "PNG"}, {21, "PNG"}}) {
            const bool indexed = format == Index8;
            // Indexed layouts are made by reducing noise to three colours, the others by setting
            // the depth.
            WriteWithMagick(file, NoiseImage(width, 11, indexed ? R8G8B8 : format),
                            {indexed ? "-colors" : "-depth", std::to_string(indexed ? 3 : depth),
                             "-interlace", interlacing, "-define",
                             fmt::format("png:color-type={}", colorType), "-define",
                             fmt::format("png:bit-depth={}", depth)});
            const TImageData image = LoadWithCodec(file);
            EXPECT_EQ(image.Format, format);
            EXPECT_TRUE(SamePixels(image, ReadWithMagick(file)))
                << colorType << ", " << depth << ", " << width;
        }
    }
}

TEST_F(NetworkGraphics, PngWritesEveryFormatWithEveryFilter)
{
    const auto file = Folder / "image.png";
    int filter = 0;
    for (const TImageFormat format : {Gray8, A8Gray8, Gray16, A16Gray16, R16G16B16, Index8, A8R8G8B8, R8G8B8,
                                      A16R16G16B16, B16G16R16, A32R32G32B32F, R5G6B5, A16B16G16R16, R8G8B8}) {
        // The 14 formats run through the filter settings 0 to 6 twice. Changing the list changes
        // which format meets which setting.
        SetOption(OptionPngPreFilter, filter++ % 7);
        const TImageData image = NoiseImage(19, 7, format);
        SaveWithCodec(file, image);
        EXPECT_TRUE(SamePixels(ReadWithMagick(file), image)) << GetFormatName(format);
        EXPECT_TRUE(SamePixels(LoadWithCodec(file), image)) << GetFormatName(format);
    }
}

TEST_F(NetworkGraphics, PngChoosesTheCheapestFilterForEachRow)
{
    SetOption(OptionPngPreFilter, 6);
    // Setting 6 picks a filter for each row. The first row is zero and stays unfiltered. The
    // second becomes 90, 0, 0 when each byte is reduced by its left neighbour (1), and the third
    // becomes zeros when reduced by the row above (2). Filter 4 would do equally well on both, so
    // a tie has to go to the lower number.
    const Bytes file = Encode("png", ImageOfBytes(3, 3, Gray8, {0, 0, 0, 90, 90, 90, 90, 90, 90}));
    MemoryReader in(file);
    // Three rows of one filter byte and three pixels each.
    Bytes rows(12);
    Inflater(ReadChunks(in).Frames.at(0).IDAT).Read(rows);
    EXPECT_THAT(rows, ElementsAre(0, 0, 0, 0, 1, 90, 0, 0, 2, 0, 0, 0));
}

TEST_F(NetworkGraphics, PngTurnsAKeyColourIntoTheClearBackground)
{
    const auto colorsOf = [](const Bytes& header, const Bytes& key, const Bytes& background,
                             const Bytes& row) {
        return ColorsOf(Decode(
            "png", FileOf(FileKind::Png,
                          {{"IHDR", header}, {"tRNS", key}, {"bKGD", background}, {"IDAT", Deflated(row)}})));
    };
    // The first pixel equals the key 1, 2, 3, so it takes the background colour with an alpha of
    // zero; the second stays opaque.
    EXPECT_THAT(colorsOf(Header(2, 1, 8, 2), {0, 1, 0, 2, 0, 3}, {0, 7, 0, 8, 0, 9}, {0, 1, 2, 3, 3, 2, 1}),
                ElementsAre(0x00070809, 0xFF030201));
    // With an empty background the matching pixel keeps its own colour and only loses its alpha.
    // Two-bit samples are scaled by 0x55, so 2 becomes 0xAA.
    EXPECT_THAT(colorsOf(Header(2, 1, 2, 0), {0, 2}, {}, {0, 0b10'01'0000}),
                ElementsAre(0x00AAAAAA, 0xFF555555));
    // The samples 0x090A and 0x090B both become 0x09 in eight bits, so the key has to be compared
    // at full depth, before the reduction.
    EXPECT_THAT(colorsOf(Header(2, 1, 16, 0), {9, 10}, {}, {0, 9, 10, 9, 11}),
                ElementsAre(0x00090909, 0xFF090909));
}

TEST_F(NetworkGraphics, WhatCannotBeDecodedIsRefused)
{
    const auto png = [](const Bytes& header, const Bytes& data) {
        return FileOf(FileKind::Png, {{"IHDR", header}, {"IDAT", data}});
    };
    // A valid file comes first, so that the failures below stem from the one thing each case
    // changes.
    const Bytes good = png(Header(1, 2, 8, 0), Deflated({0, 1, 0, 2}));
    EXPECT_THAT(BytesOf(Decode("png", good)), ElementsAre(1, 2));

    // PNG defines the row filters 0 to 4 and no depth of 3. The third case claims 99 * 256 = 25344
    // pixels a side with a single byte of data. The last one loses the four checksum bytes and one
    // byte of the data before them.
    const std::pair<Bytes, std::string> cases[] = {
        {png(Header(1, 2, 8, 0), Deflated({0, 1, 5, 2})), "no row filter 5"},
        {png(Header(1, 2, 8, 0), Deflated({0, 1, 0})), "shorter than the frame"},
        {png({0, 0, 99, 0, 0, 0, 99, 0, 8, 0, 0, 0, 0}, Deflated({0})), "shorter than the frame"},
        {png(Header(1, 2, 8, 0), {1, 2, 3}), "zlib: "},
        {png(Header(1, 2, 3, 0), Deflated({0, 1, 0, 2})), "answered false"},
        {png(Header(1, 2, 8, 3), Deflated({0, 1, 0, 2})), "no palette"},
        {FileOf(FileKind::Png, {{"IDAT", {}}}), "before any frame"},
        {{good.begin(), good.end() - 5}, "Error when reading IDAT chunk data. File may be corrupted."},
    };
    for (const auto& each : cases)
        EXPECT_THAT([&] { Decode("png", each.first); }, ThrowsMessage<EImagingError>(HasSubstr(each.second)));

    Bytes twelveBits = Encode("jng", GradientImage(8, 8));
    // The signature takes 8 bytes, the chunk's length and type 8, width and height 8, and the
    // colour type 1, which puts the sample depth at 25.
    constexpr std::size_t SampleDepthAt = 25;
    twelveBits[SampleDepthAt] = 12;
    EXPECT_THROW(Decode("jng", twelveBits), EImagingError);
}

TEST_F(NetworkGraphics, JngTravelsBothWaysWithEitherKindOfAlpha)
{
    const auto file = Folder / "image.jng";
    for (const TImageFormat format : {R8G8B8, A8R8G8B8, A8Gray8}) {
        const TImageData image = GradientImage(48, 40, format);
        for (const bool lossy : {false, true}) {
            SetOption(OptionJngLossyAlpha, lossy);
            SetOption(OptionJngProgressive, lossy);
            SaveWithCodec(file, image);
            // JDAA chunks hold alpha compressed as JPEG, so they must appear only if that is
            // requested and the format has alpha.
            EXPECT_EQ(ReadText(file).find("JDAA") != std::string::npos,
                      lossy && image.Info().HasAlphaChannel);
            // The colours are lossy in both rounds, so a tolerance is needed even when alpha is
            // kept exactly.
            EXPECT_TRUE(SamePixels(ReadWithMagick(file), image, 10)) << GetFormatName(format) << lossy;

            // In the other direction both sides decode the same file, so they must agree exactly.
            WriteWithMagick(file, image, {"-compress", lossy ? "JPEG" : "Zip"});
            EXPECT_TRUE(SamePixels(LoadWithCodec(file), ReadWithMagick(file)))
                << GetFormatName(format) << lossy;
        }
    }
}

TEST_F(NetworkGraphics, MngHoldsSeveralFrames)
{
    const auto file = Folder / "frames.mng";
    // Size and format differ between the two frames, so each must carry its own header.
    const std::array frames{GradientImage(32, 40, A8R8G8B8), GradientImage(40, 48)};
    for (const bool lossy : {true, false}) {
        SetOption(OptionMngLossyCompression, lossy);
        ASSERT_TRUE(FindFormatByExtension("mng")->SaveToFile(file, frames, false));
        // exiftool prints the bare values, first the number of frames and then the profile as a
        // number.
        EXPECT_EQ(RunTool({"exiftool", "-s3", "-n", "-NominalFrameCount", "-SimplicityProfile", file}),
                  "2\n473\n");
        const TDynImageDataArray images = DecodeAll("mng", platform::ReadFile(file));
        ASSERT_THAT(images, SizeIs(2));
        EXPECT_TRUE(SamePixels(images[0], frames[0], lossy ? 12 : 0));
        // The frames have no delay, so a player shows the last one on top.
        EXPECT_TRUE(SamePixels(ReadWithMagick(file), frames[1], lossy ? 12 : 0));
    }

    RunTool({"convert", "-size", "5x4", "xc:red", "xc:blue", file});
    EXPECT_THAT(ColorsOf(DecodeAll("mng", platform::ReadFile(file)).at(1)), Each(0xFF0000FF));
}

TEST_F(NetworkGraphics, MngFramesShareAPaletteAndMayStoreDifferences)
{
    const Bytes canvas{0, 0, 0, 3, 0, 0, 0, 2};
    // The empty PLTE and tRNS inside the first frame refer to the shared ones in front of it. Its
    // index 0 therefore becomes colour 1, 2, 3 with alpha 4, and index 1, beyond the one-entry
    // palette, becomes opaque white.
    const TDynImageDataArray images =
        DecodeAll("mng", FileOf(FileKind::Mng, {{"MHDR", canvas},
                                                {"PLTE", {1, 2, 3}},
                                                {"tRNS", {4}},
                                                {"IHDR", Header(2, 1, 8, 3)},
                                                {"PLTE", {}},
                                                {"tRNS", {}},
                                                {"IDAT", Deflated({0, 0, 1})},
                                                {"IEND", {}},
                                                {"IHDR", Header(1, 1, 8, 2, 64)},
                                                {"IDAT", Deflated({0, 255, 16, 1})},
                                                {"IEND", {}},
                                                {"MEND", {}}}));
    ASSERT_THAT(images, SizeIs(2));
    EXPECT_THAT(ColorsOf(images[0]), ElementsAre(0x04010203, 0xFFFFFFFF));
    // Filter method 64 stores red and blue as differences from green, so 255, 16, 1 means 255 + 16
    // = 15 modulo 256, then 16, then 1 + 16 = 17. The shared transparency does not apply to this
    // frame, which has no palette.
    EXPECT_THAT(ColorsOf(images[1]), ElementsAre(0xFF0F1011));
    // Without any frame the result is the blank canvas: 3 x 2 pixels of four bytes, all zero.
    EXPECT_EQ(BytesOf(Decode("mng", FileOf(FileKind::Mng, {{"MHDR", canvas}, {"MEND", {}}}))), Bytes(24));
}

} // namespace
} // namespace imaging
