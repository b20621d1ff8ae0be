/*
 * Inflates a PNG frame's data into pixels and then applies what the other chunks say about them.
 * DecodePNGFrame chooses a pixel format from the header, weighs the frame's size against the data
 * and runs one or seven passes over a single zlib stream. In each pass a row is unfiltered in the
 * file's byte order before its samples are converted for the image. FinishFrame works on that
 * result and has to follow it, while ReadColorProfile stands apart and answers damage with an
 * empty profile instead of an error.
 */
#include "ImageLib/codecs/png/PngDecoder.h"

#include "ImageLib/codecs/png/PngRows.h"
#include "ImageLib/codecs/png/Zlib.h"
#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/Rows.h"

namespace imaging {
namespace {

using enum TImageFormat;
using platform::Load;
using platform::Store;

constexpr std::uint8_t Adam7 = 1;
constexpr std::uint8_t IntrapixelDifferencing = 64;

/// The pixels that one pass over the image brings.
struct Pass {
    Point Start;
    Point Step;
};

constexpr Pass SinglePass[] = {{{0, 0}, {1, 1}}};
// Listed in the order in which the stream holds them. An 8x8 image gets 1, 1, 2, 4, 8, 16 and 32
// pixels from them, 64 in all.
constexpr Pass Adam7Passes[] = {{{0, 0}, {8, 8}}, {{4, 0}, {8, 8}}, {{0, 4}, {4, 8}}, {{2, 0}, {4, 4}},
                                {{0, 2}, {2, 4}}, {{1, 0}, {2, 2}}, {{0, 1}, {1, 2}}};

TImageFormat PixelFormatOf(const PngHeader& header)
{
    const int depth = header.BitDepth;
    // Unknown stands for a depth that the colour type does not allow, and makes DecodePNGFrame
    // answer false.
    const auto byDepth = [depth](TImageFormat packed, TImageFormat bytes, TImageFormat words) {
        return depth == 16                              ? words
               : depth == 8                             ? bytes
               : depth == 1 || depth == 2 || depth == 4 ? packed
                                                        : Unknown;
    };
    switch (header.ColorType) {
    case 0:
        return byDepth(Gray8, Gray8, Gray16);
    case UsesColor:
        return byDepth(Unknown, R8G8B8, R16G16B16);
    case UsesColor | UsesPalette:
        return byDepth(Index8, Index8, Unknown);
    case UsesAlpha:
        return byDepth(Unknown, A8Gray8, A16Gray16);
    case UsesColor | UsesAlpha:
        return byDepth(Unknown, A8R8G8B8, A16R16G16B16);
    default:
        return Unknown;
    }
}

std::size_t LineSize(int width, const PngHeader& header, const TImageFormatInfo& info)
{
    // Rounds up to whole bytes: 5 pixels of one 2-bit channel are 10 bits and take 2 bytes.
    return (static_cast<std::size_t>(width) * info.ChannelCount * header.BitDepth + 7) / 8;
}

/// What takes a gray sample of fewer than 8 bits to the range of a byte.
int GrayScaleFactor(const PngHeader& header)
{
    // The factor is 255 for 1 bit, 85 for 2 bits and 17 for 4 bits, so the greatest sample becomes
    // 255. Palette indices have another colour type and keep their value.
    return header.ColorType == 0 && header.BitDepth < 8 ? 255 / ((1 << header.BitDepth) - 1) : 1;
}

void ExpandLowBitDepth(ByteView line, ByteSpan pixels, const PngHeader& header)
{
    ConvertBitsTo8(header.BitDepth, line.data(), pixels.data(), static_cast<int>(pixels.size()), 1,
                   line.size());
    for (const int factor = GrayScaleFactor(header); std::uint8_t & pixel : pixels)
        pixel *= factor;
}

/// Red and blue were stored as their differences from green.
template <class Sample>
void UndoIntrapixelDifference(ByteSpan pixels, std::size_t pixelSize)
{
    for (std::size_t at = 0; at < pixels.size(); at += pixelSize) {
        // The sums wrap around in the sample's type: as bytes, a stored blue of 250 with a green
        // of 10 gives 4. An alpha sample behind the three is left alone.
        const auto [blue, green, red] = Load<std::array<Sample, 3>>(&pixels[at]);
        Store(&pixels[at],
              std::array{static_cast<Sample>(blue + green), green, static_cast<Sample>(red + green)});
    }
}

void LineToPixels(ByteView line, ByteSpan pixels, const PngHeader& header, const TImageFormatInfo& info)
{
    if (header.BitDepth < 8)
        return ExpandLowBitDepth(line, pixels, header);
    std::ranges::copy(line, pixels.begin());
    // Has to come before the differences are undone, which expects blue, green and red in that
    // order and 16-bit samples in the machine's byte order.
    ExchangeByteOrder(pixels, header, info);
    if (header.Filter == IntrapixelDifferencing && header.IsTrueColor())
        (header.BitDepth == 16 ? UndoIntrapixelDifference<std::uint16_t>
                               : UndoIntrapixelDifference<std::uint8_t>)(pixels, info.BytesPerPixel);
}

void PlaceInterlacedRow(ByteView pixels, Pass pass, int y, TImageData& image)
{
    const std::size_t pixelSize = image.Info().BytesPerPixel;
    std::uint8_t* first = image.Pixel(pass.Start.X, y);
    // The offset counts bytes in the gathered row, and times the step it becomes the offset in the
    // image. With 3-byte pixels and a step of 4, the second pixel goes from byte 3 to byte 12.
    for (std::size_t at = 0; at < pixels.size(); at += pixelSize)
        std::memcpy(first + at * pass.Step.X, &pixels[at], pixelSize);
}

void DecodePass(Inflater& data, Pass pass, const PngHeader& header, TImageData& image)
{
    // A pass without columns has nothing in the stream, not even filter bytes, so reading rows for
    // it would shift all later passes. An image 3 pixels wide skips the second pass, which starts
    // at column 4.
    if (pass.Start.X >= image.Width)
        return;
    const TImageFormatInfo& info = image.Info();
    // Counts the columns from the start on: 13 pixels with start 4 and step 8 give 8 / 8 + 1 = 2,
    // columns 4 and 12.
    const int width = (image.Width - pass.Start.X - 1) / pass.Step.X + 1;
    // Made anew for each pass, as the filters of a pass do not refer to rows of the one before.
    RowPair rows(LineSize(width, header, info), info.BytesPerPixel);
    const bool hasGaps = pass.Step.X > 1;
    PixelBuffer gathered(hasGaps ? width * info.BytesPerPixel : 0);

    // Counted in 64 bits, so that adding the step to a row near the greatest int cannot overflow.
    for (std::int64_t y = pass.Start.Y; y < image.Height; y += pass.Step.Y) {
        std::uint8_t filter = 0;
        data.Read({&filter, 1});
        data.Read(rows.Current());
        // The row stays in the pair unfiltered and in file order, because the next row's filter
        // may refer to it. The conversion below therefore writes elsewhere.
        rows.UnfilterRow(RowFilter{filter});
        LineToPixels(rows.Current(), hasGaps ? gathered : image.Row(static_cast<int>(y)), header, info);
        if (hasGaps)
            PlaceInterlacedRow(gathered, pass, static_cast<int>(y), image);
        rows.Advance();
    }
}

void BuildPalette(const TFrameInfo& frame, PaletteSpan palette)
{
    constexpr std::size_t Triple = 3;
    if (frame.Palette.size() < Triple)
        RaiseImagingError("The indexed image has no palette.");
    // Entries beyond the file's palette become white, and those beyond its transparency opaque.
    // With 6 palette bytes, entries 0 and 1 have colours of their own, and an index of 2 or more
    // shows white.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {255, 255, 255, i < frame.Transparency.size() ? frame.Transparency[i] : Opaque};
        if (i < frame.Palette.size() / Triple) {
            palette[i].R = frame.Palette[i * Triple];
            palette[i].G = frame.Palette[i * Triple + 1];
            palette[i].B = frame.Palette[i * Triple + 2];
        }
    }
}

/// The colour of a tRNS or bKGD chunk as a pixel of a format with alpha.
Bytes PixelOf(Bytes chunk, std::uint16_t alpha, const TFrameInfo& frame, const TImageFormatInfo& info)
{
    const int colors = info.ChannelCount - 1;
    // Gives the chunk the length that the loop below reads, whatever the file held.
    chunk.resize(colors * sizeof(std::uint16_t));
    // A JNG frame has no PNG header to take a depth from. For 2-bit gray, a key of 2 becomes 170,
    // just as the pixels did.
    const int factor = frame.IsJng ? 1 : GrayScaleFactor(frame.IHDR);

    Bytes pixel;
    const auto append = [&](int sample) {
        for (int byte = 0; byte < BytesPerChannel(info); ++byte)
            pixel.push_back(static_cast<std::uint8_t>(sample >> 8 * byte));
    };
    // The chunk has red first and the pixel blue first, so the colours are taken from the last to
    // the first. Each is written low byte first, and an 8-bit format keeps only that byte.
    for (int color = colors - 1; color >= 0; --color)
        append(platform::LoadBE<std::uint16_t>(&chunk[color * sizeof(std::uint16_t)]) * factor);
    append(alpha);
    return pixel;
}

void ApplyColorKey(const TFrameInfo& frame, TImageData& image)
{
    const TImageFormatInfo& bare = image.Info();
    const bool hasWords = bare.BytesPerPixel > bare.ChannelCount;
    ConvertImage(image, bare.HasGrayChannel ? (hasWords ? A16Gray16 : A8Gray8)
                                            : (hasWords ? A16R16G16B16 : A8R8G8B8));

    // An alpha of 0xFFFF is full opacity in either width, since 8-bit formats keep 0xFF of it.
    // Matching pixels take the background colour if there is one, or else keep the key's colour,
    // with an alpha of 0.
    const Bytes key = PixelOf(frame.Transparency, 0xFFFF, frame, image.Info());
    const Bytes clear =
        PixelOf(frame.Background.empty() ? frame.Transparency : frame.Background, 0, frame, image.Info());
    ReplaceImageColor(image, image.Whole(), key.data(), clear.data());
}

} // namespace

