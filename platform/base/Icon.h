// One icon or cursor, and the records that store it in a file.
#pragma once

#include "platform/base/Bitmap.h"
#include "platform/base/Stream.h"

#include <optional>

namespace platform {

/// A file stores a side in one byte, and this size as 0.
inline constexpr int LargestIconSide = 256;

constexpr int IconSideOf(std::uint8_t stored)
{
    return stored == 0 ? LargestIconSide : stored;
}

/// Laid out as in the file.
struct IconFileHeader {
    static constexpr std::uint16_t Icons = 1;
    static constexpr std::uint16_t Cursors = 2;

    std::uint16_t Reserved = 0;
    std::uint16_t Type = Icons;
    std::uint16_t Count = 1;
};

/// Laid out as in the file.
struct IconDirEntry {
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;
    std::uint8_t ColorCount = 0;
    std::uint8_t Reserved = 0;
    std::uint16_t Planes = 0;   ///< Of a cursor, the hotspot's x.
    std::uint16_t BitCount = 0; ///< Of a cursor, the hotspot's y.
    std::uint32_t DataSize = 0;
    std::uint32_t DataOffset = 0;
};

static_assert(std::endian::native == std::endian::little && sizeof(IconFileHeader) == 6 &&
              sizeof(IconDirEntry) == 16);

template <class Record>
void WriteRecord(Stream& stream, const Record& record)
{
    stream.Write(std::bit_cast<std::array<std::uint8_t, sizeof(Record)>>(record));
}

struct Hotspot {
    int X = 0;
    int Y = 0;

    bool operator==(const Hotspot&) const = default;
};

/// A picture, and a one-bit mask that is white where the background shows. A picture of 32 bits
/// goes by its own alpha instead, unless that is zero throughout, as old files leave it.
class Icon {
public:
    Icon() = default;
    /// With a hotspot it is a cursor. Throws for a side above LargestIconSide.
    Icon(Bitmap picture, Bitmap mask, std::optional<Hotspot> hotspot = {});

    /// Masks the pixels of that colour, and those with an alpha of zero.
    static Icon Masked(Bitmap picture, Color transparent);
    /// From the data block of a directory entry, stretched to the size. Nothing unless the block
    /// is a complete, uncompressed bitmap.
    static std::optional<Icon> FromData(ByteView block, int width, int height);

    bool Empty() const { return picture_.Empty(); }
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }
    const Bitmap& Picture() const { return picture_; }
    const Bitmap& Mask() const { return mask_; }
    std::optional<Hotspot> CursorHotspot() const { return hotspot_; }

    /// Lays the icon over the canvas. On a transparent canvas its pixels come out unchanged.
    void Draw(Bitmap& canvas, int left, int top) const;

    std::uint32_t DataSize() const;
    void WriteData(Stream& stream) const;
    /// Writes a file of this one image.
    void SaveToStream(Stream& stream) const;

private:
    bool HasAlpha() const;

    Bitmap picture_;
    Bitmap mask_;
    std::optional<Hotspot> hotspot_;
};

} // namespace platform
