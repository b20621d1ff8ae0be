// A vector holds different sums, never parts of one sum, so each is formed in the plain resampler's
// order and with its roundings. Highway compiles this file once for each instruction set.
#include "ImageLib/pixels/VectorResample.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ImageLib/pixels/VectorResample.cpp"
#include <hwy/foreach_target.h>

#include <hwy/aligned_allocator.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace imaging::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr std::size_t Channels = 4;

/// An addition has to wait for the one before it, so each loop keeps four sums going: down the
/// columns four neighbouring vectors, along the rows the same pixel of four target rows.
constexpr int RowsAtOnce = 4;

/// The target rows of a group share most of their source rows. Taken a strip at a time, those are
/// still in the cache for the second target row, however wide the image is.
constexpr std::size_t StripBytes = 2048;

template <class D>
HWY_INLINE hn::Vec<D> LoadSamples(D d, const std::uint8_t* samples)
{
    const auto bytes = hn::LoadU(hn::Rebind<std::uint8_t, D>(), samples);
    return hn::ConvertTo(d, hn::PromoteTo(hn::RebindToSigned<D>(), bytes));
}

template <class D>
HWY_INLINE void StoreSamples(D /*d*/, hn::Vec<D> sums, std::uint8_t* samples)
{
    const hn::Rebind<std::uint8_t, D> bytes;
    hn::StoreU(hn::DemoteTo(bytes, hn::NearestInt(sums)), bytes, samples);
}

/// Not MulAdd, which would round only once.
template <class V>
HWY_INLINE V AddProduct(V sum, V value, V weight)
{
    return hn::Add(sum, hn::Mul(value, weight));
}

/// Filters the samples `begin` to `end` down their columns, as far as they fill four vectors at a
/// time, and gives the place where it stopped.
template <class D>
HWY_INLINE std::size_t FilterColumns(D d, const std::uint8_t* top, std::size_t pitch, TCluster cluster,
                                     std::size_t begin, std::size_t end, float* line)
{
    const std::size_t lanes = hn::Lanes(d);
    for (; begin + 4 * lanes <= end; begin += 4 * lanes) {
        auto sum0 = hn::Zero(d), sum1 = sum0, sum2 = sum0, sum3 = sum0;
        for (const TContributor& row : cluster) {
            const std::uint8_t* samples = top + row.Pos * pitch + begin;
            const auto weight = hn::Set(d, row.Weight);
            __builtin_prefetch(samples + StripBytes, 0, 2);
            sum0 = AddProduct(sum0, LoadSamples(d, samples), weight);
            sum1 = AddProduct(sum1, LoadSamples(d, samples + lanes), weight);
            sum2 = AddProduct(sum2, LoadSamples(d, samples + 2 * lanes), weight);
            sum3 = AddProduct(sum3, LoadSamples(d, samples + 3 * lanes), weight);
        }
        hn::StoreU(sum0, d, line + begin);
        hn::StoreU(sum1, d, line + begin + lanes);
        hn::StoreU(sum2, d, line + begin + 2 * lanes);
        hn::StoreU(sum3, d, line + begin + 3 * lanes);
    }
    return begin;
}

using Lines = std::array<float*, RowsAtOnce>;
using TargetRows = std::array<std::uint8_t*, RowsAtOnce>;

void FilterLines(const Lines lines, int firstColumn, const TMappingTable& columns, const TargetRows out)
{
    const hn::CappedTag<float, Channels> d;
    for (int x = 0; x < columns.Size(); ++x) {
        // One round, except on a processor without vectors.
        for (std::size_t channel = 0; channel < Channels; channel += hn::Lanes(d)) {
            auto sum0 = hn::Zero(d), sum1 = sum0, sum2 = sum0, sum3 = sum0;
            for (const TContributor& column : columns[x]) {
                const std::size_t at = (column.Pos - firstColumn) * Channels + channel;
                const auto weight = hn::Set(d, column.Weight);
                sum0 = AddProduct(sum0, hn::LoadU(d, lines[0] + at), weight);
                sum1 = AddProduct(sum1, hn::LoadU(d, lines[1] + at), weight);
                sum2 = AddProduct(sum2, hn::LoadU(d, lines[2] + at), weight);
                sum3 = AddProduct(sum3, hn::LoadU(d, lines[3] + at), weight);
            }
            const std::size_t at = x * Channels + channel;
            StoreSamples(d, sum0, out[0] + at);
            StoreSamples(d, sum1, out[1] + at);
            StoreSamples(d, sum2, out[2] + at);
            StoreSamples(d, sum3, out[3] + at);
        }
    }
}

void Resample(const TImageData& source, TImageData& target, Point corner, const TMappingTable& columns,
              const TMappingTable& rows)
{
    const auto [firstColumn, lastColumn] = FindExtremes(columns);
    const std::uint8_t* top = source.Pixel(firstColumn, 0);
    const std::size_t pitch = source.RowSize();
    const std::size_t samples = (lastColumn - firstColumn + 1) * Channels;

    const std::size_t linePitch = hwy::RoundUpTo(samples, HWY_ALIGNMENT / sizeof(float));
    const auto memory = hwy::AllocateAligned<float>(linePitch * std::min(RowsAtOnce, rows.Size()));
    if (!memory)
        throw std::bad_alloc();

    for (int y = 0; y < rows.Size(); y += RowsAtOnce) {
        // A last group that falls short repeats its last row.
        const int count = std::min(RowsAtOnce, rows.Size() - y);
        Lines lines;
        TargetRows out;
        for (int i = 0; i < RowsAtOnce; ++i) {
            lines[i] = &memory[std::min(i, count - 1) * linePitch];
            out[i] = target.Pixel(corner.X, corner.Y + y + std::min(i, count - 1));
        }

        for (std::size_t begin = 0; begin < samples; begin += StripBytes) {
            const std::size_t end = std::min(begin + StripBytes, samples);
            for (int i = 0; i < count; ++i) {
                const std::size_t rest =
                    FilterColumns(hn::ScalableTag<float>(), top, pitch, rows[y + i], begin, end, lines[i]);
                FilterColumns(hn::CappedTag<float, 1>(), top, pitch, rows[y + i], rest, end, lines[i]);
            }
        }
        FilterLines(lines, firstColumn, columns, out);
    }
}

} // namespace
} // namespace imaging::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace imaging {

HWY_EXPORT(Resample);

void VectorResample(const TImageData& source, TImageData& target, Point corner, const TMappingTable& columns,
                    const TMappingTable& rows)
{
    HWY_DYNAMIC_DISPATCH(Resample)(source, target, corner, columns, rows);
}

} // namespace imaging
#endif
