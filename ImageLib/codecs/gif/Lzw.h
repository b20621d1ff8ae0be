// GIF's variant of LZW: codes of growing width up to 12 bits, packed from the lowest bit on.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

namespace imaging {

/// Decodes until the pixels are filled or the codes end, and gives the number of pixels decoded.
/// Throws an EImagingError for codes that no encoder can have written.
std::size_t DecodeLZW(ByteView codes, int codeSize, ByteSpan pixels);

/// The code size that goes with EncodeLZW's result.
inline constexpr int EncodedCodeSize = 8;
Bytes EncodeLZW(ByteView pixels);

} // namespace imaging
