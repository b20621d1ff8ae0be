// The colour depths of an icon's images.
#pragma once

#include "platform/base/Bitmap.h"

namespace imaging {

/// In the order of sorting. Only a blank image can be `icd8BitGray`.
enum class TIconDepth : std::uint8_t { icd1Bit, icd4Bit, icd8Bit, icd8BitGray, icd24Bit, icd32Bit };

platform::TPixelFormat PixelFormatOf(TIconDepth depth);
/// The colours of a blank image.
platform::Palette DefaultPaletteOf(TIconDepth depth);

} // namespace imaging
