#pragma once

#include "ImageLib/core/Imaging.h"
#include "app/logic/TargetSize.h"
#include "metadata/exif/ReaderWriter.Exif.h"

#include <filesystem>
#include <optional>
#include <variant>

namespace app {

/// One image on its way through a run, with the metadata that travels with it. Every failure throws.
class Photo {
public:
    explicit Photo(std::filesystem::path source);

    /// As stored, which is what the image list and the names show.
    PixelSize Size() const { return {image_.Width, image_.Height}; }
    /// As people see it: the Exif data of a JPEG may say that the stored pixels lie on their side.
    PixelSize SizeAsSeen() const;

    /// Takes along the Exif and XMP data of a JPEG source, signed with our name as the software, and
    /// the orientation that they give.
    void LoadMetadata();

    /// To a size as seen. A failure leaves the image as it was.
    void Resize(PixelSize sizeAsSeen, imaging::ResizeFilter filter);

    /// The most pixels that the image can have: every image is held in A8R8G8B8, and is so handed to
    /// the codec.
    static std::int64_t MostPixels() { return imaging::LargestPixelCount(imaging::TImageFormat::A8R8G8B8); }

    /// Tries a save in memory, without the metadata. Gives the fault instead when the image cannot be
    /// resized so, or when the target's format or the memory cannot hold it; any other failure throws.
    std::variant<std::int64_t, TrialFault> BytesWhenSaved(const std::filesystem::path& target,
                                                          PixelSize sizeAsSeen,
                                                          imaging::ResizeFilter filter) const;

    /// The target is replaced once, by the finished file with its metadata, or not at all: it may be
    /// the source itself. A target without the source's Exif data gets the pixels turned to stand as
    /// they are seen.
    void Save(const std::filesystem::path& target);

private:
    std::filesystem::path source_;
    imaging::TImageData image_;
    std::optional<metadata::TExifData> metadata_;
    imaging::ImageOrientation orientation_ = imaging::ImageOrientation::TopLeft;
};

} // namespace app
