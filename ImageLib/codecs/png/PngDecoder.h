#pragma once

#include "ImageLib/codecs/png/Chunks.h"
#include "ImageLib/core/ImageData.h"

namespace imaging {

/// Answers false for a header that describes no image.
bool DecodePNGFrame(const PngHeader& header, ByteView data, TImageData& image);

/// Gives a decoded image the frame's palette, or turns its key colour into transparency.
void FinishFrame(const TFrameInfo& frame, TImageData& image);

/// The profile of an iCCP chunk's data; empty when the chunk or its zlib stream is damaged.
Bytes ReadColorProfile(ByteView chunk);

} // namespace imaging
