/*
 * Connects chunk reading and writing and the frame codecs to the library's file format interface.
 * Loading cuts the file into frames, decodes each by its own type and then applies its palette or
 * key colour. Saving runs the other way: each image is brought to a supported format and coded as
 * a frame, and the finished frames are written together. The kind given at construction and the
 * LossyCompression option decide between PNG and JNG frames, and thereby the pixel formats and the
 * size limit.
 */
#include "ImageLib/codecs/png/ImagingNetworkGraphics.h"

#include "ImageLib/codecs/png/JngFrame.h"
#include "ImageLib/codecs/png/PngDecoder.h"
#include "ImageLib/codecs/png/PngEncoder.h"
#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/Imaging.h"

namespace imaging {

using enum TImageFormat;

// The three options without an initializer in the class get their defaults here. ValidateOptions
// falls back to the same values, so a changed default has to be changed in both places.
TNetworkGraphicsFileFormat::TNetworkGraphicsFileFormat(FileKind kind, std::string_view name,
                                                       std::string_view masks)
    : TImageFileFormat({.Name = name,
                        .Masks = masks,
                        .CanLoad = true,
                        .CanSave = true,
                        .IsMultiImage = kind == FileKind::Mng}),
      PreFilter(PngSettings::PaethForColor), CompressLevel(PngSettings::DefaultLevel),
      Quality(JpegSettings::DefaultQuality), kind_(kind)
{
}

bool TNetworkGraphicsFileFormat::TestFormat(IOHandle handle) const
{
    // The comparison covers the length too, so a peek that gives fewer bytes than the signature
    // has does not match.
    const std::string_view signature = SignatureOf(kind_);
    return platform::AsText(PeekInput(handle, std::ssize(signature))) == signature;
}

TImageFormats TNetworkGraphicsFileFormat::GetSupportedFormats() const
{
    // EncodeJNGFrame takes just these four. A JNG file gets them as well, because its constructor
    // turns LossyCompression on.
    if (LossyCompression)
        return {Gray8, A8Gray8, R8G8B8, A8R8G8B8};
    return {Index8,   Gray8,     A8Gray8,      Gray16,    A16Gray16,   R8G8B8,
            A8R8G8B8, R16G16B16, A16R16G16B16, B16G16R16, A16B16G16R16};
}

int TNetworkGraphicsFileFormat::LargestSide() const
{
    // A JNG frame's colours are a JPEG datastream.
    return SavesJng() ? JpegSettings::LargestSide : TImageFileFormat::LargestSide();
}

bool TNetworkGraphicsFileFormat::SavesJng() const
{
    // Only an MNG has the choice. For a PNG the lossy option has no effect here.
    return kind_ == FileKind::Jng || (kind_ == FileKind::Mng && LossyCompression);
}

bool TNetworkGraphicsFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    ByteReader in(GetCurrentIO(), handle);
    const ChunkFile file = ReadChunks(in);
    // An MNG without frames still loads, as one new image of the canvas size. A PNG or JNG without
    // frames ends in the false at the bottom.
    if (file.Frames.empty() && kind_ == FileKind::Mng)
        return NewImage(file.FrameWidth, file.FrameHeight, Default, images.emplace_back());

    for (const TFrameInfo& frame : file.Frames) {
        // An MNG may mix both types of frame; the other two kinds accept only their own.
        if (kind_ != FileKind::Mng && frame.IsJng != (kind_ == FileKind::Jng))
            return false;
        TImageData& image = images.emplace_back();
        if (!(frame.IsJng ? DecodeJNGFrame(frame, image) : DecodePNGFrame(frame.IHDR, frame.IDAT, image)))
            return false;
        // Needs the decoded pixels, since it fills their palette or replaces a colour among them.
        FinishFrame(frame, image);
        // Of the family, only a PNG carries its colour profile.
        if (file.Kind == FileKind::Png)
            image.IccProfile = ReadColorProfile(frame.ColorProfile);
        if (onlyFirst || kind_ != FileKind::Mng)
            break;
    }
    return !images.empty();
}

