#include "ImageLib/pixels/ImagingColors.h"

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

} // namespace imaging
