#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

namespace imaging {

/// The first entry with the least sum of channel differences, or -1 when every entry is as far
/// from the colour as a colour can be.
int FindColor(PaletteView palette, TColor32 color);

/// Entry i becomes the opaque gray i.
void FillGrayscalePalette(PaletteSpan palette);

/// An entry's index, read as bit fields with blue lowest, becomes its colour. Entries that the
/// fields cannot reach become zero.
void FillCustomPalette(PaletteSpan palette, int redBits, int greenBits, int blueBits, std::uint8_t alpha);

void SwapChannelsOfPalette(PaletteSpan palette, Channel first, Channel second);

} // namespace imaging
