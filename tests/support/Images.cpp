/*
 * Makes images, sends them through our codecs or through ImageMagick, and compares the results.
 * Images are painted as A8R8G8B8 and then converted to the wanted format, and comparisons convert
 * back, so two images of different formats can be compared. ImageMagick gets and gives headerless
 * pixels of 8 bits a channel in the order blue, green, red, alpha, so the size has to travel
 * separately. A codec that answers false leads to an exception.
 */
#include "tests/support/Images.h"

#include "ImageLib/core/FormatRegistry.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace support {

using namespace imaging;
namespace fs = std::filesystem;

namespace {

void Insist(bool succeeded, const char* failure)
{
    if (!succeeded)
        throw EImagingError(failure);
}

// Asks for the pixels row by row from the left, an order on which NoiseImage depends because its
// painter ignores the position.
template <class Pixel>
TImageData Painted(int width, int height, TImageFormat format, Pixel pixelAt)
{
    TImageData image;
    NewImage(width, height, TImageFormat::A8R8G8B8, image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel32(image, x, y, pixelAt(x, y));
    ConvertImage(image, format);
    return image;
}

} // namespace

TImageData ImageOfBytes(int width, int height, TImageFormat format, const Bytes& bytes)
{
    TImageData image;
    NewImage(width, height, format, image);
    // Fewer bytes are fine, but more would be copied past the end of the pixel data.
    Require(bytes.size() <= image.Bits.size(), "the bytes must fit the image");
    std::ranges::copy(bytes, image.Bits.begin());
    return image;
}

TImageData ImageOfColors(int width, int height, const std::vector<TColor32>& colors)
{
    // The colours go row by row: at width 3, the pixel at 1, 2 is number 7. Too few colours make
    // at() throw.
    return Painted(width, height, TImageFormat::A8R8G8B8,
                   [&](int x, int y) { return colors.at(y * width + x); });
}

TImageData GradientImage(int width, int height, TImageFormat format)
{
    // Gives values from 16 up to 239 as long as the position is below the length: of 100 steps,
    // number 0 gives 16, number 50 gives 128 and number 99 gives 237.
    const auto ramp = [](int at, int length) { return static_cast<std::uint8_t>(16 + at * 224 / length); };
    return Painted(width, height, format, [&](int x, int y) {
        return ToColor32({.B = ramp(width - x + y, width + height),
                          .G = ramp(y, height),
                          .R = ramp(x, width),
                          .A = ramp(x + y, width + height)});
    });
}

TImageData NoiseImage(int width, int height, TImageFormat format)
{
    // The standard fixes the output of this generator, so the noise is the same everywhere. Sizes
    // with the same seed share their sequence, as 1 x 32 and 2 x 1 do with 63.
    std::mt19937 random(width * 31 + height);
    return Painted(width, height, format, [&](int, int) { return static_cast<TColor32>(random()); });
}

Bytes BytesOf(const TImageData& image)
{
    return {image.Bits.begin(), image.Bits.end()};
}

std::vector<TColor32> ColorsOf(const TImageData& image)
{
    const TImageData argb = ConvertedImage(image, TImageFormat::A8R8G8B8);
    std::vector<TColor32> colors(argb.Bits.size() / sizeof(TColor32));
    std::ranges::copy(argb.Bits, reinterpret_cast<std::uint8_t*>(colors.data()));
    return colors;
}

testing::AssertionResult SamePixels(const TImageData& actual, const TImageData& expected, int tolerance)
{
    // This comes first because the loop below indexes both lists with one counter, which needs
    // equal sizes.
    if (!IsImageValid(actual) || actual.Width != expected.Width || actual.Height != expected.Height)
        return testing::AssertionFailure()
               << ImageInfoText(actual) << " differs from " << ImageInfoText(expected);

    const std::vector<TColor32> have = ColorsOf(actual);
    const std::vector<TColor32> want = ColorsOf(expected);
    // Stops at the first pixel with a channel that is off by more than the tolerance; a difference
    // equal to it still passes. At width 3, index 7 is reported as 1, 2.
    for (std::size_t i = 0; i < have.size(); ++i)
        for (const Channel channel : AllChannels)
            if (std::abs(ToColor32Rec(have[i])[channel] - ToColor32Rec(want[i])[channel]) > tolerance)
                return testing::AssertionFailure()
                       << fmt::format("the pixel at {}, {} is {:08X}, not {:08X}", i % actual.Width,
                                      i / actual.Width, have[i], want[i]);
    return testing::AssertionSuccess();
}

TDynImageDataArray DecodeAll(std::string_view extension, ByteView content)
{
    TImageFileFormat* format = FindFormatByExtension(extension);
    Require(format, "the extension must have a codec");
    platform::MemoryStream stream(Bytes(content.begin(), content.end()));
    TDynImageDataArray images;
    Insist(format->LoadFromStream(stream, images, false), "the load answered false");
    return images;
}

TImageData Decode(std::string_view extension, ByteView content)
{
    // Drops all images but the first. The codec must have given at least one, as front() needs it.
    return std::move(DecodeAll(extension, content).front());
}

Bytes Encode(std::string_view extension, const TImageData& image)
{
    platform::MemoryStream stream;
    Insist(SaveImageToStream(extension, stream, image), "the save answered false");
    return stream.TakeData();
}

TImageData LoadWithCodec(const fs::path& file)
{
    TImageData image;
    Insist(LoadImageFromFile(file, image), "the load answered false");
    return image;
}

void SaveWithCodec(const fs::path& file, const TImageData& image)
{
    TImageFileFormat* format = FindFormatByFileName(file);
    // A name without a codec gives null, which is tested first and then counts as a failed save.
    Insist(format && format->SaveToFile(file, {&image, 1}, true), "the save answered false");
}

TImageData ReadWithMagick(const fs::path& file, int frame)
{
    // The index counts from 0, so "a.gif[2]" is the third frame. Without it the pixels of all
    // frames would follow one another.
    const std::string source = fmt::format("{}[{}]", file.native(), frame);
    int width = 0;
    int height = 0;
    // Raw pixels don't tell their size, so a run of its own asks for it.
    std::istringstream(RunTool({"convert", source, "-format", "%w %h", "info:"})) >> width >> height;
    // Four bytes a pixel in just the layout of A8R8G8B8: an image of 3 x 2 gives 24 bytes.
    const std::string pixels = RunTool({"convert", source, "-depth", "8", "bgra:-"});
    return ImageOfBytes(width, height, TImageFormat::A8R8G8B8, Bytes(pixels.begin(), pixels.end()));
}

void WriteWithMagick(const fs::path& file, const TImageData& image, const std::vector<std::string>& options)
{
    const TImageFormatInfo& info = image.Info();
    // The palette of an indexed image may hold transparent colours. Images without alpha go as
    // three channels, so that ImageMagick sees no alpha channel that they never had.
    const bool mayHaveAlpha = info.HasAlphaChannel || info.IsIndexed;
    // Has to live until the tool has ended, since its input lies in here.
    const TempFolder folder;
    const fs::path pixels = WriteFile(
        folder / "pixels",
        BytesOf(ConvertedImage(image, mayHaveAlpha ? TImageFormat::A8R8G8B8 : TImageFormat::R8G8B8)));

    // Size and depth describe the raw input and must stand before it.
    std::vector<std::string> command{"convert", "-size", fmt::format("{}x{}", image.Width, image.Height),
                                     "-depth",  "8",     (mayHaveAlpha ? "bgra:" : "bgr:") + pixels.native()};
    // Behind the input, the options act on the loaded image; the output name has to come last.
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(file);
    RunTool(command);
}

} // namespace support
