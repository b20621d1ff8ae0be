#pragma once

#include "ImageLib/core/ImageData.h"

#include <optional>

namespace imaging {

/// What becomes of a frame once it has been shown.
enum class DisposalMethod : std::uint8_t { Unspecified, Leave, RestoreBackground, RestorePrevious };

struct FramePlacement {
    Region Area;
    DisposalMethod Disposal = DisposalMethod::Unspecified;
    std::optional<std::uint8_t> TransparentIndex;
};

/// Plays the frames of a GIF, in their order, onto a canvas that covers them all.
class GifAnimation {
public:
    GifAnimation(Region canvas, std::uint8_t backgroundIndex)
        : canvas_(canvas), backgroundIndex_(backgroundIndex)
    {
    }

    /// The picture that an Index8 frame makes. `shown` is the one before it, if any.
    TImageData ComposeGIFFrame(TImageData frame, const FramePlacement& placement, const TImageData* shown);

private:
    void KeepWhatLastsOfPreviousFrame();
    TImageData Restored(TColor32Rec background) const;

    Region canvas_;
    std::uint8_t backgroundIndex_;
    TImageData previous_;
    FramePlacement previousPlacement_;
    /// The frames that were not disposed of, with zero where the background shows.
    TImageData lasting_;
};

} // namespace imaging
