// Drawing on an image.
#pragma once

#include "ImageLib/core/FileFormat.h"

#include <memory>

namespace imaging {

enum class TPenMode { Solid, Clear };
enum class TFillMode { Solid, Clear };

/// A square kernel of any size, with what ApplyConvolution takes beside it.
struct TConvolutionFilterFree {
    std::vector<std::vector<std::int32_t>> Kernel;
    std::int32_t Divisor = 1;
    float Bias = 0;
};

/// Draws on a borrowed image of any ordinary format.
class TImagingCanvas {
public:
    explicit TImagingCanvas(TImageData& image);
    virtual ~TImagingCanvas() = default;
    TImagingCanvas(const TImagingCanvas&) = delete;
    TImagingCanvas& operator=(const TImagingCanvas&) = delete;

    static TImageFormats GetCanvasFormats();

    /// Must follow every change of the image's size or format. It opens the clip rectangle again.
    virtual void UpdateCanvasState();

    TRect ClipRect() const { return clipRect_; }
    /// What lies outside the image is cut off.
    void SetClipRect(TRect rect);
    /// Opens it to the whole image.
    void UpdateClipRect();

    // A read may lie anywhere in the image; a write outside the clip rectangle is ignored.
    virtual TColor32 GetCanvasPixel32(int x, int y) const;
    virtual TColorFPRec GetCanvasPixelFP(int x, int y) const;
    virtual void SetCanvasPixel32(int x, int y, TColor32 color);
    virtual void SetCanvasPixelFP(int x, int y, TColorFPRec color);

    // A straight line stops before its greater coordinate; a sloped one includes both ends.
    virtual void HorzLine(int x1, int x2, int y);
    virtual void VertLine(int x, int y1, int y2);
    virtual void Line(int x1, int y1, int x2, int y2);

    virtual void FillRect(TRect rect);

    /// Filters the colours within the clip rectangle, whose edge pixels repeat; alpha is not
    /// filtered. The kernel has `size` rows of `size` weights.
    virtual void ApplyConvolution(std::span<const std::int32_t> kernel, int size, int divisor, float bias,
                                  bool clamp);

    TColorFPRec PenColor{1, 1, 1, 1};
    TPenMode PenMode = TPenMode::Solid;
    int PenWidth = 1;
    TColorFPRec FillColor{0, 0, 0, 1};
    TFillMode FillMode = TFillMode::Solid;

protected:
    /// Gives the pixels from x1 up to, but without, x2 a value in the image's format.
    virtual void HorzLineInternal(int x1, int x2, int y, ByteView pixel);

    TImageData& Image() const { return image_; }
    void RequireCurrentState() const;
    void RequireInImage(int x, int y) const;
    bool MayDrawAt(std::int64_t x, std::int64_t y) const;

private:
    /// Wide enough for a coordinate plus a pen width.
    struct Position {
        std::int64_t X;
        std::int64_t Y;
    };

    void TakeState();
    Bytes TranslateColorToNative(TColorFPRec color) const;
    TRect Clipped(Position topLeft, Position bottomRight) const;
    void FillClipped(Position topLeft, Position bottomRight, TColorFPRec color);
    void ThinLine(Position from, Position to, ByteView pixel);

    TImageData& image_;
    TImageFormatInfo formatInfo_;
    TRect boundsAtUpdate_;
    TRect clipRect_;
};

/// Reaches the pixels of an A8R8G8B8 image directly.
class TFastARGB32Canvas : public TImagingCanvas {
public:
    explicit TFastARGB32Canvas(TImageData& image);

    static TImageFormats GetCanvasFormats();

    void UpdateCanvasState() override;
    TColor32 GetCanvasPixel32(int x, int y) const override;
    void SetCanvasPixel32(int x, int y, TColor32 color) override;

    std::span<std::uint8_t* const> ScanLines() const { return scanLines_; }

private:
    void FindScanLines();
    std::uint8_t* PixelAt(int x, int y) const;

    std::vector<std::uint8_t*> scanLines_;
};

struct TImagingCanvasClass {
    std::unique_ptr<TImagingCanvas> (*Create)(TImageData& image);
    TImageFormats (*GetCanvasFormats)();
};

template <class Canvas>
inline constexpr TImagingCanvasClass CanvasClassOf{
    [](TImageData& image) -> std::unique_ptr<TImagingCanvas> { return std::make_unique<Canvas>(image); },
    Canvas::GetCanvasFormats};

/// Does nothing for a class that is registered already.
void RegisterCanvas(const TImagingCanvasClass* canvasClass);
std::span<const TImagingCanvasClass* const> CanvasClasses();

} // namespace imaging
