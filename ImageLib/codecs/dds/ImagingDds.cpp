/*
 * Loads and saves DDS files as a sequence of sub-images, with DdsHeader translating the header.
 * Loading parses it, reports the layout through the Loaded options, checks the length of the input
 * and then reads the sub-images in turn. Since one starts where the last one ended, reading must
 * also consume any padding. Saving derives a layout from the Save options and the number of
 * images, takes the format from the first image and fits the others to the size that their place
 * asks for.
 */
#include "ImageLib/codecs/dds/ImagingDds.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/core/ImagingUtility.h"

#include <algorithm>

namespace imaging {
namespace {

using enum TImageFormat;
using dds::Extent;
using dds::Surface;
using dds::TextureKind;
using dds::TextureLayout;

constexpr int RowAlignment = 4;

// Called before any image is created, with the stream just behind the header.
void ExpectTopLevel(const ByteReader& in, const Surface& surface)
{
    // More slices than bytes is a false header, however small the slices.
    in.Expect(surface.Layout.Depth);
    // The size of a level times its depth can exceed an int, hence the wider product.
    ExpectSomePixels(in.Remaining(),
                     std::int64_t{surface.DataSize(surface.Layout.Top)} * surface.Layout.Depth);
}

/// Many writers pad nothing, whatever their header says. The length of the file gives them away.
bool IsTightlyPacked(const Surface& surface, std::int64_t length)
{
    // Takes the unpadded sizes off the length, and only an exact fit counts. An R8G8B8 image of 5
    // by 2 pixels is 30 bytes when tight; a file with 32 leaves 2 and is taken as padded. Once the
    // length is negative, the remaining sub-images cannot change the answer.
    const int count = surface.Layout.SubImageCount();
    for (int i = 0; i < count && length >= 0; ++i)
        length -= surface.DataSize(surface.Layout.ComputeSubImageSize(i));
    return length == 0;
}

void ReadPaddedRows(ByteReader& in, std::int64_t statedPitch, TImageData& image)
{
    // A row of 15 bytes has a usual pitch of 16. A stated pitch shorter than the row cannot be
    // true and gives way to the usual one, as does the 0 that is passed for later sub-images. The
    // pitch is thus never below the row size, and the skip below is never negative.
    const auto rowSize = static_cast<std::int64_t>(image.RowSize());
    const std::int64_t usualPitch = (rowSize + RowAlignment - 1) / RowAlignment * RowAlignment;
    const std::int64_t pitch = statedPitch >= rowSize ? statedPitch : usualPitch;
    // A wider pitch is believed only when the file bears it out, since a false one scatters the rows.
    if (pitch > usualPitch)
        in.Expect(pitch * (image.Height - 1));
    for (int y = 0; y < image.Height && !in.AtEnd(); ++y) {
        in.ReadAtMost(image.Row(y));
        in.Skip(pitch - rowSize);
    }
}

void ReadSubImage(ByteReader& in, const Surface& surface, int index, TImageData& image)
{
    const Extent extent = surface.Layout.ComputeSubImageSize(index);
    NewImage(extent.Width, extent.Height, surface.Format, image);
    // What the last blocks hold beyond the edges is no part of the picture.
    image.Width = extent.Width;
    image.Height = extent.Height;

    // The header describes the first sub-image only; the others have to do with the usual pitch or
    // their own size.
    const std::int64_t stated = index == 0 ? surface.PitchOrLinearSize : 0;
    if (surface.HasPitch) {
        ReadPaddedRows(in, stated, image);
    } else {
        in.ReadAtMost(image.Bits);
        // A stated size above the real one means that extra bytes lie before the next sub-image. A
        // smaller one, or 0, skips nothing.
        in.Skip(std::max<std::int64_t>(stated - image.Size(), 0));
    }
    if (surface.SwapsRedAndBlue)
        SwapImageChannels(image, Channel::Red, Channel::Blue);
}

void WriteSubImage(ByteWriter& out, const TImageData& image, TImageFormat format, Extent extent)
{
    // An image that already fits is written as it is; any other is converted and resized in a
    // separate copy, so the caller's image stays unchanged.
    if (image.Format == format && image.Width == extent.Width && image.Height == extent.Height)
        return out.Write(image.Bits);
    TImageData fitted = ConvertedImage(image, format);
    ResizeImage(fitted, extent.Width, extent.Height, ResizeFilter::Bilinear);
    out.Write(fitted.Bits);
}

TImageFormat NearestSupported(const TImageFormatInfo& info)
{
    // The order of the tests matters: indexed and special formats leave first, and floating-point
    // ones before the tests for gray and pixel size.
    if (info.IsIndexed || info.IsSpecial)
        return A8R8G8B8;
    // Half floats in the other channel order keep their precision; the remaining formats widen to
    // four full floats.
    if (info.IsFloatingPoint)
        return info.Format == A16R16G16B16F ? A16B16G16R16F : A32B32G32R32F;
    if (info.HasGrayChannel)
        return info.HasAlphaChannel ? A8Gray8 : Gray16;
    if (info.BytesPerPixel > InfoOf(A8R8G8B8).BytesPerPixel)
        return A16B16G16R16;
    return info.HasAlphaChannel ? A8R8G8B8 : X8R8G8B8;
}

} // namespace

TDDSFileFormat::TDDSFileFormat()
    : TImageFileFormat(
          {.Name = "DirectDraw Surface",
           .Masks = "*.dds",
           .CanLoad = true,
           .CanSave = true,
           .IsMultiImage = true,
           .SupportedFormats = {Gray8,        A8Gray8,  Gray16,        R3G3B2, R5G6B5,        A1R5G5B5,
                                A4R4G4B4,     X1R5G5B5, X4R4G4B4,      R8G8B8, A8R8G8B8,      X8R8G8B8,
                                A16B16G16R16, R32F,     A32B32G32R32F, R16F,   A16B16G16R16F, DXT1,
                                DXT3,         DXT5,     ATI1N,         ATI2N}})
{
    // The Loaded options are set by each load, and the Save options are read by LayoutToSave.
    RegisterOption(OptionDDSLoadedCubeMap, &LoadedCubeMap);
    RegisterOption(OptionDDSLoadedVolume, &LoadedVolume);
    RegisterOption(OptionDDSLoadedMipMapCount, &LoadedMipMapCount);
    RegisterOption(OptionDDSLoadedDepth, &LoadedDepth);
    RegisterOption(OptionDDSSaveCubeMap, &SaveCubeMap);
    RegisterOption(OptionDDSSaveVolume, &SaveVolume);
    RegisterOption(OptionDDSSaveMipMapCount, &SaveMipMapCount);
    RegisterOption(OptionDDSSaveDepth, &SaveDepth);
}

bool TDDSFileFormat::TestFormat(IOHandle handle) const
{
    return dds::IsHeader(PeekInput(handle, dds::HeaderSize));
}

void TDDSFileFormat::ReportLoaded(const TextureLayout& layout)
{
    LoadedCubeMap = layout.Kind == TextureKind::CubeMap ? OptionTrue : OptionFalse;
    LoadedVolume = layout.Kind == TextureKind::Volume ? OptionTrue : OptionFalse;
    LoadedMipMapCount = layout.MipMapCount;
    LoadedDepth = layout.Depth;
}

bool TDDSFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    ByteReader in(GetCurrentIO(), handle);
    std::optional<Surface> surface = dds::ParseHeader(in.ReadBytes(dds::HeaderSize));
    // Reported even when the header is refused, so that the options do not go on describing an
    // earlier file. They then say one flat image with one level.
    ReportLoaded(surface ? surface->Layout : TextureLayout{});
    if (!surface)
        return false;

