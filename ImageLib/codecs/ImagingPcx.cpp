/*
 * Decodes PCX files into a single image. The header picks the pixel format, then the pixel data is
 * unpacked into a buffer of scan lines, and each line is spread into an image row as whole bytes,
 * bit planes or packed indices. The palette comes last, because that of an 8-bit picture lies
 * behind the pixels and is looked for at the position where the pixel reader stopped.
 */
#include "ImageLib/codecs/ImagingPcx.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ImagingUtility.h"
#include "ImageLib/pixels/Palettes.h"
#include "ImageLib/pixels/Rows.h"

#include <climits>

namespace imaging {
namespace {

using enum TImageFormat;

constexpr int HeaderSize = 128;
constexpr int Manufacturer = 10;
constexpr int TripleSize = 3;
constexpr int HeaderPaletteSize = 16 * TripleSize;
constexpr int TrailingPaletteSize = 256 * TripleSize;
constexpr std::string_view TrailingPaletteMarker = "\x0C";
// A byte with both upper bits set starts a run and holds its length in the lower six. A literal of
// 0xC0 or more therefore has to be stored as a run of one.
constexpr int RunFlags = 0xC0;
constexpr int LongestRun = 0x3F;
/// A run takes two bytes.
constexpr Packing RunLengthPacking{.BestRatio = (LongestRun + 1) / 2};

enum PcxEncoding : std::uint8_t { Raw = 0, RunLength = 1 };
enum PaletteKind : std::uint8_t { ColorPalette = 1, GrayPalette = 2 };

struct PcxHeader {
    int Maker;
    int Version;
    int Encoding;
    int Bits; ///< Of a pixel in one plane.
    int Width;
    int Height;
    Bytes Palette;
    int Planes;
    // May exceed what the width needs, since lines can be padded.
    std::size_t BytesPerLine; ///< Of one plane.
    int PaletteInfo;

