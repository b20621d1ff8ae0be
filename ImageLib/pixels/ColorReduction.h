// Median cut: chooses a palette for an image and an entry for each of its pixels.
#pragma once

#include "ImageLib/pixels/Conversions.h"

namespace imaging {

/// The steps of a reduction, which run in this order. The histogram and the boxes last from one call
/// to the next, so several images can be given one palette.
enum ReductionAction : unsigned {
    ActionClearHistogram = 1,
    ActionAddColors = 2,
    ActionMakePalette = 4, ///< Uses the histogram up.
    ActionMapImage = 8,
    AllReductionActions = ActionClearHistogram | ActionAddColors | ActionMakePalette | ActionMapImage,
};

/// `wantedColors` is brought into 2..4096, and the target palette must hold that many. Colours that
/// are equal under `channelMask` count as one.
void ReduceColorsMedianCut(const PixelRun& run, int wantedColors, std::uint8_t channelMask, unsigned actions);

} // namespace imaging
