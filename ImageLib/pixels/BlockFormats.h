// The special formats, which compress each 4 x 4 pixels into one block.
#pragma once

#include "ImageLib/core/ImageData.h"

namespace imaging {

/// `pixels` has the image's width and height, in its format's `SpecialNearestFormat`. An image from a
/// file may end inside its last blocks; it can be unpacked, whereas packing takes whole blocks only.
void UnpackSpecialData(const TImageData& blocks, std::uint8_t* pixels);
void PackSpecialData(const std::uint8_t* pixels, TImageData& blocks);

} // namespace imaging