    bool HasWholeBytes() const { return Bits == CHAR_BIT; }
    std::size_t ScanLineSize() const { return BytesPerLine * Planes; }
};

PcxHeader ParseHeader(ByteView bytes)
{
    MemoryReader in(bytes);
    // Braced initialisers are evaluated from left to right, so these reads take consecutive bytes.
    // The same holds for the two reads of the point below.
    PcxHeader header{.Maker = in.U8(), .Version = in.U8(), .Encoding = in.U8(), .Bits = in.U8()};
    const Point first{in.U16LE(), in.U16LE()};
    // Both corners belong to the picture: columns 0 to 639 give a width of 640. Swapped corners
    // give a size below 1, which PixelFormatOf refuses.
    header.Width = in.U16LE() - first.X + 1;
    header.Height = in.U16LE() - first.Y + 1;
    in.Skip(2 * sizeof(std::uint16_t)); // The resolution.
    header.Palette = in.ReadBytes(HeaderPaletteSize);
    in.Skip(1); // Reserved.
    header.Planes = in.U8();
    header.BytesPerLine = in.U16LE();
    header.PaletteInfo = in.U16LE();
    return header;
}

/// Unknown for a layout that cannot be decoded.
TImageFormat PixelFormatOf(const PcxHeader& header)
{
    // A line must hold at least the bits of its pixels, or the row converters would read past it.
    // Ten pixels of 1 bit fit into 2 bytes, as 16 bits cover 10.
    if (header.Width < 1 || header.Height < 1 ||
        std::cmp_less(header.BytesPerLine * CHAR_BIT, header.Width * header.Bits))
        return Unknown;
    if (header.Planes == 1 || (header.Bits == 1 && header.Planes == 4))
        return Index8;
    if (header.HasWholeBytes())
        return header.Planes == 3 ? R8G8B8 : A8R8G8B8;
    // Layouts such as three planes of 1 bit pass TestFormat and end here.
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
        // The bytes C5 20 give five times 20, while a lone 41 stands for itself. A run of length
        // zero uses up its value and produces nothing.
        if (head < RunFlags) {
            target[produced++] = head;
        } else if (used < packed.size()) {
            // A run longer than the space left is clipped, so damaged data cannot write beyond the
            // target.
            const std::size_t count = std::min<std::size_t>(head & LongestRun, target.size() - produced);
            std::fill_n(&target[produced], count, packed[used++]);
            produced += count;
        }
    }
    // The whole rest of the input was read ahead. Going back to the first unused byte lets the
    // trailing palette be found.
    in.SeekTo(start + static_cast<std::int64_t>(used));
    return produced;
}

void InterleavePlanes(const PcxHeader& header, const std::uint8_t* line, ByteSpan row)
{
    // The planes are red, green, blue and then alpha, where a pixel holds blue, green, red, alpha.
    // A single plane holds indices.
    const int colorPlanes = std::min(header.Planes, TripleSize);
    for (int plane = 0; plane < header.Planes; ++plane, line += header.BytesPerLine) {
        // With three planes, plane 0 goes to channel 2 and plane 2 to channel 0. A fourth plane
        // keeps channel 3.
        const int channel = plane < colorPlanes ? colorPlanes - 1 - plane : plane;
        for (int x = 0; x < header.Width; ++x)
            row[x * header.Planes + channel] = line[x];
    }
}

void CombineBitPlanes(const PcxHeader& header, const std::uint8_t* line, ByteSpan row)
{
    // Plane 0 gives the lowest bit of the index, and the leftmost pixel sits in the highest bit of
    // a byte. The bits are OR'ed in, so the row has to be zero beforehand.
    for (int plane = 0; plane < header.Planes; ++plane, line += header.BytesPerLine) {
        for (int x = 0; x < header.Width; ++x)
            row[x] |= (line[x / CHAR_BIT] >> (CHAR_BIT - 1 - x % CHAR_BIT) & 1) << plane;
    }
}

void ReadPixels(ByteReader& in, const PcxHeader& header, TImageData& image)
{
    PixelBuffer lines(header.ScanLineSize() * header.Height);
    const std::size_t present = header.Encoding == RunLength ? DecodePcxRLE(in, lines) : in.ReadAtMost(lines);
    // A line that is present in part is still converted, and rows without any data stay as
    // NewImage left them. With lines of 300 bytes and 650 bytes present, rows 0 to 2 are filled.
    for (int y = 0; y * header.ScanLineSize() < present; ++y) {
        const std::uint8_t* line = &lines[y * header.ScanLineSize()];
        if (header.HasWholeBytes())
            InterleavePlanes(header, line, image.Row(y));
        else if (header.Planes > 1)
            CombineBitPlanes(header, line, image.Row(y));
        else
            ConvertBitsTo8(header.Bits, line, image.Pixel(0, y), header.Width, 1, header.BytesPerLine);
    }
}

void FillPalette(ByteView triples, PaletteSpan palette)
{
    for (TColor32Rec& entry : palette.first(triples.size() / TripleSize)) {
        entry = {.B = triples[2], .G = triples[1], .R = triples[0], .A = Opaque};
        triples = triples.subspan(TripleSize);
    }
}

void TakeHeaderPalette(const PcxHeader& header, PaletteSpan palette)
{
    FillPalette(header.Palette, palette);
    // Old files, and many in black and white, leave the palette empty and do not mean a black picture.
    const PaletteSpan reachable = palette.first(1 << header.Bits * header.Planes);
    // One reachable entry that is not opaque black is enough to keep the stored palette. Four
    // planes of 1 bit reach 16 entries, one plane of 1 bit reaches 2.
    if (std::ranges::count(reachable, OpaqueBlack) < std::ssize(reachable))
        return;
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        // Four entries become 0, 85, 170 and 255. There are at least two entries, so the divisor
        // is not zero.
        const auto gray = static_cast<std::uint8_t>(i * UINT8_MAX / (reachable.size() - 1));
        reachable[i] = {gray, gray, gray, Opaque};
    }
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
        // Without a marker the position goes back to the end of the pixels, and the indices are
        // shown as gray levels.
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
    return header.Maker == Manufacturer && IsOneOf(header.Version, {0, 2, 3, 4, 5}) &&
           IsOneOf(header.Encoding, {Raw, RunLength}) && IsOneOf(header.Bits, {1, 2, 4, 8}) &&
           IsOneOf(header.Planes, {1, 3, 4}) && IsOneOf(header.PaletteInfo, {ColorPalette, GrayPalette});
}

bool TPCXFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    const PcxHeader header = ParseHeader(in.ReadBytes(HeaderSize));
    const TImageFormat format = PixelFormatOf(header);
    // Leaves before an image is appended, so the array is unchanged on failure.
    if (format == Unknown)
        return false;
    // Runs before NewImage, so that a header with a huge size cannot claim memory on the strength
    // of a few bytes.
    ExpectSomePixels(in.Remaining(), CheckedProduct<std::int64_t>(header.ScanLineSize(), header.Height),
                     header.Encoding == RunLength ? RunLengthPacking : Packing{});

    TImageData& image = images.emplace_back();
    NewImage(header.Width, header.Height, format, image);
    ReadPixels(in, header, image);
    // The header has room for 16 colours, which is enough below 8 bits a pixel. Pictures with
    // three or four planes of whole bytes use no palette.
    if (!header.HasWholeBytes())
        TakeHeaderPalette(header, image.Palette);
    else if (format == Index8)
        ReadTrailingPalette(in, image.Palette);
    return true;
}

} // namespace imaging
