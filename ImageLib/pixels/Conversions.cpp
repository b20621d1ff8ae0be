/*
 * Converts runs of pixels between formats. ConvertPixels sorts source and target into four kinds
 * and calls the routine for that pair. The routines treat common byte layouts directly and send
 * the rest through ConvertThrough, which reads a pixel into an intermediate value, translates it
 * and writes it in the target format. Palette sources and long runs of 16-bit pixels can instead
 * be converted once per possible value into a table, from which LookUp copies. Indexed targets get
 * their palette by copying, as a gray scale or from the median cut.
 */
#include "ImageLib/pixels/Conversions.h"

#include "ImageLib/core/Options.h"
#include "ImageLib/pixels/ColorReduction.h"
#include "ImageLib/pixels/Palettes.h"
#include "ImageLib/pixels/PixelAccess.h"
#include "ImageLib/pixels/Samples.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace imaging {
namespace {

using enum TImageFormat;
using platform::Load;
using platform::Store;

using In = const std::uint8_t*;
using Out = std::uint8_t*;

template <class Convert>
void ForEachPixel(const PixelRun& run, Convert convert)
{
    const int sourceStep = run.SourceInfo.BytesPerPixel;
    const int targetStep = run.TargetInfo.BytesPerPixel;
    In in = run.Source;
    Out out = run.Target;
    for (int left = run.Count; left > 0; --left, in += sourceStep, out += targetStep)
        convert(in, out);
}

/// The general way: through the intermediate value of the source's kind and that of the target's.
template <auto Get, auto Set, class Translate>
void ConvertThrough(const PixelRun& run, Translate translate)
{
    ForEachPixel(run, [&](In in, Out out) { Set(out, run.TargetInfo, translate(Get(in, run.SourceInfo))); });
}

/// Copies for each pixel the entry that its value numbers.
template <class Value>
void LookUp(const PixelRun& run, const std::uint8_t* table)
{
    // The table holds finished target pixels back to back and must have an entry for each value
    // that occurs in the source. Four-byte pixels take a branch of their own, so that they are
    // copied by a load and a store of fixed size.
    const std::size_t size = run.TargetInfo.BytesPerPixel;
    if (size == sizeof(TColor32))
        ForEachPixel(run, [=](In in, Out out) {
            Store(out, Load<TColor32>(table + Load<Value>(in) * sizeof(TColor32)));
        });
    else
        ForEachPixel(run, [=](In in, Out out) { std::memcpy(out, table + Load<Value>(in) * size, size); });
}

/// Converts each palette entry once and copies the results.
template <auto Set, class Translate>
void ConvertThroughPalette(const PixelRun& run, Translate translate)
{
    // For a palette of 256 entries and a target of 8 bytes per pixel the table takes 2048 bytes,
    // and the translation runs 256 times however long the run is.
    const std::size_t size = run.TargetInfo.BytesPerPixel;
    Bytes table(run.SourcePalette.size() * size);
    for (std::size_t i = 0; i < run.SourcePalette.size(); ++i)
        Set(&table[i * size], run.TargetInfo, translate(run.SourcePalette[i]));
    LookUp<std::uint8_t>(run, table.data());
}

constexpr int WordValues = 1 << 16;

/// Converts each value that a 16-bit pixel can have once and copies the results.
void ConvertThroughWordTable(const PixelRun& run)
{
    // The numbers 0 to 65535 serve as the source pixels themselves. They are stored in the
    // machine's own byte order and LookUp loads them the same way, so a pixel's value is its place
    // in the table.
    std::vector<std::uint16_t> values(WordValues);
    std::iota(values.begin(), values.end(), 0);
    Bytes table(values.size() * run.TargetInfo.BytesPerPixel);
    // This calls back into ConvertPixels, but 65536 pixels are below its limit for using a table,
    // so the recursion ends there. Neither palette is needed, because 2-byte sources are not
    // indexed and indexed targets do not come here.
    ConvertPixels(
        {WordValues, reinterpret_cast<In>(values.data()), table.data(), run.SourceInfo, run.TargetInfo});
    LookUp<std::uint16_t>(run, table.data());
}

bool Converts(const PixelRun& run, TImageFormat source, TImageFormat target)
{
    return run.SourceInfo.Format == source && run.TargetInfo.Format == target;
}

bool IsFourByteColor(const TImageFormatInfo& info)
{
    return info.Format == A8R8G8B8 || info.Format == X8R8G8B8;
}

std::uint8_t FourthByteOf(const TImageFormatInfo& info)
{
    return info.HasAlphaChannel ? Opaque : 0;
}

// NaN fails the comparison and so becomes 0, as negative values do; 1.7 becomes 1.
TColorFPRec Limited(TColorFPRec color)
{
    return color.Map([](float value) { return value >= 0 ? std::min(value, 1.0f) : 0.0f; });
}

// Running all the actions starts from an empty histogram, so earlier images have no influence. It
// also replaces the boxes that an earlier call to ReduceColorsMedianCut left behind.
void ReduceColors(const PixelRun& run)
{
    ReduceColorsMedianCut(run, run.TargetInfo.PaletteEntries,
                          static_cast<std::uint8_t>(GetOption(OptionColorReductionMask)),
                          AllReductionActions);
}

} // namespace

