/*
 * Checks the TIFF codec against ImageMagick, the tools of libtiff and pages assembled byte by
 * byte. Most tests write a file, load it with the codec and compare the result with ImageMagick's
 * reading of the same file. Tools such as tiffcp and tiffset reshape files into forms that
 * ImageMagick is not asked to write, and OneRowPage builds Lab pages in exactly chosen encodings.
 * The last tests overwrite parts of sound files to fix how much damage a load survives.
 */
#include "ImageLib/codecs/tiff/ImagingTiff.h"

#include "ImageLib/core/FormatRegistry.h"
#include "platform/base/FileStream.h"
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>
#include <tiff.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;
using enum TImageFormat;

// GoogleTest builds a new fixture for each test. File is initialised from Folder, so it has to
// stay declared after it.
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
        // The format the codec should choose, which may differ from Source: a Group4 bitmap and
        // RGB in separate planes both load as A8R8G8B8.
        TImageFormat Loaded;
        // The difference that SamePixels lets pass. Associated alpha is stored multiplied into the
        // colours, and dividing it out again costs some rounding.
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
        // The pixel comparison does not stand in for this check, as images of different formats
        // can show the same colours.
        EXPECT_EQ(image.Format, loaded) << PrintToString(options);
        EXPECT_TRUE(SamePixels(image, ReadWithMagick(File), tolerance)) << PrintToString(options);
    }
}

// ImageMagick takes a negative a or b one step short at 8 bits, and counts in steps of 1/257 at 16. Near
// black, where the sRGB curve is steepest, that moves a channel by dozens of levels, so the mean decides.
TEST_F(Tiff, ReadsLabAsImageMagickShowsIt)
{
    const std::vector<std::string> inPlanes{"-p", "separate"};
    const struct {
        TImageFormat Source;
        std::vector<std::string> Options;
        TImageFormat Loaded;
        std::vector<std::string> Copying; ///< The options of libtiff's copier, which rewrites the file.
    } cases[] = {
        {R8G8B8, {}, R8G8B8},
        {R8G8B8, {"-depth", "16", "-compress", "Zip"}, R16G16B16},
        {R8G8B8, {"-compress", "LZW", "-define", "tiff:tile-geometry=16x16"}, R8G8B8},
        {R8G8B8, {"-define", "tiff:rows-per-strip=4", "-compress", "Zip"}, R8G8B8, inPlanes},
        {A8R8G8B8, {}, A8R8G8B8, {"-p", "separate", "-t", "-w", "16", "-l", "16"}},
        {A8R8G8B8, {"-depth", "16"}, A16R16G16B16},
    };
    for (const auto& [source, options, loaded, copying] : cases) {
        // The conversion to Lab goes before the case's own options, which settle depth,
        // compression and layout.
        std::vector<std::string> asLab{"-colorspace", "Lab"};
        asLab.insert(asLab.end(), options.begin(), options.end());
        WriteWithMagick(File, NoiseImage(37, 21, source), asLab);
        // The copier rearranges the samples into planes or tiles. It cannot write to the file it
        // reads from, so it gets a second name, and the copy then replaces File for the checks
        // below.
        if (!copying.empty()) {
            std::vector<std::string> copy{"tiffcp"};
            copy.insert(copy.end(), copying.begin(), copying.end());
            copy.push_back(File);
            copy.push_back(Folder / "copy.tif");
            RunTool(copy);
            std::filesystem::rename(Folder / "copy.tif", File);
        }
        const TImageData image = LoadWithCodec(File);
        EXPECT_EQ(image.Format, loaded) << PrintToString(options);
        const ColorDistance distance = DistanceOf(image, ReadWithMagick(File));
        EXPECT_LE(distance.Mean, 2.0) << PrintToString(options) << PrintToString(distance);
        // Alpha takes no part in the Lab conversion, so it gets no allowance.
        EXPECT_EQ(distance.MostOfAlpha, 0) << PrintToString(options) << PrintToString(distance);
    }
}

