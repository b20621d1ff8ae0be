// Single pixels of other colour spaces as opaque RGB colours.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

namespace imaging {

TColor32Rec YCbCrToRGB(std::uint8_t y, std::uint8_t cb, std::uint8_t cr);
TColor64Rec YCbCrToRGB16(std::uint16_t y, std::uint16_t cb, std::uint16_t cr);

/// Zero means no ink.
TColor32Rec CMYKToRGB(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);
TColor64Rec CMYKToRGB16(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k);

} // namespace imaging
