/*
 * Turns the stored form of an icon or cursor into a picture with its mask and back, and draws it.
 * `FromData` checks the header and the length of the block before it takes palette, picture rows
 * and mask rows in that order; `WriteData` produces the same order, and `SaveToStream` puts the
 * file's own header and one directory entry before it. When drawing, `HasAlpha` decides whether
 * the picture's alpha or the mask tells which pixels show.
 */
#include "platform/base/Icon.h"

#include "platform/base/Checked.h"

#include <fmt/core.h>

namespace platform {
namespace {

using enum TPixelFormat;

/// Laid out as in the file. Later versions are longer and begin alike.
struct InfoHeader {
    std::uint32_t Size = sizeof(InfoHeader);
    std::int32_t Width = 0;
    std::int32_t Height = 0; ///< Of the picture and the mask together.
    std::uint16_t Planes = 1;
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ImageSize = 0;
    std::int32_t XResolution = 0;
    std::int32_t YResolution = 0;
    std::uint32_t ColorsUsed = 0;
    std::uint32_t ColorsImportant = 0;
};

// The struct is copied to and from the file as raw bytes, so it must have no padding.
static_assert(sizeof(InfoHeader) == 40);

// A height below 2 cannot hold a row of picture and a row of mask; negative heights fall out here
// too. `pf16bit` is not tried, since the bit count alone cannot tell it from 15 bits.
std::optional<TPixelFormat> FormatOf(const InfoHeader& header)
{
    if (header.Size < sizeof header || header.Compression != 0 || header.Width < 1 || header.Height < 2)
        return std::nullopt;
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf24bit, pf32bit})
        if (BitsPerPixel(format) == header.BitCount)
            return format;
    return std::nullopt;
}

Palette ReadPalette(ByteView table)
{
    Palette palette;
    for (std::size_t offset = 0; offset < table.size(); offset += sizeof(Color))
        palette.push_back(Load<Color>(&table[offset]));
    return palette;
}

/// Takes the rows off the front of the data, for as long as there are any.
void ReadRows(ByteView& data, Bitmap& bitmap)
{
    // The file begins with the bottom row, a Bitmap with the top one. When the data ends early,
    // the upper rows keep their zeros; an incomplete row is not used.
    for (int y = bitmap.Height() - 1; y >= 0 && data.size() >= bitmap.Row(y).size(); --y) {
        const ByteSpan row = bitmap.Row(y);
        std::ranges::copy(data.first(row.size()), row.begin());
        data = data.subspan(row.size());
    }
}

void WriteRows(Stream& stream, const Bitmap& bitmap)
{
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        stream.Write(bitmap.Row(y));
}

// Weighs each colour by its alpha, scaled by 255 to stay in integers. White with alpha 128 over
// opaque black has shares of 32640 and 32385, a total of 65025, and gives a gray of 128 with alpha
// 255.
Color Over(Color top, Color bottom)
{
    const int topShare = top.A * 255;
    const int bottomShare = bottom.A * (255 - top.A);
    // Covers an opaque top and a fully transparent bottom. It also keeps the total below from
    // being zero.
    if (bottomShare == 0)
        return top;
    const int total = topShare + bottomShare;
    const auto mixed = [&](int above, int below) {
        return static_cast<std::uint8_t>((above * topShare + below * bottomShare + total / 2) / total);
    };
    return {mixed(top.B, bottom.B), mixed(top.G, bottom.G), mixed(top.R, bottom.R),
            static_cast<std::uint8_t>(total / 255)};
}

} // namespace

Icon::Icon(Bitmap picture, Bitmap mask, std::optional<Hotspot> hotspot)
    : picture_(std::move(picture)), mask_(std::move(mask)), hotspot_(hotspot)
{
    // The parameters have been moved from by now, so the checks read the members. Drawing uses the
    // same coordinates for picture and mask and relies on their equal size.
    Require(mask_.PixelFormat() == pf1bit && mask_.Width() == Width() && mask_.Height() == Height(),
            "the mask must have one bit for each pixel");
    if (std::max(Width(), Height()) > LargestIconSide)
        throw std::range_error(
            fmt::format("An icon cannot be larger than {0} x {0} pixels.", LargestIconSide));
    // A file could not tell these pixels from those of 15 bits.
    if (picture_.PixelFormat() == pf16bit)
        picture_.SetPixelFormat(pf24bit);
}

// The comparison includes alpha, so in a 32-bit picture the transparent colour has to match in all
// four channels. The mask is made first because it needs the picture's size before the picture is
// moved away.
Icon Icon::Masked(Bitmap picture, Color transparent)
{
    Bitmap mask(picture.Width(), picture.Height(), pf1bit);
    Icon icon(std::move(picture), std::move(mask));
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x)
            if (const Color color = icon.picture_.Pixel(x, y); color == transparent || color.A == 0)
                icon.mask_.SetPixel(x, y, White);
    return icon;
}

