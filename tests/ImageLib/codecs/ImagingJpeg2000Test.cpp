/*
 * Tests the JPEG 2000 codec with files from three sources: its own encoder, ImageMagick, and
 * OpenJPEG's opj_compress for layouts that the other two are not asked for. It covers both the
 * boxed jp2 form and the bare code stream, exact and lossy compression, the scaling of samples,
 * and refusal of damaged or huge input. Options and the CodeStreamOnly member steer the encoder,
 * so they are set before the call they are meant for.
 */
#include "ImageLib/codecs/jpeg2000/ImagingJpeg2000.h"

#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/pixels/ImagingColors.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/Tools.h"

namespace imaging {
namespace {

using enum TImageFormat;
using namespace support;

/// Has OpenJPEG's own encoder compress raw planes, which `shape` describes, and loads the result.
TImageData FromPlanes(const std::string& shape, const Bytes& planes,
                      const std::vector<std::string>& options = {})
{
    const TempFolder folder;
    // WriteFile runs while the command is put together, so the raw planes exist before the tool
    // starts. One resolution level is requested because the test images are only a few samples
    // wide. Extra options go last.
    std::vector<std::string> command{
        "opj_compress", "-i", WriteFile(folder / "a.rawl", planes), "-o", folder / "a.j2k", "-F", shape,
        "-n",           "1"};
    command.insert(command.end(), options.begin(), options.end());
    RunTool(command);
    return LoadWithCodec(folder / "a.j2k");
}

TEST(Jpeg2000, MagickReadsLosslessFilesOfEverySize)
{
    const ScopedOptions options;
    SetOption(OptionJpeg2000LosslessCompression, OptionTrue);
    const TempFolder folder;
    for (const TImageFormat format :
         {Gray8, A8Gray8, Gray16, A16Gray16, R8G8B8, A8R8G8B8, R16G16B16, A16R16G16B16})
        for (const auto& [width, height] : {std::pair{1, 1}, {40, 3}, {33, 32}}) {
            SCOPED_TRACE(fmt::format("{} {}x{}", GetFormatName(format), width, height));
            const TImageData image = NoiseImage(width, height, format);
            SaveWithCodec(folder / "a.jp2", image);
            // Our own load must return the exact bytes, while the comparison with ImageMagick
            // leaves room for a difference of 1.
            EXPECT_EQ(BytesOf(LoadWithCodec(folder / "a.jp2")), BytesOf(image));
            EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "a.jp2"), image, 1));
            // The cdef box describes the channels, and it is expected only where there is an alpha
            // channel to declare.
            EXPECT_EQ(ReadText(folder / "a.jp2").find("cdef") != std::string::npos,
                      image.Info().HasAlphaChannel);
        }
}

TEST(Jpeg2000, ReadsWhatMagickWrites)
{
    const TempFolder folder;
    // The first name gives the boxed form, the second the bare code stream.
    for (const char* name : {"a.jp2", "a.j2k"})
        for (const TImageFormat format : {R8G8B8, A8R8G8B8}) {
            const TImageData image = NoiseImage(37, 35, format);
            WriteWithMagick(folder / name, image);
            EXPECT_TRUE(SamePixels(LoadWithCodec(folder / name), image)) << name;
        }
}

TEST(Jpeg2000, TheQualityDecidesTheSize)
{
    const ScopedOptions options;
    // A quality of 101 is out of range and has to give the size of 80, not that of 100. Sizes may
    // vary by a tenth, so 3283 allows about 328 bytes either way.
    for (const auto& [quality, size] : {std::pair{80, 3283}, {100, 14167}, {101, 3283}}) {
        SetOption(OptionJpeg2000Quality, quality);
        EXPECT_NEAR(Encode("jp2", NoiseImage(100, 100, R8G8B8)).size(), size, size / 10.0) << quality;
    }
    EXPECT_TRUE(SamePixels(Decode("jp2", Encode("jp2", GradientImage(64, 48))), GradientImage(64, 48), 8));
}

