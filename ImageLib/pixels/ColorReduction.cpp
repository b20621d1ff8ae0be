/*
 * Reduces the colours of an image by median cut. Pixels are counted under a channel mask, the
 * counted colours are divided into boxes, a box's average becomes its palette entry, and pixels
 * are matched to the boxes by their unmasked colour. ReduceColorsMedianCut runs the steps that the
 * action bits select, and its static histogram and boxes carry results from one call to the next.
 * A mapping call therefore uses the boxes of the latest palette step, whose order is also the
 * order of the palette.
 */
#include "ImageLib/pixels/ColorReduction.h"

#include "ImageLib/pixels/ColorHistogram.h"
#include "ImageLib/pixels/PixelAccess.h"

#include <algorithm>
#include <vector>

namespace imaging {
namespace {

constexpr int FewestColors = 2;
constexpr int MostColors = 4096;

/// How much the eye makes of a difference in each channel.
constexpr ColorRec<int> RangeWeight{.B = 234, .G = 1202, .R = 612, .A = 1024};

// Entries is a view into the vector that MakeColorBoxes holds, so it must be dropped before that
// function returns. Min and Max start inverted, which leaves a box without entries covering no
// level.
struct TColorBox {
    std::span<THistogramEntry> Entries;
    TColor32Rec Min{255, 255, 255, 255};
    TColor32Rec Max{};
    std::int64_t Total = 0;
    TColor32Rec Color = OpaqueBlack;

    Channel Widest = Channel::Alpha;
    int Measure = 0; ///< The weighted range of the widest channel.
};

TColorBox BoxAround(std::span<THistogramEntry> entries)
{
    TColor32Rec low{255, 255, 255, 255};
    TColor32Rec high{};
    for (const THistogramEntry& entry : entries) {
        const TColor32Rec c = entry.Color;
        low = {std::min(low.B, c.B), std::min(low.G, c.G), std::min(low.R, c.R), std::min(low.A, c.A)};
        high = {std::max(high.B, c.B), std::max(high.G, c.G), std::max(high.R, c.R), std::max(high.A, c.A)};
    }

    TColorBox box{.Entries = entries, .Min = low, .Max = high};
    for (const Channel channel : {Channel::Alpha, Channel::Red, Channel::Green, Channel::Blue}) {
        // A green range of 10 measures 12020 and a red range of 19 measures 11628, so green would
        // be the one to split. On a tie the channel earlier in the list stays.
        const int measure = (high[channel] - low[channel]) * RangeWeight[channel];
        if (measure > box.Measure) {
            box.Measure = measure;
            box.Widest = channel;
        }
    }
    return box;
}

/// The box keeps the lower half of its widest range and gives up the upper one.
TColorBox SplitOffUpperHalf(TColorBox& box)
{
    const Channel channel = box.Widest;
    // The box must have a positive Measure. Its bounds are tight, so an entry lies at either end
    // and neither half is empty: bounds 10 and 13 give 11, which keeps 10 and moves 13.
    const int middle = (box.Min[channel] + box.Max[channel]) / 2;
    const std::span<THistogramEntry> upper = std::ranges::partition(
        box.Entries, [=](const THistogramEntry& entry) { return entry.Color[channel] <= middle; });
    box = BoxAround(box.Entries.first(box.Entries.size() - upper.size()));
    return BoxAround(upper);
}

void AverageEntries(TColorBox& box)
{
    ColorRec<std::int64_t> sum{};
    // The view is taken out of the box here because the boxes outlive the entries.
    for (const THistogramEntry& entry : std::exchange(box.Entries, {})) {
        const std::int64_t count = entry.Count;
        sum = {sum.B + entry.Color.B * count, sum.G + entry.Color.G * count, sum.R + entry.Color.R * count,
               sum.A + entry.Color.A * count};
        box.Total += count;
    }
    // The division drops the fraction, so levels 10 and 13, counted once each, average to 11.
    // Without entries the box stays opaque black.
    if (box.Total > 0)
        box.Color =
            sum.Map([&](std::int64_t channel) { return static_cast<std::uint8_t>(channel / box.Total); });
}

std::vector<TColorBox> MakeColorBoxes(std::vector<THistogramEntry> entries, std::size_t wanted,
                                      std::uint8_t mask)
{
    std::vector<TColorBox> boxes{BoxAround(entries)};
    while (boxes.size() < wanted) {
        TColorBox& widest = *std::ranges::max_element(boxes, {}, &TColorBox::Measure);
        // Each box is down to a single colour by now, so the result can have fewer boxes than
        // wanted.
        if (widest.Measure == 0)
            break;
        // SplitOffUpperHalf shrinks the box through the reference before push_back can move the
        // boxes to new storage.
        boxes.push_back(SplitOffUpperHalf(widest));
    }

    for (TColorBox& box : boxes) {
        AverageEntries(box);
        // The pixels are looked up unmasked, so a box takes in all that the mask cannot tell apart.
        box.Min = box.Min.Map([=](std::uint8_t low) { return static_cast<std::uint8_t>(low & mask); });
        // With mask 0xF0 an upper bound of 0x50 becomes 0x5F, so a pixel level of 0x57, counted as
        // 0x50, still falls in this box.
        box.Max = box.Max.Map([=](std::uint8_t high) { return static_cast<std::uint8_t>(high | ~mask); });
    }

    // A selection sort, because the order it leaves among equal totals is the order of the palette.
    for (auto place = boxes.begin(); place != boxes.end(); ++place)
        std::iter_swap(place, std::ranges::max_element(place, boxes.end(), {}, &TColorBox::Total));
    return boxes;
}

void FillOutputPalette(std::span<const TColorBox> boxes, PaletteSpan palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = i < boxes.size() ? boxes[i].Color : OpaqueBlack;
}

/// For each level of each channel, a bit for every box whose range holds it. The boxes that contain
/// a colour are what the four sets have in common.
class BoxFinder {
public:
    explicit BoxFinder(std::span<const TColorBox> boxes) : groups_((boxes.size() + GroupSize - 1) / GroupSize)
    {
        // The level is an int because a byte could not pass an upper bound of 255, and the loop
        // would not end.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (const Channel channel : AllChannels)
                for (int level = boxes[i].Min[channel]; level <= boxes[i].Max[channel]; ++level)
                    groups_[i / GroupSize][level][channel] |= std::uint64_t{1} << i % GroupSize;
    }

