// The operations on an image. Each answers false, and does nothing, for a record that is not valid;
// a failure is an EImagingError.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "ImageLib/core/ImagingError.h"

namespace imaging {

/// An indexed image is always resized with `Nearest`.
enum class ResizeFilter { Nearest, Bilinear, Bicubic };

/// A conversion to a special format first stretches the image to whole blocks.
bool ConvertImage(TImageData& image, TImageFormat format);
/// A converted copy; empty when the image is not valid.
TImageData ConvertedImage(const TImageData& image, TImageFormat format);

/// Mirrors top to bottom.
bool FlipImage(TImageData& image);

/// How the stored pixels lie against the picture as it is seen, by the side of the picture that the
/// first row holds and then the side that the first column holds. The numbers are those of TIFF and
/// Exif.
enum class ImageOrientation {
    TopLeft = 1,
    TopRight,
    BottomRight,
    BottomLeft,
    LeftTop,
    RightTop,
    RightBottom,
    LeftBottom
};

/// Whether the stored rows are the picture's columns, so that width and height change places.
constexpr bool ExchangesSides(ImageOrientation orientation)
{
    return orientation >= ImageOrientation::LeftTop;
}

/// Mirrors and turns the pixels of an image that lies as the orientation says, so that they stand as
/// the picture is seen. Only the pixels and the size change. Answers false for `TopLeft`.
bool OrientImage(TImageData& image, ImageOrientation orientation);

bool SwapImageChannels(TImageData& image, Channel first, Channel second);

/// Answers false as well when the image has that size already. A failure leaves it as it was.
bool ResizeImage(TImageData& image, int width, int height, ResizeFilter filter);
/// A copy of a valid image in another size.
TImageData ResizedImage(const TImageData& image, int width, int height, ResizeFilter filter);

// Regions are clipped to the images. Copying and stretching answer false when nothing is left.

bool CopyImageRect(const TImageData& source, Region from, TImageData& target, Point to);
bool StretchImageRect(const TImageData& source, Region from, TImageData& target, Region to,
                      ResizeFilter filter);

// A pixel value is given in the image's format; for a special format, in the default format.

bool FillImageRect(TImageData& image, Region region, const void* value);
bool ReplaceImageColor(TImageData& image, Region region, const void* oldValue, const void* newValue);

// The image must be valid and of an ordinary format, and the pixel must lie within it.

TColor32 GetPixel32(const TImageData& image, int x, int y);
void SetPixel32(TImageData& image, int x, int y, TColor32 color);
TColorFPRec GetPixelFP(const TImageData& image, int x, int y);
void SetPixelFP(TImageData& image, int x, int y, TColorFPRec color);

} // namespace imaging
