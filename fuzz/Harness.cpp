#include "fuzz/Harness.h"

#include "ImageLib/Startup.h"
#include "ImageLib/core/Imaging.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

using namespace imaging;

void Check(bool invariant, const char* expectation)
{
    if (invariant)
        return;
    fmt::print(stderr, "Broken invariant: {}\n", expectation);
    std::abort();
}

bool Accepts(const std::function<void()>& step)
{
    // Far below the real limit: instrumented code would spend its time on a few huge blank images.
    constexpr std::size_t BytesPerInput = 1 << 20;
    try {
        const LoadLimit limit(BytesPerInput);
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TImageData ConvertedAndResized(const TImageData& loaded)
{
    Check(IsImageValid(loaded), "a loaded image is valid");
    const TImageData converted = ConvertedImage(loaded, TImageFormat::A8R8G8B8);

    // A corner is enough: the resampler's path depends on sizes, and the time is better spent decoding.
    constexpr int LongestSide = 40;
    const Region corner{0, 0, std::min(loaded.Width, LongestSide), std::min(loaded.Height, LongestSide)};
    TImageData resized;
    NewImage(1 + loaded.Height % LongestSide, 1 + loaded.Width % LongestSide, converted.Format, resized);
    const auto filter = static_cast<ResizeFilter>(loaded.Width % 3);
    Check(StretchImageRect(converted, corner, resized, resized.Whole(), filter), "it can be resized");
    return resized;
}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    imaging::InitImaging();
    fuzz::TryInput({data, size});
    return 0;
}
