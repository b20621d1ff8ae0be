/*
 * Tests the JPEG codec against ImageMagick for reading and against cjpeg for writing, where the
 * output must match byte for byte. The remaining tests feed it streams that are cut short,
 * followed by foreign bytes, or built to demand much decoding work from little data. Load format,
 * quality and progressive mode are passed through global options set just before the call.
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

// File depends on Folder and must stay below it. The sides of Picture, 67 and 45, are not
// multiples of 8 or 16, so the blocks at the right and lower edges are only partly filled.
struct Jpeg : Test {
    ScopedOptions Options;
    TempFolder Folder;
    std::filesystem::path File = Folder / "image.jpg";
    TImageData Picture = GradientImage(67, 45);
};

TEST_F(Jpeg, ReadsWhatImageMagickWrites)
{
    const struct {
        std::vector<std::string> Options;
        TImageFormat Format;
        int Tolerance = 0;
    } cases[] = {{{"-sampling-factor", "2x2"}, R8G8B8},
                 {{"-interlace", "Plane"}, R8G8B8},
                 {{"-colorspace", "Gray"}, Gray8},
                 {{"-colorspace", "CMYK"}, A8R8G8B8, 1}};
    for (const auto& [options, format, tolerance] : cases) {
        WriteWithMagick(File, Picture, options);
        // ImageMagick decodes the same JPEG to a plain sRGB picture, so the loss of compression is
        // in both sides of the comparison.
        RunTool({"convert", File, "-colorspace", "sRGB", Folder / "expected.ppm"});
        // Unknown leaves the choice of format to the codec and comes first, which also undoes the
        // request left by the previous case.
        for (const TImageFormat asked : {Unknown, A8R8G8B8}) {
            SetOption(OptionLoadFormat, static_cast<int>(asked));
            const TImageData image = LoadWithCodec(File);
            EXPECT_EQ(image.Format, asked == Unknown ? format : asked);
            EXPECT_TRUE(SamePixels(image, ReadWithMagick(Folder / "expected.ppm"), tolerance)) << options[1];
        }
    }
}

TEST_F(Jpeg, WritesTheSameBytesAsCjpeg)
{
    // A quality of 500 is out of range and has to act like 90. At quality 5 cjpeg needs -baseline
    // to hold the quantisation values within 8 bits, and the codec must do the same.
    const struct {
        TImageFormat Format;
        int Quality;
        bool Progressive;
        std::vector<std::string> Command;
    } cases[] = {{R8G8B8, 500, false, {"cjpeg", "-quality", "90"}},
                 {A8R8G8B8, 95, true, {"cjpeg", "-quality", "95", "-progressive"}},
                 {A16R16G16B16, 5, false, {"cjpeg", "-quality", "5", "-baseline"}},
                 {A8Gray8, 100, false, {"cjpeg", "-quality", "100", "-grayscale"}}};
    // Taken by value, since the path of the source picture is appended to the command.
    for (auto [format, quality, progressive, command] : cases) {
        const TImageData image = GradientImage(67, 45, format);
        command.push_back(Folder / "source.ppm");
        WriteWithMagick(command.back(), ConvertedImage(image, R8G8B8));
        SetOption(OptionJpegQuality, quality);
        SetOption(OptionJpegProgressive, progressive);
        EXPECT_TRUE(platform::AsText(Encode("jpg", image)) == RunTool(command)) << GetFormatName(format);
    }
}

TEST_F(Jpeg, ToleratesACutAndStopsBehindItsOwnData)
{
    Bytes data = Encode("jpg", NoiseImage(64, 64));
    // Half of the data is enough for an image of full size, but 30 bytes end inside the headers,
    // where no image can be built.
    EXPECT_EQ(Decode("jpg", ByteView(data).first(data.size() / 2)).Height, 64);
    EXPECT_THAT(
        [&] { Decode("jpg", ByteView(data).first(30)); },
        ThrowsMessage<EImagingError>(ContainsRegex("Exception Message: JPEG Error: [0-9]+ \\(.+\\)$")));

    // A hundred bytes are added behind the image. The stream must stop at the old size, so that a
    // caller can go on reading from there.
    const std::int64_t size = std::ssize(data);
    data.resize(data.size() + 100);
    platform::MemoryStream stream(data);
    ASSERT_TRUE(LoadImageFromStream(stream, Picture));
    EXPECT_EQ(stream.Position(), size);
}

TEST_F(Jpeg, RefusesThousandsOfEmptyScansOverALargeImage)
{
    SetOption(OptionJpegProgressive, OptionTrue);
    std::string data(platform::AsText(Encode("jpg", ImageOfBytes(2048, 2048, Gray8, {}))));
    // Two bytes of marker, two of length, one for the channel count, two for the single channel
    // and three for the progression.
    constexpr std::size_t ScanHeaderSize = 10;
    const std::string scan = data.substr(data.find("\xFF\xDA"), ScanHeaderSize);
    // The scans go in front of the two-byte end marker. They add about 10 KB in all, yet each one
    // covers the 65536 blocks of a 2048 x 2048 image.
    for (int i = 0; i < 1000; ++i)
        data.insert(data.size() - 2, scan);
    EXPECT_THAT([&] { Decode("jpg", platform::AsBytes(data)); },
                ThrowsMessage<EImagingError>(HasSubstr("far more work")));
}

TEST_F(Jpeg, RefusesAVastArithmeticImageWithoutData)
{
    WriteWithMagick(Folder / "source.ppm", Picture);
    std::string data = RunTool({"cjpeg", "-arithmetic", "-sample", "1x1", Folder / "source.ppm"});
    // The unchanged file has to load first, which shows that the later refusal is not about
    // arithmetic coding itself.
    EXPECT_TRUE(SamePixels(Decode("jpg", platform::AsBytes(data)), Picture, 8));

    // Marker, length and precision take 2 + 2 + 1 bytes, then come height and width with two bytes
    // each. Both are set to 0x3FFF = 16383, about 268 million pixels.
    constexpr std::size_t SizeInFrameHeader = 5;
    data.replace(data.find("\xFF\xC9") + SizeInFrameHeader, 4, "\x3F\xFF\x3F\xFF");
    EXPECT_THAT([&] { Decode("jpg", platform::AsBytes(data)); },
                ThrowsMessage<EImagingError>(HasSubstr("far more work")));
}

} // namespace
} // namespace imaging
