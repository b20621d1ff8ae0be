/*
 * Checks XPM reading from two sides: files written by ImageMagick and Netpbm, and small texts
 * built in the test whose decoded colors are known. The texts show how keys, color names and
 * contexts turn into pixels, and which headers, rows and color numbers raise an exception.
 */
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/Files.h"

namespace imaging {
namespace {

using namespace support;

TColor32 ColorOf(const std::string& contexts)
{
    // A one-pixel image with one color. The quotes inside the second comment must be skipped with
    // it, or `pixels` would be taken for the row.
    return ColorsIn("xpm", "/* XPM */\n\"1 1 1 1\"\n\"a " + contexts + "\"\n/* the \"pixels\" */\n\"a\"")
        .at(0);
}

TEST(Xpm, ReadsWhatOthersWrite)
{
    ExpectReadsMagick("xpm", {{"-colors", "200", "-depth", "8"}});
    ExpectReadsNetpbm({{"ppmtoxpm", "-hexonly"}});
}

TEST(Xpm, ReadsTheNamesThatMagickGivesToColors)
{
    const TempFolder folder;
    const TImageData image =
        ImageOfColors(3, 2, {0xFF7F7F7F, 0xFF030303, 0xFF2F4F4F, 0xFFFF6347, 0xFF8B0000, 0xFFCD853F});
    WriteWithMagick(folder / "a.xpm", image, {"-depth", "8"});
    // Without a name in the file, the comparison below would pass on hexadecimal colors alone.
    ASSERT_NE(ReadText(folder / "a.xpm").find(" c tomato"), std::string::npos);
    EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "a.xpm"), image, 1));
}

TEST(Xpm, RefusesWhatItCannotDecode)
{
    ExpectRefused(
        "xpm", {"/* XPM */\n\"1 2 1 1\"\n\"a c red\"\n\"a\"", "/* XPM */\n\"1 x 1 1\"\n\"a c red\"\n\"a\""});
    EXPECT_ANY_THROW(ColorOf("c #FFFF00000000"));
}

TEST(Xpm, MapsKeysToNamedAndNumberedColors)
{
    const std::string text = "/* XPM */\r\n\"5 1 5 2\",\r\"aa c Red\",\n\"aA c None\",\n\"aa c blue\",\n"
                             "\"   c #102030\",\n\"bb c #F80\",\n/* pixels */\n\"aaaA  bb??\"};";
    EXPECT_EQ(ColorsIn("xpm", text), (Colors{0xFFFF0000, 0, 0xFF102030, 0xFFFF8800, 0}));
}

TEST(Xpm, TakesTheFirstContextThatNamesAColor)
{
    // Names may contain spaces. In `m white c blue` the earlier context wins, while `s` names no
    // color and is passed over. Unknown names such as `red5` give 0, not an error.
    const std::pair<std::string, TColor32> cases[] = {
        {"c gray", 0xFFC0C0C0},
        {"c Grey100", 0xFFFFFFFF},
        {"c light slate grey m white", 0xFF778899},
        {"c red3", 0xFFCD0000},
        {"c HotPink3", 0xFFCD6090},
        {"s border c blue", 0xFF0000FF},
        {"m white c blue", 0xFFFFFFFF},
        {"c red5", 0},
        {"c gray101", 0},
        {"", 0},
    };
    for (const auto& [contexts, color] : cases)
        EXPECT_EQ(ColorOf(contexts), color) << contexts;
}

} // namespace
} // namespace imaging
