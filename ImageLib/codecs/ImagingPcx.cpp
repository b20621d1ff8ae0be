#include "ImageLib/codecs/ImagingPcx.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/pixels/Palettes.h"
#include "ImageLib/pixels/Rows.h"

namespace imaging {
namespace {

using enum TImageFormat;

constexpr int HeaderSize = 128;
constexpr int Manufacturer = 10;
constexpr int RunLengthEncoding = 1;
constexpr int HeaderPaletteOffset = 16;
constexpr int HeaderPaletteSize = 16 * 3;
constexpr int TrailingPaletteSize = 256 * 3;
constexpr std::string_view TrailingPaletteMarker = "\x0C";
constexpr int RunFlags = 0xC0;
constexpr int LongestRun = 0x3F;

struct PcxHeader {
    int Maker;
    int Version;
    int Encoding;
    int Bits; ///< Of a pixel in one plane.
    int Width;
    int Height;
    int Planes;
    std::size_t BytesPerLine; ///< Of one plane.
    int PaletteInfo;

    std::size_t ScanLineSize() const { return BytesPerLine * Planes; }
};

PcxHeader ParseHeader(ByteView bytes)
{
    const auto word = [&](int offset) { return platform::LoadLE<std::uint16_t>(&bytes[offset]); };
    return {.Maker = bytes[0],
            .Version = bytes[1],
            .Encoding = bytes[2],
            .Bits = bytes[3],
            .Width = word(8) - word(4) + 1,
            .Height = word(10) - word(6) + 1,
            .Planes = bytes[65],
            .BytesPerLine = word(66),
            .PaletteInfo = word(68)};
}

/// Unknown for a layout that cannot be decoded.
TImageFormat PixelFormatOf(const PcxHeader& header)
{
    if (header.Width < 1 || header.Height < 1 ||
        std::cmp_less(header.BytesPerLine * 8, header.Width * header.Bits))
        return Unknown;
    if (header.Planes == 1 || (header.Bits == 1 && header.Planes == 4))
        return Index8;
    if (header.Bits == 8)
        return header.Planes == 3 ? R8G8B8 : A8R8G8B8;
    return Unknown;
}

/// Runs may cross the ends of lines. Gives the number of bytes produced.
std::size_t DecodePcxRLE(ByteReader& in, ByteSpan target)
{
    const std::int64_t start = in.Position();
    const Bytes packed = in.ReadBytesAtMost(in.Remaining());
    std::size_t used = 0;
    std::size_t produced = 0;
    while (produced < target.size() && used < packed.size()) {
        const std::uint8_t head = packed[used++];
        if (head < RunFlags) {
            target[produced++] = head;
        } else if (used < packed.size()) {
            const std::size_t count = std::min<std::size_t>(head & LongestRun, target.size() - produced);
            std::fill_n(&target[produced], count, packed[used++]);
            produced += count;
        }
    }
    in.SeekTo(start + static_cast<std::int64_t>(used));
    return produced;
}

void InterleavePlanes(const PcxHeader& header, const std::uint8_t* line, ByteSpan row)
{
    // The planes are [alpha,] red, green, blue: a pixel's bytes backwards.
    for (int plane = header.Planes - 1; plane >= 0; --plane, line += header.BytesPerLine) {
        for (int x = 0; x < header.Width; ++x)
            row[x * header.Planes + plane] = line[x];
    }
}

void CombineBitPlanes(const PcxHeader& header, const std::uint8_t* line, ByteSpan row)
{
    for (int plane = 0; plane < header.Planes; ++plane, line += header.BytesPerLine) {
        for (int x = 0; x < header.Width; ++x)
            row[x] |= (line[x / 8] >> (7 - x % 8) & 1) << plane;
    }
}

void ReadPixels(ByteReader& in, const PcxHeader& header, TImageData& image)
{
    PixelBuffer lines(header.ScanLineSize() * header.Height);
    const std::size_t present =
        header.Encoding == RunLengthEncoding ? DecodePcxRLE(in, lines) : in.ReadAtMost(lines);
    for (int y = 0; y * header.ScanLineSize() < present; ++y) {
        const std::uint8_t* line = &lines[y * header.ScanLineSize()];
        if (header.Bits == 8)
            InterleavePlanes(header, line, image.Row(y));
        else if (header.Planes > 1)
            CombineBitPlanes(header, line, image.Row(y));
        else
            ConvertBitsTo8(header.Bits, line, image.Pixel(0, y), header.Width, 1, header.BytesPerLine);
    }
}

void FillPalette(ByteView triples, PaletteSpan palette)
{
    for (std::size_t i = 0; i < triples.size() / 3; ++i)
        palette[i] = {.B = triples[3 * i + 2], .G = triples[3 * i + 1], .R = triples[3 * i], .A = Opaque};
}

void TakeHeaderPalette(ByteView headerBytes, const PcxHeader& header, PaletteSpan palette)
{
    FillPalette(headerBytes.subspan(HeaderPaletteOffset, HeaderPaletteSize), palette);
    // Writers of black and white files often leave the palette empty.
    if (header.Bits == 1 && header.Planes == 1 && palette[0] == OpaqueBlack && palette[1] == OpaqueBlack)
        palette[1] = ToColor32Rec(0xFFFFFFFF);
}

void ReadTrailingPalette(ByteReader& in, PaletteSpan palette)
{
    const std::int64_t endOfPixels = in.Position();
    // Behind padding, the palette is found from the end of the file.
    if (!in.StartsWith(TrailingPaletteMarker))
        in.SeekTo(std::max(endOfPixels, in.Size() - TrailingPaletteSize - 1));
    if (in.StartsWith(TrailingPaletteMarker)) {
        in.Skip(1);
        FillPalette(in.ReadBytes(TrailingPaletteSize), palette);
    } else {
        in.SeekTo(endOfPixels);
        FillGrayscalePalette(palette);
    }
}

} // namespace

TPCXFileFormat::TPCXFileFormat()
    : TImageFileFormat({.Name = "ZSoft Paintbrush Image", .Masks = "*.pcx", .CanLoad = true})
{
}

bool TPCXFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes bytes = PeekInput(handle, HeaderSize);
    if (bytes.size() < HeaderSize)
        return false;
    const PcxHeader header = ParseHeader(bytes);
    return header.Maker == Manufacturer && header.Version != 1 && header.Version <= 5 &&
           header.Encoding <= RunLengthEncoding &&
           (header.Bits == 1 || header.Bits == 2 || header.Bits == 4 || header.Bits == 8) &&
           (header.Planes == 1 || header.Planes == 3 || header.Planes == 4) &&
           (header.PaletteInfo == 1 || header.PaletteInfo == 2);
}

bool TPCXFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    const Bytes headerBytes = in.ReadBytes(HeaderSize);
    const PcxHeader header = ParseHeader(headerBytes);
    const TImageFormat format = PixelFormatOf(header);
    if (format == Unknown)
        return false;
    ExpectSomePixels(in.Remaining(), CheckedProduct<std::int64_t>(header.ScanLineSize(), header.Height),
                     header.Encoding == RunLengthEncoding ? (LongestRun + 1) / 2 : 1);

    TImageData& image = images.emplace_back();
    NewImage(header.Width, header.Height, format, image);
    ReadPixels(in, header, image);
    if (header.Bits < 8)
        TakeHeaderPalette(headerBytes, header, image.Palette);
    else if (format == Index8)
        ReadTrailingPalette(in, image.Palette);
    return true;
}

} // namespace imaging
