/*
 * Checks loading, saving and encoding of image files against the library's own codecs and outside
 * tools such as icotool and ImageMagick. Generated images are written into a temporary folder,
 * read back and compared by pixel, with a tolerance where a format or conversion may change
 * values. Icons are chosen by file name, other formats are loaded by content. Where a write is
 * refused, the tests look at the result or exception and also at the old file, which must keep its
 * text.
 */
#include "app/logic/ImageFiles.h"

#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/graphics/u_format_ico.h"
#include "platform/base/FileStream.h"
#include "platform/base/Text.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace app {
namespace {

using namespace imaging;
using namespace support;
using testing::ElementsAre;
namespace fs = std::filesystem;

// Loads a file that has to load and expects 32-bit pixels whatever depth the file has. A failed
// expectation does not end the test, so the image is returned in that case too.
TImageData Loaded(const fs::path& file)
{
    TImageData image;
    EXPECT_TRUE(LoadImageFile(file, image));
    EXPECT_EQ(image.Format, TImageFormat::A8R8G8B8);
    return image;
}

/// Black and white, so that every depth can hold it, with black holes.
TImageData Stencil(int width, int height)
{
    constexpr std::array<TColor32, 3> Colors{0xFFFFFFFF, 0xFF000000, 0};
    TImageData image = ImageOfBytes(width, height, TImageFormat::A8R8G8B8, {});
    // Each colour covers two pixels, and y * y shifts where a row starts: row 0 begins with two
    // white, two black and two transparent pixels, row 1 with two black ones.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel32(image, x, y, Colors[(x / 2 + y * y) % Colors.size()]);
    return image;
}

class ImageFiles : public testing::Test {
protected:
    TempFolder folder;
};

TEST_F(ImageFiles, EveryOutputExtensionIsWrittenInItsFormat)
{
    // The picture is gray so that pgm, which has no colours, can hold it as well. The tolerance of
    // 12 further down leaves room for lossy codecs such as JPEG.
    const TImageData image =
        ConvertedImage(GradientImage(32, 24, TImageFormat::Gray8), TImageFormat::A8R8G8B8);
    // Each format's own extension, and its others.
    for (const char* family :
         {"jpg jpeg jfif jpe jif", "png", "gif", "bmp dib", "ico cur", "psd pdd", "tif tiff", "mng", "jng",
          "pgm", "ppm", "pam", "pfm", "jp2 j2k j2c jpx jpc", "dds", "tga"}) {
        const auto extensions = platform::Split(family, ' ');
        for (const std::string_view extension : extensions) {
            SCOPED_TRACE(extension);
            const fs::path file = folder / fmt::format("out.{}", extension);
            ASSERT_TRUE(SaveImageFile(file, image));
            // Detection looks at the bytes written and names the family, so out.jfif must give
            // jpg. An icon is told by its name instead, and cur counts as ico.
            EXPECT_EQ(IsIconFile(file) ? "ico" : DetectFileFormat(file), extensions.front());
            EXPECT_TRUE(SamePixels(Loaded(file), image, 12));

            platform::MemoryStream encoded;
            ASSERT_TRUE(EncodeImageFile(file, image, encoded));
            // Encoding into memory and saving must give the same bytes, so either can stand for
            // the other.
            EXPECT_EQ(encoded.Data(), platform::ReadFile(file));
        }
    }
    EXPECT_EQ(folder.Files().size(), 28u);
}

TEST_F(ImageFiles, ContentChoosesTheCodecButTheNameMakesAnIcon)
{
    const Bytes jpeg = Encode("jpg", GradientImage(8, 8));
    // JPEG bytes load in spite of the name x.png.
    TImageData image = Loaded(WriteFile(folder / "x.png", jpeg));
    EXPECT_FALSE(SaveImageFile(folder / "x.xyz", image));
    // A load that returns false leaves the image as it was; the icon load below throws and leaves
    // it empty.
    EXPECT_FALSE(LoadImageFile(WriteFile(folder / "text.jpg", "no image"), image));
    EXPECT_TRUE(IsImageValid(image));
    EXPECT_THROW(LoadImageFile(WriteFile(folder / "x.ico", jpeg), image), EIconException);
    EXPECT_FALSE(IsImageValid(image));
    EXPECT_THAT(folder.Files(), ElementsAre("text.jpg", "x.ico", "x.png"));
}

TEST_F(ImageFiles, OtherProgramsReadOurIcons)
{
    // 256 is the largest side of an icon, and the one-byte size field of the format stores it as
    // 0. The sizes 33 x 7 and 1 x 1 need padding at the end of the mask rows.
    for (const TImageData& image : {NoiseImage(33, 7), NoiseImage(256, 256), GradientImage(1, 1)}) {
        ASSERT_TRUE(SaveImageFile(folder / "out.ico", image));
        RunTool({"icotool", "-x", "-o", folder / "out.png", folder / "out.ico"});
        EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "out.png"), image));
        EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "out.ico"), image));
        EXPECT_TRUE(SamePixels(Loaded(folder / "out.ico"), image));
    }
}

