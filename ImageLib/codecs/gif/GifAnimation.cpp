/*
 * Turns the indexed frames of a GIF into the full pictures that a viewer shows, with one call of
 * ComposeGIFFrame per frame, in file order. A call first settles in lasting_ what the frame before
 * leaves behind, then picks a starting picture, draws the new frame over it and keeps that frame
 * for the next call. Calls out of order would spoil the later pictures.
 */
#include "ImageLib/codecs/gif/GifAnimation.h"

#include "ImageLib/core/Imaging.h"

namespace imaging {
namespace {

using enum DisposalMethod;

constexpr TColor32 Clear = 0;

void DrawGIFFrame(const TImageData& frame, Region area, TImageData& picture)
{
    for (int y = 0; y < frame.Height; ++y) {
        std::uint8_t* pixel = picture.Pixel(area.X, area.Y + y);
        for (const std::uint8_t index : frame.Row(y)) {
            // An alpha of 0 in the palette marks the transparent colour, so whatever lies beneath
            // stays.
            if (const TColor32Rec color = frame.Palette[index]; color.A != 0)
                platform::Store(pixel, color);
            pixel += sizeof(TColor32);
        }
    }
}

} // namespace

TImageData GifAnimation::ComposeGIFFrame(TImageData frame, const FramePlacement& placement,
                                         const TImageData* shown)
{
    if (shown)
        KeepWhatLastsOfPreviousFrame();

    TImageData picture;
    // A frame under RestorePrevious never entered lasting_, so rebuilding the picture from there
    // drops it.
    if (!shown || previousPlacement_.Disposal == RestorePrevious) {
        picture = Restored(frame.Palette[placement.TransparentIndex.value_or(backgroundIndex_)]);
    } else {
        CloneImage(*shown, picture);
        if (previousPlacement_.Disposal == RestoreBackground) {
            const auto transparent = previousPlacement_.TransparentIndex;
            FillImageRect(picture, previousPlacement_.Area,
                          transparent ? &previous_.Palette[*transparent] : &frame.Palette[backgroundIndex_]);
        }
    }
    DrawGIFFrame(frame, placement.Area, picture);

    // Stored last, since the steps above still need the old placement and this frame's palette.
    previous_ = std::move(frame);
    previousPlacement_ = placement;
    return picture;
}

void GifAnimation::KeepWhatLastsOfPreviousFrame()
{
    if (!IsImageValid(lasting_))
        NewImage(canvas_.Width, canvas_.Height, TImageFormat::A8R8G8B8, lasting_);
    if (previousPlacement_.Disposal <= Leave)
        DrawGIFFrame(previous_, previousPlacement_.Area, lasting_);
    else if (previousPlacement_.Disposal == RestoreBackground)
        FillImageRect(lasting_, previousPlacement_.Area, &Clear);
}

TImageData GifAnimation::Restored(TColor32Rec background) const
{
    TImageData picture;
    if (CloneImage(lasting_, picture)) {
        // Drawn pixels have a nonzero alpha, so zero can only mean background, and opaque black is
        // kept.
        ReplaceImageColor(picture, canvas_, &Clear, &background);
    } else {
        NewImage(canvas_.Width, canvas_.Height, TImageFormat::A8R8G8B8, picture,
                 PixelBuffer::Content::Undefined);
        FillImageRect(picture, canvas_, &background);
    }
    return picture;
}

} // namespace imaging
