#include "fuzz/Harness.h"

#include "ImageLib/core/FormatRegistry.h"
#include "metadata/exif/ReaderWriter.Exif.h"
#include "metadata/exif/TiffDirectory.h"
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"

using namespace imaging;
using namespace metadata;

namespace {

constexpr std::string_view Software = "Skalora";

platform::MemoryStream BareJpeg()
{
    TImageData image;
    NewImage(8, 8, TImageFormat::Gray8, image);
    platform::MemoryStream jpeg;
    SaveImageToStream("jpg", jpeg, image);
    jpeg.SetPosition(0);
    return jpeg;
}

platform::Bytes SavedForm(const platform::TJPEGImage& image)
{
    platform::MemoryStream jpeg;
    if (!image.Empty())
        image.SaveToStream(jpeg);
    return jpeg.TakeData();
}

std::int64_t ExifSegmentSize(platform::MemoryStream& jpeg)
{
    jpeg.SetPosition(0);
    TJPEGHeaderParser segments = EnumerateJPEGSegments(jpeg, {JPEGMarker::APP1});
    while (segments.MoveNext())
        if (segments.GetCurrent().IsExif())
            return std::ssize(segments.GetCurrent().Data);
    return 0;
}

/// Whether the block that the rewrite wrote leaves room for our name: for IFD0 laid out anew with
/// one entry more, and for the name's value. The writer may give our name up only where that does
/// not fit one segment. Where it then gave up more as well, a pixel dimension that it added or the
/// thumbnail, the block shrank only after our name had given way, and says nothing of its room.
bool LeftRoomForOurName(TExifData& written, platform::MemoryStream& jpeg, platform::ByteView thumbnail)
{
    const bool hasWidth = written.Details().Find(ExifTag::PixelXDimension) != nullptr;
    const bool hasHeight = written.Details().Find(ExifTag::PixelYDimension) != nullptr;
    if (hasWidth != hasHeight || !std::ranges::equal(SavedForm(written.Thumbnail()), thumbnail))
        return false;
    const std::int64_t need = TiffDirectorySize(written.General().Count() + 1) + std::ssize(Software) + 1;
    return ExifSegmentSize(jpeg) + need <= std::int64_t{MaxSegmentDataSize};
}

} // namespace

void fuzz::TryInput(ByteView input)
{
    static const platform::MemoryStream bare = BareJpeg();

    platform::MemoryStream rewritten;
    std::string sourceSoftware;
    platform::Bytes sourceThumbnail;
    const bool carried = Accepts([&] {
        platform::MemoryStream source({input.begin(), input.end()});
        platform::MemoryStream target = bare;
        TExifData data;
        data.LoadFromJPEGStream(source);
        sourceSoftware = data.Get(ExifProperty::Software);
        sourceThumbnail = SavedForm(data.Thumbnail());
        data.Set(ExifProperty::Software, Software);
        data.RewriteJPEGStream(target, rewritten);
    });
    if (!carried)
        return Check(rewritten.Size() == 0, "a refusal writes nothing");

    TExifData again;
    Check(Accepts([&] {
              rewritten.SetPosition(0);
              again.LoadFromJPEGStream(rewritten);
              again.XMPPacket();
              again.MakerNote();
          }),
          "an accepted rewrite reads back");
    if (const std::string arrived = again.Get(ExifProperty::Software); arrived != Software) {
        Check(arrived == sourceSoftware, "the Software that gives way to the block is the source's own");
        Check(!LeftRoomForOurName(again, rewritten, sourceThumbnail),
              "the software's name arrives where the block has room for it");
    }

    TImageData image;
    rewritten.SetPosition(0);
    Check(LoadImageFromStream(rewritten, image), "the image is still there");
}
