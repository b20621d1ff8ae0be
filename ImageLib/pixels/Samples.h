// The scalings between the kinds of sample. Integer scalings truncate; the others round.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

namespace imaging {

/// 255 becomes 65535.
constexpr std::uint16_t ByteToWord(std::uint8_t value)
{
    return static_cast<std::uint16_t>(value * 65535 / 255);
}

/// 255 becomes 65280, which WordToByte takes to 254.
constexpr std::uint16_t ByteToHighByte(std::uint8_t value)
{
    return static_cast<std::uint16_t>(value << 8);
}

constexpr std::uint8_t WordToByte(std::uint16_t value)
{
    return static_cast<std::uint8_t>(value * 255 / 65535);
}

constexpr std::uint8_t HighByte(std::uint16_t value)
{
    return static_cast<std::uint8_t>(value >> 8);
}

constexpr float ByteToFloat(std::uint8_t value)
{
    return value * (1.0f / 255);
}

constexpr float WordToFloat(std::uint16_t value)
{
    return value * (1.0f / 65535);
}

inline std::uint8_t FloatToByte(double value)
{
    return RoundAndClamp<std::uint8_t>(value * 255);
}

inline std::uint16_t FloatToWord(double value)
{
    return RoundAndClamp<std::uint16_t>(value * 65535);
}

/// IEEE 754 binary16 to binary32, exactly.
float HalfToFloat(std::uint16_t half);
/// Rounds halves away from zero. What is too small becomes +0, what is too large infinity.
std::uint16_t FloatToHalf(float value);

inline constexpr TColorFPRec GrayConv{.B = 0.114f, .G = 0.587f, .R = 0.299f, .A = 0};

/// For integer samples a double holds the sum exactly.
template <class T>
constexpr double Luminance(ColorRec<T> color)
{
    return double{GrayConv.R} * color.R + double{GrayConv.G} * color.G + double{GrayConv.B} * color.B;
}

template <std::unsigned_integral Sample>
Sample GrayOf(ColorRec<Sample> color)
{
    return RoundAndClamp<Sample>(Luminance(color));
}

} // namespace imaging
