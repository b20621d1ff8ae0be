/*
 * Carries out the steps around a codec's own LoadImages and SaveImages. A load tests the content,
 * empties the array, runs the codec, then checks the result and converts it if the options ask for
 * a format. A save brings the options into range, settles which images are meant and checks them
 * before the codec writes. The file and stream entry points add the opening of the input or output
 * and the reporting of errors. The range of images to save is kept in the object between these
 * steps, so one codec object must not run two saves at the same time.
 */
#include "ImageLib/core/FileFormat.h"

#include "ImageLib/core/BufferedStream.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/core/ImagingUtility.h"
#include "platform/base/FileReplacement.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace imaging {
namespace {

fs::path NumberedName(const fs::path& name, int number)
{
    // Three digits are the minimum, so image 1000 of out.bmp goes to out1000.bmp.
    return name.parent_path() /
           fmt::format("{}{:03}{}", name.stem().native(), number, name.extension().native());
}

} // namespace

TImageFormats::TImageFormats(std::initializer_list<TImageFormat> formats)
{
    for (const TImageFormat format : formats)
        Add(format);
}

bool TImageFormats::Contains(TImageFormat format) const
{
    // The index operator of a bitset does no range check, so the validity test has to come first.
    return IsValidFormat(format) && members_[static_cast<std::size_t>(format)];
}

TImageFileFormat::TImageFileFormat(const FormatDescription& description)
    : name_(description.Name), canLoad_(description.CanLoad), canSave_(description.CanSave),
      isMultiImage_(description.IsMultiImage), supportedFormats_(description.SupportedFormats),
      largestSide_(description.LargestSide)
{
    AddMasks(description.Masks);
}

void TImageFileFormat::AddMasks(std::string_view text)
{
    while (!text.empty()) {
        const std::string_view mask = text.substr(0, text.find_first_of(", "));
        // In "*.tif, *.tiff" the first mask has 5 characters and 6 are removed; the space left in
        // front then gives an empty mask, which is skipped. The last mask has no separator behind
        // it, and the minimum keeps the cut within the text.
        text.remove_prefix(std::min(mask.size() + 1, text.size()));
        if (mask.empty())
            continue;
        masks_.emplace_back(mask);
        // A mask without a definite extension still matches file names, but adds nothing to search
        // by. The first extension added becomes the default one.
        if (const std::string_view extension = GetFileExt(mask); !extension.empty() && extension != "*")
            extensions_.emplace_back(extension);
    }
}

bool TImageFileFormat::MatchesFileName(const fs::path& name) const
{
    const std::string fileName = name.filename();
    return std::ranges::any_of(
        masks_, [&](const std::string& mask) { return MatchFileNameMask(fileName, mask, false); });
}

bool TImageFileFormat::IsSupported(const TImageData& image) const
{
    // Goes through the virtual getter, so a codec whose set depends on its options need override
    // only that.
    return GetSupportedFormats().Contains(image.Format);
}

bool TImageFileFormat::TestFormat(IOHandle /*handle*/) const
{
    // A codec that can load must override this: with this answer, detection passes it over and
    // both load entry points raise an error before LoadImages.
    return false;
}

bool TImageFileFormat::LoadImages(IOHandle /*handle*/, TDynImageDataArray& /*images*/, bool /*onlyFirst*/)
{
    RaiseImagingError("Image Format \"{}\" does not support loading images.", name_);
}

bool TImageFileFormat::SaveImages(IOHandle /*handle*/, ImageSpan /*images*/, int /*index*/)
{
    RaiseImagingError("Image Format \"{}\" does not support saving images.", name_);
}

// Leaves the copy as it is, so MakeCompatible finds it still unsupported and gives an empty
// result.
void TImageFileFormat::ConvertToSupported(TImageData& /*image*/, const TImageFormatInfo& /*info*/) const {}

std::optional<TImageFormat> TImageFileFormat::FormatAskedForBy(OptionId option)
{
    const TImageFormat format{GetOption(option)};
    // An option value that is no valid format means that no conversion is wanted.
    return IsValidFormat(format) ? std::optional(format) : std::nullopt;
}

bool TImageFileFormat::PostLoadCheck(TDynImageDataArray& images)
{
    if (!IsImageArrayValid(images))
        return false;
    if (const auto format = FormatAskedForBy(OptionLoadFormat))
        for (TImageData& image : images)
            ConvertImage(image, *format);
    return true;
}

bool TImageFileFormat::Load(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    FreeImageArray(images);
    const LoadLimit limit;
    try {
        if (!LoadImages(handle, images, onlyFirst))
            return false;
    } catch (const ELoadLimitExceeded&) {
        // Whoever wants only the first image can do without the rest. With two or more entries the
        // last may be unfinished and is dropped, and the load goes on as a success; with fewer, no
        // finished image is left to keep.
        if (!onlyFirst || images.size() < 2)
            throw;
        images.pop_back();
    }
    return PostLoadCheck(images);
}

bool TImageFileFormat::LoadFromFile(const fs::path& name, TDynImageDataArray& images, bool onlyFirst)
{
    if (!canLoad_)
        return false;
    try {
        const InputHandle input = OpenInput(name);
        if (!TestFormat(input.get()))
            RaiseImagingError("File \"{}\" is not valid image in \"{}\" format.", name.native(), name_);
        return Load(input.get(), images, onlyFirst);
    } catch (const std::exception&) {
        RaiseImagingError("Error while loading images from file \"{}\" (file format: {}).", name.native(),
                          DefaultExtension());
    }
}

