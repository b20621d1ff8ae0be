// Reading and writing one pixel of any ordinary format.
#pragma once

#include "ImageLib/pixels/ImagingFormats.h"

namespace imaging {

/// A pixel of a gray format. The level is aligned to the top of its 64 bits.
struct GrayPixel {
    std::uint64_t Level;
    std::uint16_t Alpha;

    static constexpr int BitsBelowTopWord = 48;

    static GrayPixel FromWords(std::uint16_t level, std::uint16_t alpha)
    {
        return {std::uint64_t{level} << BitsBelowTopWord, alpha};
    }
    std::uint16_t TopWord() const { return static_cast<std::uint16_t>(Level >> BitsBelowTopWord); }
    TColor64Rec AsColor() const { return {TopWord(), TopWord(), TopWord(), Alpha}; }
};

// One pair for each kind of format. A format without alpha reads as opaque, and red and blue arrive
// in their proper places whichever way round they are stored.

TColor64Rec ChannelGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info);
void ChannelSetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, TColor64Rec color);
GrayPixel GrayGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info);
void GraySetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, GrayPixel gray);
TColorFPRec FloatGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info);
void FloatSetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, TColorFPRec color);
std::uint32_t IndexGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info);
void IndexSetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, std::uint32_t index);

// For every ordinary format, by way of the routines above.

TColor32 GetPixel32Generic(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette);
TColorFPRec GetPixelFPGeneric(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette);
void SetPixel32Generic(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette,
                       TColor32 color);
void SetPixelFPGeneric(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette,
                       TColorFPRec color);

// The shorter ways of the common formats, reached through their TImageFormatInfo.

TColor32 GetPixel32ARGB8(const std::uint8_t* pixel, const TImageFormatInfo&, PaletteView);
TColorFPRec GetPixelFPARGB8(const std::uint8_t* pixel, const TImageFormatInfo&, PaletteView);
void SetPixel32ARGB8(std::uint8_t* pixel, const TImageFormatInfo&, PaletteView, TColor32 color);
void SetPixelFPARGB8(std::uint8_t* pixel, const TImageFormatInfo&, PaletteView, TColorFPRec color);

TColor32 GetPixel32Channel8Bit(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView);
TColorFPRec GetPixelFPChannel8Bit(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView);
void SetPixel32Channel8Bit(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView, TColor32 color);
void SetPixelFPChannel8Bit(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView, TColorFPRec color);

TColorFPRec GetPixelFPFloat32(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView);
void SetPixelFPFloat32(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView, TColorFPRec color);

/// Writes the colour of one pixel into a pixel of another format.
void TranslatePixel(const std::uint8_t* source, std::uint8_t* target, TImageFormat sourceFormat,
                    TImageFormat targetFormat, PaletteView sourcePalette, PaletteView targetPalette);

} // namespace imaging