    /// The first box that contains the colour, or else box 0.
    std::uint32_t FindColorBox(TColor32Rec color) const
    {
        std::uint32_t first = 0;
        // Bit 6 in the second group means box 64 + 6 = 70.
        for (const Group& group : groups_) {
            if (const auto boxes = group[color.B].B & group[color.G].G & group[color.R].R & group[color.A].A)
                return first + std::countr_zero(boxes);
            first += GroupSize;
        }
        return 0;
    }

private:
    static constexpr std::uint32_t GroupSize = 64;
    using Group = std::array<ColorRec<std::uint64_t>, 256>;

    std::vector<Group> groups_;
};

template <class Visit>
void ForEachColor(const PixelRun& run, Visit visit)
{
    const TImageFormatInfo& info = run.SourceInfo;
    Require(!info.IsIndexed && !info.IsSpecial,
            "colours are reduced from neither an indexed nor a special format");
    const bool isColor32 = info.Format == TImageFormat::A8R8G8B8;
    const std::uint8_t* pixel = run.Source;
    for (int left = run.Count; left > 0; --left, pixel += info.BytesPerPixel)
        visit(isColor32 ? platform::Load<TColor32>(pixel) : GetPixel32Generic(pixel, info, {}));
}

void AddColorsToHistogram(const PixelRun& run, std::uint8_t mask, ColorHistogram& histogram)
{
    const TColor32 colorMask = ToColor32({mask, mask, mask, mask});
    ForEachColor(run, [&](TColor32 color) { histogram.Add(color & colorMask); });
}

void MapImagePixels(const PixelRun& run, std::span<const TColorBox> boxes)
{
    const BoxFinder finder(boxes);
    std::uint8_t* target = run.Target;
    ForEachColor(run, [&](TColor32 color) {
        IndexSetDstPixel(target, run.TargetInfo, finder.FindColorBox(ToColor32Rec(color)));
        target += run.TargetInfo.BytesPerPixel;
    });
}

} // namespace

void ReduceColorsMedianCut(const PixelRun& run, int wantedColors, std::uint8_t channelMask, unsigned actions)
{
    static ColorHistogram histogram;
    static std::vector<TColorBox> colorBoxes;
    const std::size_t wanted = std::clamp(wantedColors, FewestColors, MostColors);

    if (actions & ActionClearHistogram)
        histogram = {};
    if (actions & ActionAddColors)
        AddColorsToHistogram(run, channelMask, histogram);
    if (actions & ActionMakePalette) {
        Require(run.TargetPalette.size() >= wanted, "the palette must hold the wanted colours");
        // TakeEntries empties the histogram, so a second palette step without new colours yields a
        // single black box.
        colorBoxes = MakeColorBoxes(histogram.TakeEntries(), wanted, channelMask);
        FillOutputPalette(colorBoxes, run.TargetPalette.first(wanted));
    }
    // If no palette was made before, there are no boxes and the pixels all get index 0.
    if (actions & ActionMapImage)
        MapImagePixels(run, colorBoxes);
}

} // namespace imaging
