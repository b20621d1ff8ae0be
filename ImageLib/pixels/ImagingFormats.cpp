/*
 * Describes the pixel formats in a table that is built at compile time and read through InfoOf and
 * its neighbours. The rows of Formats come from three builders, for ordinary, bit-packed and
 * block-compressed formats, and FillFormatInfoTable arranges pointers to them by format number. A
 * description also carries the functions that compute sizes, adjust dimensions and access pixels,
 * so callers can work through it without a switch on the format. Some of these functions look up
 * the table again by format number.
 */
#include "ImageLib/pixels/ImagingFormats.h"

#include "ImageLib/pixels/PixelAccess.h"

#include <tuple>

namespace imaging {
namespace {

using enum TImageFormat;

// The values are single bits, so that a row can combine them with |.
enum Trait { Plain = 0, Gray = 1, Alpha = 2, Float = 4, Swapped = 8, Indexed = 16 };

// The pointer types are taken from TImageFormatInfo, so a routine whose signature does not match
// fails to compile.
struct PixelRoutines {
    decltype(TImageFormatInfo::GetPixel32Proc) Get32;
    decltype(TImageFormatInfo::GetPixelFPProc) GetFP;
    decltype(TImageFormatInfo::SetPixel32Proc) Set32;
    decltype(TImageFormatInfo::SetPixelFPProc) SetFP;
};

constexpr PixelRoutines Generic{GetPixel32Generic, GetPixelFPGeneric, SetPixel32Generic, SetPixelFPGeneric};
constexpr PixelRoutines Channel8Bit{GetPixel32Channel8Bit, GetPixelFPChannel8Bit, SetPixel32Channel8Bit,
                                    SetPixelFPChannel8Bit};
constexpr PixelRoutines Argb8{GetPixel32ARGB8, GetPixelFPARGB8, SetPixel32ARGB8, SetPixelFPARGB8};
// Only the floating-point accessors are special here; access as a 32-bit colour takes the generic
// way.
constexpr PixelRoutines Float32{GetPixel32Generic, GetPixelFPFloat32, SetPixel32Generic, SetPixelFPFloat32};

// The twin is the format with red and blue exchanged. Two such formats must name each other, as
// R16G16B16 and B16G16R16 do.
constexpr TImageFormatInfo Ordinary(TImageFormat format, std::string_view name, int bytes, int channels,
                                    int traits, PixelRoutines routines, TImageFormat twin = Unknown)
{
    return {.Format = format,
            .Name = name,
            .BytesPerPixel = bytes,
            .ChannelCount = channels,
            .PaletteEntries = (traits & Indexed) ? 1 << (8 * bytes) : 0,
            .HasGrayChannel = (traits & Gray) != 0,
            .HasAlphaChannel = (traits & Alpha) != 0,
            .IsFloatingPoint = (traits & Float) != 0,
            .IsRBSwapped = (traits & Swapped) != 0,
            .RBSwapFormat = twin,
            .IsIndexed = (traits & Indexed) != 0,
            .GetPixelsSizeProc = GetStdPixelsSize,
            .CheckDimensionsProc = CheckStdDimensions,
            .GetPixel32Proc = routines.Get32,
            .GetPixelFPProc = routines.GetFP,
            .SetPixel32Proc = routines.Set32,
            .SetPixelFPProc = routines.SetFP};
}

// As a variable template, each combination of widths is one object with static storage. Packed
// relies on that, because it keeps the address of its argument in the description.
template <int A, int R, int G, int B>
constexpr TPixelFormatInfo Fields = MakePixelFormatInfo(A, R, G, B);

constexpr TImageFormatInfo Packed(TImageFormat format, std::string_view name, int bytes,
                                  const TPixelFormatInfo& fields)
{
    // The channel count follows from the alpha width alone: A1R5G5B5 has four channels, and
    // X1R5G5B5 has three although it also fills 16 bits.
    const bool hasAlpha = fields.BitCount.A > 0;
    TImageFormatInfo info =
        Ordinary(format, name, bytes, hasAlpha ? 4 : 3, hasAlpha ? Alpha : Plain, Generic);
    info.UsePixelFormat = true;
    info.PixelFormat = &fields;
    return info;
}

constexpr TImageFormatInfo Special(TImageFormat format, std::string_view name, int channels, int traits,
                                   TImageFormat nearest)
{
    // Blocks have no single pixels, so the size of a pixel is 0 and the four accessors are null.
    // Callers must check IsSpecial before they use either.
    TImageFormatInfo info = Ordinary(format, name, 0, channels, traits, {});
    info.IsSpecial = true;
    info.GetPixelsSizeProc = format == BTC ? GetBTCPixelsSize : GetDXTPixelsSize;
    info.CheckDimensionsProc = CheckDXTDimensions;
    info.SpecialNearestFormat = nearest;
    return info;
}

// clang-format off
constexpr std::array Formats{
    //       format         name             bytes channels
    Ordinary(Index8,        "Index8",         1, 1, Indexed,                 Generic),
    Ordinary(Gray8,         "Gray8",          1, 1, Gray,                    Channel8Bit),
    Ordinary(A8Gray8,       "A8Gray8",        2, 2, Gray | Alpha,            Channel8Bit),
    Ordinary(Gray16,        "Gray16",         2, 1, Gray,                    Generic),
    Ordinary(Gray32,        "Gray32",         4, 1, Gray,                    Generic),
    Ordinary(Gray64,        "Gray64",         8, 1, Gray,                    Generic),
    Ordinary(A16Gray16,     "A16Gray16",      4, 2, Gray | Alpha,            Generic),
    Packed  (X5R1G1B1,      "X5R1G1B1",       1, Fields<0, 1, 1, 1>),
    Packed  (R3G3B2,        "R3G3B2",         1, Fields<0, 3, 3, 2>),
    Packed  (R5G6B5,        "R5G6B5",         2, Fields<0, 5, 6, 5>),
    Packed  (A1R5G5B5,      "A1R5G5B5",       2, Fields<1, 5, 5, 5>),
    Packed  (A4R4G4B4,      "A4R4G4B4",       2, Fields<4, 4, 4, 4>),
    Packed  (X1R5G5B5,      "X1R5G5B5",       2, Fields<0, 5, 5, 5>),
    Packed  (X4R4G4B4,      "X4R4G4B4",       2, Fields<0, 4, 4, 4>),
    Ordinary(R8G8B8,        "R8G8B8",         3, 3, Plain,                   Channel8Bit),
    Ordinary(A8R8G8B8,      "A8R8G8B8",       4, 4, Alpha,                   Argb8),
    Ordinary(X8R8G8B8,      "X8R8G8B8",       4, 3, Plain,                   Channel8Bit),
    Ordinary(R16G16B16,     "R16G16B16",      6, 3, Plain,                   Generic, B16G16R16),
    Ordinary(A16R16G16B16,  "A16R16G16B16",   8, 4, Alpha,                   Generic, A16B16G16R16),
    Ordinary(B16G16R16,     "B16G16R16",      6, 3, Swapped,                 Generic, R16G16B16),
    Ordinary(A16B16G16R16,  "A16B16G16R16",   8, 4, Alpha | Swapped,         Generic, A16R16G16B16),
    Ordinary(R32F,          "R32F",           4, 1, Float,                   Float32),
    Ordinary(A32R32G32B32F, "A32R32G32B32F", 16, 4, Float | Alpha,           Float32, A32B32G32R32F),
    Ordinary(A32B32G32R32F, "A32B32G32R32F", 16, 4, Float | Alpha | Swapped, Float32, A32R32G32B32F),
    Ordinary(R16F,          "R16F",           2, 1, Float,                   Generic),
    Ordinary(A16R16G16B16F, "A16R16G16B16F",  8, 4, Float | Alpha,           Generic, A16B16G16R16F),
    Ordinary(A16B16G16R16F, "A16B16G16R16F",  8, 4, Float | Alpha | Swapped, Generic, A16R16G16B16F),
    Special (DXT1,          "DXT1",              4, Alpha,                   A8R8G8B8),
    Special (DXT3,          "DXT3",              4, Alpha,                   A8R8G8B8),
    Special (DXT5,          "DXT5",              4, Alpha,                   A8R8G8B8),
    Special (BTC,           "BTC",               1, Plain,                   Gray8),
    Special (ATI1N,         "ATI1N",             1, Plain,                   Gray8),
    Special (ATI2N,         "ATI2N",             2, Plain,                   A8R8G8B8),
};
// clang-format on

constexpr std::size_t NumberOf(TImageFormat format)
{
    return static_cast<std::size_t>(format);
}

constexpr auto FillFormatInfoTable()
{
    // Numbers without a row stay null, which is how IsValidFormat recognises them. The pointers
    // lead into Formats, which has static storage and so outlasts all use of the table.
    std::array<const TImageFormatInfo*, FormatNumberCount> table{};
    for (const TImageFormatInfo& info : Formats)
        table[NumberOf(info.Format)] = &info;
    // This must follow the loop, which sets the pointer copied here. The Format field found under
    // Default is therefore that of the actual format.
    table[NumberOf(Default)] = table[NumberOf(DefaultImageFormat)];
    return table;
}

// Width and height are copies, so rounding them up to whole blocks does not reach the caller's
// values.
int PixelsInWholeBlocks(TImageFormat format, int width, int height)
{
    CheckDXTDimensions(format, width, height);
    return CheckedProduct<int>(width, height);
}

} // namespace

// constinit guarantees that the table is ready before dynamic initialisation starts, so
// initialisers in other source files can look up formats.
constinit const std::array<const TImageFormatInfo*, FormatNumberCount> FormatInfoTable =
    FillFormatInfoTable();

bool IsValidFormat(TImageFormat format)
{
    // The bound must be tested first, since the second test reads the table.
    return NumberOf(format) < FormatInfoTable.size() && FormatInfoTable[NumberOf(format)];
}

const TImageFormatInfo& InfoOf(TImageFormat format)
{
    Require(IsValidFormat(format), "the pixel format must be a known one");
    return *FormatInfoTable[NumberOf(format)];
}

bool GetFormatInfo(TImageFormat format, TImageFormatInfo& info)
{
    const bool known = IsValidFormat(format);
    // For an unknown format the caller's structure is reset and does not keep old contents.
    info = known ? InfoOf(format) : TImageFormatInfo{};
    return known;
}

std::string_view GetFormatName(TImageFormat format)
{
    return IsValidFormat(format) ? InfoOf(format).Name : UnknownFormatName;
}

int GetStdPixelsSize(TImageFormat format, int width, int height)
{
    // A 10 by 10 image in R8G8B8 takes 10 * 10 * 3 = 300 bytes. An unknown format gives 0 and does
    // not reach the check in InfoOf.
    return IsValidFormat(format) ? CheckedProduct<int>(width, height, InfoOf(format).BytesPerPixel) : 0;
}

int GetDXTPixelsSize(TImageFormat format, int width, int height)
{
    // With blocks of 4 by 4 pixels, a 5 by 5 image counts as 8 by 8, which is 64 pixels: 32 bytes
    // in DXT1 and 64 in DXT5.
    const int pixelsPerByte = format == DXT1 || format == ATI1N ? 2 : 1;
    return PixelsInWholeBlocks(format, width, height) / pixelsPerByte;
}

int GetBTCPixelsSize(TImageFormat format, int width, int height)
{
    // The same 64 pixels take 16 bytes here.
    constexpr int PixelsPerByte = 4;
    return PixelsInWholeBlocks(format, width, height) / PixelsPerByte;
}

// Ordinary formats accept any dimensions, but their descriptions still need a function to call.
void CheckStdDimensions(TImageFormat /*format*/, int& /*width*/, int& /*height*/) {}

void CheckDXTDimensions(TImageFormat /*format*/, int& width, int& height)
{
    // The mask works because the side of a block is a power of two. For a side of 4, a length of 5
    // becomes 8 & -4 = 8, while 8 becomes 11 & -4 = 8 and 0 stays 0.
    const auto roundUp = [](int length) { return CheckedSum<int>(length, BlockSide - 1) & -BlockSide; };
    // Both lengths are rounded before either is stored, so an exception from the second would
    // leave the first unchanged.
    std::tie(width, height) = std::pair(roundUp(width), roundUp(height));
}

} // namespace imaging
