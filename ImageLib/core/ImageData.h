// The image record, and how one is made, tested and described.
#pragma once

#include "ImageLib/core/PixelBuffer.h"
#include "ImageLib/pixels/ImagingFormats.h"

#include <string>
#include <vector>

namespace imaging {

/// One image. It moves but does not copy; see CloneImage. A new or moved-from record is not valid.
struct TImageData {
    int Width = 0;
    int Height = 0;
    TImageFormat Format = TImageFormat::Unknown;
    /// The rows from the top down, without padding; for a special format, the rows of blocks.
    PixelBuffer Bits;
    std::vector<TColor32Rec> Palette;
    /// The colour profile that the source embedded, as it stored it; empty when it had none that was
    /// whole. Conversions keep it, and a save writes it only where it fits the pixels (IccProfile.h).
    Bytes IccProfile;

    int Size() const { return static_cast<int>(Bits.size()); }
    const TImageFormatInfo& Info() const { return InfoOf(Format); }
    Region Whole() const { return {0, 0, Width, Height}; }
    TRect Bounds() const { return {0, 0, Width, Height}; }
    bool Contains(Region region) const;

    // For the ordinary formats. Coordinates are not checked.
    std::size_t RowSize() const { return static_cast<std::size_t>(Width) * Info().BytesPerPixel; }
    ByteSpan Row(int y) { return {Pixel(0, y), RowSize()}; }
    ByteView Row(int y) const { return {Pixel(0, y), RowSize()}; }
    std::uint8_t* Pixel(int x, int y) { return Bits.data() + OffsetOf(x, y); }
    const std::uint8_t* Pixel(int x, int y) const { return Bits.data() + OffsetOf(x, y); }

private:
    std::size_t OffsetOf(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * Width + x) * Info().BytesPerPixel;
    }
};

using TDynImageDataArray = std::vector<TImageData>;
/// Borrowed images.
using ImageSpan = std::span<const TImageData>;

/// Replaces the record by a new image with a zeroed palette. A special format rounds the size up to
/// whole blocks. Gives false, and an empty record, for a width or height of zero.
bool NewImage(int width, int height, TImageFormat format, TImageData& image,
              PixelBuffer::Content content = PixelBuffer::Content::Zeros);

/// The most pixels that an image of the format can have: the size of its data must fit an int, as
/// GetPixelsSizeProc gives it. For a format compressed in blocks, those of the format that its
/// conversions go through.
std::int64_t LargestPixelCount(TImageFormat format);

/// Gives false and leaves the target alone when the source is not valid.
bool CloneImage(const TImageData& source, TImageData& target);

void FreeImage(TImageData& image);
void FreeImageArray(TDynImageDataArray& images);

/// Whether the format is known and the buffers have the sizes that it asks for.
bool IsImageValid(const TImageData& image) noexcept;
/// Whether there is at least one image and all are valid.
bool IsImageArrayValid(ImageSpan images) noexcept;

/// One line about the image, for error messages.
std::string ImageInfoText(const TImageData& image);

} // namespace imaging
