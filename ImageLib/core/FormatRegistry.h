// The list of codecs. Every lookup takes the first match in the order of registration, and answers
// null or an empty text when there is none.
#pragma once

#include "ImageLib/core/FileFormat.h"

#include <memory>

namespace imaging {

void RegisterFormat(std::unique_ptr<TImageFileFormat> format);

template <std::derived_from<TImageFileFormat> Format>
void RegisterFormatClass()
{
    RegisterFormat(std::make_unique<Format>());
}

int GetFormatCount();
TImageFileFormat* GetFormatByIndex(int index);

/// The extension has no dot; its case does not matter.
TImageFileFormat* FindFormatByExtension(std::string_view extension);
TImageFileFormat* FindFormatByFileName(const std::filesystem::path& name);

template <std::derived_from<TImageFileFormat> Format>
Format* FindFormatByClass()
{
    for (int i = 0; i < GetFormatCount(); ++i)
        if (auto* format = dynamic_cast<Format*>(GetFormatByIndex(i)))
            return format;
    return nullptr;
}

/// The default extension of the format that the content has. The formats that fit the file's name
/// are asked first. Input that cannot be read has no format.
std::string DetectFileFormat(const std::filesystem::path& name);
std::string DetectStreamFormat(platform::Stream& stream);

/// Load the first image with the codec that the content asks for. Without one, the record stays.
bool LoadImageFromFile(const std::filesystem::path& name, TImageData& image);
bool LoadImageFromStream(platform::Stream& stream, TImageData& image);

bool SaveImageToStream(std::string_view extension, platform::Stream& stream, const TImageData& image);

} // namespace imaging
