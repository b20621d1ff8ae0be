/*
 * Works on raw pixel bytes: narrow fields are spread to a byte each, row padding is dropped,
 * samples are swapped or converted in place, and alpha bits are looked for. Several public
 * functions only choose a field width, sample type or mask and leave the loop to a helper in the
 * unnamed namespace. The in-place loops and the alpha scan step by whole pixels from the first
 * byte on, so rows must already lie without padding.
 */
#include "ImageLib/pixels/Rows.h"

#include "ImageLib/pixels/ImagingColors.h"

namespace imaging {
namespace {

template <int Bits>
void SpreadFields(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                  std::size_t lineSize)
{
    constexpr int PerByte = 8 / Bits;
    constexpr int Mask = (1 << Bits) - 1;
    for (int y = 0; y < height; ++y) {
        // The source skips its padding here, while the target runs on without gaps.
        const std::uint8_t* line = source + y * lineSize;
        // With 2 bits, x = 5 reads line[1] and shifts by (4 - 1 - 1) * 2 = 4; the mask then drops
        // the field to the left.
        for (int x = 0; x < width; ++x)
            *target++ = line[x / PerByte] >> (PerByte - 1 - x % PerByte) * Bits & Mask;
    }
}

template <class Sample>
void SwapFirstAndThird(ByteSpan pixels, std::size_t pixelSize)
{
    for (std::size_t at = 0; at < pixels.size(); at += pixelSize) {
        // Copied out before either store, so that no sample is overwritten unread. A fourth sample
        // is not touched.
        const auto [first, second, third] = platform::Load<std::array<Sample, 3>>(&pixels[at]);
        platform::Store(&pixels[at], third);
        platform::Store(&pixels[at + 2 * sizeof(Sample)], first);
    }
}

template <class Sample>
void LabToRGBInPlace(ByteSpan pixels, std::size_t pixelSize,
                     ColorRec<Sample> (*toRGB)(Sample, Sample, Sample))
{
    for (std::size_t at = 0; at < pixels.size(); at += pixelSize) {
        // L lies third, in red's place, so the order turns round for toRGB.
        const auto [b, a, l] = platform::Load<std::array<Sample, 3>>(&pixels[at]);
        const ColorRec<Sample> color = toRGB(l, a, b);
        platform::Store(&pixels[at], std::array{color.B, color.G, color.R});
    }
}

bool AnyLastByteHas(std::uint8_t bits, ByteView pixels, std::size_t bytesPerPixel)
{
    // For 4 bytes a pixel this visits 3, 7, 11 and so on. An empty view gives false.
    for (std::size_t i = bytesPerPixel - 1; i < pixels.size(); i += bytesPerPixel)
        if (pixels[i] & bits)
            return true;
    return false;
}

} // namespace

void Convert1To8(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                 std::size_t lineSize)
{
    SpreadFields<1>(source, target, width, height, lineSize);
}

void Convert2To8(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                 std::size_t lineSize)
{
    SpreadFields<2>(source, target, width, height, lineSize);
}

void Convert4To8(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                 std::size_t lineSize)
{
    SpreadFields<4>(source, target, width, height, lineSize);
}

void ConvertBitsTo8(int bits, const std::uint8_t* source, std::uint8_t* target, int width, int height,
                    std::size_t lineSize)
{
    // Has to come first: the choice below would take any other number for 4.
    Require(bits == 1 || bits == 2 || bits == 4, "fields must have 1, 2 or 4 bits");
    (bits == 1   ? Convert1To8
     : bits == 2 ? Convert2To8
                 : Convert4To8)(source, target, width, height, lineSize);
}

void RemovePadBytes(const std::uint8_t* source, std::uint8_t* target, int width, int height,
                    int bytesPerPixel, std::size_t pitch)
{
    const std::size_t rowSize = static_cast<std::size_t>(width) * bytesPerPixel;
    // With rows of 9 bytes and a pitch of 12, the copies go from 0, 12, 24 to 0, 9, 18.
    for (int y = 0; y < height; ++y)
        std::memcpy(target + y * rowSize, source + y * pitch, rowSize);
}

int BytesPerChannel(const TImageFormatInfo& info)
{
    return info.BytesPerPixel / info.ChannelCount;
}

int OffsetOfPlane(const TImageFormatInfo& info, int plane)
{
    // With four samples of one byte, planes 0, 1, 2, 3 lie at 2, 1, 0, 3: colours are mirrored,
    // alpha stays last.
    const int colors = info.ChannelCount - (info.HasAlphaChannel ? 1 : 0);
    return (plane < colors ? colors - 1 - plane : plane) * BytesPerChannel(info);
}

void SwapRedBlue(ByteSpan pixels, const TImageFormatInfo& info)
{
    // Samples are moved and not computed with, so their size alone decides.
    const int sampleSize = BytesPerChannel(info);
    if (sampleSize == 1)
        SwapFirstAndThird<std::uint8_t>(pixels, info.BytesPerPixel);
    else if (sampleSize == 2)
        SwapFirstAndThird<std::uint16_t>(pixels, info.BytesPerPixel);
    else
        SwapFirstAndThird<std::uint32_t>(pixels, info.BytesPerPixel);
}

void LabPixelsToRGB(ByteSpan pixels, const TImageFormatInfo& info)
{
    if (BytesPerChannel(info) == 1)
        LabToRGBInPlace(pixels, info.BytesPerPixel, LabToRGB);
    else
        LabToRGBInPlace(pixels, info.BytesPerPixel, LabToRGB16);
}

bool Has16BitImageAlpha(ByteView pixels)
{
    return AnyLastByteHas(0x80, pixels, 2);
}

bool Has32BitImageAlpha(ByteView pixels)
{
    return AnyLastByteHas(0xFF, pixels, 4);
}

} // namespace imaging