std::optional<Icon> Icon::FromData(ByteView block, int width, int height)
{
    if (block.size() < sizeof(InfoHeader))
        return std::nullopt;
    const auto header = Load<InfoHeader>(block.data());
    const std::optional<TPixelFormat> format = FormatOf(header);
    if (!format)
        return std::nullopt;

    // The stored height counts picture and mask, so 64 means 32 rows of each.
    const int rows = header.Height / 2;
    // A count of 0 means a full table for up to 8 bits: 16 colours, or 64 bytes, at 4 bits. Deeper
    // formats may still carry a table, which has to be skipped to reach the pixels.
    const std::size_t colors =
        header.ColorsUsed == 0 && header.BitCount <= 8 ? 1u << header.BitCount : header.ColorsUsed;
    const std::size_t tableSize = colors * sizeof(Color);
    // Beside alpha the mask is of little use, and some writers cut it short.
    const std::size_t maskRowSize = format == pf32bit ? 0 : PaddedRowSize(header.Width, pf1bit);
    // Tested before the bitmaps are allocated, so a header that promises more than the block holds
    // costs no memory. At 32 x 32 pixels of 4 bits with a 40-byte header the block needs 40 + 64 +
    // 32 * (16 + 4) = 744 bytes.
    if (header.Size + tableSize + rows * (PaddedRowSize(header.Width, *format) + maskRowSize) > block.size())
        return std::nullopt;

    Bitmap picture(header.Width, rows, *format);
    Bitmap mask(header.Width, rows, pf1bit);
    // The table starts after the header's stated size, not after 40 bytes, because later headers
    // are longer.
    picture.SetColors(ReadPalette(block.subspan(header.Size, tableSize)));
    ByteView pixels = block.subspan(header.Size + tableSize);
    ReadRows(pixels, picture);
    ReadRows(pixels, mask);
    return Icon(picture.Stretched(width, height), mask.Stretched(width, height));
}

void Icon::Draw(Bitmap& canvas, int left, int top) const
{
    const bool hasAlpha = HasAlpha();
    // Visits only the part that lies on the canvas: with `top` at -8 and a height of 32, y runs
    // from 0 to 23 and shows the picture's rows 8 to 31. Subtracting the height from y avoids an
    // overflow of `top + Height()`.
    for (int y = std::max(top, 0); y < canvas.Height() && y - Height() < top; ++y) {
        for (int x = std::max(left, 0); x < canvas.Width() && x - Width() < left; ++x) {
            Color color = picture_.Pixel(x - left, y - top);
            if (!hasAlpha)
                color.A = mask_.Pixel(x - left, y - top) == White ? 0 : 255;
            canvas.SetPixel(x, y, Over(color, canvas.Pixel(x, y)));
        }
    }
}

// Must agree with what `WriteData` writes, since the directory entry announces this number. The
// palette counts at full capacity for that reason, however few colours are set.
std::uint32_t Icon::DataSize() const
{
    return sizeof(InfoHeader) + picture_.PaletteCapacity() * sizeof(Color) + picture_.Bits().size() +
           mask_.Bits().size();
}

void Icon::WriteData(Stream& stream) const
{
    Require(!Empty(), "the icon must not be empty");
    Palette palette = picture_.Colors();
    // Missing entries are filled up with black.
    palette.resize(picture_.PaletteCapacity());
    WriteRecord(
        stream,
        InfoHeader{.Width = Width(),
                   .Height = 2 * Height(),
                   .BitCount = static_cast<std::uint16_t>(BitsPerPixel(picture_.PixelFormat())),
                   .ImageSize = CheckedSum<std::uint32_t>(picture_.Bits().size(), mask_.Bits().size()),
                   .ColorsUsed = static_cast<std::uint32_t>(palette.size())});
    // The fourth byte of a palette entry is reserved in the file and written as 0, whatever the
    // alpha in memory.
    for (const Color color : palette)
        WriteRecord(stream, Color{color.B, color.G, color.R, 0});
    WriteRows(stream, picture_);
    WriteRows(stream, mask_);
}

void Icon::SaveToStream(Stream& stream) const
{
    // The directory entry has two words with a double use: the hotspot of a cursor, or the planes
    // and bit count of an icon.
    const Hotspot words = hotspot_.value_or(Hotspot{1, BitsPerPixel(picture_.PixelFormat())});
    WriteRecord(stream, IconFileHeader{.Type = hotspot_ ? IconFileHeader::Cursors : IconFileHeader::Icons});
    // The casts turn a side of 256, and likewise 256 colours, into the 0 that the format uses for
    // them. A hotspot that does not fit 16 bits throws instead.
    WriteRecord(stream, IconDirEntry{.Width = static_cast<std::uint8_t>(Width()),
                                     .Height = static_cast<std::uint8_t>(Height()),
                                     .ColorCount = static_cast<std::uint8_t>(picture_.PaletteCapacity()),
                                     .Planes = CheckedCast<std::uint16_t>(words.X),
                                     .BitCount = CheckedCast<std::uint16_t>(words.Y),
                                     .DataSize = DataSize(),
                                     .DataOffset = sizeof(IconFileHeader) + sizeof(IconDirEntry)});
    WriteData(stream);
}

bool Icon::HasAlpha() const
{
    if (BitsPerPixel(picture_.PixelFormat()) != 32)
        return false;
    const ByteView bits = picture_.Bits();
    // Steps from one alpha byte to the next. Rows of 32-bit pixels need no padding, so the step
    // stays in line across row ends.
    for (std::size_t i = offsetof(Color, A); i < bits.size(); i += sizeof(Color))
        if (bits[i] != 0)
            return true;
    return false;
}

} // namespace platform
