/*
 * Converts, flips, orients, resizes, copies, stretches and fills images. The public functions
 * check their arguments and the records, clip regions, and leave the pixel work to helpers that
 * count on those checks. The helpers work on ordinary formats, so an image in a special format is
 * decoded, edited and encoded again on the way. Conversion underlies much of the rest: it brings a
 * source into its target's format and supplies the copy when both regions lie in one image.
 * Failures are rethrown with a description of the images, so nested calls add their context from
 * the outside in.
 */
#include "ImageLib/core/Imaging.h"

#include "ImageLib/core/ImagingUtility.h"
#include "ImageLib/pixels/BlockFormats.h"
#include "ImageLib/pixels/Conversions.h"
#include "ImageLib/pixels/Palettes.h"
#include "ImageLib/pixels/PixelAccess.h"
#include "ImageLib/pixels/Stretch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

// The pixels are left undefined, so the caller must write every one of them before the image is
// read.
TImageData BlankImage(int width, int height, TImageFormat format)
{
    TImageData image;
    NewImage(width, height, format, image, PixelBuffer::Content::Undefined);
    return image;
}

// Gives an empty record when the image is not valid, which is what ConvertedImage answers in that
// case.
TImageData Clone(const TImageData& image)
{
    TImageData clone;
    CloneImage(image, clone);
    return clone;
}

// Both formats must be ordinary here, as the pixels are counted one by one and not in blocks.
TImageData ConvertOrdinary(const TImageData& image, const TImageFormatInfo& to)
{
    TImageData result = BlankImage(image.Width, image.Height, to.Format);
    ConvertPixels({image.Width * image.Height, image.Bits.data(), result.Bits.data(), image.Info(), to,
                   image.Palette, result.Palette});
    return result;
}

void FitSpecialDimensions(TImageData& image, const TImageFormatInfo& to)
{
    int width = image.Width;
    int height = image.Height;
    // The procedure adjusts both sizes in place. With blocks of four pixels a side, for example, a
    // width of 10 would become 12. When nothing changes, ResizeImage leaves the image alone.
    to.CheckDimensionsProc(to.Format, width, height);
    ResizeImage(image, width, height, ResizeFilter::Nearest);
}

TImageData Unpacked(const TImageData& blocks)
{
    TImageData pixels = BlankImage(blocks.Width, blocks.Height, blocks.Info().SpecialNearestFormat);
    UnpackSpecialData(blocks, pixels.Bits.data());
    return pixels;
}

// Goes by way of whole pixels: decode if the source is special, convert between ordinary formats,
// then encode if the target is special. The middle step never meets a special format, so
// ConvertImage does not come back here and the recursion ends.
TImageData ConvertSpecial(const TImageData& image, const TImageFormatInfo& to)
{
    // An ordinary source is cloned because the next step converts in place and the caller's image
    // must stay as it is.
    TImageData pixels = image.Info().IsSpecial ? Unpacked(image) : Clone(image);
    ConvertImage(pixels, to.IsSpecial ? to.SpecialNearestFormat : to.Format);
    if (!to.IsSpecial)
        return pixels;

    // The pixels must have whole-block dimensions before the blocks are made. PackSpecialData gets
    // a bare pointer to them and only the size of the blocks, so a smaller pixel buffer would be
    // read past its end.
    FitSpecialDimensions(pixels, to);
    TImageData blocks = BlankImage(pixels.Width, pixels.Height, to.Format);
    PackSpecialData(pixels.Bits.data(), blocks);
    return blocks;
}

/// Lets `edit` work on single pixels: an image in a special format is decoded for it and encoded again.
template <class Edit>
void EditPixels(TImageData& image, Edit edit)
{
    if (!image.Info().IsSpecial)
        return edit(image);
    // The edit runs on a decoded copy, so if it or the encoding throws, the special image is still
    // whole. An ordinary image is edited in place instead and has no such copy to fall back on.
    TImageData pixels = ConvertedImage(image, DefaultImageFormat);
    edit(pixels);
    image = ConvertedImage(pixels, image.Format);
}

/// As EditPixels on the target, with the source at hand in the same format.
template <class Transfer>
void TransferPixels(const TImageData& source, TImageData& target, Transfer transfer)
{
    // What decides is the format being edited, not that of the target record. For a special target
    // that is the default format, so even a source in the target's own special format is decoded
    // first.
    EditPixels(target, [&](TImageData& pixels) {
        // Within one image the regions may overlap, so that case works from a copy too.
        if (source.Format == pixels.Format && &source != &pixels)
            transfer(source, pixels);
        else
            transfer(ConvertedImage(source, pixels.Format), pixels);
    });
}

