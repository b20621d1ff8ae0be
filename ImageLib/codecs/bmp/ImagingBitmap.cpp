#include "ImageLib/codecs/bmp/ImagingBitmap.h"

#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/Rows.h"

namespace imaging {
namespace {

using enum TImageFormat;
using Masks = ColorRec<std::uint32_t>;

constexpr std::string_view Signature = "BM";
constexpr int FileHeaderSize = 14;
constexpr int CoreHeaderSize = 12;
constexpr int InfoHeaderSize = 40;
constexpr int V4HeaderSize = 108;
constexpr int ColorMasksSize = 12;
constexpr int PixelsPerMetre = 2835;
constexpr std::size_t LongestRun = 255;
constexpr std::size_t ShortestLiteral = 3;

enum class Coding : std::uint32_t { None, Rle8, Rle4, BitFields };
/// What may follow a count of zero; a larger value is the length of a literal run.
enum Escape : std::uint8_t { EndOfLine, EndOfBitmap, Delta };

struct Header {
    std::uint32_t DataOffset = 0;
    std::uint32_t Size = 0;
    int Width = 0;
    int Height = 0;
    bool IsTopDown = false;
    int BitCount = 0;
    Coding Compression = Coding::None;
    std::uint32_t ImageSize = 0;
    std::uint32_t ColorsUsed = 0;
    Masks Mask{};

