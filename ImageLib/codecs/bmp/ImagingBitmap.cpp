/*
 * Loads and saves the bitmaps of Windows and OS/2. Loading gathers either kind of header into a
 * BitmapHeader, picks a pixel format from its depth and masks, and refuses what cannot be decoded
 * before an image is made. The pixels then take one of three ways: run lengths, bit fields taken
 * apart, or rows copied or unpacked as they lie. Saving fills the same structure from the image;
 * its data size must be known before the header is written, so run lengths are encoded in memory
 * first.
 */
#include "ImageLib/codecs/bmp/ImagingBitmap.h"

#include "ImageLib/codecs/bmp/BitmapRle.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/Rows.h"

#include <bit>
#include <climits>

namespace imaging {
namespace {

using enum TImageFormat;
using Masks = ColorRec<std::uint32_t>;

constexpr std::string_view Signature = "BM";
constexpr int FileHeaderSize = 14;
constexpr int Os2HeaderSize = 12;
constexpr int PlainHeaderSize = 40;
// Also the most that is read of a longer header. Its tail needs no skipping, since the palette and
// the pixels are sought by the stated sizes.
constexpr int HeaderSizeWithAlpha = 108;

/// Bit fields may place the channels anywhere; only their alpha variant gives a plain header an alpha mask.
enum class Compression : std::uint32_t { None, Rle8, Rle4, BitFields, AlphaBitFields = 6 };

struct BitmapHeader {
    std::int64_t FileSize = 0;
    std::int64_t DataOffset = 0;
    std::int64_t HeaderSize = 0;
    int Width = 0;
    int Height = 0;
    bool IsTopDown = false;
    int BitCount = 0;
    Compression Method = Compression::None;
    std::int64_t DataSize = 0;
    std::uint32_t ColorsUsed = 0;
    Masks Mask{};

    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31)
    // / 32 * 4 gives 16 bytes.
    std::size_t FileRowSize() const { return (static_cast<std::size_t>(Width) * BitCount + 31) / 32 * 4; }
    bool HasBitFields() const
    {
        return Method == Compression::BitFields || Method == Compression::AlphaBitFields;
    }
    /// A plain header has no room for masks, so they follow it.
    int MasksFollowing() const
    {
        if (!HasBitFields() || HeaderSize != PlainHeaderSize)
            return 0;
        return Method == Compression::AlphaBitFields ? 4 : 3;
    }
};

/// The masks that are not read stay zero.
Masks ReadMasks(ByteReader& in, int count)
{
    // A count of 3 stops before alpha, which comes last in the file.
    static constexpr std::array FileOrder{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
    Masks mask{};
    for (const Channel channel : std::span(FileOrder).first(count))
        mask[channel] = in.U32LE();
    return mask;
}

/// The header has grown over the years; the fields that it does not reach are zero.
void ReadWindowsFields(ByteReader& in, BitmapHeader& header)
{
    // Less 4, because the size field has been read already. A plain header gives 36 bytes here,
    // and the padding lets the mask fields behind them be read as zeros.
    Bytes bytes = in.ReadBytesAtMost(std::min<std::int64_t>(header.HeaderSize, HeaderSizeWithAlpha) - 4);
    bytes.resize(HeaderSizeWithAlpha);
    MemoryReader fields(bytes);
    header.Width = fields.I32LE();
    // Held in 64 bits, so that taking the absolute value of -2147483648 does not overflow. A
    // negative height says that the top row comes first.
    const std::int64_t height = fields.I32LE();
    header.Height = CheckedCast<int>(std::abs(height));
    header.IsTopDown = height < 0;
    fields.U16LE(); // planes
    header.BitCount = fields.U16LE();
    header.Method = Compression{fields.U32LE()};
    header.DataSize = fields.U32LE();
    fields.Skip(2 * sizeof(std::int32_t)); // resolution
    header.ColorsUsed = fields.U32LE();
    fields.U32LE(); // important colours
    // A plain header has been read to its end by now, so the stream stands at the masks that
    // follow it. In other headers the masks are the next fields: one of 52 bytes gives red, green
    // and blue, and its alpha reads as zero. They are taken whatever the method is, and
    // FormatByDepth looks at them too.
    const int following = header.MasksFollowing();
    header.Mask = following ? ReadMasks(in, following) : ReadMasks(fields, 4);
}

// Leaves the stream just behind what it has read, which need not be the end of the header. The
// signature is passed over here; TestFormat is where it is compared.
BitmapHeader ReadHeader(ByteReader& in)
{
    BitmapHeader header;
    in.Skip(Signature.size());
    header.FileSize = in.U32LE();
    in.U32LE(); // reserved
    header.DataOffset = in.U32LE();
    header.HeaderSize = in.U32LE();
    // This short header has unsigned 16-bit sizes and neither compression nor masks. The other
    // fields keep their defaults, so such a bitmap is uncompressed and runs from the bottom row
    // up.
    if (header.HeaderSize == Os2HeaderSize) {
        header.Width = in.U16LE();
        header.Height = in.U16LE();
        in.U16LE(); // planes
        header.BitCount = in.U16LE();
    } else {
        ReadWindowsFields(in, header);
    }
    return header;
}

Masks MasksOf(TImageFormat format)
{
    const TImageFormatInfo& info = InfoOf(format);
    // Formats that are not described by a PixelFormat get byte-wide masks, from blue in the lowest
    // byte up to alpha in the highest.
    return info.UsePixelFormat ? info.PixelFormat->BitMask
                               : Masks{0xFF, 0xFF00, 0xFF'0000, info.HasAlphaChannel ? 0xFF00'0000 : 0};
}

// Chooses by depth, and at 16 bits by the red mask alone: 0x0F00 means four bits a channel and
// 0xF800 means 5-6-5. Anything else, including no masks, is taken as 5-5-5 with alpha. The other
// masks are not compared here; for bit fields CanDecode and ReadsFieldByField do that afterwards.
TImageFormat FormatByDepth(const BitmapHeader& header)
{
    switch (header.BitCount) {
    case 1:
    case 4:
    case 8:
        return Index8;
    case 16:
        if (header.Mask.R == MasksOf(X4R4G4B4).R)
            return header.Mask.A ? A4R4G4B4 : X4R4G4B4;
        return header.Mask.R == MasksOf(R5G6B5).R ? R5G6B5 : A1R5G5B5;
    case 24:
        return R8G8B8;
    case 32:
        return A8R8G8B8;
    default:
        RaiseImagingError("Bitmaps of {} bits per pixel are not supported.", header.BitCount);
    }
}

/// Whether the pixels can be copied as they lie. Without an alpha mask the spare bits may still be
/// alpha, if any pixel uses them.
bool IsLaidOutAs(const BitmapHeader& header, TImageFormat format)
{
    // Masks of 0x7C00, 0x03E0 and 0x001F with no alpha thus match A1R5G5B5, although that format
    // has an alpha mask of 0x8000. Index8 is left out because its pixels are not made of channels.
    Masks known = MasksOf(format);
    if (header.Mask.A == 0)
        known.A = 0;
    return format != Index8 && header.Mask == known;
}

/// Masks that none of our formats lays out are read field by field: each must be one run of bits
/// within the pixel, and none may share a bit with another. A mask of zero is a channel without bits.
bool CanReadFieldByField(const BitmapHeader& header)
{
    const auto isOneRun = [](std::uint32_t mask) {
        // Shifted down, a single run is all ones, and adding 1 leaves a single bit: 0x07E0 becomes
        // 0x3F, then 0x40. A mask such as 5 becomes 6 and fails. The sum needs 64 bits, or a mask
        // of 32 ones would wrap to zero.
        return mask == 0 || std::has_single_bit((std::uint64_t{mask} >> std::countr_zero(mask)) + 1);
    };
    // The 64-bit shift also works for 32 bits per pixel. FormatByDepth has already refused depths
    // outside its list, so the shift stays in range.
    const std::uint64_t pixel = (std::uint64_t{1} << header.BitCount) - 1;
    std::uint32_t taken = 0;
    for (const Channel channel : AllChannels) {
        const std::uint32_t mask = header.Mask[channel];
        if ((mask & taken) != 0 || (mask & ~pixel) != 0 || !isOneRun(mask))
            return false;
        taken |= mask;
    }
    // Alpha alone is not enough for a picture. Other depths are refused because ReadBitFieldPixels
    // loads pixels of two or four bytes.
    const bool hasColor = (taken & ~header.Mask.A) != 0;
    return hasColor && (header.BitCount == 16 || header.BitCount == 32);
}

bool ReadsFieldByField(const BitmapHeader& header, TImageFormat format)
{
    return header.HasBitFields() && !IsLaidOutAs(header, format);
}

// The method comes from the file as a bare number, so values that the enumeration does not name
// get here too and fall through to the last return. A run-length method must agree with the depth,
// since it alone chooses the decoder later.
bool CanDecode(const BitmapHeader& header, TImageFormat format)
{
    switch (header.Method) {
    case Compression::None:
        return true;
    case Compression::Rle8:
        return header.BitCount == 8;
    case Compression::Rle4:
        return header.BitCount == 4;
    case Compression::BitFields:
    case Compression::AlphaBitFields:
        return IsLaidOutAs(header, format) || CanReadFieldByField(header);
    }
    return false;
}

void ReadPalette(ByteReader& in, const BitmapHeader& header, PaletteSpan palette)
{
    const std::size_t entrySize = header.HeaderSize == Os2HeaderSize ? 3 : 4;
    // Zero colours used stands for a full palette, which is 16 entries at 4 bits. The shift is
    // small because palettes are read for depths up to 8 only.
    const std::size_t count = header.ColorsUsed ? header.ColorsUsed : 1u << header.BitCount;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Entries past the count stay zero and so become opaque black. The file has blue first,
        // and its fourth byte, where there is one, is not used as alpha.
        std::array<std::uint8_t, 4> entry{};
        if (i < count)
            in.ReadAtMost({entry.data(), entrySize});
        palette[i] = {entry[0], entry[1], entry[2], Opaque};
    }
}

/// Hands each row of the file to `decode`, with the image row that it fills.
template <class DecodeRow>
void ForEachFileRow(ByteReader& in, const BitmapHeader& header, TImageData& image, DecodeRow decode)
{
    // The buffer takes in the padding as well, which keeps the next read at the start of a row.
    // When the input ends early, the remaining rows stay as NewImage left them.
    PixelBuffer line(header.FileRowSize());
    for (int y = 0; y < image.Height && !in.AtEnd(); ++y) {
        in.ReadOrZero(line);
        decode(line.data(), image.Row(header.IsTopDown ? y : image.Height - 1 - y));
    }
}

void ReadBitmapPixels(ByteReader& in, const BitmapHeader& header, TImageData& image)
{
    ForEachFileRow(in, header, image, [&](const std::uint8_t* line, ByteSpan row) {
        // Smaller depths are spread out to one index per byte. Otherwise the size of the image row
        // sets how much is copied, which leaves the padding behind: 15 of 16 bytes for 5 pixels of
        // 24 bits.
        if (header.BitCount < 8)
            ConvertBitsTo8(header.BitCount, line, row.data(), image.Width, 1, header.FileRowSize());
        else
            std::copy_n(line, row.size(), row.data());
    });
}

/// One channel's place in the pixel, and its scaling to a byte.
class BitField {
public:
    // A mask of 0x07E0 gives a shift of 5 and a largest value of 63. A zero mask gets a shift of
    // 0, because shifting 32 bits by 32 is undefined. The largest value is computed from the
    // shift, so the members must stay declared in this order.
    explicit BitField(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), largest_(mask >> shift_)
    {
    }

