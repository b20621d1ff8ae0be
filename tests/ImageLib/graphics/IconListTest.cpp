/*
 * Checks the icon list through the bytes it writes, the errors it throws and the pictures that
 * ImageMagick reads from its files. The fixture gives each test a list of three blank images with
 * 4, 8 and 32 bits, and the byte offsets and expected depths depend on that order. Saved and Load
 * carry whole files through memory, so a test can take a good file, patch a few bytes and load it
 * again.
 */
#include "ImageLib/graphics/u_format_ico.h"

#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace platform;
using namespace support;
using enum TIconDepth;
using testing::ElementsAre;

// The first image's data follows the 6-byte file header and one 16-byte entry for each image. The
// offset of 54 therefore holds only while the list has three images.
constexpr std::size_t FirstBlock = 6 + 3 * 16;

// Compares the whole message, so the wording and line ends of the errors are fixed by these tests.
auto FailsWith(const std::string& message)
{
    return testing::ThrowsMessage<EIconException>(testing::StrEq(message));
}

class IconList : public testing::Test {
protected:
    IconList()
    {
        // The sizes all differ, which gives sorting by size a single right answer: 16 x 16 comes
        // below 17 x 16, and that below 32 x 32.
        list.Add(icd4Bit, 16, 16);
        list.Add(icd8Bit, 32, 32);
        list.Add(icd32Bit, 17, 16);
    }

    Bytes Saved()
    {
        MemoryStream file;
        list.SaveToStream(file);
        return file.TakeData();
    }

    void Load(Bytes content)
    {
        MemoryStream file(std::move(content));
        list.LoadFromStream(file);
    }

    std::vector<int> Depths() const
    {
        std::vector<int> depths(list.Count());
        for (int i = 0; i < list.Count(); ++i)
            depths[i] = list.GetItem(i).GetEntryInfo().BitDepth;
        return depths;
    }

    TIconCursorList list;
};

TEST_F(IconList, RefusesABadHeader)
{
    // In order: a count of 65, a count of zero, a kind of 3, a first word other than zero, and a
    // header one byte short.
    for (const Bytes& header : {Bytes{0, 0, 1, 0, 65, 0},
                                {0, 0, 1, 0, 0, 0},
                                {0, 0, 3, 0, 1, 0},
                                {1, 0, 1, 0, 1, 0},
                                {0, 0, 1, 0, 1}})
        EXPECT_THAT([&] { Load(header); }, FailsWith("Not a valid icon file header."));
}

TEST_F(IconList, KeepsTheEntriesBesideABadOne)
{
    const std::string corrupt = "Can not load icon from file: The file could be corrupt.";
    const Bytes sound = Saved();
    // Each row spoils one field of the first image. Load then throws, but only after the other two
    // are in the list, so a caller that catches the exception can still use them.
    for (const auto& [offset, value, message] : {
             std::tuple<std::size_t, std::uint32_t, std::string>{6 + 8, 0xFFFFFFFF,
                                                                 corrupt}, // the block's size
             {FirstBlock + 4, 0x7FFFFFFF, corrupt},                        // the width
             {FirstBlock + 32, 0xFFFFFFFF, corrupt},                       // the number of colours
         }) {
        Bytes file = sound;
        StoreLE(&file[offset], value);
        EXPECT_THAT(
            [&] { Load(file); },
            FailsWith("Some icons could not be loaded due to the following errors: \r\n" + message + "\r\n"));
        EXPECT_THAT(Depths(), ElementsAre(8, 32));
    }
    Bytes file = sound;
    // At 16 bits a width of 16 would need 16 * 32 = 512 bytes of pixels, more than the whole block
    // has. With a width of 1 the rows fit, and the depth is what gets refused.
    file[FirstBlock + 4] = 1;
    file[FirstBlock + 14] = 16;
    EXPECT_THAT([&] { Load(file); },
                testing::ThrowsMessage<EIconException>(testing::HasSubstr("(BPP = 16)")));
}

