/*
 * Predicts each byte of a PNG row from its neighbours to the left, above and at the corner;
 * decoding adds the prediction and encoding subtracts it. Both work on the padded rows of RowPair,
 * which must advance after each row, or the next is predicted from the wrong neighbours.
 */
#include "ImageLib/codecs/png/PngRows.h"

#include "ImageLib/core/ImagingError.h"
#include "ImageLib/core/ImagingUtility.h"
#include "ImageLib/pixels/Rows.h"

#include <cstdlib>

namespace imaging {
namespace {

using enum RowFilter;

/// Whichever neighbour is nearest to left + above - corner.
int PaethPredictor(int left, int above, int corner)
{
    // With left + above - corner as the estimate, left cancels out of its own distance. For 10, 20
    // and 12 the distances are 8, 2 and 6, so above wins.
    const int toLeft = std::abs(above - corner);
    const int toAbove = std::abs(left - corner);
    const int toCorner = std::abs(left + above - 2 * corner);
    const int other = toAbove <= toCorner ? above : corner;
    // Ties go to left, then above, then corner, the order that the PNG standard fixes.
    return toLeft <= std::min(toAbove, toCorner) ? left : other;
}

/// Hands `apply` the filter's prediction as a function of its own type, so that each loop is
/// compiled for its filter.
template <class Apply>
void WithPredictor(RowFilter filter, Apply apply)
{
    switch (filter) {
    case None:
        return apply([](int, int, int) { return 0; });
    case Sub:
        return apply([](int left, int, int) { return left; });
    case Up:
        return apply([](int, int above, int) { return above; });
    case Average:
        return apply([](int left, int above, int) { return (left + above) / 2; });
    case Paeth:
        return apply([](int left, int above, int corner) { return PaethPredictor(left, above, corner); });
    }
    RaiseImagingError("There is no row filter {}.", static_cast<int>(filter));
}

} // namespace

RowPair::RowPair(std::size_t length, std::size_t unit)
    : unit_(unit), current_(unit + length), above_(unit + length)
{
}

void RowPair::UnfilterRow(RowFilter filter)
{
    // Runs from left to right, since row[i - unit] must already be restored. Sums wrap at 256, so
    // 250 + 10 gives 4.
    WithPredictor(filter, [row = current_.data(), above = above_.data(), unit = unit_,
                           end = current_.size()](auto predict) {
        for (std::size_t i = unit; i < end; ++i)
            row[i] += predict(row[i - unit], above[i], above[i - unit]);
    });
}

void RowPair::FilterRow(RowFilter filter, ByteSpan filtered) const
{
    // The row itself stays unchanged, so the left neighbours are unfiltered bytes.
    WithPredictor(filter,
                  [row = current_.data(), above = above_.data(), unit = unit_, filtered](auto predict) {
                      for (std::size_t i = 0; i < filtered.size(); ++i)
                          filtered[i] = row[i + unit] - predict(row[i], above[i + unit], above[i]);
                  });
}

RowFilter RowPair::FilterRowAdaptive(ByteSpan filtered) const
{
    // Bytes count as signed differences: 255 costs 1, not 255.
    const auto costOf = [&](RowFilter filter) {
        FilterRow(filter, filtered);
        std::int64_t sum = 0;
        for (const std::uint8_t byte : filtered)
            sum += std::abs(static_cast<std::int8_t>(byte));
        return sum;
    };
    const std::array costs{costOf(None), costOf(Sub), costOf(Up), costOf(Average), costOf(Paeth)};
    // The costs stand in the order of the enum, so the index is the filter; a tie takes the
    // earlier one.
    const auto best = static_cast<RowFilter>(std::ranges::min_element(costs) - costs.begin());
    // The trials share one buffer, which now holds the Paeth result.
    FilterRow(best, filtered);
    return best;
}

void ExchangeByteOrder(ByteSpan pixels, const PngHeader& header, const TImageFormatInfo& info)
{
    if (header.BitDepth == 16)
        SwapEndianWord(pixels);
    if (header.IsTrueColor() && !info.IsRBSwapped)
        SwapRedBlue(pixels, info);
}

} // namespace imaging
