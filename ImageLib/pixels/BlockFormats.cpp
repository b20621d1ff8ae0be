#include "ImageLib/pixels/BlockFormats.h"

#include "ImageLib/core/ImagingError.h"

namespace imaging {

void UnpackSpecialData(const TImageData& blocks, std::uint8_t* /*pixels*/)
{
    RaiseImagingError("There is no decoder for {}.", blocks.Info().Name);
}

void PackSpecialData(const std::uint8_t* /*pixels*/, TImageData& blocks)
{
    RaiseImagingError("There is no encoder for {}.", blocks.Info().Name);
}

} // namespace imaging
