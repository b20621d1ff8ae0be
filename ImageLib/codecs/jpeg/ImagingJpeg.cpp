/*
 * Fits the JPEG coder into the library's interface for file formats. Loading hands the stream to
 * DecodeJPEGStream, and saving brings the image into a form that the encoder takes before
 * EncodeJPEGStream writes it. The options live in fields that the constructor registers and that
 * each save reads.
 */
#include "ImageLib/codecs/jpeg/ImagingJpeg.h"

#include "ImageLib/codecs/jpeg/JpegCoding.h"
#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/Imaging.h"

namespace imaging {

using enum TImageFormat;

TJpegFileFormat::TJpegFileFormat()
    : TImageFileFormat({.Name = "Joint Photographic Experts Group Image",
                        .Masks = "*.jpg,*.jpeg,*.jfif,*.jpe,*.jif",
                        .CanLoad = true,
                        .CanSave = true,
                        .SupportedFormats = {Gray8, R8G8B8},
                        .LargestSide = JpegSettings::LargestSide}),
      Quality(JpegSettings::DefaultQuality)
{
    RegisterOption(OptionJpegQuality, &Quality);
    RegisterOption(OptionJpegProgressive, &Progressive);
}

bool TJpegFileFormat::TestFormat(IOHandle handle) const
{
    constexpr std::size_t ShortestFile = 10;
    const Bytes start = PeekInput(handle, ShortestFile);
    return start.size() == ShortestFile && platform::AsText(start).starts_with("\xFF\xD8");
}

bool TJpegFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    // This matters for colour files only: the decoder gives Gray8 for gray ones and A8R8G8B8 for
    // CMYK ones either way.
    const bool wantsArgb = FormatAskedForBy(OptionLoadFormat) == A8R8G8B8;
    return DecodeJPEGStream(in, images.emplace_back(),
                            {.ColorFormat = wantsArgb ? A8R8G8B8 : R8G8B8, .TakesIccProfile = true});
}

bool TJpegFileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    // The encoder steps over an alpha byte by itself, which spares the application's images a copy.
    const bool needsNoCopy = images[index].Format == A8R8G8B8 && !FormatAskedForBy(OptionSaveFormat);
    const CompatibleImage image =
        needsNoCopy ? CompatibleImage(images[index]) : MakeCompatible(images[index]);
    if (!image)
        return false;
    // The writer comes after the check, so an image that cannot be converted puts nothing into the
    // file.
    ByteWriter out(GetCurrentIO(), handle);
    EncodeJPEGStream(out, *image, {Quality, Progressive != OptionFalse, FittingIccProfile(*image)});
    return true;
}

void TJpegFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    ConvertImage(image, info.HasGrayChannel ? Gray8 : R8G8B8);
}

void TJpegFileFormat::ValidateOptions()
{
    ResetUnlessWithin(Quality, 1, 100, JpegSettings::DefaultQuality);
}

} // namespace imaging
