// GIF's variant of LZW. The codes are those of one frame, without the framing of the sub-blocks.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

#include <optional>

namespace imaging::gif {

inline constexpr int BitsPerIndex = 8;

/// Gives the number of indices decoded before the codes ended, or nothing for corrupt codes.
std::optional<std::size_t> DecodeLZW(ByteView codes, int minimumCodeSize, ByteSpan indices);

/// With a minimum code size of `BitsPerIndex`. There must be at least one index.
Bytes EncodeLZW(ByteView indices);

} // namespace imaging::gif
