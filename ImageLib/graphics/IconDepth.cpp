/*
 * Maps an icon's depth to a pixel format and to the palette of a blank image. The one-bit and
 * four-bit palettes come from the platform, the gray one is a plain ramp, and the 256 colours of
 * the hue palette are computed from a table of hues and two brightness ramps.
 */
#include "ImageLib/graphics/IconDepth.h"

namespace imaging {
namespace {

using namespace platform;

constexpr int ShadesPerSide = 6;

/// How strong each channel is, in thirds.
struct Hue {
    int R, G, B;
};

// Walks around the colour circle in 18 steps, from yellow through green, cyan, blue, magenta and
// red towards yellow again.
constexpr Hue Hues[] = {{3, 3, 0}, {2, 3, 0}, {1, 3, 0}, {0, 3, 0}, {0, 3, 1}, {0, 3, 2},
                        {0, 3, 3}, {0, 2, 3}, {0, 1, 3}, {0, 0, 3}, {1, 0, 3}, {2, 0, 3},
                        {3, 0, 3}, {3, 0, 2}, {3, 0, 1}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}};

/// By a channel's strength, its value in the first shade and what each further shade adds.
struct Ramp {
    std::array<int, 4> First;
    std::array<int, 4> Step;
};

// Climbs from a dark tone to the pure hue: strength 3 runs from 80 to 80 + 5 * 35 = 255, while
// strength 0 stays at 0.
constexpr Ramp Dark{{0, 25, 50, 80}, {0, 12, 24, 35}};
// Goes on from the hue towards white: strength 3 stays at 255, and strength 0 rises from 37 to 37
// + 5 * 35 = 212.
constexpr Ramp Light{{37, 87, 170, 255}, {35, 28, 14, 0}};

void AddShades(Palette& palette, Hue hue, const Ramp& ramp)
{
    for (int shade = 0; shade < ShadesPerSide; ++shade) {
        const auto level = [&](int strength) { return ramp.First[strength] + ramp.Step[strength] * shade; };
        palette.push_back(Rgb(level(hue.R), level(hue.G), level(hue.B)));
    }
}

void AddGrays(Palette& palette, int first, int last, int step)
{
    for (int gray = first; gray <= last; gray += step)
        palette.push_back(Rgb(gray, gray, gray));
}

// The parts must add up to 256 entries: 10 fixed colours, 20 grays, 18 hues with 12 shades each,
// and 10 fixed colours.
Palette HuePalette()
{
    Palette palette{
        White,          Rgb(0, 255, 255), Rgb(255, 0, 255),   Rgb(0, 0, 255),     Rgb(255, 255, 0),
        Rgb(0, 255, 0), Rgb(255, 0, 0),   Rgb(128, 128, 128), Rgb(160, 160, 164), Rgb(255, 251, 240)};
    AddGrays(palette, 14, 242, 12);
    for (const Hue hue : Hues) {
        AddShades(palette, hue, Dark);
        AddShades(palette, hue, Light);
    }
    palette.insert(palette.end(), {Rgb(166, 202, 240), Rgb(192, 220, 192), Rgb(192, 192, 192),
                                   Rgb(0, 128, 128), Rgb(128, 0, 128), Rgb(0, 0, 128), Rgb(128, 128, 0),
                                   Rgb(0, 128, 0), Rgb(128, 0, 0), Black});
    return palette;
}

Palette GrayPalette()
{
    Palette palette;
    AddGrays(palette, 0, 255, 1);
    return palette;
}

} // namespace

TPixelFormat PixelFormatOf(TIconDepth depth)
{
    using enum TPixelFormat;
    // Indexed by the enum's value, so the order must follow TIconDepth. Both 8-bit depths share a
    // format and differ in their palette.
    constexpr std::array Formats{pf1bit, pf4bit, pf8bit, pf8bit, pf24bit, pf32bit};
    return Formats.at(static_cast<std::size_t>(depth));
}

Palette DefaultPaletteOf(TIconDepth depth)
{
    switch (depth) {
    case TIconDepth::icd1Bit:
        return BlackWhitePalette();
    case TIconDepth::icd4Bit:
        return SixteenColorPalette();
    case TIconDepth::icd8Bit:
        return HuePalette();
    case TIconDepth::icd8BitGray:
        return GrayPalette();
    // The 24-bit and 32-bit depths store colours directly and get an empty palette.
    default:
        return {};
    }
}

} // namespace imaging