TEST(Jpeg2000, ScalesSamplesToTheirChannel)
{
    // The samples are little-endian 12-bit values stretched to 16 bits: 0x800 becomes 0x8008 and
    // 0xFFF becomes 0xFFFF.
    EXPECT_EQ(BytesOf(FromPlanes("3,1,1,12,u", {0, 0, 0, 8, 0xFF, 0x0F})),
              (Bytes{0, 0, 8, 0x80, 0xFF, 0xFF}));
    // Four bits stretch to eight by a factor of 255 / 15 = 17.
    EXPECT_EQ(BytesOf(FromPlanes("3,1,1,4,u", {0, 1, 15})), (Bytes{0, 17, 255}));
    // Signed samples are shifted by 128, so -128, 0 and 127 become 0, 128 and 255.
    EXPECT_EQ(BytesOf(FromPlanes("3,1,1,8,s", {0x80, 0, 0x7F})), (Bytes{0, 128, 255}));
}

TEST(Jpeg2000, ReadsUnusualLayouts)
{
    // The image starts at 7,5 on the reference grid, which must not move or drop pixels.
    EXPECT_EQ(BytesOf(FromPlanes("2,2,1,8,u", {1, 2, 3, 4}, {"-d", "7,5"})), (Bytes{1, 2, 3, 4}));
    // Five channels match no pixel format, so only the first is expected back.
    EXPECT_EQ(BytesOf(FromPlanes("1,1,5,8,u", {1, 2, 3, 4, 5}, {"-mct", "0"})), Bytes{1});

    const Bytes planes{10, 50, 90, 130, 170, 200, 220, 240, 100, 150, 160, 110};
    std::vector<TColor32> colors(8);
    // Eight luma samples are followed by two samples for each chroma plane, so a 2 x 2 square
    // shares one pair. Pixel 6, for example, is in the third column and uses planes[9] and
    // planes[11].
    for (int i = 0; i < 8; ++i)
        colors[i] = ToColor32(YCbCrToRGB(planes[i], planes[8 + i % 4 / 2], planes[10 + i % 4 / 2]));
    EXPECT_EQ(ColorsOf(FromPlanes("4,2,3,8,u@1x1:2x2:2x2", planes, {"-mct", "0"})), colors);
}

TEST(Jpeg2000, ALoadEndsWhereItsImageDoes)
{
    auto& format = dynamic_cast<TJpeg2000FileFormat&>(*FindFormatByExtension("jp2"));
    const TImageData image = GradientImage(9, 9);
    platform::MemoryStream stream;
    std::vector<std::int64_t> ends;
    // Boxed, bare and boxed images follow one another in a single stream. The last round also
    // leaves CodeStreamOnly switched off.
    for (const OptionValue bare : {OptionFalse, OptionTrue, OptionFalse}) {
        format.CodeStreamOnly = bare;
        EXPECT_TRUE(format.SaveToStream(stream, {&image, 1}, true));
        ends.push_back(stream.Position());
    }
    // The bare image has to be smaller than the boxed one, which proves that the boxes were really
    // left out.
    EXPECT_LT(ends[1] - ends[0], ends[0]);

    stream.SetPosition(0);
    // If a load read ahead without moving back, the next image would start in the wrong place.
    for (const std::int64_t end : ends) {
        TDynImageDataArray images;
        ASSERT_TRUE(format.LoadFromStream(stream, images, true));
        EXPECT_EQ(stream.Position(), end);
    }
}

TEST(Jpeg2000, RefusesBrokenAndOversizedFiles)
{
    const Bytes file = Encode("jp2", NoiseImage(64, 64, Gray8));
    for (const std::size_t length : {std::size_t{8}, std::size_t{100}, file.size() / 2})
        EXPECT_THROW(Decode("jp2", ByteView(file).first(length)), EImagingError) << length;

    // The width and height of the image, and of its one tile.
    Bytes vast(file.begin() + platform::AsText(file).find("\xFF\x4F\xFF\x51"), file.end());
    // Fields are big-endian and counted from the start of the code stream, which is why the boxes
    // in front were cut off. 13000 x 13000 claims 169 million samples, while the data is still
    // that of 64 x 64.
    for (const int field : {8, 12, 24, 28})
        platform::StoreBE<std::uint32_t>(&vast[field], 13000);
    EXPECT_THROW(Decode("jp2", vast), EImagingError);

    // Created only now, so that the failures above cannot be caused by the limit. The complete
    // file of 4096 pixels must be refused under it.
    const LoadLimit limit(2 * 64 * 64);
    EXPECT_THROW(Decode("jp2", file), EImagingError);
}

} // namespace
} // namespace imaging
