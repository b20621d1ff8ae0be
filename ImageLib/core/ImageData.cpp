/*
 * Makes, clones, empties, tests and describes image records. Creation asks the format's info for
 * the dimensions and the byte size, and the validity test asks for that size again, so a record is
 * valid only while its buffer matches its size and format. New contents are built aside and then
 * moved into the record.
 */
#include "ImageLib/core/ImageData.h"

#include "ImageLib/core/ImagingError.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace imaging {

bool TImageData::Contains(Region region) const
{
    // Subtracting from the image's size avoids the overflow that region.X + region.Width could
    // have. With Width 10 and X 8, a region 3 wide fails, as 3 > 2.
    return region.X >= 0 && region.Y >= 0 && region.Width <= Width - region.X &&
           region.Height <= Height - region.Y;
}

bool NewImage(int width, int height, TImageFormat format, TImageData& image, PixelBuffer::Content content)
{
    Require(width >= 0 && height >= 0, "the size of an image must not be negative");
    const TImageFormatInfo& info = InfoOf(format);
    // Emptied first, so that from here on a zero size or a failure leaves an empty record and not
    // the old image.
    FreeImage(image);
    try {
        TImageData created{.Width = width, .Height = height, .Format = info.Format};
        info.CheckDimensionsProc(created.Format, created.Width, created.Height);
        const int size = info.GetPixelsSizeProc(created.Format, created.Width, created.Height);
        if (size == 0)
            return false;
        created.Bits = PixelBuffer(size, content);
        created.Palette.resize(info.PaletteEntries);
        image = std::move(created);
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while creating image data with params: Width={} Height={} Format={}.", width,
                          height, info.Name);
    }
}

std::int64_t LargestPixelCount(TImageFormat format)
{
    // A format compressed in blocks is converted through one of whole pixels.
    const TImageFormatInfo& info = InfoOf(format);
    // At four bytes a pixel this gives 2147483647 / 4 = 536870911.
    return std::numeric_limits<int>::max() /
           InfoOf(info.IsSpecial ? info.SpecialNearestFormat : format).BytesPerPixel;
}

bool CloneImage(const TImageData& source, TImageData& target)
{
    if (!IsImageValid(source))
        return false;
    try {
        PixelBuffer bits(source.Bits.size(), PixelBuffer::Content::Undefined);
        std::ranges::copy(source.Bits, bits.begin());
        // The values go by position: a field added to the end of TImageData must be added here
        // too, or clones lose it.
        target = TImageData{source.Width,    source.Height,  source.Format,
                            std::move(bits), source.Palette, source.IccProfile};
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while cloning image. {}", ImageInfoText(source));
    }
}

void FreeImage(TImageData& image)
{
    image = {};
}

void FreeImageArray(TDynImageDataArray& images)
{
    images.clear();
}

bool IsImageValid(const TImageData& image) noexcept
{
    if (!IsValidFormat(image.Format) || image.Width <= 0 || image.Height <= 0)
        return false;
    try {
        const TImageFormatInfo& info = image.Info();
        // The pixel data must match exactly, while the palette may be longer than needed. An
        // exception leaving this noexcept function would end the program, hence the catch.
        return info.GetPixelsSizeProc(image.Format, image.Width, image.Height) == std::ssize(image.Bits) &&
               info.PaletteEntries <= std::ssize(image.Palette);
    } catch (const std::exception&) {
        return false;
    }
}

bool IsImageArrayValid(ImageSpan images) noexcept
{
    // all_of holds for an empty range, so emptiness is tested apart.
    return !images.empty() && std::ranges::all_of(images, IsImageValid);
}

std::string ImageInfoText(const TImageData& image)
{
    if (!IsImageValid(image))
        return fmt::format("Access violation encountered when getting info on image at address {}.",
                           AddressText(&image));

    constexpr int KiB = 1024;
    // 8192 bytes still read as "8,192 B", while 10000 become "9 KiB", rounded down.
    const bool isLarge = image.Size() > 8 * KiB;
    return fmt::format(
        "Image @{} info: Width = {}px, Height = {}px, Format = {}, Size = {} {}, Bits @{}, Palette @{}.",
        AddressText(&image), image.Width, image.Height, GetFormatName(image.Format),
        fmt::group_digits(isLarge ? image.Size() / KiB : image.Size()), isLarge ? "KiB" : "B",
        AddressText(image.Bits.data()), AddressText(image.Palette.data()));
}

} // namespace imaging