bool TImageFileFormat::LoadFromStream(platform::Stream& stream, TDynImageDataArray& images, bool onlyFirst)
{
    if (!canLoad_)
        return false;
    const std::int64_t start = stream.Position();
    try {
        const InputHandle input = OpenInput(stream);
        if (!TestFormat(input.get()))
            RaiseImagingError("Stream {} does not contain valid image in \"{}\" format.",
                              AddressText(&stream), name_);
        return Load(input.get(), images, onlyFirst);
    } catch (const std::exception&) {
        // The input handle belonged to the try block and is gone by now, so its closing cannot
        // move the stream after this.
        stream.SetPosition(start);
        RaiseImagingError("Error while loading images from stream {} (file format: {}).",
                          AddressText(&stream), DefaultExtension());
    }
}

TImageFormat TImageFileFormat::SavedFormatOf(TImageFormat format) const
{
    // Sends one pixel through MakeCompatible, so that the options and a codec's overrides count
    // here as well. The result may borrow the probe, hence only the format leaves the function.
    TImageData probe;
    NewImage(1, 1, format, probe);
    const CompatibleImage compatible = MakeCompatible(probe);
    return compatible ? compatible->Format : TImageFormat::Unknown;
}

CompatibleImage TImageFileFormat::MakeCompatible(const TImageData& image) const
{
    const auto askedFor = FormatAskedForBy(OptionSaveFormat);
    // The caller's image is borrowed here, so the result must not outlive it.
    if (!askedFor && IsSupported(image))
        return CompatibleImage(image);

    TImageData copy = ConvertedImage(image, askedFor.value_or(image.Format));
    // A codec may be unable to write the format asked for; ConvertToSupported then gets the copy
    // in that format and may choose another.
    if (!IsSupported(copy))
        ConvertToSupported(copy, copy.Info());
    return IsSupported(copy) ? CompatibleImage(std::move(copy)) : CompatibleImage();
}

bool TImageFileFormat::PrepareSave(ImageSpan images, int& index)
{
    ValidateOptions();
    // Must be worked out before the next step, which turns AllImages, -1, into 0.
    const bool all = isMultiImage_ && index == AllImages;
    if (index < 0 || index >= std::ssize(images))
        index = 0;
    // ImagesToSave cuts its span from these two, so they are set before the checks that use it. Of
    // three images, AllImages gives 0 and 2 in a multi-image format, and index 1 gives 1 and 1.
    firstIdx_ = index;
    lastIdx_ = all ? CheckedCast<int>(images.size() - 1) : index;
    if (!IsImageArrayValid(ImagesToSave(images)))
        return false;
    // Before the codec takes memory for a conversion, and apart from every other failure: a caller
    // may try again smaller.
    for (const TImageData& image : ImagesToSave(images))
        if (std::max(image.Width, image.Height) > LargestSide())
            throw EImageTooLarge(fmt::format("An image of {} x {} pixels is larger than \"{}\" can hold.",
                                             image.Width, image.Height, name_));
    return true;
}

bool TImageFileFormat::Save(platform::Stream& stream, ImageSpan images, int index)
{
    SelectStreamIO();
    // PrepareSave corrects the index through its reference, and the codec gets the corrected one.
    return PrepareSave(images, index) && SaveImages(StreamIOTable.OpenWrite(&stream), images, index);
}

bool TImageFileFormat::ReplaceFile(const fs::path& name, ImageSpan images, int index)
{
    platform::FileReplacement replacement(name);
    TBufferedStream output(replacement.Output());
    if (!Save(output, images, index))
        return false;
    // Bytes still in the window would be missing from the committed file. A failure here also
    // leaves before the commit, while the old file is in place.
    output.Flush();
    replacement.Commit();
    return true;
}

bool TImageFileFormat::SaveToFile(const fs::path& name, ImageSpan images, bool onlyFirst)
{
    if (!canSave_ || !IsImageArrayValid(images))
        return false;
    try {
        if (isMultiImage_ || onlyFirst || images.size() == 1)
            return ReplaceFile(name, images, onlyFirst ? 0 : AllImages);
        // Each file is committed by itself: a failure at number 2 leaves the new files 0 and 1
        // behind.
        for (int i = 0; i < std::ssize(images); ++i)
            if (!ReplaceFile(NumberedName(name, i), images, i))
                return false;
        return true;
    } catch (const std::exception&) {
        RaiseImagingError("Error while saving images to file \"{}\" (file format: {}).", name.native(),
                          DefaultExtension());
    }
}

bool TImageFileFormat::SaveToStream(platform::Stream& stream, ImageSpan images, bool onlyFirst)
{
    if (!canSave_ || !IsImageArrayValid(images))
        return false;
    const std::int64_t start = stream.Position();
    try {
        if (isMultiImage_ || onlyFirst)
            return Save(stream, images, onlyFirst ? 0 : AllImages);
        for (int i = 0; i < std::ssize(images); ++i)
            if (!Save(stream, images, i))
                return false;
        return true;
    } catch (const std::exception&) {
        // Only the position goes back; bytes already written are not removed.
        stream.SetPosition(start);
        RaiseImagingError("Error while saving images to stream {} (file format: {}).", AddressText(&stream),
                          DefaultExtension());
    }
}

} // namespace imaging
