// The resampler, the conversions and the turns of a run, in source pixels per second.
#include "ImageLib/Startup.h"
#include "ImageLib/pixels/Stretch.h"
#include "tests/support/Images.h"

#include <benchmark/benchmark.h>

namespace {

using namespace imaging;
using enum TImageFormat;

// The output is 4:3, the same shape that Measure gives its sources, so both axes shrink by one
// factor: 4032 by 3024 comes down to 1024 by 768, a factor of 3.9375.
constexpr int TargetWidth = 1024;
constexpr int TargetHeight = 768;

// The work gets the same const source in each iteration and returns a new image, so allocating the
// result is part of the time. Building the source is not, because it happens in front of the loop.
template <class Work>
void Measure(benchmark::State& state, TImageFormat format, Work work)
{
    const auto width = static_cast<int>(state.range(0));
    // Multiplying before dividing keeps the integer result close: 11548 gives 8661 rows.
    const TImageData source = support::GradientImage(width, width * 3 / 4, format);
    for ([[maybe_unused]] const auto iteration : state)
        benchmark::DoNotOptimize(work(source));
    // The product starts from the 64-bit iteration count and so stays in 64 bits. At 11548 by
    // 8661, about 100 million pixels, 22 iterations would already overflow an int.
    state.SetItemsProcessed(state.iterations() * source.Width * source.Height);
}

void Resize(benchmark::State& state, ResizeFilter filter)
{
    Measure(state, A8R8G8B8, [=](const TImageData& source) {
        return ResizedImage(source, TargetWidth, TargetHeight, filter);
    });
}

// Calls PlainResample directly, with the source format and output size of Resize, so that the two
// can be compared. Both mapping tables are built inside the timed work.
void ResizePlainly(benchmark::State& state)
{
    Measure(state, A8R8G8B8, [](const TImageData& source) {
        const auto axis = [](int target, int length) {
            return BuildMappingTable(0, target, 0, length, length, KernelCatmullRom, 2, false);
        };
        TImageData target = support::ImageOfBytes(TargetWidth, TargetHeight, A8R8G8B8, {});
        PlainResample(source, target, {}, axis(TargetWidth, source.Width), axis(TargetHeight, source.Height));
        return target;
    });
}

void Convert(benchmark::State& state, TImageFormat from, TImageFormat to)
{
    Measure(state, from, [=](const TImageData& source) { return ConvertedImage(source, to); });
}

/// At the size of the output, where a run turns a photo.
void Orient(benchmark::State& state, ImageOrientation orientation)
{
    // The image is turned in place, each iteration starting from the result of the one before, so
    // no copy is timed. The pixel count below holds even when width and height change places.
    TImageData image = support::GradientImage(TargetWidth, TargetHeight, A8R8G8B8);
    for ([[maybe_unused]] const auto iteration : state)
        OrientImage(image, orientation);
    state.SetItemsProcessed(state.iterations() * image.Width * image.Height);
}

constexpr int SmallWidth = 1152;
constexpr int PhotoWidth = 4032;
constexpr int HugeWidth = 11548;

BENCHMARK_CAPTURE(Resize, Nearest, ResizeFilter::Nearest)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Resize, Bilinear, ResizeFilter::Bilinear)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Resize, Bicubic, ResizeFilter::Bicubic)->Arg(SmallWidth)->Arg(PhotoWidth)->Arg(HugeWidth);
BENCHMARK(ResizePlainly)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Convert, RgbToArgb, R8G8B8, A8R8G8B8)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Convert, GrayToArgb, Gray8, A8R8G8B8)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Convert, IndexToArgb, Index8, A8R8G8B8)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Convert, Rgb16ToArgb, R16G16B16, A8R8G8B8)->Arg(PhotoWidth);
BENCHMARK_CAPTURE(Convert, ArgbToRgb, A8R8G8B8, R8G8B8)->Arg(TargetWidth);
BENCHMARK_CAPTURE(Convert, ArgbToIndex, A8R8G8B8, Index8)->Arg(TargetWidth);
BENCHMARK_CAPTURE(Orient, Mirrored, ImageOrientation::TopRight);
BENCHMARK_CAPTURE(Orient, HalfTurn, ImageOrientation::BottomRight);
BENCHMARK_CAPTURE(Orient, QuarterTurn, ImageOrientation::RightTop);

} // namespace

int main(int argc, char** argv)
{
    InitImaging();
    benchmark::Initialize(&argc, argv);
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
}
