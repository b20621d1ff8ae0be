/*
 * Replaces the picture that an object holds and tells its listeners. The replacing calls work on
 * the record behind ImageData() and report only on success; a replaced record raises the size
 * event first and the pixel event after it. TSingleImage holds its own record and falls back to a
 * blank one.
 */
#include "ImageLib/graphics/ImagingClasses.h"

#include "ImageLib/core/FormatRegistry.h"

namespace imaging {

void TBaseImage::RecreateImageData(int width, int height, TImageFormat format)
{
    if (NewImage(width, height, format, ImageData()))
        DoDataSizeChanged();
}

void TBaseImage::LoadFromFile(const std::filesystem::path& name)
{
    if (LoadImageFromFile(name, ImageData()))
        DoDataSizeChanged();
}

void TBaseImage::LoadFromStream(platform::Stream& stream)
{
    if (LoadImageFromStream(stream, ImageData()))
        DoDataSizeChanged();
}

bool TBaseImage::SaveToStream(std::string_view extension, platform::Stream& stream) const
{
    return IsImageValid(ImageData()) && SaveImageToStream(extension, stream, ImageData());
}

void TBaseImage::DoDataSizeChanged()
{
    if (OnDataSizeChanged)
        OnDataSizeChanged(*this);
    DoPixelsChanged();
}

void TBaseImage::DoPixelsChanged()
{
    if (OnPixelsChanged)
        OnPixelsChanged(*this);
}

TSingleImage::TSingleImage() : TBaseImage(&imageSingle_)
{
    // The record is constructed only after the base class, so this is the first place that may use
    // it.
    Reset();
}

void TSingleImage::CreateFromData(const TImageData& data)
{
    // The copy is complete before the object's own record is touched, so data may be that very
    // record.
    TImageData copy;
    if (!CloneImage(data, copy))
        return Reset();
    imageSingle_ = std::move(copy);
    DoDataSizeChanged();
}

void TSingleImage::Assign(const TSingleImage* source)
{
    if (source)
        CreateFromData(source->imageSingle_);
    else
        Reset();
}

void TSingleImage::Reset()
{
    constexpr int BlankSide = 16;
    RecreateImageData(BlankSide, BlankSide, TImageFormat::Default);
}

} // namespace imaging
