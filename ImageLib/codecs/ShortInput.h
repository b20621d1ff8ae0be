#pragma once

#include "ImageLib/core/ImagingError.h"

#include <cstdint>

namespace imaging {

/// The check to make before taking memory for an image whose file may be cut short. `needed` is the
/// size of its data before compression, which can shrink it by `bestRatio` at most. Nothing at all, or a
/// sliver of a large image, is a header that lies rather than a picture worth keeping.
inline void ExpectSomePixels(std::int64_t available, std::int64_t needed, int bestRatio = 1)
{
    constexpr std::int64_t LargeImage = std::int64_t{16} << 20;
    constexpr int SmallestShare = 16;
    if (available == 0 || (needed > LargeImage && available < needed / bestRatio / SmallestShare))
        RaiseImagingError("The file is too short for the image that it describes.");
}

} // namespace imaging
