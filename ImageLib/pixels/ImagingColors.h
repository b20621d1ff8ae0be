// Single pixels of other colour spaces as opaque RGB colours.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

namespace imaging {

TColor32Rec YCbCrToRGB(std::uint8_t y, std::uint8_t cb, std::uint8_t cr);
TColor64Rec YCbCrToRGB16(std::uint16_t y, std::uint16_t cb, std::uint16_t cr);

/// Zero means no ink.
TColor32Rec CMYKToRGB(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);
TColor64Rec CMYKToRGB16(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k);

/// CIE L*a*b* to sRGB. L runs from black at 0 to white at the greatest value. a and b are offset by half
/// the range, so that 128 (or 32768) is neutral, and count in steps of 1 (or 1/256).
TColor32Rec LabToRGB(std::uint8_t l, std::uint8_t a, std::uint8_t b);
TColor64Rec LabToRGB16(std::uint16_t l, std::uint16_t a, std::uint16_t b);

} // namespace imaging