bool TNetworkGraphicsFileFormat::SaveImages(IOHandle handle, ImageSpan images, int /*index*/)
{
    const PngSettings png{PreFilter, CompressLevel};
    // Any value other than OptionFalse counts as on.
    const JngSettings jng{{Quality, Progressive != OptionFalse}, LossyAlpha != OptionFalse, png};

    ChunkFile file{.Kind = kind_};
    for (const TImageData& each : ImagesToSave(images)) {
        const CompatibleImage image = MakeCompatible(each);
        if (!image)
            return false;
        file.Frames.push_back(SavesJng() ? EncodeJNGFrame(*image, jng) : EncodePNGFrame(*image, png));
        if (kind_ == FileKind::Png)
            file.Frames.back().ColorProfile = ColorProfileChunk(FittingIccProfile(*image), png);
        // Width and height grow independently: images of 100x20 and 30x50 give a canvas of 100x50.
        file.FrameWidth = std::max(file.FrameWidth, image->Width);
        file.FrameHeight = std::max(file.FrameHeight, image->Height);
    }
    // The writer is created only after every frame has been coded, so an image that cannot be
    // converted ends the save before WriteChunks runs.
    ByteWriter out(GetCurrentIO(), handle);
    WriteChunks(out, file);
    return true;
}

// The order of the tests matters. Lossy saving comes first because JPEG frames take 8 bits per
// channel, and gray comes before floating point, so that a gray floating-point image becomes
// 16-bit gray instead of colour.
void TNetworkGraphicsFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    const bool alpha = info.HasAlphaChannel;
    if (LossyCompression && info.HasGrayChannel)
        ConvertImage(image, alpha ? A8Gray8 : Gray8);
    else if (LossyCompression)
        ConvertImage(image, alpha ? A8R8G8B8 : R8G8B8);
    else if (info.HasGrayChannel)
        ConvertImage(image, alpha ? A16Gray16 : Gray16);
    else if (info.IsFloatingPoint)
        ConvertImage(image, alpha ? A16B16G16R16 : B16G16R16);
    else
        ConvertImage(image, alpha || info.IsSpecial ? A8R8G8B8 : R8G8B8);
}

void TNetworkGraphicsFileFormat::ValidateOptions()
{
    // A mode outside 0 to 6 goes back to 5, Paeth for colour images.
    ResetUnlessWithin(PreFilter, 0, PngSettings::Adaptive, PngSettings::PaethForColor);
    ResetUnlessWithin(CompressLevel, 0, 9, PngSettings::DefaultLevel);
    ResetUnlessWithin(Quality, 1, 100, JpegSettings::DefaultQuality);
}

TPNGFileFormat::TPNGFileFormat()
    : TNetworkGraphicsFileFormat(FileKind::Png, "Portable Network Graphics", "*.png")
{
    RegisterOption(OptionPngPreFilter, &PreFilter);
    RegisterOption(OptionPngCompressLevel, &CompressLevel);
}

TMNGFileFormat::TMNGFileFormat()
    : TNetworkGraphicsFileFormat(FileKind::Mng, "Multiple Network Graphics", "*.mng")
{
    RegisterOption(OptionMngLossyCompression, &LossyCompression);
    RegisterOption(OptionMngLossyAlpha, &LossyAlpha);
    RegisterOption(OptionMngPreFilter, &PreFilter);
    RegisterOption(OptionMngCompressLevel, &CompressLevel);
    RegisterOption(OptionMngQuality, &Quality);
    RegisterOption(OptionMngProgressive, &Progressive);
}

TJNGFileFormat::TJNGFileFormat() : TNetworkGraphicsFileFormat(FileKind::Jng, "JPEG Network Graphics", "*.jng")
{
    // Set here and not offered as an option: GetSupportedFormats and ConvertToSupported look at
    // this field and not at the kind, so it has to be on for them to choose 8-bit formats.
    LossyCompression = OptionTrue;
    RegisterOption(OptionJngLossyAlpha, &LossyAlpha);
    RegisterOption(OptionJngPreFilter, &PreFilter);
    RegisterOption(OptionJngCompressLevel, &CompressLevel);
    RegisterOption(OptionJngQuality, &Quality);
    RegisterOption(OptionJngProgressive, &Progressive);
}

} // namespace imaging