void ConvertPixels(const PixelRun& run)
{
    // The numbers are the rows and columns of Routines below, so both must keep the same order.
    // Gray is tested before floating point, and what is left counts as a channel format.
    const auto kindOf = [](const TImageFormatInfo& info) {
        return info.IsIndexed ? 0 : info.HasGrayChannel ? 1 : info.IsFloatingPoint ? 2 : 3;
    };
    static constexpr std::array Routines{
        std::array{IndexToIndex, IndexToGray, IndexToFloat, IndexToChannel},
        std::array{GrayToIndex, GrayToGray, GrayToFloat, GrayToChannel},
        std::array{FloatToIndex, FloatToGray, FloatToFloat, FloatToChannel},
        std::array{ChannelToIndex, ChannelToGray, ChannelToFloat, ChannelToChannel},
    };
    Require(!run.SourceInfo.IsSpecial && !run.TargetInfo.IsSpecial, "special formats have no single pixels");
    // The table costs 65536 conversions, so it is used from 131073 pixels on. Indexed targets are
    // left out because the table run would hold each value once: the reduction would lose the real
    // colour counts, and the palette of this run would stay unfilled.
    if (run.SourceInfo.BytesPerPixel == 2 && run.Count > 2 * WordValues && !run.TargetInfo.IsIndexed)
        ConvertThroughWordTable(run);
    else
        Routines[kindOf(run.SourceInfo)][kindOf(run.TargetInfo)](run);
}

void ChannelToChannel(const PixelRun& run)
{
    // The bytes of a pixel lie in the order blue, green, red, fourth. X8R8G8B8 to A8R8G8B8 belongs
    // here because the fourth byte must become opaque instead of being copied.
    if ((run.SourceInfo.Format == R8G8B8 && IsFourByteColor(run.TargetInfo)) ||
        Converts(run, X8R8G8B8, A8R8G8B8))
        ForEachPixel(run, [fourth = FourthByteOf(run.TargetInfo)](In in, Out out) {
            Store(out, TColor32Rec{in[0], in[1], in[2], fourth});
        });
    else if (IsFourByteColor(run.SourceInfo) && run.TargetInfo.Format == R8G8B8)
        ForEachPixel(run, [](In in, Out out) { std::memcpy(out, in, 3); });
    else
        ConvertThrough<ChannelGetSrcPixel, ChannelSetDstPixel>(run, std::identity());
}

void ChannelToGray(const PixelRun& run)
{
    if ((run.SourceInfo.Format == R8G8B8 || IsFourByteColor(run.SourceInfo)) &&
        run.TargetInfo.Format == Gray8)
        ForEachPixel(run, [](In in, Out out) { *out = GrayOf(TColor32Rec{in[0], in[1], in[2], Opaque}); });
    else
        ConvertThrough<ChannelGetSrcPixel, GraySetDstPixel>(
            run, [](TColor64Rec color) { return GrayPixel::FromWords(GrayOf(color), color.A); });
}

void ChannelToFloat(const PixelRun& run)
{
    ConvertThrough<ChannelGetSrcPixel, FloatSetDstPixel>(
        run, [](TColor64Rec color) { return color.Map(WordToFloat); });
}

void ChannelToIndex(const PixelRun& run)
{
    ReduceColors(run);
}

