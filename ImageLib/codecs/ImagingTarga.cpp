/*
 * Reads and writes Targa images, raw or packed into run-length packets. Loading maps the header to
 * a pixel format, reads the colour map and the pixels, settles whether the alpha bits mean
 * anything, and then turns the rows the right way round. The alpha question depends on the stream
 * standing right behind the pixels, so it is answered before the trailing blocks are skipped.
 * Saving writes the rows from top to bottom, and the packet code is instantiated per pixel size.
 */
#include "ImageLib/codecs/ImagingTarga.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/core/ImagingUtility.h"
#include "ImageLib/pixels/Rows.h"

#include <climits>

namespace imaging {
namespace {

using enum TImageFormat;

constexpr int HeaderSize = 18;
constexpr int ExtensionAreaSize = 495;
constexpr int FooterSize = 26;
constexpr int FooterSignatureOffset = 8;
constexpr std::string_view FooterSignature = "TRUEVISION-XFILE";

enum ImageKind : std::uint8_t { NoImage = 0, ColorMapped = 1, TrueColor = 2, Grayscale = 3 };
// Added to the kind of image: type 10 is a true colour image, 2, with packets, 8.
constexpr int RunLengthFlag = 0x08;

enum MapEntryKind : std::uint8_t { NoEntries = 0, PackedEntries = 16, RgbEntries = 24, ArgbEntries = 32 };
constexpr int OriginSize = 2 * sizeof(std::uint16_t);

// The fields of the image descriptor.
constexpr int AlphaBitsMask = 0x0F;
constexpr int RightToLeftFlag = 0x10;
constexpr int TopDownFlag = 0x20;
constexpr int InterleaveMask = 0xC0;

// The upper bit of a packet's head marks a run. The lower seven hold the count less one, which is
// why 128 pixels are the most.
constexpr int RunPacketFlag = 0x80;
constexpr int LongestPacket = 128;

struct TargaHeader {
    int IdLength;
    bool HasColorMap;
    int ImageType;
    int FirstMapEntry;
    int MapLength;
    int MapEntryBits;
    int Width;
    int Height;
    int PixelBits;
    int Descriptor;

