/*
 * Converts single pixels between their stored bytes and 8-bit or float colours. Each kind of
 * format has a reader and a writer with its own working form: 16-bit words for channels, GrayPixel
 * for gray, floats, or a palette index. The generic routines choose the pair by the format's flags
 * and convert the working form to the colour asked for. The shorter routines skip that choice and
 * therefore suit just the layouts they assume. TranslatePixel joins a generic read to a generic
 * write, with a float colour in between. No state is kept between calls.
 */
#include "ImageLib/pixels/PixelAccess.h"

#include "ImageLib/pixels/Palettes.h"
#include "ImageLib/pixels/Samples.h"

namespace imaging {
namespace {

using platform::Load;
using platform::Store;

constexpr std::uint16_t OpaqueWord = 65535;

/// The pixel holds the first `info.BytesPerPixel` bytes of a colour record; the rest reads as zero.
template <class Record>
Record LoadLeading(const std::uint8_t* pixel, const TImageFormatInfo& info)
{
    Record record{};
    // In little-endian order the leading bytes become the low bits: a two-byte pixel 34 12 (hex)
    // loads as 0x1234. The limit keeps a wide pixel from overrunning the record.
    std::memcpy(&record, pixel, std::min<std::size_t>(info.BytesPerPixel, sizeof record));
    return record;
}

template <class Record>
void StoreLeading(std::uint8_t* pixel, const TImageFormatInfo& info, Record record)
{
    // Writes no more than the pixel's own bytes, so a two-byte pixel takes the low half of a
    // 32-bit word and its neighbour stays untouched.
    std::memcpy(pixel, &record, std::min<std::size_t>(info.BytesPerPixel, sizeof record));
}

// The exchange undoes itself, so the same routine serves reading and writing.
template <class T>
ColorRec<T> InStorageOrder(ColorRec<T> color, const TImageFormatInfo& info)
{
    if (info.IsRBSwapped)
        std::swap(color.R, color.B);
    return color;
}

template <class T>
ColorRec<T> Completed(ColorRec<T> stored, const TImageFormatInfo& info, T opaque)
{
    // Whatever was loaded into alpha is replaced here, be it ignored bits or the zero left by a
    // three-byte pixel.
    if (!info.HasAlphaChannel)
        stored.A = opaque;
    return InStorageOrder(stored, info);
}

bool HasByteChannels(const TImageFormatInfo& info)
{
    // Tells byte channels from word channels by size alone. Packed formats can be just as small,
    // so callers must test UsePixelFormat first.
    return info.BytesPerPixel <= static_cast<int>(sizeof(TColor32Rec));
}

/// Colours widen by 256, so a full field gives 65280. Alpha widens by 65535 / 255 instead: a full field
/// must stay opaque, or every opaque pixel of a 16-bit file would come out slightly transparent.
TColor64Rec Unpack(std::uint32_t bits, const TPixelFormatInfo& fields)
{
    TColor64Rec color{};
    for (const Channel c : AllChannels) {
        // A 5-bit field of 16 becomes 16 * 255 / 31 = 131. A channel without bits has mask 0 and
        // divisor 1, so it gives 0 instead of dividing by zero.
        const auto level = static_cast<std::uint8_t>(((bits & fields.BitMask[c]) >> fields.Shift[c]) * 255 /
                                                     fields.RecDiv[c]);
        color[c] = c == Channel::Alpha ? ByteToWord(level) : ByteToHighByte(level);
    }
    return color;
}

std::uint32_t Pack(TColor64Rec color, const TPixelFormatInfo& fields)
{
    std::uint32_t bits = 0;
    for (const Channel c : AllChannels)
        bits |= HighByte(color[c]) >> (8 - fields.BitCount[c]) << fields.Shift[c];
    return bits;
}

void SetNearestIndex(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette,
                     TColor32Rec color)
{
    // FindColor can answer -1, which is no index, so the conversion to unsigned is a checked one.
    // The whole palette may be searched for each pixel written.
    IndexSetDstPixel(pixel, info, CheckedCast<std::uint32_t>(FindColor(palette, ToColor32(color))));
}

void StoreGray8(std::uint8_t* pixel, const TImageFormatInfo& info, std::uint8_t gray, std::uint8_t alpha)
{
    pixel[0] = gray;
    // A pixel without alpha is one byte long; writing the second would change its neighbour.
    if (info.HasAlphaChannel)
        pixel[1] = alpha;
}

void StoreRgb8(std::uint8_t* pixel, TColor32Rec color)
{
    // Three single bytes rather than a 32-bit store, which would spill into the next pixel. Alpha
    // is dropped.
    pixel[0] = color.B;
    pixel[1] = color.G;
    pixel[2] = color.R;
}

} // namespace

TColor64Rec ChannelGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info)
{
    TColor64Rec color;
    // Packed formats come first because their fields do not fall on whole bytes; the size test
    // would take them for byte channels.
    if (info.UsePixelFormat)
        color = Unpack(LoadLeading<std::uint32_t>(pixel, info), *info.PixelFormat);
    else if (HasByteChannels(info))
        color = LoadLeading<TColor32Rec>(pixel, info).Map(ByteToWord);
    else
        color = LoadLeading<TColor64Rec>(pixel, info);
    // Comes last because the three ways above leave alpha and the order of red and blue as stored.
    return Completed(color, info, OpaqueWord);
}

void ChannelSetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, TColor64Rec color)
{
    // Exchanged before storing, because the field masks and the byte copies both work in stored
    // order.
    color = InStorageOrder(color, info);
    if (info.UsePixelFormat)
        StoreLeading(pixel, info, Pack(color, *info.PixelFormat));
    else if (HasByteChannels(info))
        StoreLeading(pixel, info, color.Map(WordToByte));
    else
        StoreLeading(pixel, info, color);
}

GrayPixel GrayGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info)
{
    switch (info.Format) {
    case TImageFormat::Gray8:
        return GrayPixel::FromWords(ByteToWord(pixel[0]), OpaqueWord);
    case TImageFormat::A8Gray8:
        return GrayPixel::FromWords(ByteToWord(pixel[0]), ByteToWord(pixel[1]));
    case TImageFormat::A16Gray16:
        return GrayPixel::FromWords(Load<std::uint16_t>(pixel), Load<std::uint16_t>(pixel + 2));
    default:
        // Moves the value to the top: Gray16 shifts by 48, Gray32 by 32 and Gray64 by 0. The pixel
        // must have 1 to 8 bytes, or the shift leaves its valid range.
        return {LoadLeading<std::uint64_t>(pixel, info) << (64 - 8 * info.BytesPerPixel), OpaqueWord};
    }
}

void GraySetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, GrayPixel gray)
{
    switch (info.Format) {
    case TImageFormat::Gray8:
    case TImageFormat::A8Gray8:
        return StoreGray8(pixel, info, WordToByte(gray.TopWord()), WordToByte(gray.Alpha));
    case TImageFormat::A16Gray16:
        // Gray at offset 0 and alpha at offset 2, just as GrayGetSrcPixel reads them.
        return Store(pixel, std::array{gray.TopWord(), gray.Alpha});
    default:
        // Keeps the top bits and drops the rest. A level made by FromWords has 48 zero bits below,
        // so a Gray64 pixel written from it gains no finer steps.
        return StoreLeading(pixel, info, gray.Level >> (64 - 8 * info.BytesPerPixel));
    }
}

TColorFPRec FloatGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& info)
{
    switch (info.Format) {
    case TImageFormat::R32F:
        // The single channel is red; green and blue become 0, so such a pixel reads as a shade of
        // red, not as gray.
        return {.R = Load<float>(pixel), .A = 1};
    case TImageFormat::R16F:
        return {.R = HalfToFloat(Load<std::uint16_t>(pixel)), .A = 1};
    case TImageFormat::A16R16G16B16F:
    case TImageFormat::A16B16G16R16F:
        // The words are loaded as raw half-float bits, and Map turns each into a float.
        return InStorageOrder(Load<TColor64Rec>(pixel).Map(HalfToFloat), info);
    default:
        return InStorageOrder(Load<TColorFPRec>(pixel), info);
    }
}

void FloatSetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, TColorFPRec color)
{
    switch (info.Format) {
    case TImageFormat::R32F:
        // Green, blue and alpha have no place here and are lost.
        return Store(pixel, color.R);
    case TImageFormat::R16F:
        return Store(pixel, FloatToHalf(color.R));
    case TImageFormat::A16R16G16B16F:
    case TImageFormat::A16B16G16R16F:
        return Store(pixel, InStorageOrder(color, info).Map(FloatToHalf));
    default:
        return Store(pixel, InStorageOrder(color, info));
    }
}

std::uint32_t IndexGetSrcPixel(const std::uint8_t* pixel, const TImageFormatInfo& /*info*/)
{
    return *pixel;
}

void IndexSetDstPixel(std::uint8_t* pixel, const TImageFormatInfo& info, std::uint32_t index)
{
    if (info.BytesPerPixel == 1)
        *pixel = static_cast<std::uint8_t>(index);
    else
        StoreLeading(pixel, info, index);
}

TColor32 GetPixel32Generic(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette)
{
    // The two common layouts are answered first, without the detour through 16-bit words.
    if (info.Format == TImageFormat::A8R8G8B8)
        return Load<TColor32>(pixel);
    if (info.Format == TImageFormat::R8G8B8)
        return ToColor32({pixel[0], pixel[1], pixel[2], Opaque});
    if (info.IsFloatingPoint)
        return ToColor32(FloatGetSrcPixel(pixel, info).Map(FloatToByte));
    if (info.HasGrayChannel)
        return ToColor32(GrayGetSrcPixel(pixel, info).AsColor().Map(WordToByte));
    if (info.IsIndexed)
        return ToColor32(palette[IndexGetSrcPixel(pixel, info)]);
    // The channel way takes whatever the tests above leave over, so it has to stay last.
    return ToColor32(ChannelGetSrcPixel(pixel, info).Map(WordToByte));
}