bool DecodePNGFrame(const PngHeader& header, ByteView data, TImageData& image)
{
    const TImageFormat format = PixelFormatOf(header);
    if (format == Unknown || (header.Filter != 0 && header.Filter != IntrapixelDifferencing))
        return false;
    const auto needed =
        CheckedProduct<std::size_t>(LineSize(header.Width, header, InfoOf(format)), header.Height);
    // Checked before the image is allocated, so that a short file with a huge size in its header
    // does not claim the memory.
    if (needed / Inflater::GreatestRatio > data.size())
        RaiseImagingError("The image data is shorter than the frame.");
    if (!NewImage(header.Width, header.Height, format, image, PixelBuffer::Content::Undefined))
        return false;

    Inflater inflater(data);
    // The stream runs on from pass to pass, so all share one inflater. An interlacing value other
    // than 1 is read as a single pass.
    for (const Pass pass : header.Interlacing == Adam7 ? std::span<const Pass>(Adam7Passes) : SinglePass)
        DecodePass(inflater, pass, header, image);
    return true;
}

// The transparency chunk has two meanings: alpha values for palette entries in an indexed image, a
// key colour in others. An image that already has alpha ignores it.
void FinishFrame(const TFrameInfo& frame, TImageData& image)
{
    if (image.Info().IsIndexed)
        BuildPalette(frame, image.Palette);
    else if (!frame.Transparency.empty() && !image.Info().HasAlphaChannel)
        ApplyColorKey(frame, image);
}

