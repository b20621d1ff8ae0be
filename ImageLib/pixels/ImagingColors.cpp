#include "ImageLib/pixels/ImagingColors.h"

#include <cmath>

namespace imaging {
namespace {

template <class Sample>
ColorRec<Sample> FromYCbCr(Sample y, Sample cb, Sample cr)
{
    constexpr Sample Most = std::numeric_limits<Sample>::max();
    // The factors have five decimals. Scaled to integers they give exact sums, so a tie is a tie.
    constexpr std::int64_t Unit = 100'000;
    const std::int64_t blueness = cb - (Most / 2 + 1);
    const std::int64_t redness = cr - (Most / 2 + 1);
    const auto lumaPlus = [y](std::int64_t chroma) {
        return RoundAndClamp<Sample>(static_cast<double>(y * Unit + chroma) / Unit);
    };
    return {.B = lumaPlus(177'200 * blueness),
            .G = lumaPlus(-34'414 * blueness - 71'414 * redness),
            .R = lumaPlus(140'200 * redness),
            .A = Most};
}

template <class Sample>
ColorRec<Sample> FromCmyk(Sample c, Sample m, Sample y, Sample k)
{
    constexpr Sample Most = std::numeric_limits<Sample>::max();
    const auto lightUnder = [k](std::uint64_t ink) {
        return static_cast<Sample>(Most - (ink - ink * k / Most + k));
    };
    return {.B = lightUnder(y), .G = lightUnder(m), .R = lightUnder(c), .A = Most};
}

/// The inverse of the cube root with its linear foot, which L*a*b* applies to each of X, Y and Z.
double FromLabScale(double f)
{
    constexpr double Knee = 6.0 / 29;
    return f > Knee ? f * f * f : 3 * Knee * Knee * (f - 4.0 / 29);
}

/// From linear light to the sRGB curve.
double ToSrgbCurve(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

template <class Sample>
ColorRec<Sample> FromLab(Sample l, Sample a, Sample b)
{
    constexpr Sample Most = std::numeric_limits<Sample>::max();
    constexpr int Neutral = Most / 2 + 1;
    constexpr double Steps = (Most + 1) / 256.0;
    const double fy = (100.0 * l / Most + 16) / 116;
    const double fx = fy + (a - Neutral) / Steps / 500;
    const double fz = fy - (b - Neutral) / Steps / 200;

    // Both formats relate their colours to a D50 white. Adapting that white to the D65 white of sRGB by
    // scaling X, Y and Z comes to taking D65 as the white in the first place; other readers do so too,
    // and so a file's white is white on the screen, whichever white point it names.
    const double x = 0.95047 * FromLabScale(fx);
    const double y = FromLabScale(fy);
    const double z = 1.08883 * FromLabScale(fz);
    // From X, Y and Z to the linear light of the sRGB primaries, made for that white.
    const auto level = [](double linear) { return RoundAndClamp<Sample>(ToSrgbCurve(linear) * Most); };
    return {.B = level(0.0556434 * x - 0.2040259 * y + 1.0572252 * z),
            .G = level(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
            .R = level(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
            .A = Most};
}

} // namespace

TColor32Rec YCbCrToRGB(std::uint8_t y, std::uint8_t cb, std::uint8_t cr)
{
    return FromYCbCr(y, cb, cr);
}

TColor64Rec YCbCrToRGB16(std::uint16_t y, std::uint16_t cb, std::uint16_t cr)
{
    return FromYCbCr(y, cb, cr);
}

TColor32Rec CMYKToRGB(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k)
{
    return FromCmyk(c, m, y, k);
}

TColor64Rec CMYKToRGB16(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k)
{
    return FromCmyk(c, m, y, k);
}

TColor32Rec LabToRGB(std::uint8_t l, std::uint8_t a, std::uint8_t b)
{
    return FromLab(l, a, b);
}

TColor64Rec LabToRGB16(std::uint16_t l, std::uint16_t a, std::uint16_t b)
{
    return FromLab(l, a, b);
}

} // namespace imaging
