#pragma once

#include "ImageLib/codecs/png/Chunks.h"
#include "ImageLib/core/ImageData.h"

namespace imaging {

struct PngSettings {
    // The filter modes beyond the five RowFilter values.
    static constexpr int PaethForColor = 5;
    static constexpr int Adaptive = 6;
    static constexpr int DefaultLevel = 5;

    int FilterMode;
    int Level;
};

/// Takes Index8, and the gray and colour formats with 8 or 16 bits for each channel.
TFrameInfo EncodePNGFrame(const TImageData& image, PngSettings settings);

/// The data of an iCCP chunk, named by the profile's description where it can be; empty for no profile.
Bytes ColorProfileChunk(ByteView profile, PngSettings settings);

} // namespace imaging