/// A page of one row, as the format describes it, from interleaved samples of one size. In planes it has
/// a strip for each.
Bytes OneRowPage(std::uint16_t photometric, std::uint32_t bits, std::uint32_t samples,
                 std::uint16_t extraSample, bool inPlanes, ByteView pixels)
{
    // Codes of the format for fields of 16 and 32 bits. The directory directly follows the eight
    // bytes of the header.
    constexpr std::uint16_t Short = 3;
    constexpr std::uint16_t Long = 4;
    constexpr std::uint32_t FirstDirectory = 8;
    // Planes need samples of whole bytes: with 4 bits this is 0, and the gathering loop below
    // would not advance. The caller with 4 bits asks for interleaved samples.
    const std::size_t sampleSize = bits / 8;
    const std::uint32_t pixelSize = sampleSize * samples;
    // Bits left over at the end of the row are padding: 8 bytes with three samples of 4 bits give
    // 64 / 12 = 5 pixels.
    const auto width = static_cast<std::uint32_t>(pixels.size() * 8 / (bits * samples));
    const std::uint32_t planes = inPlanes ? samples : 1;
    const std::uint32_t stripSize = pixels.size() / planes;

    Bytes data(pixels.begin(), pixels.end());
    if (inPlanes) {
        data.clear();
        // Picks one sample from each pixel, plane after plane, so that L a b L a b becomes L L a a
        // b b.
        for (std::uint32_t plane = 0; plane < planes; ++plane)
            for (std::size_t at = plane * sampleSize; at < pixels.size(); at += pixelSize) {
                const ByteView sample = pixels.subspan(at, sampleSize);
                data.insert(data.end(), sample.begin(), sample.end());
            }
    }

    struct Entry {
        std::uint16_t Tag;
        std::uint16_t Type;
        std::vector<std::uint32_t> Values;
    };
    // The format wants the tags in ascending order. The strip offsets must also remain the sixth
    // entry, because their values are filled in by index once the size of the directory is known.
    std::vector<Entry> entries{
        {TIFFTAG_IMAGEWIDTH, Long, {width}},
        {TIFFTAG_IMAGELENGTH, Long, {1}},
        {TIFFTAG_BITSPERSAMPLE, Short, {bits}},
        {TIFFTAG_COMPRESSION, Short, {COMPRESSION_NONE}},
        {TIFFTAG_PHOTOMETRIC, Short, {photometric}},
        {TIFFTAG_STRIPOFFSETS, Long, std::vector<std::uint32_t>(planes)},
        {TIFFTAG_SAMPLESPERPIXEL, Short, {samples}},
        {TIFFTAG_ROWSPERSTRIP, Long, {1}},
        {TIFFTAG_STRIPBYTECOUNTS, Long, std::vector<std::uint32_t>(planes, stripSize)},
        {TIFFTAG_PLANARCONFIG,
         Short,
         {static_cast<std::uint32_t>(inPlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG)}}};
    // This tag is higher than those above, so appending it keeps the order.
    if (extraSample != EXTRASAMPLE_UNSPECIFIED)
        entries.push_back({TIFFTAG_EXTRASAMPLES, Short, {extraSample}});

    // Values of more than four bytes, the strips' places among them, lie behind the directory.
    const std::uint32_t directorySize = 2 + 12 * entries.size() + 4;
    const std::uint32_t valuesAt = FirstDirectory + directorySize;
    // With several planes, the offsets and the byte counts are two lists of 32-bit values that no
    // longer fit into their entries. For three planes and ten entries, the directory takes 126
    // bytes, the lists start at 134 and the strips at 134 + 24 = 158.
    const std::uint32_t stripsAt = valuesAt + (planes > 1 ? 2 * 4 * planes : 0);
    for (std::uint32_t plane = 0; plane < planes; ++plane)
        entries[5].Values[plane] = stripsAt + plane * stripSize;

    // The mark II announces little-endian numbers, which is why append writes the lowest byte
    // first.
    Bytes file{'I', 'I', 42, 0};
    Bytes values;
    const auto append = [](Bytes& to, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            to.push_back(static_cast<std::uint8_t>(value >> 8 * i));
    };
    append(file, FirstDirectory, 4);
    append(file, entries.size(), 2);
    for (const auto& [tag, type, list] : entries) {
        append(file, tag, 2);
        append(file, type, 2);
        append(file, list.size(), 4);
        const int size = type == Short ? 2 : 4;
        // An entry has four bytes for its value, and a longer list leaves its place in the file
        // there instead. The lists gather in values in the order of the entries and fill exactly
        // the room reserved before stripsAt.
        if (list.size() * size > 4) {
            append(file, valuesAt + values.size(), 4);
            for (const std::uint32_t value : list)
                append(values, value, size);
        } else {
            // Lists that get here have one value. Written lowest byte first, a 16-bit value ends
            // up in the first two bytes, where the format expects it, with zeros behind.
            append(file, list.front(), 4);
        }
    }
    append(file, 0, 4); // No further directory.
    // The order must match the computed places: directory, lists, strips.
    file.insert(file.end(), values.begin(), values.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST_F(Tiff, ReadsEachEncodingOfLab)
{
    // L*, a*, b*: white, gray, black, the sRGB primaries and colours between.
    const std::vector<std::array<double, 3>> colors{{100, 0, 0},
                                                    {50, 0, 0},
                                                    {0, 0, 0},
                                                    {53.24, 80.09, 67.20},
                                                    {87.73, -86.18, 83.18},
                                                    {32.30, 79.19, -107.86},
                                                    {70, 20, -30},
                                                    {40, -30, 25},
                                                    {85, 5, 60}};
    constexpr std::uint8_t Alpha8 = 0x5A;
    // 0x5A * 257, the same opacity as Alpha8, so both depths can expect one result.
    constexpr std::uint16_t Alpha16 = 0x5A5A;
    for (const int bits : {8, 16}) {
        for (const bool hasAlpha : {false, true}) {
            const int samples = hasAlpha ? 4 : 3;
            // ICCLab moves a and b up by half their range; CIELab keeps them signed.
            const auto pixelsOf = [&](bool offset) {
                Bytes pixels;
                const auto append = [&](int value) {
                    for (int i = 0; i < bits / 8; ++i)
                        pixels.push_back(static_cast<std::uint8_t>(value >> 8 * i));
                };
                const int most = (1 << bits) - 1;
                // At 16 bits a and b count in steps of 1/256, so 80.09 becomes 20503. At 8 bits it
                // becomes 80.
                const int steps = bits == 8 ? 1 : 256;
                for (const auto& [l, a, b] : colors) {
                    // L* spreads over the whole unsigned range: at 8 bits, 50 gives 127.5 and is
                    // rounded to 128.
                    append(static_cast<int>(std::lround(l * most / 100)));
                    // At 8 bits, an a of -86.18 becomes -86. Signed, it is stored as 0xAA; with
                    // the offset of 128 it is stored as 42.
                    append(static_cast<int>(std::lround(a * steps)) + (offset ? (most + 1) / 2 : 0));
                    append(static_cast<int>(std::lround(b * steps)) + (offset ? (most + 1) / 2 : 0));
                    if (hasAlpha)
                        append(bits == 8 ? Alpha8 : Alpha16);
                }
                return pixels;
            };
            const std::uint16_t extra = hasAlpha ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_UNSPECIFIED;
            // The encoding of a and b follows from the photometric value, so the pages describe
            // the same colours whichever one is asked for.
            const auto page = [&](std::uint16_t photometric, bool inPlanes) {
                return OneRowPage(photometric, bits, samples, extra, inPlanes,
                                  pixelsOf(photometric == PHOTOMETRIC_ICCLAB));
            };
            const Bytes cieLab = page(PHOTOMETRIC_CIELAB, false);
            const TImageData image = Decode("tif", cieLab);
            SCOPED_TRACE(PrintToString(std::pair{bits, hasAlpha}));
            // The first colour is white at full L*, so it shows a slip in scale or offset at once,
            // and the alpha must come through untouched.
            EXPECT_EQ(GetPixel32(image, 0, 0), hasAlpha ? 0x5AFFFFFFu : 0xFFFFFFFFu);
            const ColorDistance distance = DistanceOf(image, ReadWithMagick(WriteFile(File, cieLab)));
            EXPECT_LE(distance.Mean, 2.0) << PrintToString(distance);
            EXPECT_EQ(distance.MostOfAlpha, 0) << PrintToString(distance);

            const Bytes cieLabInPlanes = page(PHOTOMETRIC_CIELAB, true);
            EXPECT_TRUE(SamePixels(ReadWithMagick(WriteFile(File, cieLabInPlanes)), ReadWithMagick(File)));
            // Layout and encoding must leave no trace in the result, so the other three pages are
            // compared byte by byte with the first image.
            EXPECT_EQ(BytesOf(Decode("tif", cieLabInPlanes)), BytesOf(image));
            EXPECT_EQ(BytesOf(Decode("tif", page(PHOTOMETRIC_ICCLAB, false))), BytesOf(image));
            EXPECT_EQ(BytesOf(Decode("tif", page(PHOTOMETRIC_ICCLAB, true))), BytesOf(image));
        }
    }
}

TEST_F(Tiff, RefusesLabThatItCannotDecode)
{
    // Eight bytes fill a row in each case below, so a refusal cannot come from missing data.
    const Bytes pixels(8, 0x40);
    // In turn: too few samples for L, a and b, an alpha multiplied into Lab values, and samples of
    // 4 bits.
    for (const auto& [bits, samples, extra] :
         {std::tuple{8, 2, EXTRASAMPLE_UNSPECIFIED}, std::tuple{8, 4, EXTRASAMPLE_ASSOCALPHA},
          std::tuple{4, 3, EXTRASAMPLE_UNSPECIFIED}})
        EXPECT_ANY_THROW(Decode("tif", OneRowPage(PHOTOMETRIC_CIELAB, bits, samples, extra, false, pixels)))
            << bits << " " << samples;
}

TEST_F(Tiff, KeepsTheLevelOfATranslucentGrayThatCountsFromWhite)
{
    SaveWithCodec(File, ImageOfBytes(1, 1, A8Gray8, {0xC0, 0x80}));
    // Interpretation 0 makes 0 white. The tool changes the tag and leaves the samples as they are.
    RunTool({"tiffset", "-s", "PhotometricInterpretation", "0", File});
    // The gray turns round, 0xFF - 0xC0 = 0x3F, while the alpha of 0x80 must not.
    EXPECT_EQ(GetPixel32(LoadWithCodec(File), 0, 0), 0x803F3F3Fu);
}

TEST_F(Tiff, WritesEveryCompressionWithoutAComplaintFromOthers)
{
    const struct {
        OptionValue Choice;
        TImageFormat Format;
        // The name that tiffinfo prints. It need not match the choice: JPEG with an alpha channel
        // falls back to LZW, and so does the value 7.
        const char* Scheme;
        int Tolerance = 0;
    } cases[] = {{TiffUncompressed, A8Gray8, "None"},   {TiffLzw, A16B16G16R16, "LZW"},
                 {TiffPackBits, Index8, "PackBits", 1}, {TiffDeflate, Gray64, "Deflate", 1},
                 {TiffJpeg, R8G8B8, "JPEG", 8},         {TiffJpeg, A8R8G8B8, "LZW"},
                 {7, A32B32G32R32F, "LZW", 1}};
    for (const auto& [choice, format, scheme, tolerance] : cases) {
        SetOption(OptionTiffCompression, choice);
        // The gradient starts out with 8 bits a channel, and with alpha only if the target format
        // can hold it.
        const TImageData image =
            ConvertedImage(GradientImage(37, 21, InfoOf(format).HasAlphaChannel ? A8R8G8B8 : R8G8B8), format);
        SaveWithCodec(File, image);
        const ToolResult info = TryTool({"tiffinfo", "-D", File});
        EXPECT_THAT(info.Output, HasSubstr(std::string("Compression Scheme: ") + scheme));
        // A complaint about samples that the tag does not account for would appear among the
        // errors.
        EXPECT_THAT(info.Errors, Not(HasSubstr("ExtraSamples")));
        EXPECT_TRUE(SamePixels(ReadWithMagick(File), image, tolerance)) << scheme;
    }
}

TEST_F(Tiff, HoldsSeveralPages)
{
    // The pages differ in size and format, so a page read with its neighbour's properties would
    // not pass.
    const std::array pages{NoiseImage(200, 100), NoiseImage(3, 4, Gray8), NoiseImage(5, 6, R8G8B8)};
    ASSERT_TRUE(FindFormatByExtension("tif")->SaveToFile(File, pages, false));
    const TDynImageDataArray loaded = DecodeAll("tif", platform::ReadFile(File));
    // Has to stop the test on failure, because the loop indexes loaded by the number of pages
    // written.
    ASSERT_THAT(loaded, SizeIs(pages.size()));
    for (int page = 0; page < std::ssize(pages); ++page) {
        EXPECT_TRUE(SamePixels(ReadWithMagick(File, page), pages[page]));
        EXPECT_TRUE(SamePixels(loaded[page], pages[page]));
    }
}

TEST_F(Tiff, RefusesAHugePageThatASmallFileCannotFill)
{
    // PackBits turns two bytes into at most 128, which limits what a small file can claim to hold.
    WriteWithMagick(File, NoiseImage(64, 64), {"-colorspace", "Lab", "-compress", "RLE"});
    // The tags now promise 12000 x 12000 pixels, at least 432 million bytes with three samples,
    // while the strips still hold 64 x 64.
    for (const char* tag : {"RowsPerStrip", "ImageWidth", "ImageLength"})
        RunTool({"tiffset", "-s", tag, "12000", File});
    EXPECT_THROW(LoadWithCodec(File), EImagingError);
}

TEST_F(Tiff, ToleratesADamagedStripButNotAPageWithoutARow)
{
    for (const char* planes : {"None", "Plane"}) {
        // 64 rows in strips of 32 make two strips, or two for each plane.
        WriteWithMagick(File, NoiseImage(64, 64, R8G8B8),
                        {"-compress", "Zip", "-interlace", planes, "-define", "tiff:rows-per-strip=32"});
        Bytes file = platform::ReadFile(File);
        constexpr int HeaderSize = 8;
        // The pixel data follows the header, so this spoils the beginning of the first strip and
        // leaves the later ones intact.
        std::fill_n(&file[HeaderSize], 16, 0xFF);
        // libtiff prints its messages to stderr unless it is given other handlers. The capture
        // covers both decodings and must be collected in the same round, before the next one
        // starts.
        internal::CaptureStderr();
        // The last pixel belongs to the second strip, which has to survive the loss of the first.
        EXPECT_EQ(GetPixel32(Decode("tif", file), 63, 63), GetPixel32(NoiseImage(64, 64, R8G8B8), 63, 63));

        const auto directory = platform::LoadLE<std::uint32_t>(&file[4]);
        // The header gives the directory's place at byte 4. Everything between the two is
        // overwritten, so no row can be decoded and the load must fail.
        std::fill(&file[HeaderSize], &file[directory], 0xFF);
        EXPECT_THROW(Decode("tif", file), EImagingError) << planes;
        EXPECT_EQ(internal::GetCapturedStderr(), "");
    }
}

TEST_F(Tiff, LeavesAPieceThatCannotBeReadEmpty)
{
    // Either choice cuts the image into four pieces: strips of 16, 16, 16 and 12 rows, or two by
    // two tiles.
    for (const char* pieces : {"tiff:rows-per-strip=16", "tiff:tile-geometry=32x32"}) {
        WriteWithMagick(File, NoiseImage(64, 60, R8G8B8),
                        {"-colorspace", "CMYK", "-compress", "Zip", "-define", pieces});
        Bytes file = platform::ReadFile(File);
        // Decoded before the damage, as the reference for the part that stays readable.
        const TImageData sound = Decode("tif", file);
        const auto directory = platform::LoadLE<std::uint32_t>(&file[4]);
        // Compressed noise gives the pieces nearly even sizes, so five eighths of the way to the
        // directory lies within the third. The third and fourth are spoiled, the first two remain
        // whole.
        std::fill(&file[directory * 5 / 8], &file[directory], 0xFF);

        const TImageData damaged = Decode("tif", file);
        // The last pixel of the upper half, in the second strip or the second tile.
        EXPECT_EQ(GetPixel32(damaged, 63, 31), GetPixel32(sound, 63, 31)) << pieces;
        // This pixel and the next lie in the fourth piece, whether strip or tile. Empty means 0 in
        // all four channels, alpha included, rather than opaque black.
        EXPECT_EQ(GetPixel32(damaged, 32, 48), 0u) << pieces;
        EXPECT_EQ(GetPixel32(damaged, 63, 59), 0u) << pieces;
    }
}

} // namespace
} // namespace imaging