    int Kind() const { return ImageType & ~RunLengthFlag; }
    bool IsRunLength() const { return (ImageType & RunLengthFlag) != 0; }
    /// A descriptor with all of the lower bits set makes no sense, and leaves the rows as they lie.
    bool IsBottomUp() const { return Descriptor < (RightToLeftFlag | AlphaBitsMask); }
    bool IsRightToLeft() const { return (Descriptor & RightToLeftFlag) != 0; }
    bool DeclaresAlpha() const { return (Descriptor & AlphaBitsMask) != 0; }
    int MapEntrySize() const { return MapEntryBits / CHAR_BIT; }
    // Zero also when a map is declared with entries of no size, so PixelFormatOf can treat both
    // cases as a missing map.
    int MapSize() const { return HasColorMap ? MapLength * MapEntrySize() : 0; }
};

TargaHeader ReadHeader(ByteReader& in)
{
    // The reads walk through the 18 bytes in file order, so moving one shifts the meaning of those
    // behind it.
    TargaHeader header{};
    header.IdLength = in.U8();
    header.HasColorMap = in.U8() == 1;
    header.ImageType = in.U8();
    header.FirstMapEntry = in.U16LE();
    header.MapLength = in.U16LE();
    header.MapEntryBits = in.U8();
    in.Skip(OriginSize);
    header.Width = in.U16LE();
    header.Height = in.U16LE();
    header.PixelBits = in.U8();
    header.Descriptor = in.U8();
    return header;
}

TImageFormat PixelFormatOf(const TargaHeader& header)
{
    struct Layout {
        ImageKind Kind;
        int PixelBits;
        TImageFormat Format;
    };
    static constexpr Layout Layouts[] = {
        {ColorMapped, 8, Index8},  {Grayscale, 8, Gray8},   {TrueColor, 15, X1R5G5B5},
        {TrueColor, 16, A1R5G5B5}, {TrueColor, 24, R8G8B8}, {TrueColor, 32, A8R8G8B8},
    };

    // Concerns colour-mapped images alone. A true colour image may carry a map, which LoadImages
    // reads past.
    if (header.Kind() == ColorMapped && header.MapSize() == 0)
        RaiseImagingError("The Targa image lacks its colour map.");
    if ((header.Descriptor & InterleaveMask) != 0)
        RaiseImagingError("Interleaved Targa images are not supported.");
    // The kind is compared without the run-length flag, so types 2 and 10 share their rows of the
    // table.
    for (const Layout& layout : Layouts) {
        if (layout.Kind == header.Kind() && layout.PixelBits == header.PixelBits)
            return layout.Format;
    }
    // Type 0, a file without an image, passes TestFormat and is turned down here.
    RaiseImagingError("Targa images of type {} with {} bits a pixel are not supported.", header.ImageType,
                      header.PixelBits);
}

TColor32Rec PackedMapEntry(std::uint16_t word)
{
    const TPixelFormatInfo& fields = *InfoOf(A1R5G5B5).PixelFormat;
    TColor32Rec color{.A = (word & fields.BitMask.A) != 0 ? Opaque : std::uint8_t{0}};
    for (const Channel channel : {Channel::Blue, Channel::Green, Channel::Red}) {
        const auto value = (word & fields.BitMask[channel]) >> fields.Shift[channel];
        // Moves the field to the top of the byte and leaves the lower bits zero: a 5-bit 31
        // becomes 248.
        color[channel] = static_cast<std::uint8_t>(value << (CHAR_BIT - fields.BitCount[channel]));
    }
    return color;
}

TColor32Rec MapEntry(const std::uint8_t* entry, int bits)
{
    if (bits == PackedEntries)
        return PackedMapEntry(platform::LoadLE<std::uint16_t>(entry));
    return {entry[0], entry[1], entry[2], bits == ArgbEntries ? entry[3] : Opaque};
}

/// Many programs leave the spare bits of every entry zero, or set the one of a packed entry at will.
bool MapHasAlpha(ByteView map, const TargaHeader& header)
{
    // A packed map needs both a descriptor that declares alpha and alpha found in its entries. For
    // 32-bit entries below, either one is enough.
    if (header.MapEntryBits == PackedEntries)
        return header.DeclaresAlpha() && Has16BitImageAlpha(map);
    return header.MapEntryBits == ArgbEntries && (header.DeclaresAlpha() || Has32BitImageAlpha(map));
}

void FillPalette(ByteView map, const TargaHeader& header, PaletteSpan palette)
{
    // Clips the map to the palette: with 256 entries, a map of 20 that starts at 250 fills 6. A
    // start beyond the palette gives a negative count, which is refused.
    const int count = std::min(header.MapLength, static_cast<int>(palette.size()) - header.FirstMapEntry);
    if (count <= 0)
        RaiseImagingError("No pixel can reach the colour map of the Targa image.");
    // Decided once for the whole map, since a single entry cannot tell whether its zero alpha is
    // meant.
    const bool hasAlpha = MapHasAlpha(map, header);
    for (TColor32Rec& entry : palette.subspan(header.FirstMapEntry, count)) {
        entry = MapEntry(map.data(), header.MapEntryBits);
        if (!hasAlpha)
            entry.A = Opaque;
        map = map.subspan(header.MapEntrySize());
    }
}

/// Calls `action` with the size as a constant, so that a pixel is copied or compared in one step.
template <class Action>
auto WithPixelSize(const TImageData& image, Action action)
{
    switch (image.Info().BytesPerPixel) {
    case 1:
        return action(std::integral_constant<std::size_t, 1>{});
    case 2:
        return action(std::integral_constant<std::size_t, 2>{});
    case 3:
        return action(std::integral_constant<std::size_t, 3>{});
    default:
        return action(std::integral_constant<std::size_t, 4>{});
    }
}

/// Gives the number of bytes of `packets` that it has used.
template <std::size_t PixelSize>
std::size_t DecodePackets(ByteView packets, ByteSpan pixels)
{
    std::size_t used = 0;
    // Goes on while a head and at least one whole pixel remain, so the read of a run's pixel stays
    // inside the input.
    while (!pixels.empty() && packets.size() - used > PixelSize) {
        const int head = packets[used++];
        // The head 0x83 stands for 4 pixels, as 131 % 128 + 1 is 4. The size is clipped to the
        // pixels left, and since these are one span over the image, a packet may cross the end of
        // a row.
        std::size_t size = std::min((head % LongestPacket + 1) * PixelSize, pixels.size());
        if ((head & RunPacketFlag) != 0) {
            for (std::size_t at = 0; at + PixelSize <= size; at += PixelSize)
                std::memcpy(&pixels[at], &packets[used], PixelSize);
            used += PixelSize;
        } else {
            // A raw packet may be cut off by the end of the input. What is there is copied, and
            // the loop then ends.
            size = std::min(size, packets.size() - used);
            std::memcpy(pixels.data(), &packets[used], size);
            used += size;
        }
        pixels = pixels.subspan(size);
    }
    return used;
}

/// With a packet for each pixel.
std::int64_t WorstPackedSize(const TImageData& image)
{
    // One head byte is added for each pixel: 10 by 10 pixels of 3 bytes give 300 + 100. The
    // decoder uses this as a limit for reading, the encoder as the size of its buffer.
    return image.Size() + std::int64_t{image.Width} * image.Height;
}

void DecodeTargaRLE(ByteReader& in, TImageData& image)
{
    const std::int64_t start = in.Position();
    const Bytes packets = in.ReadBytesAtMost(WorstPackedSize(image));
    const std::size_t used =
        WithPixelSize(image, [&](auto size) { return DecodePackets<size>(packets, image.Bits); });
    // More than the packets may have been read, so the position returns to the first unused byte,
    // where the trailing blocks are looked for.
    in.SeekTo(start + static_cast<std::int64_t>(used));
}

void ReadPixels(ByteReader& in, const TargaHeader& header, TImageData& image)
{
    // Neither way fails on short data. The pixels that are missing stay as NewImage left them.
    if (header.IsRunLength())
        DecodeTargaRLE(in, image);
    else
        in.ReadAtMost(image.Bits);
}

/// Many programs leave the spare bits of a pixel zero, and do not mean an invisible picture by that.
void DropUnusedAlpha(bool declaresAlpha, TImageData& image)
{
    // Changes the label and not the bytes, as both formats place the colours alike. A 16-bit image
    // is judged by its pixels alone, a 32-bit one also by the declaration.
    if (image.Format == A1R5G5B5 && !Has16BitImageAlpha(image.Bits))
        image.Format = X1R5G5B5;
    if (image.Format == A8R8G8B8 && !declaresAlpha && !Has32BitImageAlpha(image.Bits))
        image.Format = X8R8G8B8;
}

bool SkipExtensionArea(ByteReader& in)
{
    // The area begins with its own size, which serves to recognise it.
    const Bytes size = in.Peek(sizeof(std::uint16_t));
    if (size.size() < sizeof(std::uint16_t) ||
        platform::LoadLE<std::uint16_t>(size.data()) != ExtensionAreaSize)
        return false;
    // The area may be cut short, so the skip stops at the end of the input.
    in.Skip(std::min<std::int64_t>(ExtensionAreaSize, in.Remaining()));
    return true;
}

bool SkipFooter(ByteReader& in)
{
    const Bytes footer = in.Peek(FooterSize);
    if (footer.size() < FooterSize ||
        !platform::AsText(footer).substr(FooterSignatureOffset).starts_with(FooterSignature))
        return false;
    in.Skip(FooterSize);
    return true;
}

void SkipTrailingBlocks(ByteReader& in)
{
    // Takes the blocks in either order. It ends because each success moves the position forward.
    while (SkipExtensionArea(in) || SkipFooter(in))
        continue;
}

/// The footer leads to the area, whose last byte tells what the spare bits of a pixel hold.
bool ExtensionAreaDeniesAlpha(ByteReader& in, std::int64_t fileStart)
{
    constexpr int UsefulAlpha = 3;
    const std::int64_t endOfPixels = in.Position();
    Bytes area;
    // Looks in the last 26 bytes, but not before the end of the pixels, so pixel data is not
    // mistaken for a footer.
    in.SeekTo(std::max(endOfPixels, in.Size() - FooterSize));
    if (SkipFooter(in)) {
        // SkipFooter has moved past the footer. Its first field is the offset of the extension
        // area, where 0 means that there is none.
        in.SeekTo(in.Size() - FooterSize);
        if (const std::int64_t offset = in.U32LE(); offset != 0) {
            // Offsets count from the start of the Targa data, which need not be the start of the
            // stream.
            in.SeekTo(fileStart + offset);
            area = in.Peek(ExtensionAreaSize);
        }
    }
    // The caller goes on to skip the trailing blocks from here, so the position must be as it was.
    in.SeekTo(endOfPixels);
    // An area that is missing or incomplete denies nothing, and the descriptor's word stands.
    return area.size() == ExtensionAreaSize && area.back() < UsefulAlpha;
}

void MirrorRows(TImageData& image)
{
    WithPixelSize(image, [&](auto size) {
        for (int y = 0; y < image.Height; ++y) {
            std::uint8_t* left = image.Pixel(0, y);
            // Swaps pixels from both ends until the pointers meet. In a row of 5, pixel 0 changes
            // places with 4 and 1 with 3, and the middle one stays.
            for (std::uint8_t* right = image.Pixel(image.Width - 1, y); left < right;
                 left += size, right -= size)
                std::swap_ranges(left, left + size, right);
        }
    });
}

template <std::size_t PixelSize>
bool EqualsNext(ByteView pixels, std::size_t index)
{
    return std::memcmp(&pixels[index * PixelSize], &pixels[(index + 1) * PixelSize], PixelSize) == 0;
}

/// The pixels before the first pair of equal ones. The last of a row has no neighbour to be compared
/// with, and counts only when it is alone.
template <std::size_t PixelSize>
std::size_t CountDistinctPixels(ByteView pixels)
{
    // Needs at least one pixel, or the subtraction would wrap. For A B C C the count is 2, as the
    // pair of Cs stops it and is left to become a run.
    const std::size_t most = std::min<std::size_t>(pixels.size() / PixelSize - 1, LongestPacket);
    std::size_t count = 0;
    while (count < most && !EqualsNext<PixelSize>(pixels, count))
        ++count;
    return most == 0 ? 1 : count;
}

template <std::size_t PixelSize>
std::size_t CountEqualPixels(ByteView pixels)
{
    // Called when the first two pixels are equal, so the result is 2 or more, up to 128.
    const std::size_t most = std::min<std::size_t>(pixels.size() / PixelSize, LongestPacket);
    std::size_t count = 1;
    while (count < most && EqualsNext<PixelSize>(pixels, count - 1))
        ++count;
    return count;
}

/// Gives the end of what it has written.
template <std::size_t PixelSize>
std::uint8_t* EncodeTargaRow(ByteView row, std::uint8_t* target)
{
    while (!row.empty()) {
        // With 3-byte pixels, A A A B becomes the head 0x82 with A and the head 0x00 with B, which
        // is 8 bytes in place of 12.
        const std::size_t distinct = CountDistinctPixels<PixelSize>(row);
        const bool isRun = distinct == 0;
        const std::size_t count = isRun ? CountEqualPixels<PixelSize>(row) : distinct;
        *target++ = static_cast<std::uint8_t>(count - 1 + (isRun ? RunPacketFlag : 0));
        target = std::copy_n(row.data(), (isRun ? 1 : count) * PixelSize, target);
        row = row.subspan(count * PixelSize);
    }
    return target;
}

void EncodeTargaRLE(ByteWriter& out, const TImageData& image)
{
    // A packet costs one head and covers at least one pixel, so the rows cannot outgrow this
    // buffer.
    PixelBuffer packets(WorstPackedSize(image), PixelBuffer::Content::Undefined);
    std::uint8_t* end = packets.data();
    // Encoding row by row keeps packets from crossing the end of a row.
    for (int y = 0; y < image.Height; ++y)
        end = WithPixelSize(image, [&](auto size) { return EncodeTargaRow<size>(image.Row(y), end); });
    out.Write({packets.data(), end});
}

void WriteHeaderAndMap(ByteWriter& out, const TImageData& image, bool runLength)
{
    const TImageFormatInfo& info = image.Info();
    const ImageKind kind = info.IsIndexed ? ColorMapped : info.HasGrayChannel ? Grayscale : TrueColor;
    const int alphaBits = image.Format == A8R8G8B8 ? CHAR_BIT : image.Format == A1R5G5B5 ? 1 : 0;

    out.U8(0); // No ID field.
    out.U8(info.IsIndexed ? 1 : 0);
    out.U8(kind | (runLength ? RunLengthFlag : 0));
    out.U16LE(0); // The first entry of the map.
    out.U16LE(info.PaletteEntries);
    // The map is stored without alpha, so an indexed image loses the alpha of its palette.
    out.U8(info.IsIndexed ? RgbEntries : NoEntries);
    out.WriteZeros(OriginSize);
    out.I16LE(image.Width);
    out.I16LE(image.Height);
    out.U8(info.BytesPerPixel * CHAR_BIT);
    // The rows are written as they lie in memory. With this flag the value is at least 0x20, so
    // IsBottomUp is false when the file is loaded again.
    out.U8(TopDownFlag | alphaBits);
    for (const TColor32Rec& entry : image.Palette)
        out.Write(std::array{entry.B, entry.G, entry.R});
}

} // namespace

TTargaFileFormat::TTargaFileFormat()
    : TImageFileFormat({.Name = "Truevision Targa Image",
                        .Masks = "*.tga",
                        .CanLoad = true,
                        .CanSave = true,
                        .SupportedFormats = {Index8, Gray8, A1R5G5B5, R8G8B8, A8R8G8B8},
                        // As the header's sides are written.
                        .LargestSide = std::numeric_limits<std::int16_t>::max()})
{
    RegisterOption(OptionTargaRLE, &UseRLE);
}

bool TTargaFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes bytes = PeekInput(handle, HeaderSize);
    if (bytes.size() < HeaderSize)
        return false;
    MemoryReader in(bytes);
    const TargaHeader header = ReadHeader(in);
    // Wider than what can be decoded: pixels of 1 bit pass the test, and loading them raises an
    // error.
    return (header.ImageType == NoImage || IsOneOf(header.Kind(), {ColorMapped, TrueColor, Grayscale})) &&
           IsOneOf(header.PixelBits, {1, 8, 15, 16, 24, 32}) &&
           IsOneOf(header.MapEntryBits, {NoEntries, PackedEntries, RgbEntries, ArgbEntries});
}

