/*
 * Holds the registered codecs in one list, which owns them, and picks among them by extension,
 * file name or content. Detection opens the input, lets the codecs test it and gives an extension;
 * a load then finds the codec by that extension and has it open the input again. Pointers handed
 * out survive later registrations, since the list moves only its owning pointers and nothing here
 * removes a codec.
 */
#include "ImageLib/core/FormatRegistry.h"

#include "ImageLib/core/ImagingError.h"
#include "platform/base/Text.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace imaging {
namespace {

std::vector<std::unique_ptr<TImageFileFormat>>& FormatList()
{
    // Built at first use, so static objects in other sources may register codecs whatever the
    // order of their initialisation.
    static std::vector<std::unique_ptr<TImageFileFormat>> formats;
    return formats;
}

template <class Predicate>
TImageFileFormat* FindFormat(Predicate fits)
{
    for (const auto& format : FormatList())
        if (fits(*format))
            return format.get();
    return nullptr;
}

template <class Source>
std::string Detect(Source& source, const fs::path& name)
{
    try {
        const InputHandle input = OpenInput(source);
        const auto accepts = [&](const TImageFileFormat& format) { return format.TestFormat(input.get()); };
        // The name is asked first, which spares the content test for codecs that it rules out. A
        // file with a misleading extension finds nothing here and is left to the search by content
        // alone.
        const TImageFileFormat* found = FindFormat(
            [&](const TImageFileFormat& format) { return format.MatchesFileName(name) && accepts(format); });
        if (!found)
            found = FindFormat(accepts);
        return found ? found->DefaultExtension() : "";
    } catch (const std::exception&) {
        return "";
    }
}

template <class Load>
bool LoadFirstImage(std::string_view extension, TImageData& image, Load load)
{
    // AddMasks stores no empty extension, so the empty text of a failed detection matches no
    // codec.
    TImageFileFormat* format = FindFormatByExtension(extension);
    if (!format)
        return false;
    // Waits until a codec is found; after this, a failed load does not bring the old image back.
    FreeImage(image);
    TDynImageDataArray images;
    if (!load(*format, images))
        return false;
    // The codec may have given more images than the first; they go with the array.
    image = std::move(images.front());
    return true;
}

} // namespace

void RegisterFormat(std::unique_ptr<TImageFileFormat> format)
{
    // A null entry would be dereferenced by later searches.
    Require(format != nullptr, "the format must be given");
    FormatList().push_back(std::move(format));
}

int GetFormatCount()
{
    return static_cast<int>(FormatList().size());
}

TImageFileFormat* GetFormatByIndex(int index)
{
    return index >= 0 && index < GetFormatCount() ? FormatList()[index].get() : nullptr;
}

TImageFileFormat* FindFormatByExtension(std::string_view extension)
{
    const auto isWanted = [&](const std::string& own) {
        return platform::EqualsIgnoringCase(own, extension);
    };
    return FindFormat(
        [&](const TImageFileFormat& format) { return std::ranges::any_of(format.Extensions(), isWanted); });
}

TImageFileFormat* FindFormatByFileName(const fs::path& name)
{
    return FindFormat([&](const TImageFileFormat& format) { return format.MatchesFileName(name); });
}

std::string DetectFileFormat(const fs::path& name)
{
    Require(!name.empty(), "the file name must not be empty");
    return Detect(name, name);
}

std::string DetectStreamFormat(platform::Stream& stream)
{
    // A stream has no file name, so an empty path takes its place.
    return Detect(stream, {});
}

bool LoadImageFromFile(const fs::path& name, TImageData& image)
{
    return LoadFirstImage(DetectFileFormat(name), image,
                          [&](TImageFileFormat& format, TDynImageDataArray& images) {
                              return format.LoadFromFile(name, images, true);
                          });
}

bool LoadImageFromStream(platform::Stream& stream, TImageData& image)
{
    if (stream.Position() == stream.Size())
        RaiseImagingError("Input stream has no data. Check Position property.");
    // TestFormat keeps the position, so the load begins at the byte where detection looked.
    return LoadFirstImage(DetectStreamFormat(stream), image,
                          [&](TImageFileFormat& format, TDynImageDataArray& images) {
                              return format.LoadFromStream(stream, images, true);
                          });
}

bool SaveImageToStream(std::string_view extension, platform::Stream& stream, const TImageData& image)
{
    Require(!extension.empty(), "the extension must not be empty");
    TImageFileFormat* format = FindFormatByExtension(extension);
    // The span covers the caller's image without a copy, and the last argument selects index 0 for
    // multi-image formats too.
    return format && format->SaveToStream(stream, {&image, 1}, true);
}

} // namespace imaging
