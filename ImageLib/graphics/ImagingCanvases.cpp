/*
 * Draws on an image through a canvas that remembers the image's format, bounds and a clip
 * rectangle. Drawing calls first check that the image still matches this state, then cut their
 * shape to the clip rectangle and write pixels in the image's own format. After the image changes
 * size or format, UpdateCanvasState must run before the next call; it also resets the clip
 * rectangle to the whole image. TFastARGB32Canvas adds a table of row addresses for one format,
 * which must be renewed whenever the pixels move. A separate registry lists the canvas classes.
 */
#include "ImageLib/graphics/ImagingCanvases.h"

#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/PixelAccess.h"

#include <algorithm>

namespace imaging {
namespace {

// Holds plain pointers in order of registration, so a registered class object must outlive its use
// here.
std::vector<const TImagingCanvasClass*> canvasClasses;

// Left and top belong to the rectangle, right and bottom do not. The 64-bit coordinates let
// callers pass points beyond the range of int.
bool Holds(TRect rect, std::int64_t x, std::int64_t y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

enum Side : std::uint8_t { LeftSide = 1, RightSide = 2, TopSide = 4, BottomSide = 8 };

/// The sides of the rectangle beyond which the point lies.
int OutCode(TRect rect, std::int64_t x, std::int64_t y)
{
    // A point exactly on the right or bottom edge gets no bit. The code serves just to reject
    // whole lines early; Holds still decides about each pixel.
    return (x < rect.Left ? LeftSide : 0) | (x > rect.Right ? RightSide : 0) | (y < rect.Top ? TopSide : 0) |
           (y > rect.Bottom ? BottomSide : 0);
}

// Sums the colour channels under the kernel and leaves alpha at 0 for the caller to fill in. The
// clip rectangle must not be empty, or the clamps would have their bounds reversed.
TColorFPRec WeightedSum(const TImageData& image, TRect clip, Point centre,
                        std::span<const std::int32_t> kernel, int size)
{
    const TImageFormatInfo& info = image.Info();
    TColorFPRec sum{};
    for (int row = 0; row < size; ++row) {
        // Places beyond the clip rectangle repeat its nearest pixel. A size of 3 reaches from -1
        // to +1 around the centre, a size of 4 from -2 to +1.
        const int y = std::clamp(centre.Y + row - size / 2, clip.Top, clip.Bottom - 1);
        for (int column = 0; column < size; ++column) {
            const int x = std::clamp(centre.X + column - size / 2, clip.Left, clip.Right - 1);
            const TColorFPRec color = info.GetPixelFPProc(image.Pixel(x, y), info, image.Palette);
            const auto weight = static_cast<float>(kernel[row * size + column]);
            sum.R += color.R * weight;
            sum.G += color.G * weight;
            sum.B += color.B * weight;
        }
    }
    return sum;
}

/// NaN gives 0.
float WithinUnit(float value)
{
    return value >= 0 ? std::min(value, 1.0f) : 0;
}

} // namespace

TImagingCanvas::TImagingCanvas(TImageData& image) : image_(image)
{
    TakeState();
}

TImageFormats TImagingCanvas::GetCanvasFormats()
{
    TImageFormats formats;
    // The table can have empty entries. Special formats are left out because TakeState refuses
    // them.
    for (const TImageFormatInfo* info : FormatInfoTable)
        if (info && !info->IsSpecial)
            formats.Add(info->Format);
    return formats;
}

void TImagingCanvas::UpdateCanvasState()
{
    TakeState();
}

void TImagingCanvas::TakeState()
{
    Require(IsImageValid(image_) && !image_.Info().IsSpecial,
            "a canvas needs an image of an ordinary format");
    formatInfo_ = image_.Info();
    boundsAtUpdate_ = image_.Bounds();
    UpdateClipRect();
}

void TImagingCanvas::UpdateClipRect()
{
    clipRect_ = boundsAtUpdate_;
}

void TImagingCanvas::RequireCurrentState() const
{
    Require(image_.Bounds() == boundsAtUpdate_ && image_.Format == formatInfo_.Format && !image_.Bits.empty(),
            "the canvas must be updated after a change of its image");
}

void TImagingCanvas::RequireInImage(int x, int y) const
{
    RequireCurrentState();
    Require(Holds(boundsAtUpdate_, x, y), "the pixel must lie within the image");
}

// Writes outside the clip rectangle are quietly ignored, whereas reads are bound by the image
// alone and must lie within it. A stale canvas is refused in both cases.
bool TImagingCanvas::MayDrawAt(std::int64_t x, std::int64_t y) const
{
    RequireCurrentState();
    return Holds(clipRect_, x, y);
}

void TImagingCanvas::SetClipRect(TRect rect)
{
    // Clipped works against the current rectangle, so without this reset a new one could only ever
    // shrink the old.
    UpdateClipRect();
    clipRect_ = Clipped({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
}

TRect TImagingCanvas::Clipped(Position topLeft, Position bottomRight) const
{
    const auto within = [](std::int64_t value, int least, int most) {
        return static_cast<int>(std::clamp<std::int64_t>(value, least, most));
    };
    const int left = within(topLeft.X, clipRect_.Left, clipRect_.Right);
    const int top = within(topLeft.Y, clipRect_.Top, clipRect_.Bottom);
    // The far corner is clamped from the near one upwards, so the result is never inverted. Within
    // 0 to 100, a span from 120 to 150 becomes 100 to 100, and one from 30 to 10 becomes 30 to 30,
    // both empty.
    return {left, top, within(bottomRight.X, left, clipRect_.Right),
            within(bottomRight.Y, top, clipRect_.Bottom)};
}

TColor32 TImagingCanvas::GetCanvasPixel32(int x, int y) const
{
    RequireInImage(x, y);
    return GetPixel32(image_, x, y);
}

TColorFPRec TImagingCanvas::GetCanvasPixelFP(int x, int y) const
{
    RequireInImage(x, y);
    return GetPixelFP(image_, x, y);
}

void TImagingCanvas::SetCanvasPixel32(int x, int y, TColor32 color)
{
    if (MayDrawAt(x, y))
        SetPixel32(image_, x, y, color);
}

void TImagingCanvas::SetCanvasPixelFP(int x, int y, TColorFPRec color)
{
    if (MayDrawAt(x, y))
        SetPixelFP(image_, x, y, color);
}

Bytes TImagingCanvas::TranslateColorToNative(TColorFPRec color) const
{
    RequireCurrentState();
    Bytes pixel(formatInfo_.BytesPerPixel);
    // Reads the colour record as one pixel of A32R32G32B32F, so the record's memory layout must
    // match that format.
    TranslatePixel(reinterpret_cast<const std::uint8_t*>(&color), pixel.data(), TImageFormat::A32R32G32B32F,
                   formatInfo_.Format, {}, image_.Palette);
    return pixel;
}

void TImagingCanvas::HorzLineInternal(int x1, int x2, int y, ByteView pixel)
{
    // The larger x is an exclusive end. The sum is made in 64 bits so that the largest y does not
    // overflow.
    const TRect run = Clipped({std::min(x1, x2), y}, {std::max(x1, x2), std::int64_t{y} + 1});
    FillImageRect(image_, {run.Left, run.Top, run.Right - run.Left, run.Bottom - run.Top}, pixel.data());
}

void TImagingCanvas::FillClipped(Position topLeft, Position bottomRight, TColorFPRec color)
{
    // Translated once for all rows. This call also checks that the canvas is current, which
    // HorzLineInternal does not do itself.
    const Bytes pixel = TranslateColorToNative(color);
    const TRect rect = Clipped(topLeft, bottomRight);
    for (int y = rect.Top; y < rect.Bottom; ++y)
        HorzLineInternal(rect.Left, rect.Right, y, pixel);
}

void TImagingCanvas::HorzLine(int x1, int x2, int y)
{
    // Centres the pen on y: a width of 3 at y = 10 covers rows 9 to 11.
    const std::int64_t top = std::int64_t{y} - PenWidth / 2;
    if (PenMode != TPenMode::Clear)
        FillClipped({std::min(x1, x2), top}, {std::max(x1, x2), top + PenWidth}, PenColor);
}

void TImagingCanvas::VertLine(int x, int y1, int y2)
{
    const std::int64_t left = std::int64_t{x} - PenWidth / 2;
    if (PenMode != TPenMode::Clear)
        FillClipped({left, std::min(y1, y2)}, {left + PenWidth, std::max(y1, y2)}, PenColor);
}

void TImagingCanvas::Line(int x1, int y1, int x2, int y2)
{
    if (PenMode == TPenMode::Clear)
        return;
    if (y1 == y2)
        return HorzLine(x1, x2, y1);
    if (x1 == x2)
        return VertLine(x1, y1, y2);

    // A thick line is thin ones side by side, shifted across its major direction.
    const Bytes pixel = TranslateColorToNative(PenColor);
    const bool isSteep = std::abs(std::int64_t{y2} - y1) > std::abs(std::int64_t{x2} - x1);
    const int width = std::max(PenWidth, 1);
    // A width of 3 gives the shifts -1, 0 and 1.
    for (std::int64_t shift = -((width - 1) / 2); shift <= width / 2; ++shift) {
        const Position by = isSteep ? Position{shift, 0} : Position{0, shift};
        ThinLine({x1 + by.X, y1 + by.Y}, {x2 + by.X, y2 + by.Y}, pixel);
    }
}

void TImagingCanvas::ThinLine(Position from, Position to, ByteView pixel)
{
    // Both ends beyond the same side means that no pixel can fall inside. Other lines are walked
    // in full, even where parts lie outside.
    if (OutCode(clipRect_, from.X, from.Y) & OutCode(clipRect_, to.X, to.Y))
        return;

    // Bresenham's walk runs along x, so a steep line is walked with its axes exchanged.
    const bool isSteep = std::abs(to.Y - from.Y) > std::abs(to.X - from.X);
    const auto turned = [=](Position at) { return isSteep ? Position{at.Y, at.X} : at; };
    from = turned(from);
    to = turned(to);
    // The walk only goes towards larger x, so the ends may have to change places.
    if (from.X > to.X)
        std::swap(from, to);

    const Position extent{to.X - from.X, std::abs(to.Y - from.Y)};
    const int step = to.Y > from.Y ? 1 : -1;
    std::int64_t error = 0;
    // Both ends are drawn. From (0,0) to (4,2) the error reaches half of 4 at x = 0 and again at x
    // = 2, which gives (0,0), (1,1), (2,1), (3,2), (4,2).
    for (Position at = from; at.X <= to.X; ++at.X) {
        // The point is turned back to image axes before the test, and once Holds accepts it the
        // casts to int lose nothing.
        if (const auto [x, y] = turned(at); Holds(clipRect_, x, y))
            std::ranges::copy(pixel, image_.Pixel(static_cast<int>(x), static_cast<int>(y)));
        error += extent.Y;
        if (2 * error >= extent.X) {
            at.Y += step;
            error -= extent.X;
        }
    }
}

void TImagingCanvas::FillRect(TRect rect)
{
    if (FillMode != TFillMode::Clear)
        FillClipped({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, FillColor);
}

void TImagingCanvas::ApplyConvolution(std::span<const std::int32_t> kernel, int size, int divisor, float bias,
                                      bool clamp)
{
    RequireCurrentState();
    Require(size > 0 && std::ssize(kernel) == std::int64_t{size} * size, "the kernel must be a square");
    // A divisor below 1 counts as 1, which also rules out a division by zero.
    const float factor = 1.0f / static_cast<float>(std::max(divisor, 1));
    // The sums read from this copy, because pixels already written would otherwise leak into the
    // sums of their neighbours.
    TImageData source;
    CloneImage(image_, source);

    for (int y = clipRect_.Top; y < clipRect_.Bottom; ++y)
        for (int x = clipRect_.Left; x < clipRect_.Right; ++x) {
            std::uint8_t* pixel = image_.Pixel(x, y);
            TColorFPRec color = WeightedSum(source, clipRect_, {x, y}, kernel, size).Map([=](float sum) {
                return sum * factor + bias;
            });
            // Alpha is not filtered: it is read from the target pixel before the line below
            // overwrites it.
            color.A = formatInfo_.GetPixelFPProc(pixel, formatInfo_, image_.Palette).A;
            formatInfo_.SetPixelFPProc(pixel, formatInfo_, image_.Palette,
                                       clamp ? color.Map(WithinUnit) : color);
        }
}

// The base constructor has already taken the general state when the rows are looked up.
TFastARGB32Canvas::TFastARGB32Canvas(TImageData& image) : TImagingCanvas(image)
{
    FindScanLines();
}

TImageFormats TFastARGB32Canvas::GetCanvasFormats()
{
    return {TImageFormat::A8R8G8B8};
}

void TFastARGB32Canvas::UpdateCanvasState()
{
    // Comes first, so an image that is no longer A8R8G8B8 is refused before the base state is
    // renewed.
    FindScanLines();
    TImagingCanvas::UpdateCanvasState();
}

void TFastARGB32Canvas::FindScanLines()
{
    TImageData& image = Image();
    Require(IsImageValid(image) && image.Format == TImageFormat::A8R8G8B8, "this canvas needs A8R8G8B8");
    scanLines_.resize(image.Height);
    // These addresses point into the image's own memory and hold only as long as that memory stays
    // in place.
    for (int y = 0; y < image.Height; ++y)
        scanLines_[y] = image.Pixel(0, y);
}

std::uint8_t* TFastARGB32Canvas::PixelAt(int x, int y) const
{
    // Comparing the first row is enough to notice a new buffer, even one of the same size and
    // format, which RequireCurrentState would accept. The coordinates are not checked here, so
    // callers must do that first.
    Require(scanLines_.front() == Image().Bits.data(),
            "the canvas must be updated after its pixels have moved");
    return scanLines_[y] + x * sizeof(TColor32);
}

TColor32 TFastARGB32Canvas::GetCanvasPixel32(int x, int y) const
{
    RequireInImage(x, y);
    return platform::Load<TColor32>(PixelAt(x, y));
}

void TFastARGB32Canvas::SetCanvasPixel32(int x, int y, TColor32 color)
{
    if (MayDrawAt(x, y))
        platform::Store(PixelAt(x, y), color);
}

void RegisterCanvas(const TImagingCanvasClass* canvasClass)
{
    Require(canvasClass, "the canvas class must be given");
    // Registering a class again has no effect and keeps its first place.
    if (std::ranges::find(canvasClasses, canvasClass) == canvasClasses.end())
        canvasClasses.push_back(canvasClass);
}

std::span<const TImagingCanvasClass* const> CanvasClasses()
{
    // The span looks into the vector itself, so a later RegisterCanvas can leave it dangling.
    return canvasClasses;
}

} // namespace imaging
