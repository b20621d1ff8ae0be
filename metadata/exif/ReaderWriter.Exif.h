// Carries Exif, XMP and IPTC data from one JPEG into another:
//
//     TExifData data;
//     data.LoadFromJPEGFile(source);
//     data.Set(ExifProperty::Software, "Halvorn Media Skalora");
//     data.SaveToJPEGFile(target);
#pragma once

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/exif/CustomExifData.h"
#include "metadata/exif/ExifBlockWriter.h"
#include "platform/base/JpegPicture.h"

#include <filesystem>

namespace metadata {

/// Exif data that can be edited freely and saved, with the thumbnail.
class TExifData : public TCustomExifData {
public:
    TExifData();

    void LoadFromJPEGFile(const std::filesystem::path& path);
    /// Replaces the metadata of an existing JPEG file. A failure leaves the file as it was.
    void SaveToJPEGFile(const std::filesystem::path& path);
    /// Copies the JPEG at the position of `input` to the end of `output`, with this object's Exif,
    /// XMP and IPTC data in place of its own, and brings the pixel dimensions up to date on the way.
    /// An object without IPTC segments leaves those of the JPEG where they are. When the JPEG or the
    /// metadata is refused, nothing has been written.
    void RewriteJPEGStream(platform::Stream& input, platform::Stream& output);

    /// These two read and write the Exif block alone, from its "Exif" header on.
    void LoadFromStream(platform::Stream& stream);
    void SaveToStream(platform::Stream& stream);

    /// Copies the tags and the thumbnail, but not the XMP packet. Without a source, clears everything.
    void Assign(TCustomExifData* source);
    void Clear(bool xmpToo = true) override;
    bool IsEmpty() const override;
    void RemovePaddingTags();

    /// Empty when there is none.
    platform::TJPEGImage& Thumbnail() { return thumbnail_; }
    void SetThumbnail(const platform::TJPEGImage* image);
    /// Shrinks the thumbnail to fit 160 x 120 pixels.
    void StandardizeThumbnail();
    /// Where the thumbnail lies in the block. With the stream that is being loaded, only if a JPEG
    /// starts there.
    std::optional<std::int64_t> GetThumbnailOffset(platform::Stream* stream = nullptr) const;

    bool RemovePaddingTagsOnSave = true;
    TMakerNotePlacement MakerNotePlacement = TMakerNotePlacement::Restore;

protected:
    void DoLoadFromStream(platform::Stream& stream) override;

private:
    struct LoadedValue {
        TExifDataType Type;
        platform::Bytes Data;
    };

    void ThumbnailChanged();
    platform::Bytes ThumbnailToSave();
    /// Takes the thumbnail, saved as `jpeg`, redrawn when that makes it smaller.
    bool RedrawThumbnail(platform::Bytes& jpeg);
    void LeaveOutDamagedEntries();
    /// Puts back the Software tag that was loaded, or takes it away when none was.
    bool RestoreSourceSoftware();
    /// The pixel dimensions that the rewrite added where the source had only one of them.
    bool LeaveOutAddedValues();
    void RefreshPixelDimensions(platform::Stream& jpeg);

    platform::TJPEGImage thumbnail_;
    std::optional<LoadedValue> sourceSoftware_;
};

struct BoxSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const BoxSize&) const = default;
};

/// The largest size with these proportions that the box holds.
BoxSize FitToBox(int width, int height, int maxWidth, int maxHeight);
void StretchJPEGImage(const platform::TJPEGImage& source, platform::TJPEGImage& target, int maxWidth,
                      int maxHeight);

} // namespace metadata
