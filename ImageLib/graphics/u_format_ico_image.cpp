/*
 * Holds one picture of an icon or cursor list: a directory entry, the depth, and a platform icon
 * built from a colour bitmap and a mask. Pixel changes run on bitmaps of their own, from which
 * UpdateIconHandle then builds a new icon. That step takes a cursor's hotspot from the entry, so
 * the entry has to be set first. The sides, data size and offset in the entry are derived from the
 * icon and its place in the owning list, and are fitted again before the list's record is written.
 */
#include "ImageLib/graphics/u_format_ico.h"

#include "platform/base/Checked.h"
#include "platform/base/FileReplacement.h"

#include <fmt/core.h>

namespace imaging {
namespace {

using namespace platform;
using enum TIconDepth;

[[noreturn]] void RaiseCorrupt()
{
    throw EIconException("Can not load icon from file: The file could be corrupt.");
}

std::optional<TIconDepth> DepthOf(int bits)
{
    for (const TIconDepth depth : {icd1Bit, icd4Bit, icd8Bit, icd24Bit, icd32Bit})
        if (BitsPerPixel(PixelFormatOf(depth)) == bits)
            return depth;
    return std::nullopt;
}

TColor ToTColor(Color color)
{
    // R 1, G 2 and B 3 give 1 + 512 + 196608 = 197121; alpha is dropped.
    return color.R | color.G << 8 | color.B << 16;
}

IconDirEntry ReadDirEntry(Stream& stream)
{
    std::array<std::uint8_t, sizeof(IconDirEntry)> bytes;
    if (stream.Read(bytes) < bytes.size())
        RaiseCorrupt();
    return std::bit_cast<IconDirEntry>(bytes);
}

Icon ReadIcon(ByteView file, const IconDirEntry& entry)
{
    // The sum is taken in 64 bits: an offset of 0xFFFFFFF0 with a size of 0x20 would wrap to 0x10
    // in 32 bits and pass the test.
    if (std::uint64_t{entry.DataOffset} + entry.DataSize > file.size())
        RaiseCorrupt();
    std::optional<Icon> icon = Icon::FromData(file.subspan(entry.DataOffset, entry.DataSize),
                                              IconSideOf(entry.Width), IconSideOf(entry.Height));
    if (!icon)
        RaiseCorrupt();
    return std::move(*icon);
}

} // namespace

TIconCursorImage::TIconCursorImage(const TIconCursorList& owner, TIconDepth depth, int width, int height)
    : owner_(owner)
{
    InitBlank(depth, width, height);
}

std::unique_ptr<TIconCursorImage> TIconCursorImage::CreateFromStream(const TIconCursorList& owner,
                                                                     MemoryStream& stream)
{
    const IconDirEntry entry = ReadDirEntry(stream);
    // Takes the picture out of the whole file's bytes, so the stream's position stays behind the
    // record just read, even when this throws.
    const Icon icon = ReadIcon(stream.Data(), entry);
    const int bits = BitsPerPixel(icon.Picture().PixelFormat());
    const std::optional<TIconDepth> depth = DepthOf(bits);
    if (!depth)
        throw EIconException(fmt::format("Invalid color depth in bitmap header: (BPP = {})", bits));

    // The 1 x 1 blank is a placeholder. The next two steps replace its entry and icon, and the
    // entry goes first because it holds a cursor's hotspot.
    auto image = std::make_unique<TIconCursorImage>(owner, *depth, 1, 1);
    image->entry_ = entry;
    image->UpdateIconHandle(icon.Picture(), icon.Mask());
    return image;
}

bool TIconCursorImage::CheckFormat(TIconDepth depth, int width, int height)
{
    return depth <= icd32Bit && std::min(width, height) >= 1 && std::max(width, height) <= LargestIconSide;
}

bool TIconCursorImage::IsValidBitCount(int bits)
{
    return DepthOf(bits).has_value();
}

bool TIconCursorImage::IsCursor() const
{
    return owner_.IsCursorFile();
}

TIconEntryInfo TIconCursorImage::GetEntryInfo() const
{
    auto info = std::bit_cast<TIconEntryInfo>(entry_);
    info.BitDepth = static_cast<std::uint8_t>(BitsPerPixel(PixelFormatOf(depth_)));
    return info;
}

std::uint32_t TIconCursorImage::GetDataOffset() const
{
    std::size_t offset = sizeof(IconFileHeader) + owner_.Count() * sizeof(IconDirEntry);
    // In a list of three, the last image starts at 6 + 3 * 16 = 54 plus the sizes of the two
    // before it. For an image not yet in the list the index is -1, so the loop does not run and
    // the offset is the end of the directory.
    for (int i = owner_.IndexOf(*this) - 1; i >= 0; --i)
        offset += owner_.GetItem(i).GetDataSize();
    return CheckedCast<std::uint32_t>(offset);
}

int TIconCursorImage::GetPaletteCount() const
{
    return static_cast<int>(icon_.Picture().PaletteCapacity());
}

TColor TIconCursorImage::GetPaletteColor(int index) const
{
    if (index < 0 || index >= GetPaletteCount())
        throw EIconException(fmt::format("Palette index out of range: (Index = {})", index));
    const Palette& palette = icon_.Picture().Colors();
    // The count is the format's capacity, so an index may lie beyond the colours actually stored;
    // such an entry reads as black.
    return ToTColor(index < std::ssize(palette) ? palette[index] : Black);
}

int TIconCursorImage::IndexOfColor(TColor color) const
{
    for (int i = 0; i < GetPaletteCount(); ++i)
        if (GetPaletteColor(i) == color)
            return i;
    return -1;
}

int TIconCursorImage::CountColorPixels(TColor color) const
{
    int count = 0;
    for (int y = 0; y < icon_.Height(); ++y)
        for (int x = 0; x < icon_.Width(); ++x)
            count += ToTColor(icon_.Picture().Pixel(x, y)) == color;
    return count;
}

void TIconCursorImage::EditBitmaps(const std::function<void(Bitmap& color, Bitmap& mask)>& edit)
{
    // Works on copies, so an exception from `edit` leaves the icon as it was.
    Bitmap color = icon_.Picture();
    Bitmap mask = icon_.Mask();
    edit(color, mask);
    Require(color.Width() == icon_.Width() && color.Height() == icon_.Height() &&
                color.PixelFormat() == PixelFormatOf(depth_),
            "an edit must keep the size and the format");
    UpdateIconHandle(std::move(color), std::move(mask));
}

void TIconCursorImage::Assign(const TIconCursorImage& source)
{
    entry_ = source.entry_;
    icon_ = source.icon_;
    depth_ = source.depth_;
    // The copied entry has the offset from the source's place, and a new data size shifts the
    // images behind this one.
    owner_.UpdateDataOffsets();
}

void TIconCursorImage::Assign(const Icon& source)
{
    if (source.Empty()) {
        InitBlank(depth_, icon_.Width(), icon_.Height());
        throw EIconException("Can not copy icon.");
    }
    Bitmap color = SetupColorBitmap(source.Width(), source.Height());
    if (!source.Picture().Colors().empty())
        color.SetColors(source.Picture().Colors());
    // Alpha takes the place of the mask, so it must come to say what the mask says.
    if (depth_ == icd32Bit)
        source.Draw(color, 0, 0);
    else
        color.CopyPixels(source.Picture());
    // Clears the hotspot too, so a cursor gets 0, 0 instead of its former one.
    entry_ = {};
    UpdateIconHandle(std::move(color), source.Mask());
    FitEntryToIcon();
}

void TIconCursorImage::WriteDirEntry(Stream& stream)
{
    // The offset depends on the sizes of the images in front, which may have changed since the
    // entry was last fitted.
    FitEntryToIcon();
    WriteRecord(stream, entry_);
}

void TIconCursorImage::SaveToFile(const std::filesystem::path& name) const
{
    // A copy, as the offset here is that of a file with one entry, 6 + 16 = 22, not the one in the
    // list.
    IconDirEntry entry = entry_;
    entry.DataSize = GetDataSize();
    entry.DataOffset = sizeof(IconFileHeader) + sizeof entry;

    MemoryStream file;
    WriteRecord(file, owner_.HeaderFor(1));
    WriteRecord(file, entry);
    WriteImageData(file);
    ReplaceFile(name, file.Data());
}

void TIconCursorImage::InitBlank(TIconDepth depth, int width, int height)
{
    if (!CheckFormat(depth, width, height))
        throw EIconException(fmt::format(
            "Invalid size specified in width or height: (Width = {}, Height = {})", width, height));
    // Set before the bitmap is made, since SetupColorBitmap reads it.
    depth_ = depth;
    Bitmap color = SetupColorBitmap(width, height);
    // Without alpha, so that the mask decides what shows at 32 bits too.
    color.Fill({.A = 0});
    Bitmap mask(width, height, TPixelFormat::pf1bit);
    mask.Fill(White);

    // As with the sides, the byte holds 256 as 0.
    entry_ = {.ColorCount = static_cast<std::uint8_t>(color.PaletteCapacity())};
    UpdateIconHandle(std::move(color), std::move(mask));
    FitEntryToIcon();
}

Bitmap TIconCursorImage::SetupColorBitmap(int width, int height) const
{
    Bitmap bitmap(width, height, PixelFormatOf(depth_));
    bitmap.SetColors(DefaultPaletteOf(depth_));
    return bitmap;
}

void TIconCursorImage::FitEntryToIcon()
{
    entry_.Width = static_cast<std::uint8_t>(icon_.Width());
    entry_.Height = static_cast<std::uint8_t>(icon_.Height());
    entry_.DataSize = GetDataSize();
    entry_.DataOffset = GetDataOffset();
}

void TIconCursorImage::UpdateIconHandle(Bitmap color, Bitmap mask)
{
    // In an icon these two fields are no hotspot. The kind comes from the owner, which must
    // therefore know it before its images are read.
    const auto hotspot = IsCursor() ? std::optional(Hotspot{entry_.Planes, entry_.BitCount}) : std::nullopt;
    icon_ = Icon(std::move(color), std::move(mask), hotspot);
}

} // namespace imaging