void GrayToChannel(const PixelRun& run)
{
    if (Converts(run, Gray8, R8G8B8))
        ForEachPixel(run, [](In in, Out out) { std::memset(out, *in, 3); });
    else if (run.SourceInfo.Format == Gray8 && IsFourByteColor(run.TargetInfo))
        ForEachPixel(run, [fourth = FourthByteOf(run.TargetInfo)](In in, Out out) {
            Store(out, TColor32Rec{*in, *in, *in, fourth});
        });
    else
        ConvertThrough<GrayGetSrcPixel, ChannelSetDstPixel>(run,
                                                            [](GrayPixel gray) { return gray.AsColor(); });
}

void GrayToGray(const PixelRun& run)
{
    if (Converts(run, Gray8, Gray16))
        ForEachPixel(run, [](In in, Out out) { Store(out, ByteToHighByte(*in)); });
    else if (Converts(run, Gray16, Gray8))
        ForEachPixel(run, [](In in, Out out) { *out = HighByte(Load<std::uint16_t>(in)); });
    else
        ConvertThrough<GrayGetSrcPixel, GraySetDstPixel>(run, std::identity());
}

void GrayToFloat(const PixelRun& run)
{
    ConvertThrough<GrayGetSrcPixel, FloatSetDstPixel>(
        run, [](GrayPixel gray) { return gray.AsColor().Map(WordToFloat); });
}

void GrayToIndex(const PixelRun& run)
{
    // With a gray scale as the palette, the gray level itself serves as the index, and no colour
    // reduction is needed.
    FillGrayscalePalette(run.TargetPalette);
    if (run.SourceInfo.Format == Gray8)
        std::copy_n(run.Source, run.Count, run.Target);
    else
        ConvertThrough<GrayGetSrcPixel, IndexSetDstPixel>(
            run, [](GrayPixel gray) { return HighByte(gray.TopWord()); });
}

void FloatToChannel(const PixelRun& run)
{
    ConvertThrough<FloatGetSrcPixel, ChannelSetDstPixel>(
        run, [](TColorFPRec color) { return color.Map(FloatToWord); });
}

void FloatToGray(const PixelRun& run)
{
    ConvertThrough<FloatGetSrcPixel, GraySetDstPixel>(run, [](TColorFPRec color) {
        // The channels are limited before they are weighted, so a red of 4.0 counts as 1.0 and
        // cannot outweigh the other two.
        return GrayPixel::FromWords(FloatToWord(Luminance(Limited(color))), FloatToWord(color.A));
    });
}

void FloatToFloat(const PixelRun& run)
{
    ConvertThrough<FloatGetSrcPixel, FloatSetDstPixel>(run, std::identity());
}

void FloatToIndex(const PixelRun& run)
{
    ReduceColors(run);
}

void IndexToChannel(const PixelRun& run)
{
    // Palette entries already have the layout of A8R8G8B8, and their first three bytes that of
    // R8G8B8, so these two targets need no converted table.
    const TColor32Rec* palette = run.SourcePalette.data();
    if (run.TargetInfo.Format == A8R8G8B8)
        ForEachPixel(run, [palette](In in, Out out) { Store(out, palette[*in]); });
    else if (run.TargetInfo.Format == R8G8B8)
        ForEachPixel(run, [palette](In in, Out out) { std::memcpy(out, &palette[*in], 3); });
    else
        ConvertThroughPalette<ChannelSetDstPixel>(
            run, [](TColor32Rec entry) { return entry.Map(ByteToHighByte); });
}

void IndexToGray(const PixelRun& run)
{
    ConvertThroughPalette<GraySetDstPixel>(run, [](TColor32Rec entry) {
        return GrayPixel::FromWords(ByteToWord(GrayOf(entry)), ByteToHighByte(entry.A));
    });
}

void IndexToFloat(const PixelRun& run)
{
    ConvertThroughPalette<FloatSetDstPixel>(run, [](TColor32Rec entry) { return entry.Map(ByteToFloat); });
}

void IndexToIndex(const PixelRun& run)
{
    // Indexes keep their meaning because the palette goes along unchanged; the target palette must
    // be at least as long as the source's.
    std::copy_n(run.Source, run.Count, run.Target);
    std::ranges::copy(run.SourcePalette, run.TargetPalette.begin());
}

} // namespace imaging