    /// Truncated like the fields of the packed formats, whether the field has fewer bits than a byte or
    /// more; a full field gives 255.
    std::uint8_t LevelIn(std::uint32_t pixel) const
    {
        if (largest_ == 0)
            return 0;
        // A wide field times 255 does not fit in 32 bits. For a field of 5 bits, 16 becomes 16 *
        // 255 / 31, which is 131.
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>(value * 255 / largest_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint32_t largest_;
};

/// Into A8R8G8B8, or X8R8G8B8 when there is no alpha mask.
void ReadBitFieldPixels(ByteReader& in, const BitmapHeader& header, TImageData& image)
{
    const ColorRec<BitField> fields = header.Mask.Map([](std::uint32_t mask) { return BitField(mask); });
    const int pixelSize = header.BitCount / CHAR_BIT;
    ForEachFileRow(in, header, image, [&](const std::uint8_t* line, ByteSpan row) {
        for (int x = 0; x < image.Width; ++x, line += pixelSize) {
            // CanReadFieldByField has let through 16 and 32 bits only, so a pixel that is not two
            // bytes long has four.
            const std::uint32_t pixel = pixelSize == 2 ? platform::LoadLE<std::uint16_t>(line)
                                                       : platform::LoadLE<std::uint32_t>(line);
            TColor32Rec color = fields.Map([pixel](const BitField& field) { return field.LevelIn(pixel); });
            // A field without a mask gives level 0, which as alpha would make the pixel fully
            // transparent.
            if (header.Mask.A == 0)
                color.A = Opaque;
            platform::Store(&row[x * sizeof(TColor32Rec)], color);
        }
    });
}

// Expects the stream to stand at the pixel data.
void ReadRunLengths(ByteReader& in, const BitmapHeader& header, TImageData& image)
{
    // Without a stated size the data is taken to run to the stated end of the file: 1000 bytes
    // with an offset of 400 leave 600. Both numbers come from the file, so the difference may be
    // zero or negative.
    const std::int64_t size = header.DataSize ? header.DataSize : header.FileSize - header.DataOffset;
    if (size <= 0)
        RaiseImagingError("The bitmap has no pixel data.");
    const auto decode = header.Method == Compression::Rle8 ? DecodeBitmapRLE8 : DecodeBitmapRLE4;
    decode(in.ReadBytesAtMost(size), header.IsTopDown, image);
}

/// Without a mask for it, the spare bits are alpha only if they are in use.
void DropUnusedAlpha(TImageData& image)
{
    // Only the format is changed; the pixels keep their bits, and both formats of a pair have
    // pixels of the same size.
    if (image.Format == A1R5G5B5 && !Has16BitImageAlpha(image.Bits))
        image.Format = X1R5G5B5;
    else if (image.Format == A8R8G8B8 && !Has32BitImageAlpha(image.Bits))
        image.Format = X8R8G8B8;
}

/// With the offset of the data, but without its size.
BitmapHeader HeaderOf(const TImageData& image, bool useRle)
{
    const TImageFormatInfo& info = image.Info();
    // X1R5G5B5 is what a 16-bit bitmap without masks means, so it can do without them. Other
    // packed formats need masks, and those with alpha need the longer header to hold the fourth.
    const bool hasMasks = info.UsePixelFormat && image.Format != X1R5G5B5;
    BitmapHeader header{.HeaderSize =
                            hasMasks && info.HasAlphaChannel ? HeaderSizeWithAlpha : PlainHeaderSize,
                        .Width = image.Width,
                        .Height = image.Height,
                        .BitCount = 8 * info.BytesPerPixel,
                        .Method = hasMasks                   ? Compression::BitFields
                                  : info.IsIndexed && useRle ? Compression::Rle8
                                                             : Compression::None,
                        .Mask = MasksOf(image.Format)};
    // Masks count here only when they follow a plain header: R5G6B5 gives 14 + 40 + 12 = 66. An
    // image with 256 palette entries gives 14 + 40 + 1024 = 1078.
    header.DataOffset = FileHeaderSize + header.HeaderSize + 4 * header.MasksFollowing() +
                        info.PaletteEntries * std::int64_t{sizeof(TColor32)};
    return header;
}

// DataSize must be set by now, as the size of the file is computed from it. The height is written
// as a positive number, which matches the bottom-up order of WriteRows and of the run-length
// encoder.
void WriteHeader(ByteWriter& out, const BitmapHeader& header)
{
    constexpr int PixelsPerMetre = 2835; // 72 dpi
    out.WriteText(Signature);
    out.U32LE(header.DataOffset + header.DataSize);
    out.U32LE(0); // reserved
    out.U32LE(header.DataOffset);

    // The header's size counts from its own size field, so the end is taken before that field is
    // written.
    const std::int64_t end = out.Position() + header.HeaderSize;
    out.U32LE(header.HeaderSize);
    out.I32LE(header.Width);
    out.I32LE(header.Height);
    out.U16LE(1); // planes
    out.U16LE(header.BitCount);
    out.U32LE(static_cast<std::uint32_t>(header.Method));
    out.U32LE(header.DataSize);
    out.I32LE(PixelsPerMetre);
    out.I32LE(PixelsPerMetre);
    out.U32LE(0); // used colours: all
    out.U32LE(0); // important colours: all
    // One sequence serves both headers: at 40 bytes the plain one has ended and the masks follow
    // it, while in the longer one the same place is its mask fields.
    if (header.Method == Compression::BitFields)
        for (const std::uint32_t mask : {header.Mask.R, header.Mask.G, header.Mask.B})
            out.U32LE(mask);
    // Alpha ends at byte 56, and 52 zeros fill up the rest. Without them the pixels would not
    // start at the stated offset.
    if (header.HeaderSize == HeaderSizeWithAlpha) {
        out.U32LE(header.Mask.A);
        out.WriteZeros(end - out.Position());
    }
}

void WriteRows(ByteWriter& out, const BitmapHeader& header, const TImageData& image)
{
    // Between 0 and 3 bytes; 5 pixels of 24 bits take 15 bytes and need 1 more.
    const Bytes padding(header.FileRowSize() - image.RowSize());
    for (int y = image.Height - 1; y >= 0; --y) {
        out.Write(image.Row(y));
        out.Write(padding);
    }
}

} // namespace

TBitmapFileFormat::TBitmapFileFormat()
    : TImageFileFormat({.Name = "Windows Bitmap Image",
                        .Masks = "*.bmp,*.dib",
                        .CanLoad = true,
                        .CanSave = true,
                        .SupportedFormats = {Index8, R5G6B5, A1R5G5B5, A4R4G4B4, X1R5G5B5, X4R4G4B4, R8G8B8,
                                             A8R8G8B8, X8R8G8B8}})
{
    RegisterOption(OptionBitmapRLE, &UseRLE);
}

bool TBitmapFileFormat::TestFormat(IOHandle handle) const
{
    // Input shorter than a file header is not taken for a bitmap, even if it starts with the
    // signature.
    const Bytes start = PeekInput(handle, FileHeaderSize);
    return start.size() == FileHeaderSize && platform::AsText(start).starts_with(Signature);
}

bool TBitmapFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    // The offsets in the file count from the start of the bitmap, which need not be the start of
    // the stream.
    const std::int64_t start = in.Position();
    const BitmapHeader header = ReadHeader(in);
    const TImageFormat stored = FormatByDepth(header);
    if (!CanDecode(header, stored))
        RaiseImagingError("The bitmap's compression or layout of bits is not supported.");
    const bool byFields = ReadsFieldByField(header, stored);
    // Taking fields apart always gives 32-bit colours, so a 16-bit bitmap with unusual masks grows
    // to twice its pixel size in memory.
    const TImageFormat format = !byFields ? stored : header.Mask.A ? A8R8G8B8 : X8R8G8B8;
    if (start + header.DataOffset >= in.Size())
        RaiseImagingError("The bitmap has no pixel data.");

