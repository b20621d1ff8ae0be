/*
 * Checks the mask, extension, checksum, level-count and clipping helpers against fixed results.
 * The tests share no state and pass literals straight to the functions. Many rows are edge cases:
 * empty names, an image without width, a size whose sum overflows.
 */
#include "ImageLib/core/ImagingUtility.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

TEST(FileNames, AreMatchedAgainstMasks)
{
    // An empty mask accepts a name and "?" accepts an empty one, so neither demands a character.
    const struct {
        std::string_view Name, Mask;
        bool Matches;
    } cases[] = {{"photo.jpg", "*.JPG", true},
                 {"photo.jpg.txt", "*.jpg", false},
                 {"", "*", true},
                 {"", "?", true},
                 {"", "a", false},
                 {"x", "", true},
                 {"aXbYc", "a*b*c", true},
                 {"abbc", "a*b*c", true},
                 {"abcd", "a*b*c", false}};
    for (const auto& [name, mask, matches] : cases)
        EXPECT_EQ(MatchFileNameMask(name, mask, false), matches) << name << " against " << mask;
    EXPECT_FALSE(MatchFileNameMask("photo.jpg", "*.JPG", true));

    EXPECT_EQ(GetFileExt("archive.tar.gz"), "gz");
    EXPECT_EQ(GetFileExt("a.b/noext"), "");
}

TEST(Crc32, GivesTheStandardCheckValueHoweverTheBytesAreDivided)
{
    const ByteView digits = platform::AsBytes("123456789");
    // Cuts at 0 and 9 leave one part empty, which must not change the running value.
    for (std::size_t cut = 0; cut <= digits.size(); ++cut) {
        std::uint32_t crc = ~0u;
        CalcCrc32(crc, digits.first(cut));
        CalcCrc32(crc, digits.subspan(cut));
        EXPECT_EQ(~crc, 0xCBF43926);
    }
}

TEST(MipMaps, AreCounted)
{
    EXPECT_EQ(GetNumMipMapLevels(256, 256), 9);
    EXPECT_EQ(GetNumMipMapLevels(5, 3), 3);
    EXPECT_EQ(GetNumMipMapLevels(0, 16), 0);
    // The depth halves until it stays at 1: 8 + 4 + 2 + 1 = 15, and 4 + 2 + 1 + 1 + 1 = 9.
    EXPECT_EQ(GetVolumeLevelCount(8, 4), 15);
    EXPECT_EQ(GetVolumeLevelCount(4, 5), 9);
}

TEST(Clipping, KeepsSourceAndTargetPaired)
{
    constexpr TRect Clip{0, 0, 100, 100};
    Region from{-3, -5, 10, 10};
    Point corner{2, -2};
    ClipCopyBounds(from, corner, 100, 100, Clip);
    EXPECT_EQ(from, (Region{0, 0, 7, 5}));
    EXPECT_EQ(corner, (Point{5, 3}));

    from = {0, -10, 100, 100};
    Region to{-20, 0, 200, 50};
    // The scale is 2 across and 1/2 down: 20 target columns cut at the left cost 10 source
    // columns, and 10 source rows above the image cost 5 target rows.
    ClipStretchBounds(from, to, 100, 70, {0, 0, 180, 30});
    EXPECT_EQ(from, (Region{10, 0, 90, 50}));
    EXPECT_EQ(to, (Region{0, 5, 180, 25}));

    // 90 plus the greatest int would overflow, yet the height must become 10. A region wholly
    // outside gets a negative width, here -5 + 3 = -2.
    Region region{-5, 90, 3, std::numeric_limits<int>::max()};
    ClipRectBounds(region, Clip);
    EXPECT_EQ(region, (Region{0, 90, -2, 10}));
}

} // namespace
} // namespace imaging