TEST_F(ImageFiles, ReadsTheIconsOfOtherProgramsAtEveryDepth)
{
    // A width of 37 fills no whole number of 4-byte units at 1, 4, 8 or 24 bits, so a reader that
    // forgets the row padding shows skewed rows.
    const TImageData stencil = Stencil(37, 9);
    const fs::path file = folder / "icotool.ICO";
    SaveWithCodec(folder / "stencil.png", stencil);
    for (const int bits : {1, 4, 8, 24, 32}) {
        RunTool({"icotool", "-c", "-b", std::to_string(bits), "-o", file, folder / "stencil.png"});
        // Makes sure that the tool wrote the depth asked for: 6 bytes of file header, 16 of the
        // single directory entry and 14 into the bitmap header lead to the bit count.
        EXPECT_EQ(platform::ReadFile(file).at(36), bits);
        EXPECT_TRUE(SamePixels(Loaded(file), stencil)) << bits;
    }
    for (const char* colors : {"2", "16", "200", "1000"}) {
        WriteWithMagick(folder / "magick.ico", GradientImage(37, 20), {"-alpha", "off", "-colors", colors});
        // Reducing the colours changes the picture, so the reference is what ImageMagick reads
        // from the icon and not the gradient.
        EXPECT_TRUE(SamePixels(Loaded(folder / "magick.ico"), ReadWithMagick(folder / "magick.ico")))
            << colors;
    }
    WriteWithMagick(folder / "magick.ico", NoiseImage(20, 37));
    EXPECT_TRUE(SamePixels(Loaded(folder / "magick.ico"), NoiseImage(20, 37)));
}

TEST_F(ImageFiles, LoadsTheDeepestEntryAndOfThoseTheLargest)
{
    TIconCursorList list;
    list.Add(TIconDepth::icd32Bit, 16, 16);
    list.Add(TIconDepth::icd32Bit, 32, 32);
    // The largest entry so far, but with 8 bits it must lose to the 32-bit ones, of which 32 x 32
    // wins over 16 x 16.
    list.Add(TIconDepth::icd8Bit, 48, 48);
    list.SaveToFile(folder / "x.cur");
    EXPECT_EQ(Loaded(folder / "x.cur").Width, 32);
    list.Add(TIconDepth::icd32Bit, 256, 256);
    list.SaveToFile(folder / "x.cur");
    EXPECT_EQ(Loaded(folder / "x.cur").Width, 256);
}

TEST_F(ImageFiles, AnIconThatCannotBeSavedLeavesTheOldFile)
{
    const fs::path file = WriteFile(folder / "x.ico", "old");
    // One pixel past the limit in either direction is enough.
    for (const TImageData& image : {NoiseImage(257, 1), NoiseImage(1, 257)})
        EXPECT_THROW(SaveImageFile(file, image), EImageTooLarge);
    EXPECT_FALSE(SaveImageFile(file, TImageData()));
    {
        // The limit lets the write begin and fail part of the way. The old text and the folder
        // listing then show that neither a damaged x.ico nor a leftover file remains.
        const FileSizeLimit limit(100);
        EXPECT_THROW(SaveImageFile(file, NoiseImage(16, 16)), fs::filesystem_error);
    }
    EXPECT_EQ(ReadText(file), "old");
    EXPECT_THAT(folder.Files(), ElementsAre("x.ico"));
}

