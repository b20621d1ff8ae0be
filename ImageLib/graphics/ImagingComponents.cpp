/*
 * Copies pictures between image records and platform bitmaps, row by row and with their palettes.
 * Two switch tables pair the formats of both sides, and a format without a partner is converted
 * before the copy. On the way to a bitmap the conversion works on a separate image; on the way
 * back it changes the bitmap itself.
 */
#include "ImageLib/graphics/ImagingComponents.h"

#include "ImageLib/core/Imaging.h"

namespace imaging {
namespace {

using platform::Bitmap;
using platform::TPixelFormat;
using enum TPixelFormat;

// The order of the tests matters: a gray image with alpha meets the first test and becomes
// A8R8G8B8, while the second alone would make it Index8 and lose the alpha.
TImageFormat NearestBitmapFormat(const TImageFormatInfo& info)
{
    if (info.HasAlphaChannel || info.IsFloatingPoint || info.IsSpecial)
        return TImageFormat::A8R8G8B8;
    if (info.IsIndexed || info.HasGrayChannel)
        return TImageFormat::Index8;
    return info.UsePixelFormat ? TImageFormat::R5G6B5 : TImageFormat::R8G8B8;
}

Bitmap BitmapOf(const TImageData& image)
{
    const TPixelFormat format = ImageFormatToPixelFormat(image.Format);
    if (format == pfCustom || !IsImageValid(image))
        RaiseImagingError("Cannot find compatible bitmap format for image {}", ImageInfoText(image));

    Bitmap bitmap(image.Width, image.Height, format);
    platform::Palette palette;
    for (const TColor32Rec color : image.Palette)
        palette.push_back(platform::Rgb(color.R, color.G, color.B));
    bitmap.SetColors(std::move(palette));
    for (int y = 0; y < image.Height; ++y)
        std::ranges::copy(image.Row(y), bitmap.Row(y).begin());
    return bitmap;
}

} // namespace

// Not an exact inverse of PixelFormatToImageFormat: X8R8G8B8 becomes pf32bit and returns as
// A8R8G8B8, and pf15bit gives A1R5G5B5, which has no case here.
TPixelFormat ImageFormatToPixelFormat(TImageFormat format)
{
    switch (format) {
    case TImageFormat::Index8:
        return pf8bit;
    case TImageFormat::R5G6B5:
        return pf16bit;
    case TImageFormat::R8G8B8:
        return pf24bit;
    case TImageFormat::A8R8G8B8:
    case TImageFormat::X8R8G8B8:
        return pf32bit;
    default:
        return pfCustom;
    }
}

TImageFormat PixelFormatToImageFormat(TPixelFormat format)
{
    switch (format) {
    case pf8bit:
        return TImageFormat::Index8;
    case pf15bit:
        return TImageFormat::A1R5G5B5;
    case pf16bit:
        return TImageFormat::R5G6B5;
    case pf24bit:
        return TImageFormat::R8G8B8;
    case pf32bit:
        return TImageFormat::A8R8G8B8;
    default:
        return TImageFormat::Unknown;
    }
}

void ImageDataToBitmap(const TImageData& image, Bitmap& bitmap)
{
    // An image that is not valid skips the conversion and goes to BitmapOf, which throws for it.
    if (IsImageValid(image) && ImageFormatToPixelFormat(image.Format) == pfCustom)
        bitmap = BitmapOf(ConvertedImage(image, NearestBitmapFormat(image.Info())));
    else
        bitmap = BitmapOf(image);
}

void BitmapToImageData(Bitmap& bitmap, TImageData& image)
{
    // A pfCustom bitmap becomes pf32bit, and another format without a partner becomes pf8bit.
    if (PixelFormatToImageFormat(bitmap.PixelFormat()) == TImageFormat::Unknown)
        bitmap.SetPixelFormat(bitmap.PixelFormat() == pfCustom ? pf32bit : pf8bit);
    const TImageFormat format = PixelFormatToImageFormat(bitmap.PixelFormat());
    if (format == TImageFormat::Unknown)
        RaiseImagingError("Cannot find compatible data format for bitmap {}", AddressText(&bitmap));

    if (!NewImage(bitmap.Width(), bitmap.Height(), format, image))
        return;
    // The palette written here belongs to the new record, so NewImage must come first. The
    // bitmap's colours bring no alpha, hence Opaque.
    std::ranges::transform(bitmap.Colors(), image.Palette.begin(), [](platform::Color color) {
        return TColor32Rec{color.B, color.G, color.R, Opaque};
    });
    // Bitmap rows may be longer than image rows, so just RowSize() bytes are taken.
    for (int y = 0; y < image.Height; ++y)
        std::ranges::copy(bitmap.Row(y).first(image.RowSize()), image.Row(y).begin());
}

} // namespace imaging
