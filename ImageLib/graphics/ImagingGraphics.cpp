/*
 * Lets platform graphics load and save through the image codecs. Both directions pass through a
 * temporary TSingleImage: a load decodes into it and assigns it to the bitmap, a save fills it
 * from the bitmap, converts it if asked and hands it to the codec chosen by extension. The saving
 * classes differ in their codec and in the options they set around a save. Options are shared
 * state, so SaveWith sets them within a scope. Codecs must be registered before a saving class is
 * constructed.
 */
#include "ImageLib/graphics/ImagingGraphics.h"

#include "ImageLib/codecs/ImagingTarga.h"
#include "ImageLib/codecs/bmp/ImagingBitmap.h"
#include "ImageLib/codecs/dds/ImagingDds.h"
#include "ImageLib/codecs/gif/ImagingGif.h"
#include "ImageLib/codecs/png/ImagingNetworkGraphics.h"
#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/graphics/ImagingComponents.h"

namespace imaging {
namespace {

using platform::Stream;

// AssignTo goes through BitmapToImageData, so saving may change the pixel format of the graphic
// itself. The conversion to the wanted format touches the temporary image only.
void SaveAs(std::string_view extension, TImagingGraphic& graphic, TImageFormat format, Stream& stream)
{
    TSingleImage image;
    graphic.AssignTo(image);
    if (format != TImageFormat::Unknown)
        ConvertImage(image.ImageData(), format);
    if (!image.SaveToStream(extension, stream))
        RaiseImagingError("The graphic cannot be saved as {}.", extension);
}

template <class Class>
void RegisterExtensions(const TImageFileFormat& format, const std::string& description,
                        std::string_view className)
{
    // The lambda captures nothing; the class to make is fixed by the template argument, so one
    // creator serves all extensions of the codec.
    const auto create = []() -> std::unique_ptr<platform::Graphic> { return std::make_unique<Class>(); };
    for (const std::string& extension : format.Extensions())
        platform::RegisterPictureFormat({extension, description, {className, create}});
}

template <class Class>
void RegisterSavingClass(std::string_view className)
{
    // An instance is made just to learn its codec. Its constructor throws if that codec is not
    // registered, which ends the registration at this class.
    const Class graphic;
    RegisterExtensions<Class>(graphic.GetFileFormat(), graphic.GetFileFormat().Name(), className);
}

} // namespace

TImagingGraphic::TImagingGraphic() : Graphic(0, 0, platform::TPixelFormat::pf24bit) {}

void TImagingGraphic::SaveToStream(Stream& stream)
{
    SaveAs("bmp", *this, TImageFormat::Unknown, stream);
}

void TImagingGraphic::Assign(const TBaseImage& source)
{
    ImageDataToBitmap(source.ImageData(), *this);
}

void TImagingGraphic::AssignTo(TSingleImage& target)
{
    BitmapToImageData(*this, target.ImageData());
    // BitmapToImageData writes straight into the record and raises no event, so the target's
    // listeners are told here.
    target.DoDataSizeChanged();
}

void TImagingGraphic::LoadDataFromStream(Stream& stream)
{
    // Left in place, the blank image would pass for the content of a stream that no codec knows.
    TSingleImage image;
    FreeImage(image.ImageData());
    image.LoadFromStream(stream);
    if (!IsImageValid(image.ImageData()))
        RaiseImagingError("{}", UnknownFormatName);
    Assign(image);
}

// This body runs before the member initialisers of the derived classes. Settings such as UseRLE or
// Quality therefore read their options after ValidateOptions has been called.
TImagingGraphicForSave::TImagingGraphicForSave(TImageFileFormat* fileFormat) : fileFormat_(fileFormat)
{
    Require(fileFormat != nullptr, "the codec must be registered");
    DefaultFileExt = fileFormat->DefaultExtension();
    fileFormat->ValidateOptions();
}

void TImagingGraphicForSave::SaveDataToStream(Stream& stream)
{
    if (!DefaultFileExt.empty())
        SaveAs(DefaultFileExt, *this, SavingFormat, stream);
}

void TImagingGraphicForSave::SaveWith(std::initializer_list<std::pair<OptionId, OptionValue>> options,
                                      Stream& stream)
{
    // The scope must exist before the first SetOption and last until the codec has finished. Its
    // destructor runs on an exception too, so a failed save also ends it.
    const ScopedOptions scope;
    for (const auto& [id, value] : options)
        SetOption(id, value);
    SaveDataToStream(stream);
}

TImagingBitmap::TImagingBitmap() : TImagingGraphicForSave(FindFormatByClass<TBitmapFileFormat>()) {}

void TImagingBitmap::SaveToStream(Stream& stream)
{
    SaveWith({{OptionBitmapRLE, UseRLE}}, stream);
}

TImagingPNG::TImagingPNG() : TImagingGraphicForSave(FindFormatByClass<TPNGFileFormat>()) {}

void TImagingPNG::SaveToStream(Stream& stream)
{
    SaveWith({{OptionPngPreFilter, PreFilter}, {OptionPngCompressLevel, CompressLevel}}, stream);
}

// With no SaveToStream of its own, this class saves under the options in force at that moment.
TImagingGIF::TImagingGIF() : TImagingGraphicForSave(FindFormatByClass<TGIFFileFormat>()) {}

TImagingTarga::TImagingTarga() : TImagingGraphicForSave(FindFormatByClass<TTargaFileFormat>()) {}

void TImagingTarga::SaveToStream(Stream& stream)
{
    SaveWith({{OptionTargaRLE, UseRLE}}, stream);
}

TImagingDDS::TImagingDDS() : TImagingGraphicForSave(FindFormatByClass<TDDSFileFormat>()) {}

void TImagingDDS::SaveToStream(Stream& stream)
{
    // The entries follow the order of TDDSCompression: DXT3 has the value 2 and picks the third
    // entry. None picks Unknown, so the bitmap's own format is kept.
    constexpr std::array Formats{TImageFormat::Unknown, TImageFormat::DXT1, TImageFormat::DXT3,
                                 TImageFormat::DXT5};
    // Each save sets SavingFormat anew from DDSCompression, so a value that the caller put there
    // does not last. An enum value beyond the table leaves it alone.
    if (const auto index = static_cast<std::size_t>(DDSCompression); index < Formats.size())
        SavingFormat = Formats[index];
    // A bitmap holds a single picture, so the file is described as one level of depth one, neither
    // cube map nor volume.
    SaveWith({{OptionDDSSaveCubeMap, OptionFalse},
              {OptionDDSSaveVolume, OptionFalse},
              {OptionDDSSaveMipMapCount, 1},
              {OptionDDSSaveDepth, 1}},
             stream);
}

TImagingMNG::TImagingMNG() : TImagingGraphicForSave(FindFormatByClass<TMNGFileFormat>()) {}

void TImagingMNG::SaveToStream(Stream& stream)
{
    SaveWith({{OptionMngLossyCompression, LossyCompression},
              {OptionMngLossyAlpha, LossyAlpha},
              {OptionMngPreFilter, PreFilter},
              {OptionMngCompressLevel, CompressLevel},
              {OptionMngQuality, Quality},
              {OptionMngProgressive, Progressive}},
             stream);
}

TImagingJNG::TImagingJNG() : TImagingGraphicForSave(FindFormatByClass<TJNGFileFormat>()) {}

void TImagingJNG::SaveToStream(Stream& stream)
{
    SaveWith({{OptionJngLossyAlpha, LossyAlpha},
              {OptionJngPreFilter, PreFilter},
              {OptionJngCompressLevel, CompressLevel},
              {OptionJngQuality, Quality},
              {OptionJngProgressive, Progressive}},
             stream);
}

// The general class is registered for the extensions of every codec, from the last codec to the
// first. The saving classes follow, so their extensions are registered a second time, after the
// general entry. Keep that order when adding a class.
void RegisterGraphicClasses()
{
    for (int i = GetFormatCount() - 1; i >= 0; --i)
        RegisterExtensions<TImagingGraphic>(*GetFormatByIndex(i), "Imaging Graphic AllInOne",
                                            "TImagingGraphic");
    RegisterSavingClass<TImagingTarga>("TImagingTarga");
    RegisterSavingClass<TImagingDDS>("TImagingDDS");
    RegisterSavingClass<TImagingJNG>("TImagingJNG");
    RegisterSavingClass<TImagingMNG>("TImagingMNG");
    RegisterSavingClass<TImagingGIF>("TImagingGIF");
    RegisterSavingClass<TImagingPNG>("TImagingPNG");
    RegisterSavingClass<TImagingBitmap>("TImagingBitmap");
}

} // namespace imaging
