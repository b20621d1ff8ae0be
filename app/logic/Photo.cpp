#include "app/logic/Photo.h"

#include "ImageLib/core/FormatRegistry.h"
#include "app/logic/ImageFiles.h"
#include "platform/base/FileReplacement.h"

#include <utility>

namespace fs = std::filesystem;

namespace app {
namespace {

using namespace imaging;

constexpr std::string_view Jpeg = "jpg";
constexpr std::string_view SoftwareName = "Halvorn Media Skalora";

bool IsSavedAsJpeg(const fs::path& target)
{
    return FindFormatByFileName(target) == FindFormatByExtension(Jpeg);
}

[[noreturn]] void RaiseUnreadable(const fs::path& source)
{
    RaiseImagingError("No codec can read \"{}\".", source.native());
}

[[noreturn]] void RaiseUnwritable(const fs::path& target)
{
    RaiseImagingError("No codec can write \"{}\".", target.native());
}

platform::MemoryStream Encoded(const fs::path& target, const TImageData& image)
{
    platform::MemoryStream content;
    if (!EncodeImageFile(target, image, content))
        RaiseUnwritable(target);
    content.SetPosition(0);
    return content;
}

ImageOrientation OrientationOf(const metadata::TExifData& metadata)
{
    constexpr metadata::TExifTagID Orientation = metadata::ExifTag::Orientation;
    // Some programs store the value as one LONG, and viewers follow it as they follow a SHORT.
    const metadata::TExifTag* asLong = metadata.General().Find(Orientation, {metadata::TExifDataType::Long});
    const std::uint32_t stored =
        asLong && asLong->ElementCount() == 1
            ? metadata.General().TryGetLongWordValue(Orientation, 0).value_or(0)
            : static_cast<std::uint32_t>(metadata.Get(metadata::ExifProperty::Orientation));
    // Viewers show a photo with a value that names no orientation as it is stored.
    const bool known = stored >= static_cast<std::uint32_t>(ImageOrientation::TopLeft) &&
                       stored <= static_cast<std::uint32_t>(ImageOrientation::LeftBottom);
    return known ? static_cast<ImageOrientation>(stored) : ImageOrientation::TopLeft;
}

/// The other way round too: turned as stored pixels are to be seen, or as seen ones are to be stored.
PixelSize Turned(PixelSize size, ImageOrientation orientation)
{
    return ExchangesSides(orientation) ? PixelSize{size.Height, size.Width} : size;
}

} // namespace

Photo::Photo(fs::path source) : source_(std::move(source))
{
    if (!LoadImageFile(source_, image_))
        RaiseUnreadable(source_);
}

PixelSize Photo::SizeAsSeen() const
{
    return Turned(Size(), orientation_);
}

void Photo::LoadMetadata()
{
    if (IsIconFile(source_))
        return;
    // The file has been loaded, so no format means that it cannot be read any more. To go on would be
    // to drop its metadata in silence.
    const std::string format = DetectFileFormat(source_);
    if (format.empty())
        RaiseUnreadable(source_);
    if (format != Jpeg)
        return;
    metadata_.emplace().LoadFromJPEGFile(source_);
    metadata_->Set(metadata::ExifProperty::Software, SoftwareName);
    orientation_ = OrientationOf(*metadata_);
}

void Photo::Resize(PixelSize sizeAsSeen, ResizeFilter filter)
{
    const PixelSize size = Turned(sizeAsSeen, orientation_);
    ResizeImage(image_, size.Width, size.Height, filter);
}

std::variant<std::int64_t, TrialFault> Photo::BytesWhenSaved(const fs::path& target, PixelSize sizeAsSeen,
                                                             ResizeFilter filter) const
{
    const PixelSize size = Turned(sizeAsSeen, orientation_);
    if (std::int64_t{size.Width} * size.Height > MostPixels())
        return TrialFault::TooLarge;
    TImageData resized;
    try {
        resized = ResizedImage(image_, size.Width, size.Height, filter);
    } catch (const ELoadLimitExceeded&) {
        return TrialFault::TooLarge;
    } catch (const std::exception&) {
        return TrialFault::Unresizable;
    }
    // The target size leaves the colour profile out, as it leaves the metadata out.
    resized.IccProfile.clear();
    // The trial measures the pixels that the save writes, since turned ones pack differently.
    if (!metadata_ || !IsSavedAsJpeg(target))
        OrientImage(resized, orientation_);
    try {
        return Encoded(target, resized).Size();
    } catch (const EImageTooLarge&) {
        return TrialFault::TooLarge;
    } catch (const ELoadLimitExceeded&) {
        return TrialFault::TooLarge;
    }
}

void Photo::Save(const fs::path& target)
{
    if (metadata_ && IsSavedAsJpeg(target)) {
        platform::MemoryStream bare = Encoded(target, image_);
        platform::MemoryStream finished;
        metadata_->RewriteJPEGStream(bare, finished);
        platform::ReplaceFile(target, finished.Data());
    } else {
        // Turned after the resize, where there are the fewest pixels to move.
        OrientImage(image_, std::exchange(orientation_, ImageOrientation::TopLeft));
        if (!SaveImageFile(target, image_))
            RaiseUnwritable(target);
    }
}

} // namespace app
