// A JNG frame: the colours as a JPEG, and the alpha channel as a gray image of its own.
#pragma once

#include "ImageLib/codecs/jpeg/JpegCoding.h"
#include "ImageLib/codecs/png/PngEncoder.h"

namespace imaging {

struct JngSettings {
    JpegSettings Color;
    bool LossyAlpha;
    PngSettings LosslessAlpha;
};

/// Answers false for a layout that cannot be decoded.
bool DecodeJNGFrame(const TFrameInfo& frame, TImageData& image);

/// Takes Gray8, A8Gray8, R8G8B8 and A8R8G8B8.
TFrameInfo EncodeJNGFrame(const TImageData& image, const JngSettings& settings);

} // namespace imaging
