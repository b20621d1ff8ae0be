/*
 * Compares images and runs round trips between the library's codecs and other programs, for the
 * tests of several codecs. The Expect functions work in a temporary folder, reuse one file name
 * for their cases and report failures through GoogleTest with a trace that names the case.
 * NoiseWithRuns supplies the picture for both ImageMagick directions, while the Netpbm check uses
 * a tiny image of few colours.
 */
#include "tests/ImageLib/codecs/CodecChecks.h"

#include "tests/support/Files.h"
#include "tests/support/Tools.h"

namespace support {

using namespace imaging;

Colors ColorsIn(std::string_view extension, std::string_view content)
{
    return ColorsOf(Decode(extension, platform::AsBytes(content)));
}

ColorDistance DistanceOf(const TImageData& actual, const TImageData& expected)
{
    Require(actual.Width == expected.Width && actual.Height == expected.Height, "the sizes must agree");
    const Colors have = ColorsOf(actual);
    const Colors want = ColorsOf(expected);
    ColorDistance distance{};
    for (std::size_t i = 0; i < have.size(); ++i) {
        for (const Channel channel : AllChannels) {
            const int difference = std::abs(ToColor32Rec(have[i])[channel] - ToColor32Rec(want[i])[channel]);
            if (channel == Channel::Alpha) {
                distance.MostOfAlpha = std::max(distance.MostOfAlpha, difference);
            } else {
                distance.Mean += difference;
                distance.Most = std::max(distance.Most, difference);
            }
        }
    }
    // Averages over the three colours of each pixel, so the images need at least one. If one of
    // two pixels is 6 off in red alone, Mean is 6 / 6 = 1 and Most is 6.
    distance.Mean /= have.size() * 3.0;
    return distance;
}

void PrintTo(const ColorDistance& distance, std::ostream* out)
{
    *out << "colours " << distance.Mean << " apart on average and " << distance.Most << " at most, alpha "
         << distance.MostOfAlpha << " at most";
}

TImageData NoiseWithRuns(TImageFormat format)
{
    TImageData image = NoiseImage(301, 7, format);
    // One row of equal bytes, 301 pixels wide, between rows of noise makes an encoder switch
    // between runs and literals.
    std::ranges::fill(image.Row(2), 0xFF);
    for (TColor32Rec& entry : image.Palette)
        entry.A = Opaque;
    return image;
}

void ExpectMagickReads(const std::string& extension, std::initializer_list<TImageFormat> formats)
{
    const TempFolder folder;
    const auto file = folder / ("image." + extension);
    for (const TImageFormat format : formats) {
        SCOPED_TRACE(extension + " " + std::string(GetFormatName(format)));
        const TImageData image = NoiseWithRuns(format);
        SaveWithCodec(file, image);
        EXPECT_TRUE(SamePixels(ReadWithMagick(file), image, 1));
        // ImageMagick's reading may be 1 off, but the library has to restore its own file byte for
        // byte.
        EXPECT_EQ(BytesOf(LoadWithCodec(file)), BytesOf(image));
    }
}

void ExpectReadsMagick(const std::string& extension, std::initializer_list<Arguments> optionSets)
{
    const TempFolder folder;
    const auto file = folder / ("image." + extension);
    // Each set is copied, because the elements of an initializer_list are const and options are
    // appended below. The trace is made before that and shows only the caller's options.
    for (Arguments options : optionSets) {
        SCOPED_TRACE(extension + testing::PrintToString(options));
        options.insert(options.end(), {"-orient", "TopLeft"});
        WriteWithMagick(file, NoiseWithRuns(TImageFormat::R8G8B8), options);
        EXPECT_TRUE(SamePixels(LoadWithCodec(file), ReadWithMagick(file), 1));
    }
}

void ExpectReadsNetpbm(std::initializer_list<Arguments> commands)
{
    const TempFolder folder;
    // The green pair forms a run, and 0xFF0000FE is one step short of full blue, so a reader that
    // rounds fails the exact comparison.
    const TImageData image =
        ImageOfColors(3, 2, {0xFF102030, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FE, 0xFF102030});
    SaveWithCodec(folder / "in.ppm", image);
    for (Arguments command : commands) {
        SCOPED_TRACE(testing::PrintToString(command));
        command.push_back(folder / "in.ppm");
        // The tool's output becomes a file without an extension, so its name gives no hint of the
        // format.
        EXPECT_TRUE(SamePixels(LoadWithCodec(WriteFile(folder / "out", RunTool(command))), image));
    }
}

void ExpectRefused(std::string_view extension, std::initializer_list<std::string> contents)
{
    // The content is printed with escapes, since it may hold bytes that are not text.
    for (const std::string& content : contents)
        EXPECT_ANY_THROW(ColorsIn(extension, content)) << testing::PrintToString(content);
}

} // namespace support