Bytes ReadColorProfile(ByteView chunk)
{
    // The name ends in a zero byte, and deflate is the only compression method.
    constexpr std::size_t LongestName = 79;
    constexpr std::uint8_t Deflate = 0;
    const std::size_t nameLength = platform::AsText(chunk).find('\0');
    // Without a zero byte the search gives the greatest size value, which the length test rejects
    // before the sum could wrap around. For a name of 11 characters, the method is byte 12 and the
    // stream starts at byte 13.
    if (nameLength == 0 || nameLength > LongestName || nameLength + 2 > chunk.size() ||
        chunk[nameLength + 1] != Deflate)
        return {};
    const ByteView compressed = chunk.subspan(nameLength + 2);

    // The profile's header gives its size, which the data must be able to hold before it is taken.
    constexpr std::size_t SizeField = sizeof(std::uint32_t);
    try {
        Inflater inflater(compressed);
        Bytes profile(SizeField);
        inflater.Read(profile);
        const std::uint32_t size = platform::LoadBE<std::uint32_t>(profile.data());
        // A size below 4 would cut off the field already read, and the subspan below would start
        // past the end.
        if (size < SizeField || size / Inflater::GreatestRatio > compressed.size() ||
            size > LoadLimit::Remaining())
            return {};
        profile.resize(size);
        inflater.Read(ByteSpan(profile).subspan(SizeField));
        inflater.SkipToEnd();
        return CheckedIccProfile(profile);
    } catch (const EDecompressionError&) {
        // A damaged stream costs only the profile, and the image still loads.
        return {};
    }
}

} // namespace imaging