// Visits the region row by row, from left to right. The region must already be clipped and the
// format ordinary, since neither is checked here.
template <class Visit>
void ForEachPixelIn(TImageData& image, Region region, Visit visit)
{
    const int pixelSize = image.Info().BytesPerPixel;
    for (int y = 0; y < region.Height; ++y) {
        // The address is found once for each row, and stepping by the pixel size covers the rest,
        // as pixels in a row lie side by side.
        std::uint8_t* pixel = image.Pixel(region.X, region.Y + y);
        for (int x = 0; x < region.Width; ++x, pixel += pixelSize)
            visit(pixel);
    }
}

// Takes the cheapest way that the format allows: swapping bytes, swapping in the palette, or
// unpacking and repacking each pixel. A gray image keeps its pixels when the swap leaves alpha
// out, since its colour channels are all the one gray value, or when it has no alpha channel.
void SwapPixelChannels(TImageData& image, Channel first, Channel second)
{
    const TImageFormatInfo& info = image.Info();
    const bool movesAlpha = first == Channel::Alpha || second == Channel::Alpha;
    const auto eachPixel = [&](auto visit) { ForEachPixelIn(image, image.Whole(), visit); };
    const auto swapped = [=](auto color) {
        std::swap(color[first], color[second]);
        return color;
    };

    // In these two formats a channel's number is also its byte's place in the pixel. A three-byte
    // pixel has no byte for alpha, so a swap with alpha takes a later branch.
    if (info.Format == TImageFormat::A8R8G8B8 || (info.Format == TImageFormat::R8G8B8 && !movesAlpha)) {
        eachPixel(
            [=](std::uint8_t* p) { std::swap(p[static_cast<int>(first)], p[static_cast<int>(second)]); });
    } else if (info.IsIndexed) {
        // The pixels hold only indices, so changing the palette entries recolours the whole image
        // without touching them.
        SwapChannelsOfPalette(image.Palette, first, second);
    } else if (info.IsFloatingPoint) {
        eachPixel([&](std::uint8_t* p) { FloatSetDstPixel(p, info, swapped(FloatGetSrcPixel(p, info))); });
    } else if (!info.HasGrayChannel) {
        eachPixel(
            [&](std::uint8_t* p) { ChannelSetDstPixel(p, info, swapped(ChannelGetSrcPixel(p, info))); });
    } else if (info.HasAlphaChannel && movesAlpha) {
        eachPixel([&](std::uint8_t* p) {
            const GrayPixel gray = GrayGetSrcPixel(p, info);
            // Gray and alpha change places: the old alpha becomes the gray value, and the top word
            // of the old gray becomes the alpha.
            GraySetDstPixel(p, info, GrayPixel::FromWords(gray.Alpha, gray.TopWord()));
        });
    }
}

// Writes the first row pixel by pixel, then copies it over the other rows. The region must be
// clipped and not empty, because the first row is written without looking at the height.
void FillPixels(TImageData& image, Region region, const void* value)
{
    const int pixelSize = image.Info().BytesPerPixel;
    // memmove, unlike memcpy, also allows the value to point at a pixel of this very image.
    ForEachPixelIn(image, {region.X, region.Y, region.Width, 1},
                   [&](std::uint8_t* pixel) { std::memmove(pixel, value, pixelSize); });
    for (int y = 1; y < region.Height; ++y)
        std::copy_n(image.Pixel(region.X, region.Y), region.Width * pixelSize,
                    image.Pixel(region.X, region.Y + y));
}

/// How the source is read for the oriented image: the offset, in pixels, of the source pixel that
/// lands at the top left, and how far the source moves for each step right and each step down.
struct Walk {
    std::ptrdiff_t Start;
    std::ptrdiff_t Right;
    std::ptrdiff_t Down;
};

