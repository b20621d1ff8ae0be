/*
 * Connects TIFF files to the common file format interface, one page per image. Loading and saving
 * each pass their work to TiffFile::Use, which opens the file before and closes it after, while
 * the page functions move tags and pixels. Saving first makes each image compatible, then picks
 * its compression from the option.
 */
#include "ImageLib/codecs/tiff/ImagingTiff.h"

#include "ImageLib/codecs/tiff/TiffFile.h"
#include "ImageLib/codecs/tiff/TiffPages.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/Imaging.h"

namespace imaging {

using namespace std::string_view_literals;
using enum TImageFormat;

TTiffFileFormat::TTiffFileFormat()
    : TImageFileFormat(
          {.Name = "Tagged Image File Format",
           .Masks = "*.tif,*.tiff",
           .CanLoad = true,
           .CanSave = true,
           .IsMultiImage = true,
           .SupportedFormats = {Index8, Gray8, A8Gray8, Gray16, Gray32, A16Gray16, R8G8B8, A8R8G8B8,
                                R16G16B16, A16R16G16B16, R32F, A32R32G32B32F, R16F, A16R16G16B16F}})
{
    RegisterOption(OptionTiffCompression, &compression_);
}

bool TTiffFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes start = PeekInput(handle, 4);
    // The sv literals keep their zero byte, so all four bytes are compared: the byte order, then
    // 42 in that order.
    return platform::AsText(start) == "II*\0"sv || platform::AsText(start) == "MM\0*"sv;
}

bool TTiffFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    return TiffFile::Use(handle, "r", [&](TiffFile& file) {
        // Opening has already read the first directory, so a page is read before moving on. One
        // page that fails ends the whole load with false.
        do {
            if (!ReadTiffPage(file, images.emplace_back()))
                return false;
        } while (!onlyFirst && TIFFReadDirectory(file.Get()));
        return true;
    });
}

bool TTiffFileFormat::SaveImages(IOHandle handle, ImageSpan images, int /*index*/)
{
    // Indexed by TiffCompression, so the two orders must agree: TiffLzw is 1 and picks
    // COMPRESSION_LZW.
    constexpr std::array TiffCompressionCodes{COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS,
                                              COMPRESSION_DEFLATE, COMPRESSION_JPEG};
    return TiffFile::Use(handle, "w", [&](TiffFile& file) {
        return std::ranges::all_of(ImagesToSave(images), [&](const TImageData& each) {
            const CompatibleImage image = MakeCompatible(each);
            // Decided for each image anew, so one file can mix JPEG and LZW pages.
            const bool fits = compression_ != TiffJpeg || image->Format == Gray8 || image->Format == R8G8B8;
            return image &&
                   WriteTiffPage(file, *image, TiffCompressionCodes.at(fits ? compression_ : TiffLzw));
        });
    });
}

void TTiffFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    if (GetSupportedFormats().Contains(info.RBSwapFormat))
        ConvertImage(image, info.RBSwapFormat);
    else if (info.HasGrayChannel)
        ConvertImage(image, Gray32);
    else
        ConvertImage(image, info.HasAlphaChannel ? A8R8G8B8 : R8G8B8);
}

void TTiffFileFormat::ValidateOptions()
{
    // SaveImages uses the option as an index, and its at() throws beyond the table.
    ResetUnlessWithin(compression_, TiffUncompressed, TiffJpeg, TiffLzw);
}

} // namespace imaging
