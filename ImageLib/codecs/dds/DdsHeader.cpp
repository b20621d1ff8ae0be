/*
 * Translates between the 128 bytes at the start of a DDS file and the Surface and TextureLayout
 * that loading and saving work with. Both directions share the table KnownFormats: parsing
 * searches it for the entry that agrees with the flags, the code or bit count and the masks, while
 * writing takes the first entry of the wanted format. The header is copied to and from memory as
 * one block. The layout also tells how many sub-images there are and how large the one at a given
 * index is.
 */
#include "ImageLib/codecs/dds/DdsHeader.h"

#include "ImageLib/core/ImagingUtility.h"

#include <algorithm>

namespace imaging::dds {
namespace {

using enum TImageFormat;

// The characters keep their order in memory, so the code can be compared with a header field
// loaded as raw bytes and reads as text when stored.
constexpr std::uint32_t FourCC(std::string_view code)
{
    return std::bit_cast<std::uint32_t>(std::array{code[0], code[1], code[2], code[3]});
}

constexpr std::uint32_t Magic = FourCC("DDS ");

// Which fields of the header are filled in.
constexpr std::uint32_t HasCaps = 0x1;
constexpr std::uint32_t HasHeight = 0x2;
constexpr std::uint32_t HasWidth = 0x4;
constexpr std::uint32_t HasPitch = 0x8;
constexpr std::uint32_t HasPixelFormat = 0x1000;
constexpr std::uint32_t HasMipMapCount = 0x20000;
constexpr std::uint32_t HasLinearSize = 0x80000;
constexpr std::uint32_t HasDepth = 0x800000;

// The flags of the pixel format.
constexpr std::uint32_t AlphaPixels = 0x1;
constexpr std::uint32_t Coded = 0x4;
constexpr std::uint32_t Rgb = 0x40;
constexpr std::uint32_t Luminance = 0x20000;
constexpr std::uint32_t BumpLuminance = 0x40000;
constexpr std::uint32_t BumpDuDv = 0x80000;

constexpr std::uint32_t Caps1Complex = 0x8;
constexpr std::uint32_t Caps1Texture = 0x1000;
constexpr std::uint32_t Caps1MipMap = 0x400000;
constexpr std::uint32_t Caps2CubeMap = 0x200;
constexpr std::uint32_t Caps2FirstFace = 0x400;
constexpr std::uint32_t Caps2Volume = 0x200000;

// One bit for each face, from the first up: 1 gives 0x400 and 6 gives 0xFC00.
constexpr std::uint32_t FaceBits(int faces)
{
    return Caps2FirstFace * ((1u << faces) - 1);
}

struct ChannelMasks {
    std::uint32_t Red, Green, Blue, Alpha;