// The steps are signed because several orientations read the source backwards. For a source 3 wide
// and 2 high, numbered 0 1 2 over 3 4 5, TopRight gives {2, -1, 3}: the first row reads 2 1 0 and
// the second 5 4 3.
Walk WalkFor(ImageOrientation orientation, std::ptrdiff_t width, std::ptrdiff_t height)
{
    const std::ptrdiff_t topRight = width - 1;
    const std::ptrdiff_t bottomLeft = (height - 1) * width;
    using enum ImageOrientation;
    switch (orientation) {
    case TopLeft:
        break;
    case TopRight:
        return {topRight, -1, width};
    case BottomRight:
        return {bottomLeft + topRight, -1, -width};
    case BottomLeft:
        return {bottomLeft, 1, -width};
    case LeftTop:
        return {0, width, 1};
    case RightTop:
        // A quarter turn clockwise. The 3 by 2 source gives {3, -3, 1}, so the three rows of the
        // result read 3 0, then 4 1, then 5 2.
        return {bottomLeft, -width, 1};
    case RightBottom:
        return {bottomLeft + topRight, -width, -1};
    case LeftBottom:
        return {topRight, width, -1};
    }
    return {0, 1, width};
}

/// A fixed pixel size lets the compiler copy each pixel in one move; 0 stands for any other size.
template <std::size_t FixedSize>
void CopyWalked(const TImageData& source, Walk walk, TImageData& target)
{
    // A quarter turn reads down the source's columns. In tiles of this many pixels a side the source
    // rows that a tile touches stay in the cache until it is done. Reading along the rows needs none.
    constexpr int QuarterTurnTile = 16;
    // With a step of one pixel to the right, a single tile spans the whole image. That includes a
    // quarter turn of a source one pixel wide, whose rows are that short.
    const int tile = std::abs(walk.Right) == 1 ? std::max(target.Width, target.Height) : QuarterTurnTile;
    const std::size_t size = FixedSize == 0 ? source.Info().BytesPerPixel : FixedSize;
    const std::uint8_t* from = source.Bits.data();
    for (int top = 0; top < target.Height; top += tile) {
        const int bottom = std::min(top + tile, target.Height);
        for (int left = 0; left < target.Width; left += tile) {
            const int right = std::min(left + tile, target.Width);
            for (int y = top; y < bottom; ++y) {
                std::uint8_t* to = target.Pixel(left, y);
                // Single terms may be negative, but their sum lies within the source for each
                // target pixel. In the RightTop example, x = 1 and y = 2 give 3 - 3 + 2 = 2, which
                // at three bytes a pixel is byte 6.
                for (std::ptrdiff_t x = left; x < right; ++x, to += size)
                    std::memcpy(to, from + (walk.Start + x * walk.Right + y * walk.Down) * size, size);
            }
        }
    }
}

// Needs an ordinary format. The result has neither the source's palette nor its profile, so
// OrientImage takes only the size and the pixels from it.
TImageData Oriented(const TImageData& image, ImageOrientation orientation)
{
    const bool exchanges = ExchangesSides(orientation);
    TImageData oriented = BlankImage(exchanges ? image.Height : image.Width,
                                     exchanges ? image.Width : image.Height, image.Format);
    const Walk walk = WalkFor(orientation, image.Width, image.Height);
    // The size is chosen once for the image and not for each pixel. Pixels of eight bytes, for
    // example, take the general copy.
    switch (image.Info().BytesPerPixel) {
    case 1:
        CopyWalked<1>(image, walk, oriented);
        break;
    case 2:
        CopyWalked<2>(image, walk, oriented);
        break;
    case 3:
        CopyWalked<3>(image, walk, oriented);
        break;
    case 4:
        CopyWalked<4>(image, walk, oriented);
        break;
    default:
        CopyWalked<0>(image, walk, oriented);
    }
    return oriented;
}

} // namespace

TImageData ConvertedImage(const TImageData& image, TImageFormat format)
{
    const TImageFormatInfo& to = InfoOf(format);
    // Clone serves both cases: an empty record for an image that is not valid, a full copy for one
    // already in the format.
    if (!IsImageValid(image) || image.Format == to.Format)
        return Clone(image);
    try {
        TImageData converted =
            image.Info().IsSpecial || to.IsSpecial ? ConvertSpecial(image, to) : ConvertOrdinary(image, to);
        // The conversions build their results from blank records, which start without a profile.
        converted.IccProfile = image.IccProfile;
        return converted;
    } catch (const std::exception&) {
        RaiseImagingError("Error while converting image to format \"{}\". {}", to.Name, ImageInfoText(image));
    }
}

