/*
 * Loads the input as an icon list, sorts it and draws its first entry, which becomes the reference
 * for two round trips. The first saves the whole list, the second encodes the converted and
 * resized picture as an icon file. Each saved stream is loaded again and its first entry drawn,
 * and size and pixels must match exactly.
 */
#include "fuzz/Harness.h"

#include "ImageLib/graphics/ImagingComponents.h"
#include "ImageLib/graphics/u_format_ico.h"
#include "app/logic/ImageFiles.h"

using namespace imaging;
using namespace platform;

namespace {

TImageData Drawn(const TIconCursorImage& entry)
{
    const TIconEntryInfo info = entry.GetEntryInfo();
    Bitmap canvas(IconSideOf(info.Width), IconSideOf(info.Height), TPixelFormat::pf32bit);
    entry.Draw(canvas, 0, 0);
    TImageData image;
    BitmapToImageData(canvas, image);
    return image;
}

void ExpectPicture(Stream& saved, const TImageData& expected)
{
    // This load runs outside Accepts: what our own code saved may not be refused.
    TIconCursorList list;
    list.LoadFromStream(saved);
    const TImageData loaded = Drawn(list.GetItem(0));
    fuzz::Check(loaded.Whole() == expected.Whole(), "it has the size that was saved");
    fuzz::Check(std::ranges::equal(loaded.Bits, expected.Bits), "it has the pixels that were saved");
}

} // namespace

void fuzz::TryInput(ByteView input)
{
    MemoryStream file({input.begin(), input.end()});
    TIconCursorList list;
    // A load that fails keeps the entries that it could read, and they must be sound too.
    Accepts([&] { list.LoadFromStream(file); });
    if (list.Count() == 0)
        return;

    // Sorting comes before drawing, because ExpectPicture compares with item 0 of the saved list.
    list.Sort(IconSortKey::DepthThenSize, true);
    const TImageData image = Drawn(list.GetItem(0));
    MemoryStream savedList;
    list.SaveToStream(savedList);
    ExpectPicture(savedList, image);

    const TImageData resized = ConvertedAndResized(image);
    MemoryStream savedImage;
    Check(app::EncodeImageFile("resized.ico", resized, savedImage), "a resized image can be saved");
    ExpectPicture(savedImage, resized);
}
