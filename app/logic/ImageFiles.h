// The application's only way to read and write images. It works on one image at a time, in A8R8G8B8.
#pragma once

#include "ImageLib/core/ImageData.h"
#include "platform/base/Stream.h"

#include <filesystem>

namespace app {

/// Icons and cursors are known by their extension alone.
bool IsIconFile(const std::filesystem::path& path);

/// Loads the first image of a file, with the codec that its content asks for. Answers false when
/// there is none or the codec declines; any other failure throws. Of an icon file it loads the
/// deepest and largest entry.
bool LoadImageFile(const std::filesystem::path& path, imaging::TImageData& image);

/// Saves in the format that the name asks for. Answers false when that format is unknown or cannot
/// be written. An image with a side longer than LargestSideFor allows throws imaging::EImageTooLarge.
/// Unless it answers true, a file of that name stays as it was.
bool SaveImageFile(const std::filesystem::path& path, const imaging::TImageData& image);

/// The longest side of an image that can be saved under the name with the options in force: 256 for
/// icons. Without limit when no format can be saved so.
int LargestSideFor(const std::filesystem::path& path);
/// The most pixels of an image that can be saved under the name with the options in force: it is held
/// in A8R8G8B8, and the codec may convert it to a format of more bytes a pixel.
std::int64_t MostPixelsFor(const std::filesystem::path& path);

/// Writes to `output` what SaveImageFile would write to the file, and touches no file.
bool EncodeImageFile(const std::filesystem::path& path, const imaging::TImageData& image,
                     platform::Stream& output);

} // namespace app