bool ConvertImage(TImageData& image, TImageFormat format)
{
    const TImageFormatInfo& to = InfoOf(format);
    if (!IsImageValid(image))
        return false;
    // The two formats differ only in the order of red and blue, so the pixels are changed in place
    // without a second buffer. The format is relabelled after the swap, which must still read the
    // pixels by their old layout.
    if (image.Format == to.RBSwapFormat) {
        SwapImageChannels(image, Channel::Red, Channel::Blue);
        image.Format = to.Format;
    } else if (image.Format != to.Format) {
        // The image is replaced only once the conversion is complete, so a failure leaves it as it
        // was.
        image = ConvertedImage(image, format);
    }
    return true;
}

bool FlipImage(TImageData& image)
{
    if (!IsImageValid(image))
        return false;
    try {
        EditPixels(image, [](TImageData& pixels) {
            // Rows are exchanged in pairs towards the middle. With a height of 5, rows 0 and 4 and
            // then 1 and 3 change places, and row 2 stays.
            for (int top = 0, bottom = pixels.Height - 1; top < bottom; ++top, --bottom)
                std::ranges::swap_ranges(pixels.Row(top), pixels.Row(bottom));
        });
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while flipping image. {}", ImageInfoText(image));
    }
}

bool OrientImage(TImageData& image, ImageOrientation orientation)
{
    // Checked before the image is, so an orientation out of range throws even when the record is
    // not valid.
    Require(orientation >= ImageOrientation::TopLeft && orientation <= ImageOrientation::LeftBottom,
            "an orientation must lie in 1..8");
    if (!IsImageValid(image) || orientation == ImageOrientation::TopLeft)
        return false;
    try {
        // The result is built aside, and the record changes only when it is complete.
        TImageData oriented =
            image.Info().IsSpecial
                ? ConvertedImage(Oriented(ConvertedImage(image, DefaultImageFormat), orientation),
                                 image.Format)
                : Oriented(image, orientation);
        // The rest of the record, such as the palette, describes the pixels wherever they lie.
        image.Width = oriented.Width;
        // Taken from the result and not by exchanging the old sides, since encoding into a special
        // format may round the sides up to whole blocks.
        image.Height = oriented.Height;
        image.Bits = std::move(oriented.Bits);
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while orienting image. {}", ImageInfoText(image));
    }
}

bool SwapImageChannels(TImageData& image, Channel first, Channel second)
{
    Require(IsChannel(first) && IsChannel(second), "a channel number must lie in 0..3");
    if (!IsImageValid(image) || first == second)
        return false;
    try {
        EditPixels(image, [=](TImageData& pixels) { SwapPixelChannels(pixels, first, second); });
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while swapping channels of image. {}", ImageInfoText(image));
    }
}

// Unlike most operations here, this throws for an image that is not valid, as it has no flag to
// answer with.
TImageData ResizedImage(const TImageData& image, int width, int height, ResizeFilter filter)
{
    Require(width > 0 && height > 0, "the new size must be above zero");
    Require(IsImageValid(image), "the image must be valid");
    try {
        // The blocks of a special format are decoded before they are overwritten.
        TImageData resized;
        NewImage(width, height, image.Format, resized,
                 image.Info().IsSpecial ? PixelBuffer::Content::Zeros : PixelBuffer::Content::Undefined);
        // The stretch keeps the format and carries indices over as they are, so they need the
        // source's palette to mean the same colours.
        resized.Palette = image.Palette;
        resized.IccProfile = image.IccProfile;
        // Whole() gives the size that NewImage settled on. When a special format rounded it up,
        // the picture is stretched over the added pixels too, leaving no blank edge.
        StretchImageRect(image, image.Whole(), resized, resized.Whole(), filter);
        return resized;
    } catch (const std::exception&) {
        RaiseImagingError("Error while resizing image.  {}", ImageInfoText(image));
    }
}

bool ResizeImage(TImageData& image, int width, int height, ResizeFilter filter)
{
    Require(width > 0 && height > 0, "the new size must be above zero");
    if (!IsImageValid(image) || (image.Width == width && image.Height == height))
        return false;
    image = ResizedImage(image, width, height, filter);
    return true;
}

bool CopyImageRect(const TImageData& source, Region from, TImageData& target, Point to)
{
    if (!IsImageValid(source) || !IsImageValid(target))
        return false;
    try {
        // Clipping changes both `from` and `to`, which are the function's own copies, and the row
        // loop below relies on the result for its bounds.
        ClipCopyBounds(from, to, source.Width, source.Height, target.Bounds());
        if (from.IsEmpty())
            return false;
        TransferPixels(source, target, [&](const TImageData& in, TImageData& out) {
            // One row size serves both images, because TransferPixels hands them over in the same
            // format. The bytes replace what was there, with no blending by alpha.
            const int rowSize = from.Width * in.Info().BytesPerPixel;
            for (int y = 0; y < from.Height; ++y)
                std::copy_n(in.Pixel(from.X, from.Y + y), rowSize, out.Pixel(to.X, to.Y + y));
        });
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while copying rect from image {} to image {}.", ImageInfoText(source),
                          ImageInfoText(target));
    }
}

