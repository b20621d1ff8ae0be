/*
 * Turns OpenJPEG's planes of integers into interleaved pixels for loading, and pixels into planes
 * for saving. MergeComponents picks a pixel format from the number and the precision of the
 * components, stores one channel after the other, and only then converts YCC, since that needs all
 * three colours of a pixel. SplitIntoComponents goes the other way, one plane for each channel,
 * with nothing to scale. Both pick the template for the sample size once, outside the pixel loops.
 */
#include "ImageLib/codecs/jpeg2000/Components.h"

#include "ImageLib/pixels/ImagingColors.h"
#include "ImageLib/pixels/Rows.h"

#include <algorithm>
#include <climits>
#include <new>

namespace imaging::jpeg2000 {
namespace {

using enum TImageFormat;

constexpr int ColorChannels = 3;
constexpr unsigned MostPrecision = 32;

/// By the number of components less one, for samples of up to 8, 16 and 32 bits.
constexpr TImageFormat Formats[][3] = {
    {Gray8, Gray16, Gray32},
    {A8Gray8, A16Gray16, Unknown},
    {R8G8B8, R16G16B16, Unknown},
    {A8R8G8B8, A16R16G16B16, Unknown},
};

// MergeComponents relies on these checks: without them SampleAt could divide by a step of zero or
// clamp to an empty range.
bool IsUsable(const opj_image_comp_t& component)
{
    return component.data && component.w > 0 && component.h > 0 && component.dx > 0 && component.dy > 0 &&
           component.prec >= 1 && component.prec <= MostPrecision;
}

TImageFormat FormatOf(const opj_image_t& planes)
{
    // Of more components than a pixel has channels, the first is shown as gray.
    const std::span used(planes.comps, planes.numcomps <= std::size(Formats) ? planes.numcomps : 1);
    if (used.empty() || !std::ranges::all_of(used, IsUsable) || planes.color_space == OPJ_CLRSPC_CMYK ||
        planes.color_space == OPJ_CLRSPC_EYCC)
        return Unknown;
    // The first component alone sets the depth; others of a different precision are scaled to it.
    // Precisions 1 to 8 give column 0, 9 to 16 column 1, and 17 to 32 column 2: for 12 bits, 11 /
    // 8 is 1, whose bit width is 1.
    return Formats[used.size() - 1][std::bit_width((used.front().prec - 1) / CHAR_BIT)];
}

/// A bare code stream names no colour space, but only chroma is ever subsampled.
bool IsYcc(const opj_image_t& planes)
{
    const bool isUnnamed = planes.color_space == OPJ_CLRSPC_UNSPECIFIED;
    // Reads the second component, so the caller has to make sure first that there is one.
    return planes.color_space == OPJ_CLRSPC_SYCC || (isUnnamed && planes.comps[1].dx > planes.comps[0].dx);
}

bool IsAlpha(const TImageFormatInfo& info, int component)
{
    return info.HasAlphaChannel && component == info.ChannelCount - 1;
}

/// Brings the values of a component to the whole range of a sample.
template <class Sample>
class SampleScale {
public:
    // Signed samples are shifted to begin at zero: with 8 bits the bias is 128, so -128 becomes 0
    // and 127 becomes 255.
    explicit SampleScale(const opj_image_comp_t& component)
        : most_((std::int64_t{1} << component.prec) - 1), bias_(component.sgnd ? most_ / 2 + 1 : 0)
    {
    }

    Sample operator()(std::int32_t value) const
    {
        const std::uint64_t level = std::clamp<std::int64_t>(value + bias_, 0, most_);
        // Half the divisor is added to round to the nearest: 7 of 4 bits becomes (7 * 255 + 7) /
        // 15 = 119 in 8 bits.
        return static_cast<Sample>(most_ == Most ? level : (level * Most + most_ / 2) / most_);
    }

private:
    static constexpr std::int64_t Most = std::numeric_limits<Sample>::max();