    std::size_t RowSize() const { return (static_cast<std::size_t>(Width) * BitCount + 31) / 32 * 4; }
    int ImageRow(int line) const { return IsTopDown ? line : Height - 1 - line; }
};

void ReadWindowsFields(ByteReader& in, Header& header)
{
    // The fields that a short header does not reach are zero.
    std::array<std::uint8_t, V4HeaderSize - 4> bytes{};
    in.Read(ByteSpan(bytes).first(std::min(CheckedSum<std::size_t>(header.Size, -4), bytes.size())));
    MemoryReader fields(bytes);
    header.Width = fields.I32LE();
    const std::int64_t height = fields.I32LE();
    header.Height = CheckedCast<int>(std::abs(height));
    header.IsTopDown = height < 0;
    fields.Skip(2); // planes
    header.BitCount = fields.U16LE();
    header.Compression = Coding{fields.U32LE()};
    header.ImageSize = fields.U32LE();
    fields.Skip(8); // resolution
    header.ColorsUsed = fields.U32LE();
    fields.Skip(4); // important colours

    const bool masksFollow = header.Compression == Coding::BitFields && header.Size == InfoHeaderSize;
    for (const Channel channel : {Channel::Red, Channel::Green, Channel::Blue})
        header.Mask[channel] = masksFollow ? in.U32LE() : fields.U32LE();
    header.Mask.A = fields.U32LE();
}

Header ReadHeader(ByteReader& in)
{
    Header header;
    in.Skip(FileHeaderSize - 4);
    header.DataOffset = in.U32LE();
    header.Size = in.U32LE();
    if (header.Size == CoreHeaderSize) {
        header.Width = in.U16LE();
        header.Height = in.U16LE();
        in.Skip(2); // planes
        header.BitCount = in.U16LE();
    } else {
        ReadWindowsFields(in, header);
    }
    return header;
}

/// Masks that name no alpha fit a layout with alpha too.
bool Fits(Masks stated, Masks layout)
{
    if (stated.A == 0)
        layout.A = 0;
    return stated == layout;
}

TImageFormat FormatOfMasks(const Header& header)
{
    if (header.BitCount == 16)
        for (const TImageFormat format : {X4R4G4B4, A4R4G4B4, R5G6B5, A1R5G5B5})
            if (Fits(header.Mask, InfoOf(format).PixelFormat->BitMask))
                return format;
    if (header.BitCount == 24 && Fits(header.Mask, {0xFF, 0xFF00, 0xFF0000, 0}))
        return R8G8B8;
    if (header.BitCount == 32 && Fits(header.Mask, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}))
        return A8R8G8B8;
    return Unknown;
}

TImageFormat FormatOfBitCount(int bitCount)
{
    if (bitCount == 1 || bitCount == 4 || bitCount == 8)
        return Index8;
    return bitCount == 16 ? A1R5G5B5 : bitCount == 24 ? R8G8B8 : bitCount == 32 ? A8R8G8B8 : Unknown;
}

TImageFormat PixelFormatOf(const Header& header)
{
    switch (header.Compression) {
    case Coding::None:
        if (const TImageFormat format = FormatOfMasks(header); format != Unknown)
            return format;
        return FormatOfBitCount(header.BitCount);
    case Coding::Rle8:
        return header.BitCount == 8 ? Index8 : Unknown;
    case Coding::Rle4:
        return header.BitCount == 4 ? Index8 : Unknown;
    case Coding::BitFields:
        return FormatOfMasks(header);
    }
    return Unknown;
}

void ReadPalette(ByteReader& in, const Header& header, PaletteSpan palette)
{
    const std::size_t entrySize = header.Size == CoreHeaderSize ? 3 : 4;
    const std::size_t count =
        std::min<std::size_t>(header.ColorsUsed ? header.ColorsUsed : 1u << header.BitCount, palette.size());
    Bytes bytes(palette.size() * entrySize);
    in.ReadAtMost(ByteSpan(bytes).first(count * entrySize));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {bytes[i * entrySize], bytes[i * entrySize + 1], bytes[i * entrySize + 2], Opaque};
}

void ReadBitmapPixels(ByteReader& in, const Header& header, TImageData& image)
{
    PixelBuffer stored(header.RowSize());
    for (int line = 0; line < header.Height && in.ReadOrZero(stored) > 0; ++line) {
        const ByteSpan row = image.Row(header.ImageRow(line));
        if (header.BitCount < 8)
            ConvertBitsTo8(header.BitCount, stored.data(), row.data(), header.Width, 1, stored.size());
        else
            std::copy_n(stored.data(), row.size(), row.data());
    }
}

std::uint8_t PixelOfByte(std::uint8_t byte, std::size_t position, int bitCount)
{
    if (bitCount == 8)
        return byte;
    return position % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

/// RLE8 and RLE4. A run is clipped at the end of its row.
void DecodeBitmapRLE(ByteView data, const Header& header, TImageData& image)
{
    const auto take = [&](std::size_t count) {
        const ByteView taken = data.first(std::min(count, data.size()));
        data = data.subspan(taken.size());
        return taken;
    };
    const std::size_t pixelsPerByte = 8 / header.BitCount;
    std::int64_t x = 0;
    std::int64_t line = 0;
    const auto put = [&](std::size_t count, auto byteOfPixel) {
        count = std::min(count, CheckedCast<std::size_t>(header.Width - x));
        std::uint8_t* target = image.Pixel(static_cast<int>(x), header.ImageRow(static_cast<int>(line)));
        for (std::size_t i = 0; i < count; ++i)
            target[i] = PixelOfByte(byteOfPixel(i), i, header.BitCount);
        x += static_cast<std::int64_t>(count);
    };

    while (line < header.Height && data.size() >= 2) {
        const std::uint8_t count = take(1)[0];
        const std::uint8_t value = take(1)[0];
        if (count > 0) {
            put(count, [&](std::size_t) { return value; });
        } else if (value == EndOfLine) {
            x = 0;
            ++line;
        } else if (value == EndOfBitmap || (value == Delta && data.size() < 2)) {
            return;
        } else if (value == Delta) {
            x += take(1)[0];
            line += take(1)[0];
        } else {
            const ByteView literal = take((value + pixelsPerByte - 1) / pixelsPerByte);
            take(literal.size() % 2);
            put(std::min<std::size_t>(value, literal.size() * pixelsPerByte),
                [&](std::size_t i) { return literal[i / pixelsPerByte]; });
        }
    }
}

/// Many writers leave the spare bits zero, which must not make the picture invisible.
void DropUnusedAlpha(TImageData& image)
{
    if (image.Format == A1R5G5B5 && !Has16BitImageAlpha(image.Bits))
        image.Format = X1R5G5B5;
    else if (image.Format == A8R8G8B8 && !Has32BitImageAlpha(image.Bits))
        image.Format = X8R8G8B8;
}

void AppendRleRow(ByteView row, Bytes& coded)
{
    while (!row.empty()) {
        const std::size_t most = std::min(row.size(), LongestRun);
        std::size_t run = 1;
        while (run < most && row[run] == row[0])
            ++run;
        std::size_t literal = 0;
        while (literal < most && (literal + 1 == row.size() || row[literal + 1] != row[literal]))
            ++literal;

        if (literal < ShortestLiteral) {
            platform::Append(coded, std::array{static_cast<std::uint8_t>(run), row[0]});
            row = row.subspan(run);
        } else {
            platform::Append(coded, std::array{std::uint8_t{0}, static_cast<std::uint8_t>(literal)});
            platform::Append(coded, row.first(literal));
            if (literal % 2 != 0)
                coded.push_back(0);
            row = row.subspan(literal);
        }
    }
}

void EncodeBitmapRLE8(ByteWriter& out, const TImageData& image)
{
    Bytes coded;
    for (int y = image.Height - 1; y >= 0; --y) {
        coded.clear();
        AppendRleRow(image.Row(y), coded);
        platform::Append(coded, std::array<std::uint8_t, 2>{0, EndOfLine});
        out.Write(coded);
    }
    out.U8(0);
    out.U8(EndOfBitmap);
}

void WriteRows(ByteWriter& out, const Header& header, const TImageData& image)
{
    constexpr std::array<std::uint8_t, 3> Zeros{};
    const ByteView padding = ByteView(Zeros).first(header.RowSize() - image.RowSize());
    for (int y = image.Height - 1; y >= 0; --y) {
        out.Write(image.Row(y));
        if (!padding.empty())
            out.Write(padding);
    }
}

Header HeaderFor(const TImageData& image, bool useRle)
{
    const TImageFormatInfo& info = image.Info();
    Header header{.Size = InfoHeaderSize,
                  .Width = image.Width,
                  .Height = image.Height,
                  .BitCount = 8 * info.BytesPerPixel};
    if (info.IsIndexed && useRle) {
        header.Compression = Coding::Rle8;
    } else if (header.BitCount == 16 && image.Format != X1R5G5B5) {
        header.Compression = Coding::BitFields;
        header.Mask = info.PixelFormat->BitMask;
        if (info.HasAlphaChannel)
            header.Size = V4HeaderSize;
    }
    return header;
}

void WriteHeader(ByteWriter& out, const Header& header)
{
    out.WriteText(Signature);
    out.U32LE(std::int64_t{header.DataOffset} + header.ImageSize);
    out.U32LE(0); // reserved
    out.U32LE(header.DataOffset);
    out.U32LE(header.Size);
    out.I32LE(header.Width);
    out.I32LE(header.Height);
    out.U16LE(1); // planes
    out.U16LE(header.BitCount);
    out.U32LE(static_cast<std::uint32_t>(header.Compression));
    out.U32LE(header.ImageSize);
    out.I32LE(PixelsPerMetre);
    out.I32LE(PixelsPerMetre);
    out.WriteZeros(8); // used and important colours
    if (header.Compression == Coding::BitFields)
        for (const std::uint32_t mask : {header.Mask.R, header.Mask.G, header.Mask.B})
            out.U32LE(mask);
    if (header.Size == V4HeaderSize) {
        out.U32LE(header.Mask.A);
        out.WriteZeros(V4HeaderSize - InfoHeaderSize - ColorMasksSize - sizeof header.Mask.A);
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
    const Bytes start = PeekInput(handle, FileHeaderSize);
    return start.size() == FileHeaderSize && platform::AsText(start).starts_with(Signature);
}

bool TBitmapFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    const std::int64_t start = in.Position();
    const Header header = ReadHeader(in);
    const TImageFormat format = PixelFormatOf(header);
    if (format == Unknown)
        RaiseImagingError("The bitmap has an unsupported pixel layout or compression.");

    TImageData& image = images.emplace_back();
    if (!NewImage(header.Width, header.Height, format, image))
        return false;
    if (format == Index8) {
        in.SeekTo(start + FileHeaderSize + header.Size);
        ReadPalette(in, header, image.Palette);
    }
    in.SeekTo(start + header.DataOffset);
    if (header.Compression == Coding::Rle8 || header.Compression == Coding::Rle4)
        DecodeBitmapRLE(in.ReadBytesAtMost(header.ImageSize ? header.ImageSize : in.Remaining()), header,
                        image);
    else
        ReadBitmapPixels(in, header, image);
    if (header.Mask.A == 0)
        DropUnusedAlpha(image);
    return true;
}

bool TBitmapFileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    const CompatibleImage image = MakeCompatible(images[index]);
    if (!image)
        return false;

    ByteWriter out(GetCurrentIO(), handle);
    const std::int64_t start = out.Position();
    Header header = HeaderFor(*image, UseRLE != OptionFalse);
    WriteHeader(out, header);
    for (const TColor32Rec color : image->Palette)
        out.U32LE(ToColor32(color));
    header.DataOffset = CheckedCast<std::uint32_t>(out.Position() - start);
    if (header.Compression == Coding::Rle8)
        EncodeBitmapRLE8(out, *image);
    else
        WriteRows(out, header, *image);

    const std::int64_t end = out.Position();
    header.ImageSize = CheckedCast<std::uint32_t>(end - start - header.DataOffset);
    out.SeekTo(start);
    WriteHeader(out, header);
    out.SeekTo(end);
    return true;
}

void TBitmapFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    if (info.HasAlphaChannel)
        ConvertImage(image, A8R8G8B8);
    else if (!info.IsFloatingPoint && (info.HasGrayChannel || info.IsIndexed))
        ConvertImage(image, Index8);
    else
        ConvertImage(image, info.UsePixelFormat ? X1R5G5B5 : R8G8B8);
}

} // namespace imaging