    bool operator==(const ChannelMasks&) const = default;
};

// These two lie in memory as they do in the file.

struct PixelFormat {
    std::uint32_t Size = sizeof(PixelFormat);
    std::uint32_t Flags = 0;
    std::uint32_t Code = 0;
    std::uint32_t BitCount = 0;
    ChannelMasks Masks{};
};

struct Header {
    std::uint32_t Signature = Magic;
    // The signature is not counted, which leaves 124.
    std::uint32_t Size = HeaderSize - sizeof Magic;
    std::uint32_t Flags = HasCaps | HasHeight | HasWidth | HasPixelFormat | HasLinearSize;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::uint32_t PitchOrLinearSize = 0;
    std::int32_t Depth = 0;
    std::uint32_t MipMapCount = 0;
    std::array<std::uint32_t, 11> Reserved{};
    PixelFormat Pixels;
    std::uint32_t Caps1 = Caps1Texture;
    std::uint32_t Caps2 = 0;
    std::array<std::uint32_t, 3> Unused{};
};

// The parts add up to 32 + 44 + 32 + 8 + 12 = 128 bytes. A field added or widened without taking
// from the reserved ones would shift what follows it.
static_assert(sizeof(Header) == HeaderSize);

// CodeOrBitCount is a code when the flags are Coded, and otherwise the bits per pixel. Masks that
// are all zero are not compared. SwapsRedAndBlue marks pixels with red in the lowest byte, which
// have to be exchanged after reading.
struct KnownFormat {
    TImageFormat Format;
    std::uint32_t Flags;
    std::uint32_t CodeOrBitCount;
    ChannelMasks Masks{};
    bool SwapsRedAndBlue = false;
};

// A format is written as the first of its entries says.
// clang-format off
constexpr KnownFormat KnownFormats[] = {
    {DXT1,          Coded, FourCC("DXT1")},
    {DXT3,          Coded, FourCC("DXT3")},
    {DXT5,          Coded, FourCC("DXT5")},
    {ATI1N,         Coded, FourCC("ATI1")},
    {ATI2N,         Coded, FourCC("ATI2")},
    {A16B16G16R16,  Coded, 36},
    {R16F,          Coded, 111},
    {A16B16G16R16F, Coded, 113},
    {R32F,          Coded, 114},
    {A32B32G32R32F, Coded, 116},
    {A4R4G4B4,      Rgb | AlphaPixels,       16, {0x0F00,   0x00F0, 0x000F,   0xF000}},
    {A1R5G5B5,      Rgb | AlphaPixels,       16, {0x7C00,   0x03E0, 0x001F,   0x8000}},
    {A8R8G8B8,      Rgb | AlphaPixels,       32, {0xFF0000, 0xFF00, 0x0000FF, 0xFF000000}},
    {A8R8G8B8,      Rgb | AlphaPixels,       32, {0x0000FF, 0xFF00, 0xFF0000, 0xFF000000}, true},
    {R3G3B2,        Rgb,                      8, {0xE0,     0x1C,   0x03,     0}},
    {X4R4G4B4,      Rgb,                     16, {0x0F00,   0x00F0, 0x000F,   0}},
    {X1R5G5B5,      Rgb,                     16, {0x7C00,   0x03E0, 0x001F,   0}},
    {R5G6B5,        Rgb,                     16, {0xF800,   0x07E0, 0x001F,   0}},
    {R8G8B8,        Rgb,                     24, {0xFF0000, 0xFF00, 0x0000FF, 0}},
    {R8G8B8,        Rgb,                     24, {0x0000FF, 0xFF00, 0xFF0000, 0}, true},
    {X8R8G8B8,      Rgb,                     32, {0xFF0000, 0xFF00, 0x0000FF, 0}},
    {X8R8G8B8,      Rgb,                     32, {0x0000FF, 0xFF00, 0xFF0000, 0}, true},
    {Gray8,         Luminance,                8, {0x00FF,   0,      0,        0}},
    {Gray16,        Luminance,               16, {0xFFFF,   0,      0,        0}},
    {A8Gray8,       Luminance | AlphaPixels, 16, {0x00FF,   0,      0,        0xFF00}},
    {X8R8G8B8,      BumpLuminance,           32, {0x0000FF, 0xFF00, 0xFF0000, 0}, true},
    {A8Gray8,       BumpDuDv,                16},
    {A8R8G8B8,      BumpDuDv,                32, {0x0000FF, 0xFF00, 0xFF0000, 0xFF000000}, true},
    {A16B16G16R16,  BumpDuDv,                64},
};
// clang-format on

/// Of the flags that a file sets, those that decide its format.
std::uint32_t DecidingFlags(std::uint32_t flags)
{
    // The first kind that is set wins, so a code outweighs any other flag. The alpha flag is kept
    // for Rgb and Luminance, where it separates entries such as A8R8G8B8 and X8R8G8B8, and dropped
    // elsewhere. A result of 0 matches no entry of the table.
    for (const std::uint32_t kind : {Coded, Rgb, Luminance, BumpLuminance, BumpDuDv})
        if (flags & kind)
            return kind == Rgb || kind == Luminance ? kind | (flags & AlphaPixels) : kind;
    return 0;
}

bool MasksMatch(ChannelMasks masks, const KnownFormat& known)
{
    // Writers disagree about the masks of gray pixels, and leave an unused alpha mask standing.
    if ((known.Flags & Luminance) || known.Masks == ChannelMasks{})
        return true;
    // A 32-bit format without the alpha flag thus still matches X8R8G8B8 when its alpha mask is
    // 0xFF000000.
    if (known.Masks.Alpha == 0)
        masks.Alpha = 0;
    return masks == known.Masks;
}

const KnownFormat* FindFormat(const PixelFormat& pixels)
{
    const std::uint32_t flags = DecidingFlags(pixels.Flags);
    // The field that does not apply is ignored, so a coded format may state any bit count.
    const std::uint32_t codeOrBitCount = flags == Coded ? pixels.Code : pixels.BitCount;
    for (const KnownFormat& known : KnownFormats)
        if (known.Flags == flags && known.CodeOrBitCount == codeOrBitCount && MasksMatch(pixels.Masks, known))
            return &known;
    return nullptr;
}

PixelFormat PixelFormatOf(TImageFormat format)
{
    // Finding the first entry matters for formats listed more than once: A8R8G8B8 is written with
    // blue in the lowest byte, the order that needs no exchange.
    const auto* known = std::ranges::find(KnownFormats, format, &KnownFormat::Format);
    Require(known != std::end(KnownFormats), "the pixel format must be one that DDS has");
    if (known->Flags == Coded)
        return {.Flags = Coded, .Code = known->CodeOrBitCount};
    return {.Flags = known->Flags, .BitCount = known->CodeOrBitCount, .Masks = known->Masks};
}

std::optional<TextureLayout> LayoutOf(const Header& header)
{
    // A volume needs both marks. With the capability alone, the depth field is not believed and
    // the texture counts as flat unless it is a cube map.
    const bool isVolume = (header.Caps2 & Caps2Volume) && (header.Flags & HasDepth);
    const bool isCubeMap = (header.Caps2 & Caps2CubeMap) != 0;
    // The count is compared while still unsigned, so that a huge one cannot turn negative in the
    // cast below. The limit also keeps levels at 31 or less, within what Halved can shift by.
    if (header.Width < 1 || header.Height < 1 || header.MipMapCount > MostMipMaps || (isVolume && isCubeMap))
        return std::nullopt;

    TextureLayout layout{.Top = {header.Width, header.Height},
                         .MipMapCount = std::max(static_cast<int>(header.MipMapCount), 1)};
    if (isVolume) {
        layout.Kind = TextureKind::Volume;
        layout.Depth = header.Depth;
    } else if (isCubeMap) {
        layout.Kind = TextureKind::CubeMap;
        // Counts the faces that are present, so a partial cube map has a depth below 6. With none
        // marked the depth is 0, and the header is refused like a volume of no slices.
        layout.Depth = std::popcount(header.Caps2 & FaceBits(CubeFaces));
    }
    return layout.Depth > 0 ? std::optional(layout) : std::nullopt;
}

// Sides round down but never vanish: 5 gives 2, 1 and then 1 again.
int Halved(int size, int times)
{
    return std::max(size >> times, 1);
}

} // namespace

int TextureLayout::SubImageCount() const
{
    return Kind == TextureKind::Volume ? GetVolumeLevelCount(Depth, MipMapCount) : Depth * MipMapCount;
}

// In a volume the slices halve from level to level as well, so whole levels are taken off the
// index: with 4 slices at the top, index 5 leaves 1 after the first level and lies in level 1.
// Elsewhere the levels repeat for each face: with 3 levels, index 7 is level 1 of the third face.
Extent TextureLayout::ComputeSubImageSize(int index) const
{
    int level = 0;
    if (Kind == TextureKind::Volume)
        while (index >= Halved(Depth, level))
            index -= Halved(Depth, level++);
    else
        level = index % MipMapCount;
    return {Halved(Top.Width, level), Halved(Top.Height, level)};
}

int Surface::DataSize(Extent extent) const
{
    return InfoOf(Format).GetPixelsSizeProc(Format, extent.Width, extent.Height);
}

bool IsHeader(ByteView bytes)
{
    // The load below copies a whole Header, so anything but the full 128 bytes is turned away
    // first.
    if (bytes.size() != HeaderSize)
        return false;
    const auto header = platform::Load<Header>(bytes.data());
    return header.Signature == Magic && (header.Caps1 & Caps1Texture);
}

std::optional<Surface> ParseHeader(ByteView bytes)
{
    if (!IsHeader(bytes))
        return std::nullopt;
    const auto header = platform::Load<Header>(bytes.data());
    const KnownFormat* known = FindFormat(header.Pixels);
    const auto layout = LayoutOf(header);
    if (!known || !layout)
        return std::nullopt;

    // The number counts as a pitch only if that flag stands alone. When both flags are set, or
    // neither, it is taken as the size of the first sub-image.
    Surface surface{*layout, known->Format, known->SwapsRedAndBlue,
                    (header.Flags & (HasPitch | HasLinearSize)) == HasPitch, header.PitchOrLinearSize};
    // Rows of blocks are never padded, whatever pitch is claimed for them.
    if (surface.HasPitch && InfoOf(surface.Format).IsSpecial) {
        surface.HasPitch = false;
        surface.PitchOrLinearSize = 0;
    }
    return surface;
}

Bytes MakeHeader(const TextureLayout& layout, const TImageData& first)
{
    // The flags start out with HasLinearSize, so the size given here is that of the whole first
    // sub-image and not a pitch.
    Header header{.Height = layout.Top.Height,
                  .Width = layout.Top.Width,
                  .PitchOrLinearSize = CheckedCast<std::uint32_t>(first.Size()),
                  .Pixels = PixelFormatOf(first.Format)};
    // A single level is left unstated; LayoutOf reads the zero back as one level.
    if (layout.MipMapCount > 1) {
        header.Flags |= HasMipMapCount;
        header.Caps1 |= Caps1Complex | Caps1MipMap;
        header.MipMapCount = layout.MipMapCount;
    }
    if (layout.Kind == TextureKind::CubeMap) {
        header.Caps1 |= Caps1Complex;
        // The faces are marked from the first one up, so the sub-images must come in that order
        // without gaps.
        header.Caps2 = Caps2CubeMap | FaceBits(layout.Depth);
    } else if (layout.Kind == TextureKind::Volume) {
        header.Flags |= HasDepth;
        header.Caps1 |= Caps1Complex;
        header.Caps2 = Caps2Volume;
        header.Depth = layout.Depth;
    }

    Bytes bytes(HeaderSize);
    platform::Store(bytes.data(), header);
    return bytes;
}

} // namespace imaging::dds
