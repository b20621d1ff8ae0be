// The run-length codings of indexed bitmaps. The images are Index8.
#pragma once

#include "ImageLib/core/ImageData.h"

namespace imaging {

/// Runs are clipped at the end of their row. Pixels that the data does not reach stay as they are.
void DecodeBitmapRLE8(ByteView data, bool topDown, TImageData& image);
void DecodeBitmapRLE4(ByteView data, bool topDown, TImageData& image);

/// From the bottom row up.
Bytes EncodeBitmapRLE8(const TImageData& image);

} // namespace imaging
