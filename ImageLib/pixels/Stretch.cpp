/*
 * Scales a region either by copying the nearest source pixel or by filtering in two passes, with
 * weights that are worked out once per axis. Every stretch first checks formats and regions and
 * then returns early if a region is empty, which the later steps rely on. The filtered one builds
 * a mapping table for columns and one for rows, then hands both to the vector or the plain
 * resampler. The plain one supplies a reader and a writer for the pixel format to a shared loop.
 */
#include "ImageLib/pixels/Stretch.h"

#include "ImageLib/pixels/VectorResample.h"

#include <algorithm>
#include <vector>

namespace imaging {
namespace {

void RequireStretchable(const TImageData& source, Region from, const TImageData& target, Region to)
{
    // Pixels are copied or filtered with the source's pixel size and format info for both images,
    // so a differing target would be written wrongly.
    Require(source.Format == target.Format, "a stretch needs the same format on both sides");
    Require(!source.Info().IsSpecial, "special formats cannot be stretched");
    Require(source.Contains(from) && target.Contains(to), "the regions must lie within their images");
}

/// Walks the source in steps with 16 bits of fraction.
class NearestSteps {
public:
    // The target length must not be zero. The step is cut, not rounded: 2 pixels to 3 give 43690,
    // and the indices 0, 0, 1.
    NearestSteps(int sourceLength, int targetLength)
        : step_((std::int64_t{sourceLength} << FractionBits) / targetLength)
    {
    }