    ExpectTopLevel(in, *surface);
    // Clearing both makes ReadSubImage take the pixels in one piece and skip nothing after them.
    if (IsTightlyPacked(*surface, in.Remaining())) {
        surface->HasPitch = false;
        surface->PitchOrLinearSize = 0;
    }
    // A file that ends early gives fewer images than its header promises, and loading still
    // succeeds.
    const int count = onlyFirst ? 1 : surface->Layout.SubImageCount();
    for (int i = 0; i < count && !in.AtEnd(); ++i)
        ReadSubImage(in, *surface, i, images.emplace_back());
    return true;
}

TextureLayout TDDSFileFormat::LayoutToSave(Extent top, int imageCount) const
{
    const int levels = std::min(SaveMipMapCount, dds::MostMipMaps);
    const TextureLayout asked =
        SaveCubeMap ? TextureLayout{top, TextureKind::CubeMap, levels, std::min(SaveDepth, dds::CubeFaces)}
                    : TextureLayout{top, TextureKind::Volume, levels, SaveDepth};
    // A cube map or volume is written only if there are enough images: 6 faces with 3 levels need
    // 18. Surplus images are left out.
    if ((SaveCubeMap || SaveVolume) && imageCount >= asked.SubImageCount())
        return asked;
    // Otherwise the images become the levels of one flat texture, and SaveMipMapCount plays no
    // part. With 5 images and a top of 4 by 4 pixels, the sides 4, 2 and 1 give 3 levels.
    return {.Top = top, .MipMapCount = std::min(imageCount, GetNumMipMapLevels(top.Width, top.Height))};
}

bool TDDSFileFormat::SaveImages(IOHandle handle, ImageSpan images, int /*index*/)
{
    const ImageSpan subImages = ImagesToSave(images);
    const CompatibleImage first = MakeCompatible(subImages.front());
    if (!first)
        return false;

    const TextureLayout layout =
        LayoutToSave({first->Width, first->Height}, CheckedCast<int>(subImages.size()));
    ByteWriter out(GetCurrentIO(), handle);
    out.Write(dds::MakeHeader(layout, *first));
    // The first image sets the top size of the layout, so it needs no fitting, and the loop starts
    // at 1.
    out.Write(first->Bits);
    for (int i = 1; i < layout.SubImageCount(); ++i)
        WriteSubImage(out, subImages[i], first->Format, layout.ComputeSubImageSize(i));
    return true;
}

void TDDSFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    ConvertImage(image, NearestSupported(info));
}

void TDDSFileFormat::ValidateOptions()
{
    // A texture cannot be both, and the cube map wins.
    if (SaveCubeMap)
        SaveVolume = OptionFalse;
    // At least one face or slice and one level keep the count of sub-images above zero, and
    // ComputeSubImageSize divides by the number of levels.
    SaveDepth = std::max(SaveDepth, 1);
    SaveMipMapCount = std::max(SaveMipMapCount, 1);
}

} // namespace imaging
