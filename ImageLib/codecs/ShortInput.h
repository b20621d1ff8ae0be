// What is asked of a file that may be cut short, before memory is taken for its image.
#pragma once

#include "ImageLib/core/ImagingError.h"

#include <algorithm>
#include <cstdint>

namespace imaging {

/// What a way of storing pixels lets one expect of the size of a file.
struct Packing {
    /// How many times smaller than the pixels a whole file can be.
    int BestRatio = 1;
    /// An image of up to this size is cheap enough to be made for any file.
    std::int64_t SmallImage = std::int64_t{4} << 20;
};

/// `needed` is the size of the data before it is packed. Nothing at all, or a sliver of a large image,
/// is a header that lies rather than a picture worth keeping.
inline void ExpectSomePixels(std::int64_t available, std::int64_t needed, Packing packing = {})
{
    constexpr int SmallestShare = 16;
    const bool isSliver = available < needed / std::max(packing.BestRatio, SmallestShare);
    if (available == 0 || (needed > packing.SmallImage && isSliver))
        RaiseImagingError("The file is too short for the image that it describes.");
}

} // namespace imaging
