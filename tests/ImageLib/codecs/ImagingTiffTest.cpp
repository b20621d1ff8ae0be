#include "ImageLib/codecs/tiff/ImagingTiff.h"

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

struct Tiff : Test {
    ScopedOptions Options;
    TempFolder Folder;
    std::filesystem::path File = Folder / "image.tif";
};

TEST_F(Tiff, ReadsWhatImageMagickWrites)
{
    const struct {
        TImageFormat Source;
        std::vector<std::string> Options;
        TImageFormat Loaded;
        int Tolerance = 0;
    } cases[] = {
        {R8G8B8, {"-define", "tiff:rows-per-strip=4"}, R8G8B8},
        {A8R8G8B8, {"-define", "tiff:tile-geometry=16x16", "-compress", "LZW"}, A8R8G8B8},
        {R8G8B8, {"-depth", "16", "-define", "tiff:endian=msb"}, R16G16B16},
        {A8Gray8, {"-type", "GrayscaleAlpha"}, A8Gray8},
        {R8G8B8, {"-colors", "200", "-type", "Palette"}, Index8, 1},
        {A8R8G8B8,
         {"-depth", "32", "-define", "quantum:format=floating-point", "-compress", "Zip"},
         A32R32G32B32F},
        {R8G8B8, {"-monochrome", "-compress", "Group4"}, A8R8G8B8},
        {R8G8B8, {"-interlace", "Plane"}, A8R8G8B8},
        {A8R8G8B8, {"-interlace", "Plane"}, A8R8G8B8, 8},
        {A8R8G8B8, {"-define", "tiff:alpha=associated"}, A8R8G8B8, 1},
        {A8R8G8B8, {"-define", "tiff:alpha=associated", "-depth", "16"}, A16R16G16B16, 1},
        {A8Gray8, {"-define", "tiff:alpha=associated", "-type", "GrayscaleAlpha"}, A8Gray8, 1},
        {A8R8G8B8,
         {"-define", "tiff:alpha=associated", "-depth", "32", "-define", "quantum:format=floating-point",
          "-compress", "Zip"},
         A32R32G32B32F,
         1},
    };
    for (const auto& [source, options, loaded, tolerance] : cases) {
        WriteWithMagick(File, GradientImage(37, 21, source), options);
        const TImageData image = LoadWithCodec(File);
        EXPECT_EQ(image.Format, loaded) << PrintToString(options);
        EXPECT_TRUE(SamePixels(image, ReadWithMagick(File), tolerance)) << PrintToString(options);
    }
}

TEST_F(Tiff, KeepsTheLevelOfATranslucentGrayThatCountsFromWhite)
{
    SaveWithCodec(File, ImageOfBytes(1, 1, A8Gray8, {0xC0, 0x80}));
    RunTool({"tiffset", "-s", "PhotometricInterpretation", "0", File});
    EXPECT_EQ(GetPixel32(LoadWithCodec(File), 0, 0), 0x803F3F3Fu);
}

TEST_F(Tiff, WritesEveryCompressionWithoutAComplaintFromOthers)
{
    const struct {
        OptionValue Choice;
        TImageFormat Format;
        const char* Scheme;
        int Tolerance = 0;
    } cases[] = {{TiffUncompressed, A8Gray8, "None"},   {TiffLzw, A16B16G16R16, "LZW"},
                 {TiffPackBits, Index8, "PackBits", 1}, {TiffDeflate, Gray64, "Deflate", 1},
                 {TiffJpeg, R8G8B8, "JPEG", 8},         {TiffJpeg, A8R8G8B8, "LZW"},
                 {7, A32B32G32R32F, "LZW", 1}};
    for (const auto& [choice, format, scheme, tolerance] : cases) {
        SetOption(OptionTiffCompression, choice);
        const TImageData image =
            ConvertedImage(GradientImage(37, 21, InfoOf(format).HasAlphaChannel ? A8R8G8B8 : R8G8B8), format);
        SaveWithCodec(File, image);
        const ToolResult info = TryTool({"tiffinfo", "-D", File});
        EXPECT_THAT(info.Output, HasSubstr(std::string("Compression Scheme: ") + scheme));
        EXPECT_THAT(info.Errors, Not(HasSubstr("ExtraSamples")));
        EXPECT_TRUE(SamePixels(ReadWithMagick(File), image, tolerance)) << scheme;
    }
}

TEST_F(Tiff, HoldsSeveralPages)
{
    const std::array pages{NoiseImage(200, 100), NoiseImage(3, 4, Gray8), NoiseImage(5, 6, R8G8B8)};
    ASSERT_TRUE(FindFormatByExtension("tif")->SaveToFile(File, pages, false));
    const TDynImageDataArray loaded = DecodeAll("tif", platform::ReadFile(File));
    ASSERT_THAT(loaded, SizeIs(pages.size()));
    for (int page = 0; page < std::ssize(pages); ++page) {
        EXPECT_TRUE(SamePixels(ReadWithMagick(File, page), pages[page]));
        EXPECT_TRUE(SamePixels(loaded[page], pages[page]));
    }
}

TEST_F(Tiff, RefusesAHugePageThatASmallFileCannotFill)
{
    WriteWithMagick(File, NoiseImage(64, 64), {"-colorspace", "Lab", "-compress", "RLE"});
    for (const char* tag : {"RowsPerStrip", "ImageWidth", "ImageLength"})
        RunTool({"tiffset", "-s", tag, "12000", File});
    EXPECT_THROW(LoadWithCodec(File), EImagingError);
}

TEST_F(Tiff, ToleratesADamagedStripButNotAPageWithoutARow)
{
    for (const char* planes : {"None", "Plane"}) {
        WriteWithMagick(File, NoiseImage(64, 64, R8G8B8),
                        {"-compress", "Zip", "-interlace", planes, "-define", "tiff:rows-per-strip=32"});
        Bytes file = platform::ReadFile(File);
        constexpr int HeaderSize = 8;
        std::fill_n(&file[HeaderSize], 16, 0xFF);
        internal::CaptureStderr();
        EXPECT_EQ(GetPixel32(Decode("tif", file), 63, 63), GetPixel32(NoiseImage(64, 64, R8G8B8), 63, 63));

        const auto directory = platform::LoadLE<std::uint32_t>(&file[4]);
        std::fill(&file[HeaderSize], &file[directory], 0xFF);
        EXPECT_THROW(Decode("tif", file), EImagingError) << planes;
        EXPECT_EQ(internal::GetCapturedStderr(), "");
    }
}

TEST_F(Tiff, LeavesAPieceThatCannotBeReadEmpty)
{
    for (const char* pieces : {"tiff:rows-per-strip=16", "tiff:tile-geometry=32x32"}) {
        WriteWithMagick(File, NoiseImage(64, 60, R8G8B8),
                        {"-colorspace", "CMYK", "-compress", "Zip", "-define", pieces});
        Bytes file = platform::ReadFile(File);
        const TImageData sound = Decode("tif", file);
        const auto directory = platform::LoadLE<std::uint32_t>(&file[4]);
        std::fill(&file[directory * 5 / 8], &file[directory], 0xFF);

        const TImageData damaged = Decode("tif", file);
        EXPECT_EQ(GetPixel32(damaged, 63, 31), GetPixel32(sound, 63, 31)) << pieces;
        EXPECT_EQ(GetPixel32(damaged, 32, 48), 0u) << pieces;
        EXPECT_EQ(GetPixel32(damaged, 63, 59), 0u) << pieces;
    }
}

} // namespace
} // namespace imaging
