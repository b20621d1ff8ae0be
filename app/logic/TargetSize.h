// From the user's size settings to the size of one image.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace app {

struct PixelSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const PixelSize&) const = default;
};

enum class SizeMode { None, Preset, Custom, Percent, Factor, FileSize };

/// The texts are as the user left them.
struct SizeSettings {
    struct TwoSides {
        std::string Width; ///< Unless it is a whole number, the side keeps the source's length.
        std::string Height;
        bool KeepProportions = true;
    };

    SizeMode Mode = SizeMode::Preset;
    std::optional<PixelSize> Preset = PixelSize{640, 480};
    bool PresetKeepsProportions = true;
    TwoSides Custom;
    TwoSides Percent;
    std::string Factor;   ///< "2", "1/3" or "3:1". Any other text keeps the source's size.
    std::string FileSize; ///< In kilobytes.

    bool TellPortraitFromLandscape = true;
    bool ResizeLarger = true;
    bool ResizeSmaller = true;
};

/// What an image is resized to, or fitted into.
struct SizeTarget {
    int ZielBreite = 0;           ///< The target width.
    int ZielHoehe = 0;            ///< The target height.
    bool ZielProportional = true; ///< The image keeps its proportions and is fitted into the target.
};

/// For every mode but the file size. What the settings leave open stays as it was. Throws for a size
/// that is out of range and for a ratio that divides by zero.
void ChooseTarget(const SizeSettings& settings, PixelSize source, SizeTarget& target);

/// The size that the image is to have, which is its own when it is to be left alone. The target may
/// be turned to the image's orientation.
PixelSize DecideSize(const SizeSettings& settings, PixelSize source, SizeTarget& target);

/// Why a trial save has no size in bytes to give.
enum class TrialFault {
    Unresizable, ///< The image cannot be given the pixel size.
    TooLarge,    ///< The output's format, or the memory, cannot hold an image of the pixel size.
};

/// The size in bytes that the output has at a pixel size, or why it has none.
using TrialSave = std::function<std::variant<std::int64_t, TrialFault>(PixelSize)>;

/// Closes in on the pixel size that gives a file of the wanted size, in two to eleven trials, with no
/// side longer than `largestSide` and no more pixels than `mostPixels`. A size that the image cannot
/// be given ends the search and is the answer. A size that is refused as too large counts as too
/// large, down to a single pixel. When even the largest size gives too small a file, it is the answer.
PixelSize SizeForFileSize(double kilobytes, PixelSize source, std::int64_t sourceBytes,
                          const TrialSave& trialSave, int largestSide = std::numeric_limits<int>::max(),
                          std::int64_t mostPixels = std::numeric_limits<std::int64_t>::max());

} // namespace app
