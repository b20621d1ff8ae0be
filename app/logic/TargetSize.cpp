#include "app/logic/TargetSize.h"

#include "app/logic/Numbers.h"
#include "app/logic/Strings.h"
#include "platform/base/Checked.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace app {
namespace {

/// Kept as two integers so that a half is exactly a half when it is rounded.
struct Ratio {
    std::int64_t Numerator;
    std::int64_t Denominator;
};

/// To the nearest pixel, halves to even.
int Scaled(int length, Ratio ratio)
{
    if (ratio.Denominator == 0)
        throw std::domain_error("Division by zero");
    const std::int64_t product = length * ratio.Numerator;
    const std::int64_t divisor = std::abs(ratio.Denominator);
    auto [whole, rest] = std::div(std::abs(product), divisor);
    if (2 * rest > divisor || (2 * rest == divisor && whole % 2 == 1))
        ++whole;
    return platform::CheckedCast<int>((product < 0) == (ratio.Denominator < 0) ? whole : -whole);
}

/// Both sides alike, so that the area grows by the ratio.
PixelSize WithAreaScaled(PixelSize size, double ratio)
{
    const auto scaled = [factor = std::sqrt(ratio)](int length) {
        const double result = std::nearbyint(factor * length);
        if (std::isnan(result) || result > std::numeric_limits<int>::max())
            throw std::range_error("The size is out of range");
        return static_cast<int>(result);
    };
    return {scaled(size.Width), scaled(size.Height)};
}

int LongerSide(PixelSize size)
{
    return std::max(size.Width, size.Height);
}

/// Shrunk in proportion until no side is longer than `largest`. Each side keeps a pixel at least.
PixelSize Within(PixelSize size, int largest)
{
    const int longer = LongerSide(size);
    if (longer <= largest)
        return size;
    const Ratio scale{largest, longer};
    return {std::max(Scaled(size.Width, scale), 1), std::max(Scaled(size.Height, scale), 1)};
}

/// Shrunk in proportion until it has no more than `most` pixels. Each side keeps a pixel at least.
PixelSize WithAtMost(PixelSize size, std::int64_t most)
{
    const auto area = [](PixelSize sides) { return std::int64_t{sides.Width} * sides.Height; };
    if (area(size) <= most)
        return size;
    const double factor = std::sqrt(static_cast<double>(most) / static_cast<double>(area(size)));
    const auto shrunk = [&](int length) { return std::max(static_cast<int>(factor * length), 1); };
    PixelSize smaller{shrunk(size.Width), shrunk(size.Height)};
    // The square root is rounded, and may leave a pixel too many on a side.
    while (area(smaller) > most && LongerSide(smaller) > 1)
        --(smaller.Width >= smaller.Height ? smaller.Width : smaller.Height);
    return smaller;
}

std::optional<Ratio> ParsePair(std::string_view text, std::string_view separator)
{
    const std::vector<std::string> parts = Explode(separator, text);
    const auto first = ParseInteger(parts.front());
    const auto second = ParseInteger(parts.back());
    if (parts.size() != 2 || !first || !second)
        return std::nullopt;
    return Ratio{*first, *second};
}

Ratio ParseFactor(std::string_view text)
{
    text = platform::Trimmed(text);
    if (const auto whole = ParseInteger(text))
        return {*whole, 1};
    if (const auto fraction = ParsePair(text, "/"))
        return *fraction;
    if (const auto scale = ParsePair(text, ":"))
        return {scale->Denominator, scale->Numerator};
    return {1, 1};
}

int Percentage(std::string_view percent, int length)
{
    constexpr int Whole = 100;
    return Scaled(length, {ParseInteger(percent).value_or(Whole), Whole});
}

bool IsLeftAlone(const SizeSettings& settings, PixelSize source, PixelSize box)
{
    if (settings.ResizeLarger == settings.ResizeSmaller)
        return !settings.ResizeLarger;

    const auto isOnTheIdleSide = [&](int width, int height) {
        return settings.ResizeLarger ? source.Width < width && source.Height < height
                                     : source.Width > width && source.Height > height;
    };
    return isOnTheIdleSide(box.Width, box.Height) ||
           (settings.TellPortraitFromLandscape && isOnTheIdleSide(box.Height, box.Width));
}

bool IsLandscape(PixelSize size)
{
    return size.Width > size.Height;
}

PixelSize FittedInto(PixelSize box, PixelSize source)
{
    const bool widthBinds =
        std::int64_t{box.Width} * source.Height <= std::int64_t{box.Height} * source.Width;
    const Ratio scale = widthBinds ? Ratio{box.Width, source.Width} : Ratio{box.Height, source.Height};
    return {Scaled(source.Width, scale), Scaled(source.Height, scale)};
}

} // namespace

