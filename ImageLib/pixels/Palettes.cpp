/*
 * Searches and fills palettes in place, on memory that the caller owns. The fill routines derive
 * an entry from its index alone, so the old contents do not matter, while the channel swap
 * rearranges what is there. FindColor is the lookup that turns a colour back into an index.
 */
#include "ImageLib/pixels/Palettes.h"

#include "ImageLib/core/ImagingError.h"

#include <algorithm>
#include <cstdlib>

namespace imaging {

int FindColor(PaletteView palette, TColor32 color)
{
    const TColor32Rec wanted = ToColor32Rec(color);
    int nearest = -1;
    // The greatest possible distance, 1020. An entry must beat it to be chosen, so an empty
    // palette also gives -1.
    int least = 4 * 255;
    // An exact match ends the search, since no later entry can be nearer.
    for (int i = 0; i < std::ssize(palette) && least > 0; ++i) {
        const TColor32Rec entry = palette[i];
        const int distance = std::abs(entry.B - wanted.B) + std::abs(entry.G - wanted.G) +
                             std::abs(entry.R - wanted.R) + std::abs(entry.A - wanted.A);
        if (distance < least) {
            least = distance;
            nearest = i;
        }
    }
    return nearest;
}

void FillGrayscalePalette(PaletteSpan palette)
{
    try {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const auto gray = CheckedCast<std::uint8_t>(i);
            palette[i] = {gray, gray, gray, Opaque};
        }
    } catch (const std::exception&) {
        // Entries written before the failure keep their new gray.
        RaiseImagingError("Error while filling grayscale palette @{} with {} entries.",
                          AddressText(palette.data()), palette.size());
    }
}

void FillCustomPalette(PaletteSpan palette, int redBits, int greenBits, int blueBits, std::uint8_t alpha)
{
    const auto fitsByte = [](int bits) { return bits >= 0 && bits <= 8; };
    // Checked before any shift: the three widths then add up to 24 at most, which the entry count
    // below can hold.
    if (!fitsByte(redBits) || !fitsByte(greenBits) || !fitsByte(blueBits))
        RaiseImagingError("Error while filling custom palette @{} with {} entries.",
                          AddressText(palette.data()), palette.size());

    const auto level = [](std::size_t fields, int bits) {
        const std::size_t largest = (1u << bits) - 1;
        // A 3-bit field of 5 becomes 5 * 255 / 7 = 182. Without bits the divisor would be zero, so
        // the level is simply 0.
        return static_cast<std::uint8_t>(bits > 0 ? (fields & largest) * 255 / largest : 0);
    };
    std::ranges::fill(palette, TColor32Rec{});
    const std::size_t count = std::min(palette.size(), std::size_t{1} << (redBits + greenBits + blueBits));
    // With 3, 3 and 2 bits, index 224 has blue 0, green 0 and red 7, which makes full red.
    for (std::size_t i = 0; i < count; ++i)
        palette[i] = {level(i, blueBits), level(i >> blueBits, greenBits),
                      level(i >> (blueBits + greenBits), redBits), alpha};
}

void SwapChannelsOfPalette(PaletteSpan palette, Channel first, Channel second)
{
    // The channel number selects a member through an array without a check of its own, so it is
    // tested here.
    Require(IsChannel(first) && IsChannel(second), "a channel number must lie in 0..3");
    for (TColor32Rec& entry : palette)
        std::swap(entry[first], entry[second]);
}

} // namespace imaging