bool TTargaFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    const std::int64_t fileStart = in.Position();
    const TargaHeader header = ReadHeader(in);
    const TImageFormat format = PixelFormatOf(header);
    in.Skip(header.IdLength);
    // The map is read even when the pixels do not use it, because they start behind it.
    const Bytes map = in.ReadBytes(header.MapSize());
    ExpectSomePixels(in.Remaining(), GetStdPixelsSize(format, header.Width, header.Height),
                     {.BestRatio = header.IsRunLength() ? LongestPacket : 1});

    TImageData& image = images.emplace_back();
    if (!NewImage(header.Width, header.Height, format, image))
        return false;
    if (format == Index8)
        FillPalette(map, header, image.Palette);
    ReadPixels(in, header, image);
    // The extension area is consulted when the descriptor declares alpha, and can then overrule
    // it.
    DropUnusedAlpha(header.DeclaresAlpha() && !ExtensionAreaDeniesAlpha(in, fileStart), image);
    SkipTrailingBlocks(in);
    // A descriptor of 0x08 means rows from the bottom up, which are flipped. With 0x28 they
    // already run from the top.
    if (header.IsBottomUp())
        FlipImage(image);
    if (header.IsRightToLeft())
        MirrorRows(image);
    return true;
}

bool TTargaFileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    const CompatibleImage image = MakeCompatible(images[index]);
    if (!image)
        return false;

    ByteWriter out(GetCurrentIO(), handle);
    // The flag in the header and the form of the pixels below must follow the same option, or the
    // file cannot be read back.
    WriteHeaderAndMap(out, *image, UseRLE != OptionFalse);
    if (UseRLE != OptionFalse)
        EncodeTargaRLE(out, *image);
    else
        out.Write(image->Bits);
    return true;
}

void TTargaFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    // The order decides mixed cases: a gray format with alpha becomes A8R8G8B8, which keeps the
    // alpha, and not Gray8.
    if (info.IsIndexed)
        ConvertImage(image, Index8);
    else if (info.HasAlphaChannel)
        ConvertImage(image, A8R8G8B8);
    else if (info.HasGrayChannel)
        ConvertImage(image, Gray8);
    else
        ConvertImage(image, info.UsePixelFormat ? A1R5G5B5 : R8G8B8);
}

} // namespace imaging