void ChooseTarget(const SizeSettings& settings, PixelSize source, SizeTarget& target)
{
    switch (settings.Mode) {
    case SizeMode::Preset: {
        const PixelSize box = settings.Preset.value_or(PixelSize{target.ZielBreite, target.ZielHoehe});
        target = {box.Width, box.Height, settings.PresetKeepsProportions};
        break;
    }
    case SizeMode::Custom:
        target = {ParseInteger(settings.Custom.Width).value_or(source.Width),
                  ParseInteger(settings.Custom.Height).value_or(source.Height),
                  settings.Custom.KeepProportions};
        break;
    case SizeMode::Percent:
        target = {Percentage(settings.Percent.Width, source.Width),
                  Percentage(settings.Percent.Height, source.Height), settings.Percent.KeepProportions};
        break;
    case SizeMode::Factor: {
        const Ratio factor = ParseFactor(settings.Factor);
        target = {Scaled(source.Width, factor), Scaled(source.Height, factor), false};
        break;
    }
    case SizeMode::FileSize:
    case SizeMode::None:
        break;
    }
}

PixelSize DecideSize(const SizeSettings& settings, PixelSize source, SizeTarget& target)
{
    PixelSize box{target.ZielBreite, target.ZielHoehe};
    if (settings.Mode == SizeMode::FileSize)
        return box;
    if (IsLeftAlone(settings, source, box))
        return source;

    if (settings.TellPortraitFromLandscape && IsLandscape(source) != IsLandscape(box))
        std::swap(box.Width, box.Height);
    if (!target.ZielProportional)
        return box;
    target = {box.Width, box.Height, true};
    return FittedInto(box, source);
}

PixelSize SizeForFileSize(double kilobytes, PixelSize source, std::int64_t sourceBytes,
                          const TrialSave& trialSave, int largestSide, std::int64_t mostPixels)
{
    constexpr int FewestTrials = 2;
    constexpr int MostTrials = 11;
    constexpr double Tolerance = 0.01;
    const auto wantedOver = [&](std::int64_t bytes) {
        return kilobytes * BytesPerKilobyte / static_cast<double>(bytes);
    };

    // A format that refuses a size does not say by how much it is too large. The next trial halves
    // the way down to the longest side that was saved, and none goes up to a side that was refused.
    bool refused = false;
    int longestSaved = 0;
    const auto bounded = [&](PixelSize proposed) {
        return WithAtMost(Within(proposed, largestSide), mostPixels);
    };
    PixelSize size = bounded(WithAreaScaled(source, wantedOver(sourceBytes)));
    for (int trial = 1; trial <= MostTrials; ++trial) {
        const std::variant<std::int64_t, TrialFault> result = trialSave(size);
        if (const TrialFault* fault = std::get_if<TrialFault>(&result)) {
            if (*fault == TrialFault::Unresizable || LongerSide(size) == 1)
                break;
            refused = true;
            largestSide = LongerSide(size) - 1;
            size = Within(size, (longestSaved + LongerSide(size)) / 2);
            continue;
        }
        longestSaved = std::max(longestSaved, LongerSide(size));
        const double ratio = wantedOver(std::get<std::int64_t>(result));
        const PixelSize tried = std::exchange(size, bounded(WithAreaScaled(size, ratio)));
        // Trying a size again would give the same file again, as it does when only a larger image
        // would come closer than the largest side allows.
        if (trial >= FewestTrials && (std::abs(ratio - 1) < Tolerance || size == tried))
            break;
    }
    // Between a side that was saved and one that was refused, a size that was not tried may be
    // refused too.
    return refused && longestSaved > 0 ? Within(size, longestSaved) : size;
}

} // namespace app
