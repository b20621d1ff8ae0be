/*
 * Converts between 32-bit floats and 16-bit halves by splitting the bits into sign, exponent and
 * mantissa and joining them again at the other width. Both directions shift the exponent by the
 * difference of the biases and treat the top exponent and the subnormal halves apart.
 */
#include "ImageLib/pixels/Samples.h"

namespace imaging {
namespace {

constexpr int FloatMantissaBits = 23;
constexpr int HalfMantissaBits = 10;
constexpr int DroppedBits = FloatMantissaBits - HalfMantissaBits;
constexpr int FloatTopExponent = 255;
constexpr int HalfTopExponent = 31;
constexpr int BiasDifference = 127 - 15;
constexpr std::uint32_t HalfSign = 0x8000;
constexpr std::uint32_t HalfInfinity = HalfTopExponent << HalfMantissaBits;

constexpr std::uint32_t LowBits(std::uint32_t value, int count)
{
    return value & ((1u << count) - 1);
}

// Adds half of the last kept place, then cuts. 0x7FF000 gives 0x400, one bit more than a half's
// mantissa has, so callers must add the result to the exponent and not OR it.
constexpr std::uint32_t RoundOffDroppedBits(std::uint32_t mantissa)
{
    return (mantissa + (1u << (DroppedBits - 1))) >> DroppedBits;
}

} // namespace

float HalfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = (half & HalfSign) << 16;
    const std::uint32_t exponent = (half & ~HalfSign) >> HalfMantissaBits;
    const std::uint32_t mantissa = LowBits(half, HalfMantissaBits);

    // Zero and subnormals have no implicit leading one. Their mantissa counts steps of 2^-24, and
    // the product is exact.
    if (exponent == 0) {
        constexpr float SmallestHalf = 0x1p-24f;
        return std::bit_cast<float>(sign | std::bit_cast<std::uint32_t>(mantissa * SmallestHalf));
    }
    // The top exponent stays the top one, for infinity and NaN; 15, the exponent of 1.0, becomes
    // 127.
    const std::uint32_t widened = exponent == HalfTopExponent ? FloatTopExponent : exponent + BiasDifference;
    return std::bit_cast<float>(sign | widened << FloatMantissaBits | mantissa << DroppedBits);
}

std::uint16_t FloatToHalf(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = bits >> 16 & HalfSign;
    const int floatExponent = static_cast<int>(bits >> FloatMantissaBits & FloatTopExponent);
    const int exponent = floatExponent - BiasDifference;
    const std::uint32_t mantissa = LowBits(bits, FloatMantissaBits);

    if (floatExponent == FloatTopExponent)
        return sign | HalfInfinity | mantissa >> DroppedBits;
    if (exponent < -HalfMantissaBits)
        return 0;
    // The implicit one becomes a real bit and moves down. For 2^-25 the exponent is -10: the shift
    // by 11 leaves 0x1000, which rounds up to 1, the smallest half.
    if (exponent <= 0)
        return sign | RoundOffDroppedBits((mantissa | 1u << FloatMantissaBits) >> (1 - exponent));
    // A carry out of the mantissa runs into the exponent, which is just what rounding up means.
    return sign | std::min((exponent << HalfMantissaBits) + RoundOffDroppedBits(mantissa), HalfInfinity);
}

} // namespace imaging