TColorFPRec GetPixelFPGeneric(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette)
{
    if (info.IsFloatingPoint)
        return FloatGetSrcPixel(pixel, info);
    if (info.HasGrayChannel)
        return GrayGetSrcPixel(pixel, info).AsColor().Map(WordToFloat);
    if (info.IsIndexed)
        return palette[IndexGetSrcPixel(pixel, info)].Map(ByteToFloat);
    return ChannelGetSrcPixel(pixel, info).Map(WordToFloat);
}

void SetPixel32Generic(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette, TColor32 color)
{
    const TColor32Rec bytes = ToColor32Rec(color);
    if (info.Format == TImageFormat::A8R8G8B8)
        Store(pixel, color);
    else if (info.Format == TImageFormat::R8G8B8)
        StoreRgb8(pixel, bytes);
    else if (info.IsFloatingPoint)
        FloatSetDstPixel(pixel, info, bytes.Map(ByteToFloat));
    else if (info.HasGrayChannel)
        GraySetDstPixel(pixel, info, GrayPixel::FromWords(ByteToWord(GrayOf(bytes)), ByteToWord(bytes.A)));
    else if (info.IsIndexed)
        SetNearestIndex(pixel, info, palette, bytes);
    else
        ChannelSetDstPixel(pixel, info, bytes.Map(ByteToWord));
}

void SetPixelFPGeneric(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView palette,
                       TColorFPRec color)
{
    if (info.IsFloatingPoint)
        FloatSetDstPixel(pixel, info, color);
    else if (info.HasGrayChannel)
        GraySetDstPixel(pixel, info,
                        GrayPixel::FromWords(FloatToWord(Luminance(color)), FloatToWord(color.A)));
    else if (info.IsIndexed)
        SetNearestIndex(pixel, info, palette, color.Map(FloatToByte));
    else
        ChannelSetDstPixel(pixel, info, color.Map(FloatToWord));
}

TColor32 GetPixel32ARGB8(const std::uint8_t* pixel, const TImageFormatInfo&, PaletteView)
{
    // The four bytes already lie in memory as a TColor32, so neither flags nor palette are
    // consulted.
    return Load<TColor32>(pixel);
}

TColorFPRec GetPixelFPARGB8(const std::uint8_t* pixel, const TImageFormatInfo&, PaletteView)
{
    return Load<TColor32Rec>(pixel).Map(ByteToFloat);
}

void SetPixel32ARGB8(std::uint8_t* pixel, const TImageFormatInfo&, PaletteView, TColor32 color)
{
    Store(pixel, color);
}

void SetPixelFPARGB8(std::uint8_t* pixel, const TImageFormatInfo&, PaletteView, TColorFPRec color)
{
    Store(pixel, color.Map(FloatToByte));
}

TColor32 GetPixel32Channel8Bit(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView)
{
    if (info.HasGrayChannel)
        return ToColor32({pixel[0], pixel[0], pixel[0], info.HasAlphaChannel ? pixel[1] : Opaque});
    return ToColor32({pixel[0], pixel[1], pixel[2], Opaque});
}

TColorFPRec GetPixelFPChannel8Bit(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView)
{
    // The palette is left empty because the 8-bit reader ignores it. Completed then sets a missing
    // alpha to exactly 1.
    return Completed(ToColor32Rec(GetPixel32Channel8Bit(pixel, info, {})).Map(ByteToFloat), info, 1.0f);
}

void SetPixel32Channel8Bit(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView, TColor32 color)
{
    const TColor32Rec bytes = ToColor32Rec(color);
    if (info.HasGrayChannel)
        StoreGray8(pixel, info, GrayOf(bytes), bytes.A);
    else
        StoreRgb8(pixel, bytes);
}

void SetPixelFPChannel8Bit(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView, TColorFPRec color)
{
    if (info.HasGrayChannel)
        StoreGray8(pixel, info, FloatToByte(Luminance(color)), FloatToByte(color.A));
    else
        StoreRgb8(pixel, color.Map(FloatToByte));
}

TColorFPRec GetPixelFPFloat32(const std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView)
{
    // Adds nothing but the palette parameter that the function pointers in TImageFormatInfo
    // require.
    return FloatGetSrcPixel(pixel, info);
}

void SetPixelFPFloat32(std::uint8_t* pixel, const TImageFormatInfo& info, PaletteView, TColorFPRec color)
{
    FloatSetDstPixel(pixel, info, color);
}

void TranslatePixel(const std::uint8_t* source, std::uint8_t* target, TImageFormat sourceFormat,
                    TImageFormat targetFormat, PaletteView sourcePalette, PaletteView targetPalette)
{
    // The source is read completely before the target is written, so both may be the same address.
    // An indexed target gets the nearest entry of its own palette, not the source's index.
    SetPixelFPGeneric(target, InfoOf(targetFormat), targetPalette,
                      GetPixelFPGeneric(source, InfoOf(sourceFormat), sourcePalette));
}

} // namespace imaging
