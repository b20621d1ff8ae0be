// One JPEG datastream, in a file of its own or inside a JNG. An error of libjpeg's is an EImagingError.
#pragma once

#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/ImageData.h"

namespace imaging {

struct JpegSettings {
    static constexpr int DefaultQuality = 90;
    /// Of the image, the longest side that libjpeg codes.
    static constexpr int LargestSide = 65500;

    int Quality = DefaultQuality;
    bool Progressive = false;
    /// Goes into APP2 segments, unless it needs more than they can hold. A JNG leaves it out: its
    /// chunks would be the place for one.
    ByteView IccProfile;
};

struct JpegReading {
    /// For the colours other than gray and CMYK: R8G8B8 or A8R8G8B8.
    TImageFormat ColorFormat = TImageFormat::R8G8B8;
    /// Whether the image takes the profile of the APP2 segments, when they hold one that is whole.
    bool TakesIccProfile = false;
};

/// Gray becomes Gray8, CMYK becomes A8R8G8B8, and the other colours take the colour format. Answers
/// false for an unknown colour space. Data that is cut short is no error. The reader is left just
/// behind the datastream.
bool DecodeJPEGStream(ByteReader& in, TImageData& image, JpegReading reading = {});

/// Takes Gray8, R8G8B8 and A8R8G8B8, whose alpha is dropped.
void EncodeJPEGStream(ByteWriter& out, const TImageData& image, JpegSettings settings);

} // namespace imaging