    // As the step was rounded down, the last index times the step stays below the source length,
    // so no clamp is needed. The product is formed in 64 bits.
    int operator[](int targetIndex) const { return static_cast<int>(targetIndex * step_ >> FractionBits); }

private:
    static constexpr int FractionBits = 16;
    std::int64_t step_;
};

/// Both passes, over pixels that `read` turns into four floats and `write` turns back. Every product
/// and every sum is rounded to a float, in the order of the clusters: that order defines the result.
template <class Read, class Write>
void Resample(const TImageData& source, TImageData& target, Point corner, const TMappingTable& columns,
              const TMappingTable& rows, Read read, Write write)
{
    const auto accumulate = [](TColorFPRec& sum, TColorFPRec color, float weight) {
        sum = {sum.B + color.B * weight, sum.G + color.G * weight, sum.R + color.R * weight,
               sum.A + color.A * weight};
    };
    const int pixelSize = source.Info().BytesPerPixel;
    // The line holds just the columns that some cluster uses. If they run from 10 to 17 it has 8
    // sums, and column 12 is found at line[2].
    const auto [firstColumn, lastColumn] = FindExtremes(columns);
    std::vector<TColorFPRec> line(lastColumn - firstColumn + 1);

    for (int y = 0; y < rows.Size(); ++y) {
        // The sums are only ever added to, so those of the previous target row have to go.
        std::ranges::fill(line, TColorFPRec{});
        // Each contributing source row is added along its whole length before the next one, which
        // reads memory in order.
        for (const auto [row, weight] : rows[y]) {
            const std::uint8_t* pixel = source.Pixel(firstColumn, row);
            for (TColorFPRec& sum : line) {
                accumulate(sum, read(pixel), weight);
                pixel += pixelSize;
            }
        }

        // Target rows are written while later ones still have to read the source, so the two
        // regions must not share pixels that are yet to be read.
        std::uint8_t* pixel = target.Pixel(corner.X, corner.Y + y);
        for (int x = 0; x < columns.Size(); ++x, pixel += pixelSize) {
            TColorFPRec sum{};
            for (const auto [column, weight] : columns[x])
                accumulate(sum, line[column - firstColumn], weight);
            // Sums stay floats through both passes and are converted once, here. Converting
            // between the passes would round twice and clip what negative weights push out of
            // range.
            write(pixel, sum);
        }
    }
}

bool HasByteChannels(const TImageFormatInfo& info)
{
    return info.BytesPerPixel / info.ChannelCount == 1 && !info.UsePixelFormat;
}

} // namespace

void StretchNearest(const TImageData& source, Region from, TImageData& target, Region to)
{
    RequireStretchable(source, from, target, to);
    // Comes after the checks, so that a wrong format is reported even for an empty region, and
    // before the steps, which divide by the target's size.
    if (from.IsEmpty() || to.IsEmpty())
        return;

    const NearestSteps columns(from.Width, to.Width);
    const NearestSteps rows(from.Height, to.Height);
    const int pixelSize = source.Info().BytesPerPixel;
    for (int y = 0; y < to.Height; ++y) {
        // The steps count from the region's edge, so its origin is added.
        const std::uint8_t* in = source.Pixel(from.X, from.Y + rows[y]);
        std::uint8_t* out = target.Pixel(to.X, to.Y + y);
        // A pixel may be copied onto itself when both images are the same, which memmove allows
        // and memcpy does not.
        for (int x = 0; x < to.Width; ++x)
            std::memmove(out + x * pixelSize, in + columns[x] * pixelSize, pixelSize);
    }
}

void StretchResample(const TImageData& source, Region from, TImageData& target, Region to, Kernel kernel,
                     bool wrapEdges)
{
    // One index serves both tables, so they have to list the kernels in the order of the
    // enumeration.
    const auto index = static_cast<std::size_t>(kernel);
    StretchResampleWithFilter(source, from, target, to, KernelFunctions.at(index), KernelRadii.at(index),
                              wrapEdges);
}

void StretchResampleWithFilter(const TImageData& source, Region from, TImageData& target, Region to,
                               KernelFunction kernel, float radius, bool wrapEdges)
{
    RequireStretchable(source, from, target, to);
    const TImageFormatInfo& info = source.Info();
    // The mean of indices 2 and 8 is 5, whose colour has nothing to do with either.
    Require(!info.IsIndexed, "palette indices cannot be filtered");
    if (from.IsEmpty() || to.IsEmpty())
        return;

    // Entry 0 belongs to the region's first column, or row below, so the resamplers count from 0
    // and add the corner.
    const TMappingTable columns = BuildMappingTable(to.X, to.X + to.Width, from.X, from.X + from.Width,
                                                    source.Width, kernel, radius, wrapEdges);
    const TMappingTable rows = BuildMappingTable(to.Y, to.Y + to.Height, from.Y, from.Y + from.Height,
                                                 source.Height, kernel, radius, wrapEdges);

    // The vector code takes four bytes as one pixel, so pixels of one or three bytes go the plain
    // way. The choice affects speed, not the result.
    const bool fitsVectors = HasByteChannels(info) && info.BytesPerPixel == sizeof(TColor32);
    (fitsVectors ? VectorResample : PlainResample)(source, target, {to.X, to.Y}, columns, rows);
}

void PlainResample(const TImageData& source, TImageData& target, Point corner, const TMappingTable& columns,
                   const TMappingTable& rows)
{
    const TImageFormatInfo& info = source.Info();
    if (HasByteChannels(info)) {
        const auto read = [&](const std::uint8_t* pixel) {
            // Channels that the format lacks stay zero. They are filtered along, and the writer
            // leaves them out by copying only the pixel's own bytes.
            TColor32Rec bytes{};
            std::memcpy(&bytes, pixel, info.BytesPerPixel);
            return bytes.Map([](std::uint8_t sample) { return static_cast<float>(sample); });
        };
        const auto write = [&](std::uint8_t* pixel, TColorFPRec sum) {
            // A sum of -3.2 becomes 0 and one of 260 becomes 255, where a bare cast would not be
            // defined.
            const TColor32Rec bytes = sum.Map(RoundAndClamp<std::uint8_t>);
            std::memcpy(pixel, &bytes, info.BytesPerPixel);
        };
        Resample(source, target, corner, columns, rows, read, write);
    } else {
        // The floats may have another scale than the bytes above, since the same format info reads
        // and writes them.
        const auto read = [&](const std::uint8_t* pixel) { return info.GetPixelFPProc(pixel, info, {}); };
        const auto write = [&](std::uint8_t* pixel, TColorFPRec sum) {
            info.SetPixelFPProc(pixel, info, {}, sum);
        };
        Resample(source, target, corner, columns, rows, read, write);
    }
}

} // namespace imaging
