// The bridge between image records and the platform's bitmaps.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "platform/base/Bitmap.h"

namespace imaging {

// The formats whose pixels are the same bytes; `pfCustom` and `Unknown` where there is none.
platform::TPixelFormat ImageFormatToPixelFormat(TImageFormat format);
TImageFormat PixelFormatToImageFormat(platform::TPixelFormat format);

/// Makes the bitmap a copy of the image, in the nearest format that a bitmap can have.
void ImageDataToBitmap(const TImageData& image, platform::Bitmap& bitmap);

/// Replaces the record by a copy of the bitmap, which is first given another pixel format if no
/// image can have its own. An empty bitmap leaves the record empty.
void BitmapToImageData(platform::Bitmap& bitmap, TImageData& image);

} // namespace imaging
