/*
 * Codes a JNG frame as two separate images, the colours and the alpha channel, and joins them
 * again. Decoding reads the colours first and goes on to the alpha only if the header announces
 * it; the alpha is then fitted to the colours' size and written into their pixels. Encoding fills
 * the header from the same settings that later choose the alpha's chunk, JDAA for JPEG or IDAT for
 * PNG coding, and the two must agree for the frame to be decoded.
 */
#include "ImageLib/codecs/png/JngFrame.h"

#include "ImageLib/codecs/png/PngDecoder.h"
#include "ImageLib/core/Imaging.h"

namespace imaging {
namespace {

using enum TImageFormat;

constexpr std::uint8_t HuffmanCodedJpeg = 8;
constexpr std::uint8_t ProgressiveJpeg = 8;

bool DecodeJpeg(ByteView data, TImageData& image)
{
    MemoryReader in(data);
    return DecodeJPEGStream(in, image);
}

Bytes EncodeJpeg(const TImageData& image, JpegSettings settings)
{
    platform::MemoryStream data;
    ByteWriter out(data);
    EncodeJPEGStream(out, image, settings);
    return data.TakeData();
}

bool DecodeAlpha(const TFrameInfo& frame, TImageData& alpha)
{
    const JngHeader& header = frame.JHDR;
    if (header.AlphaCompression != 0)
        return DecodeJpeg(frame.JDAA, alpha);
    // The colour type stays 0, which makes the PNG decoder read the data as gray of the given
    // depth.
    return DecodePNGFrame({.Width = header.Width,
                           .Height = header.Height,
                           .BitDepth = header.AlphaSampleDepth,
                           .Filter = header.AlphaFilter,
                           .Interlacing = header.AlphaInterlacing},
                          frame.IDAT, alpha);
}

// In both formats with alpha, it is the last byte of a pixel.

void MergeAlpha(const TImageData& alpha, TImageData& image)
{
    // Alpha has to be Gray8 with as many pixels as the image, because its byte i goes to pixel i.
    // With 4 bytes per pixel, pixel 2 takes its alpha at byte 11.
    const std::size_t pixelSize = image.Info().BytesPerPixel;
    for (std::size_t i = 0; i < alpha.Bits.size(); ++i)
        image.Bits[(i + 1) * pixelSize - 1] = alpha.Bits[i];
}

TImageData AlphaOf(const TImageData& image)
{
    const std::size_t pixelSize = image.Info().BytesPerPixel;
    TImageData alpha;
    NewImage(image.Width, image.Height, Gray8, alpha);
    for (std::size_t i = 0; i < alpha.Bits.size(); ++i)
        alpha.Bits[i] = image.Bits[(i + 1) * pixelSize - 1];
    return alpha;
}

JngHeader HeaderOf(const TImageData& image, const JngSettings& settings)
{
    const TImageFormatInfo& info = image.Info();
    JngHeader header{.Width = image.Width,
                     .Height = image.Height,
                     .ColorType = UsesJpeg,
                     .SampleDepth = 8,
                     .Compression = HuffmanCodedJpeg};
    // Gray8 gives a colour type of 8, A8Gray8 12, R8G8B8 10 and A8R8G8B8 14.
    if (!info.HasGrayChannel)
        header.ColorType |= UsesColor;
    if (info.HasAlphaChannel) {
        header.ColorType |= UsesAlpha;
        header.AlphaSampleDepth = 8;
    }
    if (settings.Color.Progressive)
        header.Interlacing = ProgressiveJpeg;
    if (settings.LossyAlpha)
        header.AlphaCompression = HuffmanCodedJpeg;
    return header;
}

} // namespace

bool DecodeJNGFrame(const TFrameInfo& frame, TImageData& image)
{
    if (frame.JHDR.SampleDepth == 12 || !DecodeJpeg(frame.JDAT, image))
        return false;
    // With the colour bit masked out, 12 and 14 both count as having alpha, while 8 and 10 do not.
    const bool hasAlpha = (frame.JHDR.ColorType & ~UsesColor) == (UsesJpeg | UsesAlpha);
    if (!hasAlpha || image.Info().HasAlphaChannel)
        return true;

    TImageData alpha;
    if (!DecodeAlpha(frame, alpha))
        return false;
    // The colours take their size from the JPEG data and a lossless alpha from the frame header,
    // so the two can differ. An alpha of 16 bits is also brought to one byte per pixel, as
    // MergeAlpha needs.
    ResizeImage(alpha, image.Width, image.Height, ResizeFilter::Nearest);
    ConvertImage(alpha, Gray8);
    // Makes room for the alpha byte, which must exist before the merge.
    ConvertImage(image, image.Format == Gray8 ? A8Gray8 : A8R8G8B8);
    MergeAlpha(alpha, image);
    return true;
}

TFrameInfo EncodeJNGFrame(const TImageData& image, const JngSettings& settings)
{
    TFrameInfo frame{.IsJng = true, .JHDR = HeaderOf(image, settings)};
    frame.JDAT = image.Format == A8Gray8 ? EncodeJpeg(ConvertedImage(image, Gray8), settings.Color)
                                         : EncodeJpeg(image, settings.Color);
    if (!image.Info().HasAlphaChannel)
        return frame;

    // A lossy alpha shares the colours' quality but not their progressive setting. Of a lossless
    // one only the IDAT data is kept, since DecodeAlpha rebuilds its header from the JNG header.
    if (settings.LossyAlpha)
        frame.JDAA = EncodeJpeg(AlphaOf(image), {.Quality = settings.Color.Quality});
    else
        frame.IDAT = EncodePNGFrame(AlphaOf(image), settings.LosslessAlpha).IDAT;
    return frame;
}

} // namespace imaging
