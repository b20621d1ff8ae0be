#include "app/logic/ImageFiles.h"

#include "ImageLib/core/FormatRegistry.h"

namespace fs = std::filesystem;

namespace app {

using namespace imaging;

bool LoadImageFile(const fs::path& path, TImageData& image)
{
    // Told in advance, a codec can decode straight into the format and spare the conversion.
    const ScopedOptions options;
    SetOption(OptionLoadFormat, static_cast<OptionValue>(TImageFormat::A8R8G8B8));
    return LoadImageFromFile(path, image);
}

bool SaveImageFile(const fs::path& path, const TImageData& image)
{
    Require(!path.empty(), "the file name must not be empty");
    TImageFileFormat* format = FindFormatByFileName(path);
    return format && format->SaveToFile(path, {&image, 1}, true);
}

bool EncodeImageFile(const fs::path& path, const TImageData& image, platform::Stream& output)
{
    TImageFileFormat* format = FindFormatByFileName(path);
    return format && format->SaveToStream(output, {&image, 1}, true);
}

} // namespace app