    TImageData& image = images.emplace_back();
    // The width can still be negative here, unlike the height, whose sign was taken off when it
    // was read.
    if (header.Width < 0 || !NewImage(header.Width, header.Height, format, image))
        return false;
    if (format == Index8) {
        // Reading the header may have stopped short of its end, so the palette is sought by the
        // stated size.
        in.SeekTo(start + FileHeaderSize + header.HeaderSize);
        ReadPalette(in, header, image.Palette);
    }
    in.SeekTo(start + header.DataOffset);
    if (header.Method == Compression::Rle8 || header.Method == Compression::Rle4)
        ReadRunLengths(in, header, image);
    else if (byFields)
        ReadBitFieldPixels(in, header, image);
    else
        ReadBitmapPixels(in, header, image);
    // An image read field by field without alpha is X8R8G8B8 already and passes through unchanged.
    if (header.Mask.A == 0)
        DropUnusedAlpha(image);
    return true;
}

bool TBitmapFileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    const CompatibleImage image = MakeCompatible(images[index]);
    if (!image)
        return false;
    BitmapHeader header = HeaderOf(*image, UseRLE);
    // Encoded data has at least its end-of-bitmap code, so empty runs mean that the rows are to be
    // written uncompressed.
    const Bytes runs = header.Method == Compression::Rle8 ? EncodeBitmapRLE8(*image) : Bytes();
    header.DataSize =
        runs.empty() ? CheckedProduct<std::int64_t>(header.FileRowSize(), header.Height) : std::ssize(runs);

    ByteWriter out(GetCurrentIO(), handle);
    WriteHeader(out, header);
    for (int i = 0; i < image->Info().PaletteEntries; ++i)
        out.U32LE(ToColor32(image->Palette[i]));
    if (runs.empty())
        WriteRows(out, header, *image);
    else
        out.Write(runs);
    return true;
}

void TBitmapFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    // Alpha is asked about first, so gray images with alpha become A8R8G8B8 and keep it instead of
    // turning into Index8.
    if (info.HasAlphaChannel)
        ConvertImage(image, A8R8G8B8);
    else if (info.HasGrayChannel)
        ConvertImage(image, Index8);
    else
        ConvertImage(image, info.UsePixelFormat ? X1R5G5B5 : R8G8B8);
}

} // namespace imaging
