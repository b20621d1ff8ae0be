// The table that describes every pixel format.
#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

#include <array>
#include <string_view>

namespace imaging {

/// The side of the square that the special formats compress as one block.
inline constexpr int BlockSide = 4;

/// Where the channels of a packed format lie within its byte or word.
struct TPixelFormatInfo {
    ColorRec<std::uint8_t> BitCount;
    ColorRec<std::uint32_t> BitMask;
    ColorRec<std::uint8_t> Shift;
    /// The largest value of each field, or 1 for a channel without bits.
    ColorRec<std::uint8_t> RecDiv;
};

constexpr TPixelFormatInfo MakePixelFormatInfo(std::uint8_t alphaBits, std::uint8_t redBits,
                                               std::uint8_t greenBits, std::uint8_t blueBits)
{
    TPixelFormatInfo info{.BitCount = {blueBits, greenBits, redBits, alphaBits}};
    std::uint8_t shift = 0;
    for (const Channel channel : AllChannels) {
        const std::uint32_t largest = (1u << info.BitCount[channel]) - 1;
        info.BitMask[channel] = largest << shift;
        info.Shift[channel] = shift;
        info.RecDiv[channel] = static_cast<std::uint8_t>(std::max(largest, 1u));
        shift += info.BitCount[channel];
    }
    return info;
}

struct TImageFormatInfo {
    TImageFormat Format = TImageFormat::Unknown;
    std::string_view Name;
    int BytesPerPixel = 0; ///< 0 for the special formats.
    int ChannelCount = 0;
    int PaletteEntries = 0;
    bool HasGrayChannel = false;
    bool HasAlphaChannel = false;
    bool IsFloatingPoint = false;
    bool UsePixelFormat = false; ///< The format is packed, as `PixelFormat` describes.
    bool IsRBSwapped = false;
    TImageFormat RBSwapFormat = TImageFormat::Unknown; ///< The twin with red and blue exchanged.
    bool IsIndexed = false;
    bool IsSpecial = false; ///< Compressed in blocks, without routines for single pixels.
    const TPixelFormatInfo* PixelFormat = nullptr;

    /// The size of the pixel data in bytes. Throws when an `int` cannot hold it.
    int (*GetPixelsSizeProc)(TImageFormat, int width, int height) = nullptr;
    /// Brings a width and a height to what the format can store.
    void (*CheckDimensionsProc)(TImageFormat, int& width, int& height) = nullptr;

    TColor32 (*GetPixel32Proc)(const std::uint8_t* pixel, const TImageFormatInfo&, PaletteView) = nullptr;
    TColorFPRec (*GetPixelFPProc)(const std::uint8_t* pixel, const TImageFormatInfo&, PaletteView) = nullptr;
    void (*SetPixel32Proc)(std::uint8_t* pixel, const TImageFormatInfo&, PaletteView, TColor32) = nullptr;
    void (*SetPixelFPProc)(std::uint8_t* pixel, const TImageFormatInfo&, PaletteView, TColorFPRec) = nullptr;

    /// What a special format is decoded to and encoded from.
    TImageFormat SpecialNearestFormat = TImageFormat::Unknown;
};

/// By format number; null where there is no format. `Default` leads to the default format's record.
extern const std::array<const TImageFormatInfo*, FormatNumberCount> FormatInfoTable;

bool IsValidFormat(TImageFormat format);
/// The format must be valid.
const TImageFormatInfo& InfoOf(TImageFormat format);
/// Gives false and an empty record for a number that is no format.
bool GetFormatInfo(TImageFormat format, TImageFormatInfo& info);

inline constexpr std::string_view UnknownFormatName = "Unknown and unsupported format";
std::string_view GetFormatName(TImageFormat format);

int GetStdPixelsSize(TImageFormat format, int width, int height);
int GetDXTPixelsSize(TImageFormat format, int width, int height);
int GetBTCPixelsSize(TImageFormat format, int width, int height);
void CheckStdDimensions(TImageFormat format, int& width, int& height);
void CheckDXTDimensions(TImageFormat format, int& width, int& height);

} // namespace imaging
