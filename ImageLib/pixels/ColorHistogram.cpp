/*
 * Empties and enlarges the open-addressed colour table; its size doubles from 4096, so it stays a
 * power of two, as the mask in SlotOf needs.
 */
#include "ImageLib/pixels/ColorHistogram.h"

namespace imaging {

std::vector<THistogramEntry> ColorHistogram::TakeEntries()
{
    std::erase_if(slots_, [](const THistogramEntry& slot) { return slot.Count == 0; });
    used_ = 0;
    return std::exchange(slots_, {});
}

void ColorHistogram::Grow()
{
    constexpr std::size_t FirstSize = 4096;
    std::vector<THistogramEntry> former(std::max(FirstSize, 2 * slots_.size()));
    former.swap(slots_);
    for (const THistogramEntry& entry : former)
        if (entry.Count != 0)
            SlotOf(ToColor32(entry.Color)) = entry;
}

} // namespace imaging