TEST_F(IconList, SortsAndEdits)
{
    // True sorts downwards and false upwards.
    list.Sort(IconSortKey::SizeThenDepth, true);
    EXPECT_THAT(Depths(), ElementsAre(8, 32, 4));
    list.Sort(IconSortKey::DepthThenSize, false);
    EXPECT_THAT(Depths(), ElementsAre(4, 8, 32));

    int changes = 0;
    TIconCursorList copy;
    copy.Assign(list);
    // Set after Assign, so that the count covers only the insertion and the removal.
    copy.OnChange = [&](TIconCursorList&) { ++changes; };
    copy.Insert(1, std::make_unique<TIconCursorImage>(copy, icd1Bit, 8, 8));
    EXPECT_EQ(copy.Remove(copy.GetItem(0)), 0);
    EXPECT_EQ(changes, 2);
    // The new 8 x 8 image now comes first in a list of three again. Its block takes 40 bytes of
    // header, 8 for two palette colours, and 32 each for the colour and mask rows, which are
    // padded to 4 bytes. The next image starts behind it.
    EXPECT_EQ(copy.GetItem(1).GetEntryInfo().DataOffset, FirstBlock + 40 + 8 + 32 + 32);

    // The index is checked before the pointer. Index 3 equals the count and is refused, so Insert
    // can't append.
    EXPECT_THAT([&] { list.Insert(3, nullptr); }, FailsWith("Icon list index out of bounds: (3)"));
    EXPECT_THAT([&] { list.Insert(0, nullptr); }, FailsWith("Can not add Nil entries to icon list."));
    EXPECT_THAT([&] { list.Remove(copy.GetItem(0)); }, FailsWith("Icon list index out of bounds: (-1)"));
    EXPECT_THROW(list.Add(icd8Bit, 257, 1), EIconException);
    list.Clear();
    EXPECT_THROW(Saved(), EIconException);
}

TEST_F(IconList, BlankImagesHaveTheirPalettes)
{
    const TIconCursorImage& image = list.GetItem(1);
    // Black is found at the last entry, so code must not assume that it has index 0.
    EXPECT_EQ(image.IndexOfColor(0), 255);
    EXPECT_EQ(image.CountColorPixels(0), 32 * 32);
    EXPECT_EQ(image.GetPaletteColor(43), 0x00734Au);
    EXPECT_EQ(image.GetPaletteColor(245), 0xD4F0FFu);
    EXPECT_THAT([&] { image.GetPaletteColor(256); }, FailsWith("Palette index out of range: (Index = 256)"));
}

TEST_F(IconList, ImageMagickReadsAnEditedImageOfEveryDepth)
{
    const TempFolder folder;
    list.Clear();
    TIconCursorImage& first = list.Add(icd1Bit, 3, 1);
    // Black in the mask makes a pixel opaque. Pixel 0 keeps the blank mask and stays transparent,
    // which gives the three expected pixels: clear, white and black.
    first.EditBitmaps([](Bitmap& color, Bitmap& mask) {
        color.SetPixel(1, 0, White);
        mask.SetPixel(1, 0, Black);
        mask.SetPixel(2, 0, Black);
    });
    Icon icon;
    first.AssignTo(icon);
    // Assign must also take over the icon's size, as each 9 x 9 image is expected to read back as
    // 3 x 1.
    for (const TIconDepth depth : {icd4Bit, icd8Bit, icd8BitGray, icd24Bit, icd32Bit})
        list.Add(depth, 9, 9).Assign(icon);
    list.SaveToFile(folder / "all.ico");
    list.GetItem(2).SaveToFile(folder / "one.ico");

    const TImageData expected = ImageOfColors(3, 1, {0, 0xFFFFFFFF, 0xFF000000});
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "all.ico", i), expected)) << i;
    EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "one.ico"), expected));
}

TEST_F(IconList, ACursorKeepsItsHotspot)
{
    Bytes file = Saved();
    // In a cursor file, the two words at offsets 4 and 6 of an entry hold the hotspot instead of
    // the planes and bit count. Writing the low bytes is enough, since the high ones are already
    // zero.
    file[2] = IconFileHeader::Cursors;
    file[6 + 4] = 5;
    file[6 + 6] = 7;
    Load(file);
    EXPECT_EQ(Saved(), file);
    // Editing the bitmaps must not lose the hotspot, so the check comes after an edit.
    list.GetItem(0).EditBitmaps([](Bitmap& color, Bitmap&) { color.Fill(White); });
    Icon cursor;
    list.GetItem(0).AssignTo(cursor);
    EXPECT_EQ(cursor.CursorHotspot(), (Hotspot{5, 7}));
}

} // namespace
} // namespace imaging