bool StretchImageRect(const TImageData& source, Region from, TImageData& target, Region to,
                      ResizeFilter filter)
{
    if (!IsImageValid(source) || !IsImageValid(target))
        return false;
    try {
        ClipStretchBounds(from, to, source.Width, source.Height, target.Bounds());
        // Compared after clipping, which can change the sizes. With equal sizes there is nothing
        // to scale, and CopyImageRect also answers false for two empty regions.
        if (from.Width == to.Width && from.Height == to.Height)
            return CopyImageRect(source, from, target, {to.X, to.Y});
        if (from.IsEmpty() || to.IsEmpty())
            return false;
        TransferPixels(source, target, [&](const TImageData& in, TImageData& out) {
            // Indices cannot be blended: the mean of entries 2 and 200 is entry 101, whose colour
            // may have nothing to do with either. Both images have the same format here, so
            // testing one is enough.
            if (filter == ResizeFilter::Nearest || out.Info().IsIndexed)
                StretchNearest(in, from, out, to);
            else
                StretchResample(in, from, out, to,
                                filter == ResizeFilter::Bilinear ? Kernel::Triangle : Kernel::CatmullRom,
                                false);
        });
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while stretching rect from image {} to image {}.", ImageInfoText(source),
                          ImageInfoText(target));
    }
}

bool FillImageRect(TImageData& image, Region region, const void* value)
{
    Require(value, "the pixel value must be given");
    if (!IsImageValid(image))
        return false;
    try {
        // The region is a copy that clipping changes, so the error text below shows the clipped
        // one.
        ClipRectBounds(region, image.Bounds());
        // FillPixels needs at least one row. A region wholly outside the image is no failure: the
        // answer is still true, unlike in copying.
        if (!region.IsEmpty())
            EditPixels(image, [&](TImageData& pixels) { FillPixels(pixels, region, value); });
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while filling rectangle X:{} Y:{} W:{} H:{} in image {}", region.X, region.Y,
                          region.Width, region.Height, ImageInfoText(image));
    }
}

bool ReplaceImageColor(TImageData& image, Region region, const void* oldValue, const void* newValue)
{
    Require(oldValue && newValue, "both pixel values must be given");
    if (!IsImageValid(image))
        return false;
    try {
        ClipRectBounds(region, image.Bounds());
        // Returning here also spares a special image from being decoded and encoded for nothing.
        if (region.IsEmpty())
            return true;
        EditPixels(image, [&](TImageData& pixels) {
            ForEachPixelIn(pixels, region, [&, size = pixels.Info().BytesPerPixel](std::uint8_t* pixel) {
                // Whole pixels are compared byte for byte, so alpha must match as well, and in an
                // indexed image it is the index that counts, not its colour.
                if (std::memcmp(pixel, oldValue, size) == 0)
                    std::memmove(pixel, newValue, size);
            });
        });
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while replacing colors in rectangle X:{} Y:{} W:{} H:{} of image {}",
                          region.X, region.Y, region.Width, region.Height, ImageInfoText(image));
    }
}

// The address is worked out without a range check. In an image 10 wide with four bytes a pixel, x
// = 3 and y = 2 give (2 * 10 + 3) * 4 = byte 92.
TColor32 GetPixel32(const TImageData& image, int x, int y)
{
    return GetPixel32Generic(image.Pixel(x, y), image.Info(), image.Palette);
}

void SetPixel32(TImageData& image, int x, int y, TColor32 color)
{
    SetPixel32Generic(image.Pixel(x, y), image.Info(), image.Palette, color);
}

TColorFPRec GetPixelFP(const TImageData& image, int x, int y)
{
    return GetPixelFPGeneric(image.Pixel(x, y), image.Info(), image.Palette);
}

// The palette goes along with the pixel because an indexed pixel holds no colour of its own.
void SetPixelFP(TImageData& image, int x, int y, TColorFPRec color)
{
    SetPixelFPGeneric(image.Pixel(x, y), image.Info(), image.Palette, color);
}

} // namespace imaging
