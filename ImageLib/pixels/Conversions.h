// The conversions between ordinary pixel formats, one for each pair of kinds. "Channel" is the kind
// of the integer colour formats.
#pragma once

#include "ImageLib/pixels/ImagingFormats.h"

namespace imaging {

/// A run of pixels and the place for them in another format. A conversion writes every byte of it.
struct PixelRun {
    int Count;
    const std::uint8_t* Source;
    std::uint8_t* Target;
    const TImageFormatInfo& SourceInfo;
    const TImageFormatInfo& TargetInfo;
    PaletteView SourcePalette; ///< For an indexed source.
    PaletteSpan TargetPalette; ///< For an indexed target; the conversion fills it.
};

/// Picks among the routines below.
void ConvertPixels(const PixelRun& run);

void ChannelToChannel(const PixelRun& run);
void ChannelToGray(const PixelRun& run);
void ChannelToFloat(const PixelRun& run);
void ChannelToIndex(const PixelRun& run);
void GrayToChannel(const PixelRun& run);
void GrayToGray(const PixelRun& run);
void GrayToFloat(const PixelRun& run);
void GrayToIndex(const PixelRun& run);
void FloatToChannel(const PixelRun& run);
void FloatToGray(const PixelRun& run);
void FloatToFloat(const PixelRun& run);
void FloatToIndex(const PixelRun& run);
void IndexToChannel(const PixelRun& run);
void IndexToGray(const PixelRun& run);
void IndexToFloat(const PixelRun& run);
void IndexToIndex(const PixelRun& run);

} // namespace imaging
