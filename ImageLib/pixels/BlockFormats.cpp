/*
 * Converts between plain pixels and six block formats. The two entry points pick a BlockCoder by
 * the image's format, and its Unpack or Pack walks the image block by block, moving pixels between
 * the image and a local 16-pixel array that the format's own function decodes or encodes. The DXT
 * and ATI formats are put together from colour blocks and value blocks, with a separate alpha part
 * for DXT3; BTC has its own layout. Encoding and decoding build their tables with the same
 * functions, so an encoder chooses among the values that its decoder will see.
 */
#include "ImageLib/pixels/BlockFormats.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace imaging {
namespace {

using platform::LoadLE;
using platform::StoreLE;

constexpr int BlockPixels = BlockSide * BlockSide;

/// The pixels of one block, row by row.
using Colors = std::array<TColor32Rec, BlockPixels>;
using Values = std::array<std::uint8_t, BlockPixels>;

/// The size of a colour block, of a value block and of the alphas of DXT3.
constexpr int PartSize = 8;

/// The field of a pixel, where each has `bits` of them and the first pixel has the lowest.
constexpr unsigned FieldOf(std::uint64_t fields, int bits, int pixel)
{
    return (fields >> (bits * pixel)) & ((1u << bits) - 1);
}

template <class Field>
std::uint64_t PackFields(int bits, Field fieldOf)
{
    std::uint64_t fields = 0;
    // Widened before the shift, since pixel 15 of 4-bit fields lands at bit 60. Nothing masks the
    // field, so a value of more than `bits` bits would spill into the next pixel.
    for (int pixel = 0; pixel < BlockPixels; ++pixel)
        fields |= static_cast<std::uint64_t>(fieldOf(pixel)) << (bits * pixel);
    return fields;
}

int Distance(std::uint8_t a, std::uint8_t b)
{
    return std::abs(a - b);
}

int Distance(TColor32Rec a, TColor32Rec b)
{
    // Squared, which keeps the order of distances without a root; alpha does not count.
    return (a.R - b.R) * (a.R - b.R) + (a.G - b.G) * (a.G - b.G) + (a.B - b.B) * (a.B - b.B);
}

template <class Entry>
auto NearestIndex(std::span<const Entry> table, Entry wanted)
{
    // Of equally near entries the first wins, which the encoders rely on when both end points are
    // the same.
    return std::ranges::min_element(table, {}, [=](Entry entry) { return Distance(entry, wanted); }) -
           table.begin();
}

// A colour block: two end points of 5:6:5 bits, and for each pixel an index into their table.

constexpr int ColorIndexBits = 2;
constexpr int ColorIndexOffset = 4;
constexpr int TransparentIndex = 3;

enum class ColorMode { Four, ThreeAndTransparent };

struct Endpoints {
    std::uint16_t First;
    std::uint16_t Second;
};

constexpr TPixelFormatInfo Fields565 = MakePixelFormatInfo(0, 5, 6, 5);

TColor32Rec From565(std::uint16_t color)
{
    const auto widened = [=](Channel channel) {
        const unsigned field = (color & Fields565.BitMask[channel]) >> Fields565.Shift[channel];
        return static_cast<std::uint8_t>(field * UINT8_MAX / Fields565.RecDiv[channel]);
    };
    return {widened(Channel::Blue), widened(Channel::Green), widened(Channel::Red), Opaque};
}

std::uint16_t To565(TColor32Rec color)
{
    const auto field = [=](Channel channel) {
        // Drops the low bits without rounding: red 200 becomes 200 >> 3 = 25, green 200 becomes
        // 200 >> 2 = 50.
        return color[channel] >> (CHAR_BIT - Fields565.BitCount[channel]) << Fields565.Shift[channel];
    };
    return static_cast<std::uint16_t>(field(Channel::Blue) | field(Channel::Green) | field(Channel::Red));
}

std::array<TColor32Rec, 4> ColorTable(Endpoints ends, ColorMode mode)
{
    const TColor32Rec first = From565(ends.First);
    const TColor32Rec second = From565(ends.Second);
    const auto mixed = [&](auto mix) {
        const auto of = [&](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(mix(a, b)); };
        return TColor32Rec{of(first.B, second.B), of(first.G, second.G), of(first.R, second.R), Opaque};
    };
    if (mode == ColorMode::ThreeAndTransparent)
        return {first, second, mixed([](int a, int b) { return (a + b) / 2; }), TColor32Rec{}};
    // Ends of 0 and 255 give 85 and 170 here, and 127 as the single midpoint above.
    return {first, second, mixed([](int a, int b) { return (2 * a + b + 1) / 3; }),
            mixed([](int a, int b) { return (a + 2 * b + 1) / 3; })};
}

Endpoints LoadEndpoints(const std::uint8_t* block)
{
    return {LoadLE<std::uint16_t>(block), LoadLE<std::uint16_t>(block + sizeof(std::uint16_t))};
}

// The mode is a parameter because DXT1 reads it from the order of the end points, while DXT3 and
// DXT5 pass Four whatever the order.
Colors DecodeColors(const std::uint8_t* block, ColorMode mode)
{
    const auto table = ColorTable(LoadEndpoints(block), mode);
    const auto indices = LoadLE<std::uint32_t>(block + ColorIndexOffset);
    Colors colors;
    for (int i = 0; i < BlockPixels; ++i)
        colors[i] = table[FieldOf(indices, ColorIndexBits, i)];
    return colors;
}

/// The two colours that lie farthest apart.
Endpoints GetEndpoints(const Colors& colors)
{
    Endpoints ends{};
    // Below any distance, so that a block of one colour, where all distances are 0, still sets the
    // end points instead of leaving them 0.
    int largest = -1;
    for (int i = 0; i < BlockPixels; ++i)
        for (int j = i + 1; j < BlockPixels; ++j)
            if (const int distance = Distance(colors[i], colors[j]); distance > largest) {
                largest = distance;
                ends = {To565(colors[i]), To565(colors[j])};
            }
    return ends;
}

/// The order of the end points is what tells a DXT1 decoder the mode.
Endpoints FixEndpoints(Endpoints ends, ColorMode mode)
{
    // Equal end points cannot signal Four, as the DXT1 decoder tests First > Second. The block
    // still decodes alike: the four entries are then one colour, NearestIndex picks index 0, and
    // that is the first end point in either mode.
    const auto [low, high] = std::minmax(ends.First, ends.Second);
    return mode == ColorMode::Four ? Endpoints{high, low} : Endpoints{low, high};
}

bool IsTransparent(TColor32Rec color)
{
    // With Opaque at 255, alpha 127 is a hole and 128 is not.
    return color.A <= Opaque / 2;
}

std::uint32_t GetColorMask(const Colors& colors, Endpoints ends, ColorMode mode)
{
    const bool hasHoles = mode == ColorMode::ThreeAndTransparent;
    const auto table = ColorTable(ends, mode);
    // The transparent entry is kept out of the search: Distance ignores alpha, so a dark opaque
    // pixel could otherwise land on it and become a hole.
    const PaletteView opaque(table.data(), hasHoles ? TransparentIndex : table.size());
    return static_cast<std::uint32_t>(PackFields(ColorIndexBits, [&](int i) {
        return hasHoles && IsTransparent(colors[i]) ? TransparentIndex : NearestIndex(opaque, colors[i]);
    }));
}

void EncodeColors(const Colors& colors, ColorMode mode, std::uint8_t* block)
{
    // The order has to be final before the indices are computed, since swapping the end points
    // changes what an index means.
    const Endpoints ends = FixEndpoints(GetEndpoints(colors), mode);
    StoreLE(block, ends.First);
    StoreLE(block + sizeof ends.First, ends.Second);
    StoreLE(block + ColorIndexOffset, GetColorMask(colors, ends, mode));
}

// A value block: two bytes as end points, and for each pixel an index into their table.

constexpr int ValueIndexBits = 3;
// Skips the two end points; the sixteen 3-bit indices fill the other 48 bits.
constexpr int ValueIndexShift = 16;

using ValueTable = std::array<std::uint8_t, 1 << ValueIndexBits>;

ValueTable GetInterpolatedAlphas(std::uint8_t first, std::uint8_t second)
{
    // With the end points in rising order, the last two entries stay the extremes.
    ValueTable table{first, second, 0, 0, 0, 0, 0, Opaque};
    // Fills entries 2 to `steps`, and adding half of `steps` rounds to nearest. Ends 70 and 0 take
    // seven steps and give 60, 50, 40, 30, 20, 10. Ends 0 and 50 take five and give 10, 20, 30,
    // 40, followed by the preset 0 and 255.
    const auto interpolate = [&](int steps) {
        for (int i = 1; i < steps; ++i)
            table[i + 1] = static_cast<std::uint8_t>(((steps - i) * first + i * second + steps / 2) / steps);
    };
    constexpr int AllSteps = table.size() - 1;
    constexpr int Extremes = 2;
    if (first > second)
        interpolate(AllSteps);
    else
        interpolate(AllSteps - Extremes);
    return table;
}

Values DecodeValues(const std::uint8_t* block)
{
    const auto table = GetInterpolatedAlphas(block[0], block[1]);
    const std::uint64_t indices = LoadLE<std::uint64_t>(block) >> ValueIndexShift;
    Values values;
    for (int i = 0; i < BlockPixels; ++i)
        values[i] = table[FieldOf(indices, ValueIndexBits, i)];
    return values;
}

/// The largest value first, which selects the table without the extremes.
std::pair<std::uint8_t, std::uint8_t> GetAlphaEndpoints(const Values& values)
{
    // In a flat block both are equal, which selects the table with the extremes, but entry 0 is
    // the value itself and so the block decodes exactly.
    const auto [smallest, largest] = std::ranges::minmax(values);
    return {largest, smallest};
}

std::uint64_t GetAlphaMask(const Values& values, const ValueTable& table)
{
    return PackFields(ValueIndexBits, [&](int i) { return NearestIndex(ByteView(table), values[i]); });
}

void EncodeValues(const Values& values, std::uint8_t* block)
{
    const auto [first, second] = GetAlphaEndpoints(values);
    // The store covers all eight bytes and leaves the first two zero, so the end points have to be
    // written after it.
    StoreLE(block, GetAlphaMask(values, GetInterpolatedAlphas(first, second)) << ValueIndexShift);
    block[0] = first;
    block[1] = second;
}

Values GetEncoderBlockChannel(const Colors& colors, Channel channel)
{
    Values values;
    std::ranges::transform(colors, values.begin(), [=](TColor32Rec color) { return color[channel]; });
    return values;
}

// One block of each format.

Colors DecodeDXT1(const std::uint8_t* block)
{
    const Endpoints ends = LoadEndpoints(block);
    return DecodeColors(block, ends.First > ends.Second ? ColorMode::Four : ColorMode::ThreeAndTransparent);
}

void EncodeDXT1(const Colors& colors, std::uint8_t* block)
{
    // One hole puts the whole block in the mode with three opaque colours, so the opaque pixels
    // beside it have one blend less to choose from.
    const bool hasHoles = std::ranges::any_of(colors, IsTransparent);
    EncodeColors(colors, hasHoles ? ColorMode::ThreeAndTransparent : ColorMode::Four, block);
}

constexpr int DXT3AlphaBits = 4;
// 255 / 15 = 17, so the largest field, 15, decodes to 255. Alpha 200 is stored as 200 >> 4 = 12
// and comes back as 204.
constexpr int DXT3AlphaStep = Opaque / ((1 << DXT3AlphaBits) - 1);

Colors DecodeDXT3(const std::uint8_t* block)
{
    Colors colors = DecodeColors(block + PartSize, ColorMode::Four);
    const auto alphas = LoadLE<std::uint64_t>(block);
    for (int i = 0; i < BlockPixels; ++i)
        colors[i].A = static_cast<std::uint8_t>(FieldOf(alphas, DXT3AlphaBits, i) * DXT3AlphaStep);
    return colors;
}

void EncodeDXT3(const Colors& colors, std::uint8_t* block)
{
    StoreLE(block,
            PackFields(DXT3AlphaBits, [&](int i) { return colors[i].A >> (CHAR_BIT - DXT3AlphaBits); }));
    EncodeColors(colors, ColorMode::Four, block + PartSize);
}

Colors DecodeDXT5(const std::uint8_t* block)
{
    Colors colors = DecodeColors(block + PartSize, ColorMode::Four);
    const Values alphas = DecodeValues(block);
    for (int i = 0; i < BlockPixels; ++i)
        colors[i].A = alphas[i];
    return colors;
}

void EncodeDXT5(const Colors& colors, std::uint8_t* block)
{
    EncodeValues(GetEncoderBlockChannel(colors, Channel::Alpha), block);
    EncodeColors(colors, ColorMode::Four, block + PartSize);
}

/// A low and a high value come first, then one bit for each pixel that chooses between them.
constexpr int BTCMaskOffset = 2;

Values DecodeBTC(const std::uint8_t* block)
{
    const auto mask = LoadLE<std::uint16_t>(block + BTCMaskOffset);
    Values values;
    for (int i = 0; i < BlockPixels; ++i)
        values[i] = block[FieldOf(mask, 1, i)];
    return values;
}

void EncodeBTC(const Values& values, std::uint8_t* block)
{
    // Splits the values at their mean and stores the average of both groups. Eight 10s and eight
    // 20s have the mean 15 and give 10 and 20.
    const int mean = std::accumulate(values.begin(), values.end(), 0) / BlockPixels;
    std::array<int, 2> sums{};
    std::array<int, 2> counts{};
    for (const std::uint8_t value : values) {
        sums[value > mean] += value;
        ++counts[value > mean];
    }
    // In a flat block nothing lies above the mean, so the divisor is raised to 1; the resulting 0
    // is not selected, as the mask is all zero.
    for (const int group : {0, 1})
        block[group] = static_cast<std::uint8_t>(sums[group] / std::max(counts[group], 1));
    // Has to compare as the grouping above does, or pixels would select the other group's average.
    StoreLE(block + BTCMaskOffset,
            static_cast<std::uint16_t>(PackFields(1, [&](int i) { return values[i] > mean; })));
}

constexpr auto DecodeATI1N = DecodeValues;
constexpr auto EncodeATI1N = EncodeValues;

Colors DecodeATI2N(const std::uint8_t* block)
{
    const Values reds = DecodeValues(block);
    const Values greens = DecodeValues(block + PartSize);
    Colors colors;
    for (int i = 0; i < BlockPixels; ++i)
        colors[i] = {.B = 0, .G = greens[i], .R = reds[i], .A = Opaque};
    return colors;
}

void EncodeATI2N(const Colors& colors, std::uint8_t* block)
{
    EncodeValues(GetEncoderBlockChannel(colors, Channel::Red), block);
    EncodeValues(GetEncoderBlockChannel(colors, Channel::Green), block + PartSize);
}

// Whole images.

template <auto Decode>
using DecodedBlock = decltype(Decode(nullptr));

/// Gives `visit` the offset of each block and the pixels of the image that it covers.
template <class Visit>
void ForEachBlock(const TImageData& image, Visit visit)
{
    const int blockSize = image.Info().GetPixelsSizeProc(image.Format, BlockSide, BlockSide);
    // Runs on across block rows without padding. A 6 x 5 image has four blocks, and the last visit
    // gets the region at 4, 4 of 2 x 1 pixels.
    std::size_t offset = 0;
    for (int y = 0; y < image.Height; y += BlockSide)
        for (int x = 0; x < image.Width; x += BlockSide, offset += blockSize)
            visit(offset,
                  Region{x, y, std::min(BlockSide, image.Width - x), std::min(BlockSide, image.Height - y)});
}

std::size_t PixelNumber(const TImageData& image, Region block, int row)
{
    return static_cast<std::size_t>(block.Y + row) * image.Width + block.X;
}

template <auto Decode>
void Unpack(const TImageData& blocks, std::uint8_t* pixels)
{
    constexpr std::size_t PixelSize = sizeof(DecodedBlock<Decode>) / BlockPixels;
    ForEachBlock(blocks, [&](std::size_t offset, Region region) {
        const auto decoded = Decode(blocks.Bits.data() + offset);
        // Copies just the rows and columns inside the image, since the buffer has no room for the
        // rest of a block at the edge.
        for (int row = 0; row < region.Height; ++row) {
            std::uint8_t* target = pixels + PixelNumber(blocks, region, row) * PixelSize;
            // A copy of constant size is a single move.
            if (region.Width == BlockSide)
                std::memcpy(target, &decoded[row * BlockSide], BlockSide * PixelSize);
            else
                std::memcpy(target, &decoded[row * BlockSide], region.Width * PixelSize);
        }
    });
}

template <class Block>
Block GetEncoderBlock(const std::uint8_t* pixels, const TImageData& blocks, Region region)
{
    constexpr std::size_t PixelSize = sizeof(Block) / BlockPixels;
    Block block;
    // Copies full rows whatever the region says, which depends on PackSpecialData's check for
    // whole blocks.
    for (int row = 0; row < BlockSide; ++row)
        std::memcpy(&block[row * BlockSide], pixels + PixelNumber(blocks, region, row) * PixelSize,
                    BlockSide * PixelSize);
    return block;
}

template <class Block, auto Encode>
void Pack(const std::uint8_t* pixels, TImageData& blocks)
{
    // Writes into the bits that `blocks` already holds, which must have room for all its blocks.
    ForEachBlock(blocks, [&](std::size_t offset, Region region) {
        Encode(GetEncoderBlock<Block>(pixels, blocks, region), blocks.Bits.data() + offset);
    });
}

struct BlockCoder {
    TImageFormat Format;
    void (*Unpack)(const TImageData& blocks, std::uint8_t* pixels);
    void (*Pack)(const std::uint8_t* pixels, TImageData& blocks);
};

template <auto Decode, auto Encode>
constexpr BlockCoder Coder(TImageFormat format)
{
    // The decoder's result type also sets the block type for packing, so a Colors decoder paired
    // with a Values encoder would not compile.
    return {format, Unpack<Decode>, Pack<DecodedBlock<Decode>, Encode>};
}

constexpr std::array Coders{
    Coder<DecodeDXT1, EncodeDXT1>(TImageFormat::DXT1),
    Coder<DecodeDXT3, EncodeDXT3>(TImageFormat::DXT3),
    Coder<DecodeDXT5, EncodeDXT5>(TImageFormat::DXT5),
    Coder<DecodeBTC, EncodeBTC>(TImageFormat::BTC),
    Coder<DecodeATI1N, EncodeATI1N>(TImageFormat::ATI1N),
    Coder<DecodeATI2N, EncodeATI2N>(TImageFormat::ATI2N),
};

const BlockCoder& CoderOf(const TImageData& blocks)
{
    const auto coder = std::ranges::find(Coders, blocks.Format, &BlockCoder::Format);
    // Has to come before the dereference, as `find` gives the end for a format without a row in
    // Coders.
    Require(coder != Coders.end(), "the image must have a special format");
    return *coder;
}

} // namespace

void UnpackSpecialData(const TImageData& blocks, std::uint8_t* pixels)
{
    CoderOf(blocks).Unpack(blocks, pixels);
}

void PackSpecialData(const std::uint8_t* pixels, TImageData& blocks)
{
    // A width of 6 would make GetEncoderBlock read two pixels of the next row, and run past the
    // buffer in the last one.
    Require(blocks.Width % BlockSide == 0 && blocks.Height % BlockSide == 0,
            "the image must consist of whole blocks");
    CoderOf(blocks).Pack(pixels, blocks);
}

} // namespace imaging