    std::int64_t most_;
    std::int64_t bias_;
};

/// The sample that covers a place on the reference grid, of a component that has `count` samples
/// `step` places apart, beginning with number `first`.
std::size_t SampleAt(std::int64_t place, std::uint32_t step, std::uint32_t first, std::uint32_t count)
{
    // With a step of 2, places 0 to 5 give samples 0, 0, 1, 1, 2, 2. The clamp catches a grid that
    // starts between two samples: place 1 with first 1 gives 0 - 1, so sample 0 is taken.
    return std::clamp<std::int64_t>(place / step - first, 0, count - 1);
}

template <class Sample>
void StoreComponent(const opj_image_t& planes, int index, TImageData& image)
{
    const opj_image_comp_t& component = planes.comps[index];
    const SampleScale<Sample> scale(component);
    const int width = image.Width;
    const int pixelSize = image.Info().BytesPerPixel;
    const int offset = OffsetOfPlane(image.Info(), index);
    // Spares a division for each pixel when the columns match one to one.
    const bool hasEveryColumn = component.dx == 1 && std::cmp_equal(component.w, width);

    for (int y = 0; y < image.Height; ++y) {
        const std::size_t row =
            SampleAt(std::int64_t{planes.y0} + y, component.dy, component.y0, component.h);
        const std::int32_t* values = component.data + row * component.w;
        std::uint8_t* target = image.Pixel(0, y) + offset;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::size_t column =
                hasEveryColumn ? x : SampleAt(planes.x0 + x, component.dx, component.x0, component.w);
            platform::Store(target + x * pixelSize, scale(values[column]));
        }
    }
}

template <class Sample>
void ConvertFromYcc(TImageData& image, ColorRec<Sample> (*toRgb)(Sample, Sample, Sample))
{
    using Triple = std::array<Sample, ColorChannels>;
    const int pixelSize = image.Info().BytesPerPixel;
    for (std::uint8_t* pixel = image.Bits.begin(); pixel != image.Bits.end(); pixel += pixelSize) {
        // StoreComponent has put luma where red belongs and Cr where blue belongs, and blue comes
        // first in memory. An alpha behind the three is left as it is.
        const auto [cr, cb, luma] = platform::Load<Triple>(pixel);
        const ColorRec<Sample> color = toRgb(luma, cb, cr);
        platform::Store(pixel, Triple{color.B, color.G, color.R});
    }
}

template <class Sample>
void FillComponent(const TImageData& image, int index, std::int32_t* values)
{
    const std::uint8_t* source = image.Bits.data() + OffsetOfPlane(image.Info(), index);
    const std::size_t pixelSize = image.Info().BytesPerPixel;
    // Counts on rows without padding, so that pixel i of the buffer is sample i of the plane.
    const std::size_t count = image.Bits.size() / pixelSize;
    for (std::size_t i = 0; i < count; ++i)
        values[i] = platform::Load<Sample>(source + i * pixelSize);
}

} // namespace

bool MergeComponents(const opj_image_t& planes, TImageData& image)
{
    const TImageFormat format = FormatOf(planes);
    // Undefined content will do, because the loop below writes each channel of each pixel.
    if (format == Unknown ||
        !NewImage(CheckedCast<int>(planes.x1 - planes.x0), CheckedCast<int>(planes.y1 - planes.y0), format,
                  image, PixelBuffer::Content::Undefined))
        return false;

    const TImageFormatInfo& info = image.Info();
    const int sampleSize = BytesPerChannel(info);
    const auto store = sampleSize == 1   ? StoreComponent<std::uint8_t>
                       : sampleSize == 2 ? StoreComponent<std::uint16_t>
                                         : StoreComponent<std::uint32_t>;
    for (int i = 0; i < info.ChannelCount; ++i)
        store(planes, i, image);

    // The count is tested first because IsYcc needs a second component. Formats of three or four
    // channels have 8 or 16 bits, so two conversions are enough.
    if (info.ChannelCount >= ColorChannels && IsYcc(planes)) {
        if (sampleSize == 1)
            ConvertFromYcc(image, YCbCrToRGB);
        else
            ConvertFromYcc(image, YCbCrToRGB16);
    }
    return true;
}

Planes SplitIntoComponents(const TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    opj_image_cmptparm_t shape{};
    shape.dx = shape.dy = 1;
    shape.w = image.Width;
    shape.h = image.Height;
    shape.prec = CHAR_BIT * BytesPerChannel(info);
    std::vector shapes(info.ChannelCount, shape);

    Planes planes(opj_image_create(info.ChannelCount, shapes.data(),
                                   info.HasGrayChannel ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
    if (!planes)
        throw std::bad_alloc();
    planes->x1 = image.Width;
    planes->y1 = image.Height;

    const auto fill = BytesPerChannel(info) == 1 ? FillComponent<std::uint8_t> : FillComponent<std::uint16_t>;
    for (int i = 0; i < info.ChannelCount; ++i) {
        fill(image, i, planes->comps[i].data);
        // From this mark the library writes the channel definitions of a JP2 file.
        planes->comps[i].alpha = IsAlpha(info, i);
    }
    return planes;
}

} // namespace imaging::jpeg2000
