/*
 * Loads pictures as 32-bit A8R8G8B8 and saves or encodes them in the format that the file name
 * calls for. Icons and cursors, told by name alone, are handled here through the icon classes;
 * other files go through the registered formats. The two limit functions choose by name in the
 * same way, so their answers fit a later save to that path. Saving under a name without a format
 * answers false, while an icon that is too large throws.
 */
#include "app/logic/ImageFiles.h"

#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/graphics/ImagingComponents.h"
#include "ImageLib/graphics/u_format_ico.h"
#include "app/logic/Paths.h"
#include "platform/base/FileReplacement.h"

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

namespace app {
namespace {

using namespace imaging;
using platform::IconSideOf;

/// The deepest entry, and among those the largest. The list's own sorting would put one of 256
/// pixels last, since it goes by the stored bytes.
const TIconCursorImage& BestEntryOf(const TIconCursorList& list)
{
    // Depth outweighs size: 16 x 16 at 32 bits ranks (32, 32) and beats 48 x 48 at 8 bits with (8,
    // 96).
    const auto rank = [&](int index) {
        const TIconEntryInfo info = list.GetItem(index).GetEntryInfo();
        return std::pair(info.BitDepth, IconSideOf(info.Width) + IconSideOf(info.Height));
    };
    // The list must hold at least one entry, as item 0 is the starting choice. Among equals the
    // first one stays.
    int best = 0;
    for (int i = 1; i < list.Count(); ++i)
        if (rank(i) > rank(best))
            best = i;
    return list.GetItem(best);
}

bool LoadIcon(const fs::path& path, TImageData& image)
{
    // The former picture is released first, so it is gone even if the loading fails.
    FreeImage(image);
    TIconCursorList list;
    list.LoadFromFile(path);
    const TIconCursorImage& entry = BestEntryOf(list);
    const TIconEntryInfo info = entry.GetEntryInfo();
    platform::Bitmap canvas(IconSideOf(info.Width), IconSideOf(info.Height), platform::TPixelFormat::pf32bit);
    entry.Draw(canvas, 0, 0);
    BitmapToImageData(canvas, image);
    return true;
}

/// Files use a single channel of floats for gray, which the conversion alone would turn into red.
void ConvertForApplication(TImageData& image)
{
    // Must be read before the conversion, which replaces the format that it asks about.
    const bool isGray = image.Info().IsFloatingPoint && image.Info().ChannelCount == 1;
    ConvertImage(image, TImageFormat::A8R8G8B8);
    if (!isGray)
        return;
    // The gray value arrives in red alone and is copied to the other channels: red 200 becomes
    // 200, 200, 200, fully opaque.
    for (std::uint8_t* pixel = image.Bits.begin(); pixel != image.Bits.end(); pixel += sizeof(TColor32)) {
        const std::uint8_t gray = platform::Load<TColor32Rec>(pixel).R;
        platform::Store(pixel, TColor32Rec{gray, gray, gray, Opaque});
    }
}

bool EncodeIcon(const TImageData& image, platform::Stream& output)
{
    if (!IsImageValid(image))
        return false;
    // The longer side decides, and the check comes before any bitmap is made. An invalid image
    // answers false instead of throwing.
    if (std::max(image.Width, image.Height) > platform::LargestIconSide)
        throw EImageTooLarge(
            fmt::format("An icon cannot be larger than {0} x {0} pixels.", platform::LargestIconSide));
    platform::Bitmap bitmap;
    ImageDataToBitmap(ConvertedImage(image, TImageFormat::A8R8G8B8), bitmap);
    platform::Icon::Masked(bitmap, bitmap.TransparentColor()).SaveToStream(output);
    return true;
}

bool SaveIcon(const fs::path& path, const TImageData& image)
{
    // The icon is encoded in memory first, so a picture that cannot become an icon leaves an
    // existing file untouched.
    platform::MemoryStream content;
    if (!EncodeIcon(image, content))
        return false;
    platform::ReplaceFile(path, content.Data());
    return true;
}

} // namespace

bool IsIconFile(const fs::path& path)
{
    const QString type = TypeOf(path);
    return type == "ICO" || type == "CUR";
}

bool LoadImageFile(const fs::path& path, TImageData& image)
{
    if (IsIconFile(path))
        return LoadIcon(path, image);

    // Told in advance, the JPEG codec decodes straight into our format and spares the conversion.
    const ScopedOptions options;
    if (DetectFileFormat(path) == "jpg")
        SetOption(OptionLoadFormat, static_cast<OptionValue>(TImageFormat::A8R8G8B8));

    const LoadLimit limit;
    if (!LoadImageFromFile(path, image))
        return false;
    // Runs for every format, because the option above is set for JPEG only.
    ConvertForApplication(image);
    return true;
}

bool SaveImageFile(const fs::path& path, const TImageData& image)
{
    Require(!path.empty(), "the file name must not be empty");
    if (IsIconFile(path))
        return SaveIcon(path, image);
    TImageFileFormat* format = FindFormatByFileName(path);
    // The format takes a list of images, here a list of one. Without a format for the name nothing
    // is written.
    return format && format->SaveToFile(path, {&image, 1}, true);
}

int LargestSideFor(const fs::path& path)
{
    if (IsIconFile(path))
        return platform::LargestIconSide;
    const TImageFileFormat* format = FindFormatByFileName(path);
    // An unknown format sets no limit here; it is SaveImageFile that answers false for it.
    return format ? format->LargestSide() : std::numeric_limits<int>::max();
}

std::int64_t MostPixelsFor(const fs::path& path)
{
    constexpr TImageFormat Held = TImageFormat::A8R8G8B8;
    const std::int64_t held = LargestPixelCount(Held);
    const TImageFileFormat* format = IsIconFile(path) ? nullptr : FindFormatByFileName(path);
    // A format may store pixels differently from the way they are held in memory, so both limits
    // apply and the smaller one counts. For icons and unknown formats only the limit in memory
    // remains.
    const TImageFormat saved = format ? format->SavedFormatOf(Held) : TImageFormat::Unknown;
    return saved == TImageFormat::Unknown ? held : std::min(held, LargestPixelCount(saved));
}

bool EncodeImageFile(const fs::path& path, const TImageData& image, platform::Stream& output)
{
    // The path only selects the format, as in SaveImageFile; the bytes go to the stream and no
    // file is touched.
    if (IsIconFile(path))
        return EncodeIcon(image, output);
    TImageFileFormat* format = FindFormatByFileName(path);
    return format && format->SaveToStream(output, {&image, 1}, true);
}

} // namespace app
