#pragma once

#include "ImageLib/core/ImageData.h"
#include "ImageLib/pixels/MappingTable.h"

namespace imaging {

/// Both passes of the resampler for pixels of four byte-sized channels, on the widest vectors that
/// the processor has. The result equals the plain resampler's to the bit.
void VectorResample(const TImageData& source, TImageData& target, Point corner, const TMappingTable& columns,
                    const TMappingTable& rows);

} // namespace imaging