TEST_F(ImageFiles, ASideLongerThanTheFormatHoldsIsRefusedAsTooLarge)
{
    const ScopedOptions options;
    // With lossy compression on, MNG is expected to have the same largest side as JPG and JNG,
    // 65500.
    SetOption(OptionMngLossyCompression, OptionTrue);
    // ImageMagick takes no image this high, and the icons' largest is read in the batch run's tests.
    const struct {
        const char* Name;
        int Largest;
        std::vector<std::string> Reader; ///< Writes a netpbm file of its input.
    } cases[] = {{"x.jpg", 65500, {"djpeg", "-pnm"}},
                 {"x.gif", 65535, {"giftopnm"}},
                 {"x.tga", 32767, {"tgatoppm"}},
                 {"x.psd", 30000, {}},
                 {"x.pdd", 30000, {}},
                 {"x.jng", 65500, {}},
                 {"x.mng", 65500, {}},
                 {"x.ico", 256, {}},
                 {"x.cur", 256, {}}};
    for (const auto& [name, largest, reader] : cases) {
        const fs::path file = WriteFile(folder / name, "old");
        EXPECT_EQ(LargestSideFor(file), largest) << name;
        // Width and height are tested apart, each one pixel too long while the other side is 1, so
        // the pixel count cannot be the reason for the refusal.
        for (const TImageData& image : {NoiseImage(largest + 1, 1), NoiseImage(1, largest + 1)}) {
            platform::MemoryStream encoded;
            EXPECT_THROW(EncodeImageFile(file, image, encoded), EImageTooLarge) << name;
            EXPECT_THROW(SaveImageFile(file, image), EImageTooLarge) << name;
        }
        EXPECT_EQ(ReadText(file), "old");

        // The largest side itself must still be written. This replaces the old text, so it has to
        // come after the check of that text.
        ASSERT_TRUE(SaveImageFile(file, NoiseImage(1, largest))) << name;
        if (reader.empty())
            continue;
        std::vector<std::string> read = reader;
        read.push_back(file);
        int width = 0;
        int height = 0;
        // A netpbm header is P and a digit, then width and height. The digit is skipped, which
        // leaves two values to be counted.
        EXPECT_EQ(std::sscanf(RunTool(read).c_str(), "P%*d %d %d", &width, &height), 2) << name;
        EXPECT_EQ(std::pair(width, height), std::pair(1, largest)) << name;
    }
    // One file for each case, so no refused write left another behind.
    EXPECT_THAT(folder.Files(), testing::SizeIs(std::size(cases)));
    // Where no limit is known, as for PNG or an unknown extension, the answer is the largest int,
    // so callers can compare without a special case.
    EXPECT_EQ(LargestSideFor(folder / "x.png"), std::numeric_limits<int>::max());
    EXPECT_EQ(LargestSideFor(folder / "x.xyz"), std::numeric_limits<int>::max());
}

TEST_F(ImageFiles, HoldNoMorePixelsThanTheFormatTheyAreWrittenInCounts)
{
    // The bytes of an image are counted in an int: four a pixel as the program holds it, sixteen
    // where the codec writes floats.
    constexpr std::int64_t Bytes = std::numeric_limits<int>::max();
    const struct {
        const char* Name;
        std::int64_t MostPixels;
    } cases[] = {{"x.png", Bytes / 4},
                 {"x.jpg", Bytes / 4},
                 {"x.ico", Bytes / 4},
                 {"x.pfm", Bytes / 16},
                 {"x.xyz", Bytes / 4}};
    // The division rounds down: 2147483647 / 4 gives 536870911 pixels, and / 16 gives 134217727
    // for pfm. An unknown extension counts four bytes.
    for (const auto& [name, mostPixels] : cases)
        EXPECT_EQ(MostPixelsFor(name), mostPixels) << name;
}

TEST(LoadImageFile, ShowsGrayFloatsAsGray)
{
    const TempFolder folder;
    const TImageData gray = GradientImage(9, 7, TImageFormat::Gray8);
    WriteWithMagick(folder / "gray.tif", gray,
                    {"-type", "Grayscale", "-depth", "32", "-define", "quantum:format=floating-point",
                     "-compress", "Zip"});
    // Without this the test could pass on a file that holds no floats at all. R32F has a single
    // channel, whose value must reach red, green and blue alike to look gray.
    ASSERT_EQ(LoadWithCodec(folder / "gray.tif").Format, TImageFormat::R32F);

    TImageData image;
    ASSERT_TRUE(LoadImageFile(folder / "gray.tif", image));
    EXPECT_TRUE(SamePixels(image, gray, 1));
}

} // namespace
} // namespace app
