#pragma once

#include "ImageLib/pixels/ImagingTypes.h"

#include <vector>

namespace imaging {

struct THistogramEntry {
    TColor32Rec Color;
    std::uint32_t Count;
};

/// Counts colours in an open-addressed hash table, where a count of zero marks a free slot.
class ColorHistogram {
public:
    void Add(TColor32 color)
    {
        if (2 * used_ >= slots_.size())
            Grow();
        THistogramEntry& slot = SlotOf(color);
        used_ += slot.Count == 0;
        slot = {ToColor32Rec(color), CheckedSum<std::uint32_t>(slot.Count, 1u)};
    }

    /// In no particular order. Leaves the histogram empty.
    std::vector<THistogramEntry> TakeEntries();

private:
    THistogramEntry& SlotOf(TColor32 color)
    {
        constexpr std::uint64_t GoldenRatio = 0x9E3779B97F4A7C15;
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = color * GoldenRatio >> std::countl_zero(std::uint64_t{mask});
        while (slots_[index].Count != 0 && ToColor32(slots_[index].Color) != color)
            index = (index + 1) & mask;
        return slots_[index];
    }

    void Grow();

    std::vector<THistogramEntry> slots_;
    std::size_t used_ = 0;
};

} // namespace imaging
