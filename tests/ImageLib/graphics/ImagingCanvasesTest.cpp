/*
 * Checks the canvas by drawing on tiny images. Drawn turns the result into text, with a blank
 * between rows, so an expected picture can be read in place. The line and clipping tests go
 * through it, while the convolution and fast canvas tests compare colours directly. The last test
 * registers a canvas class, and that registration lasts beyond the test.
 */
#include "ImageLib/graphics/ImagingCanvases.h"

#include "tests/support/Images.h"

#include <climits>
#include <functional>

namespace imaging {
namespace {

using enum TImageFormat;
using namespace support;

/// A black image of 5 x 4 after `draw`, with "#" for each pixel that is lit.
std::string Drawn(TImageFormat format, int penWidth, const std::function<void(TImagingCanvas&)>& draw)
{
    TImageData image = ImageOfBytes(5, 4, format, {});
    TImagingCanvas canvas(image);
    canvas.PenWidth = penWidth;
    // Fills take the pen's initial colour, so that they pass the same threshold as lines and show
    // as "#".
    canvas.FillColor = canvas.PenColor;
    draw(canvas);

    std::string picture;
    for (int y = 0; y < image.Height; ++y) {
        picture += y > 0 ? " " : "";
        for (int x = 0; x < image.Width; ++x)
            picture += canvas.GetCanvasPixelFP(x, y).R > 0.9 ? '#' : '.';
    }
    return picture;
}

TEST(Canvas, DrawsLinesInAnyFormat)
{
    // Level and upright lines leave out their greater end, whichever way they are given: from x =
    // 4 to 1, pixels 1, 2 and 3 are lit. Sloping lines light both ends. A pen of width 2 takes its
    // second row above the line. The last row's length does not fit in an int.
    const struct {
        int Width, X1, Y1, X2, Y2;
        std::string_view Picture;
    } cases[] = {
        {1, 4, 1, 1, 1, "..... .###. ..... ....."},   {2, 1, 2, 3, 2, "..... .##.. .##.. ....."},
        {3, 1, 3, 1, 1, "..... ###.. ###.. ....."},   {1, 0, 0, 3, 1, "##... ..##. ..... ....."},
        {1, 0, 3, 1, 0, ".#... .#... #.... #...."},   {2, -2, -2, 9, 9, "#.... ##... .##.. ..##."},
        {1, -9, 1, -1, 3, "..... ..... ..... ....."}, {3, INT_MIN, 0, INT_MAX, 0, "##### ##### ..... ....."},
    };
    for (const TImageFormat format : {Gray8, R5G6B5, R8G8B8, A32B32G32R32F})
        for (const auto& line : cases)
            EXPECT_EQ(Drawn(format, line.Width,
                            [&](TImagingCanvas& canvas) { canvas.Line(line.X1, line.Y1, line.X2, line.Y2); }),
                      line.Picture);
}

TEST(Canvas, KeepsToTheClipRectangleAndTheModes)
{
    // The clip keeps x from 1 to 3, and its bottom of 99 must be cut to the image. The fill is
    // thus left with pixels 1 and 2 of row 1, and the pixel at x = 4 is dropped. Nothing drawn
    // after the switch to the Clear modes may show.
    const auto draw = [](TImagingCanvas& canvas) {
        canvas.SetClipRect({1, 1, 4, 99});
        canvas.FillRect({-5, -5, 3, 2});
        canvas.SetCanvasPixel32(3, 3, 0xFFFFFFFF);
        canvas.SetCanvasPixel32(4, 3, 0xFFFFFFFF);
        canvas.SetCanvasPixelFP(1, 4, canvas.PenColor);
        canvas.PenMode = TPenMode::Clear;
        canvas.FillMode = TFillMode::Clear;
        canvas.Line(0, 0, 3, 3);
        canvas.HorzLine(0, 5, 2);
        canvas.FillRect({0, 0, 5, 4});
    };
    EXPECT_EQ(Drawn(R8G8B8, 1, draw), "..... .##.. ..... ...#.");
}

TEST(Canvas, ConvolutionRepeatsTheClipEdgeAndKeepsAlpha)
{
    TImageData image = ImageOfColors(4, 1, {0x105A0000, 0x20000000, 0x30001E00, 0x40FFFFFF});
    TImagingCanvas canvas(image);
    canvas.SetClipRect({0, 0, 3, 1});
    // The left pixel's red is (90 + 90 + 0) / 3 = 60, plus 0.2 * 255 = 51, which gives 111 or
    // 0x6F. The white pixel lies outside the clip and must not leak into its neighbour, whose
    // green is (0 + 30 + 30) / 3 + 51 = 71.
    canvas.ApplyConvolution(std::vector(9, 1), 3, 9, 0.2f, true);
    EXPECT_EQ(ColorsOf(image), (std::vector<TColor32>{0x106F3333, 0x20513D33, 0x30334733, 0x40FFFFFF}));
}

TEST(Canvas, TheRegisteredFastCanvasFollowsItsImageOnlyWhenUpdated)
{
    RegisterCanvas(&CanvasClassOf<TFastARGB32Canvas>);
    ASSERT_EQ(CanvasClasses().size(), 1u);
    TImageData image = NoiseImage(2, 2);
    const auto canvas = CanvasClasses().front()->Create(image);

    // The canvas still describes the old 2 x 2 image. Until UpdateCanvasState is called, access
    // has to fail instead of using outdated sizes.
    image = NoiseImage(3, 5);
    EXPECT_THROW(canvas->SetCanvasPixel32(1, 1, 0), platform::EAssertionFailed);
    canvas->UpdateCanvasState();
    canvas->SetCanvasPixel32(2, 4, 0x01020304);
    EXPECT_EQ(ColorsOf(image).back(), 0x01020304u);
    // Pixel (1, 2) in rows of 3 is number 2 * 3 + 1 = 7.
    EXPECT_EQ(canvas->GetCanvasPixel32(1, 2), ColorsOf(image)[7]);
    EXPECT_THROW(canvas->GetCanvasPixel32(3, 4), platform::EAssertionFailed);
}

} // namespace
} // namespace imaging
