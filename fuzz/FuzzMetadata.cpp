#include "fuzz/Harness.h"

#include "ImageLib/core/FormatRegistry.h"
#include "metadata/exif/ReaderWriter.Exif.h"

using namespace imaging;
using namespace metadata;

namespace {

platform::MemoryStream BareJpeg()
{
    TImageData image;
    NewImage(8, 8, TImageFormat::Gray8, image);
    platform::MemoryStream jpeg;
    SaveImageToStream("jpg", jpeg, image);
    jpeg.SetPosition(0);
    return jpeg;
}

} // namespace

void fuzz::TryInput(ByteView input)
{
    constexpr std::string_view Software = "Skalora";
    static const platform::MemoryStream bare = BareJpeg();

    platform::MemoryStream rewritten;
    const bool carried = Accepts([&] {
        platform::MemoryStream source({input.begin(), input.end()});
        platform::MemoryStream target = bare;
        TExifData data;
        data.LoadFromJPEGStream(source);
        data.Set(ExifProperty::Software, Software);
        data.RewriteJPEGStream(target, rewritten);
    });
    if (!carried)
        return Check(rewritten.Size() == 0, "a refusal writes nothing");

    TExifData again;
    rewritten.SetPosition(0);
    again.LoadFromJPEGStream(rewritten);
    again.XMPPacket();
    again.MakerNote();
    Check(again.Get(ExifProperty::Software) == Software, "the software's name arrives");

    TImageData image;
    rewritten.SetPosition(0);
    Check(LoadImageFromStream(rewritten, image), "the image is still there");
}
