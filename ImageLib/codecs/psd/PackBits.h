// The run-length coding of the rows of a PSD file.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

namespace imaging {

/// Stops at the end of either span, and gives the number of bytes produced.
std::size_t DecodePackBits(ByteView source, ByteSpan target);

/// Gives the packed length. The target must have room for twice the source.
std::size_t EncodePackBits(ByteView source, ByteSpan target);

} // namespace imaging
