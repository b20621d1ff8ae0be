/*
 * Checks which codecs and option defaults the library offers without any setup by the test. One
 * test walks the Codecs table in step with GetFormatByIndex, compares each entry's properties and
 * lookups, and hands the format to ExpectDetected, which writes a small file and has its format
 * told from the content. The other test goes through the option ids from zero up and compares
 * their values with a table of defaults.
 */
#include "ImageLib/core/FormatRegistry.h"
#include "platform/base/Text.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <map>

namespace imaging {
namespace {

using namespace support;

struct Codec {
    std::string_view Name;
    std::string_view Masks;
    bool CanSave;
    bool IsMultiImage;
};

// The position counts: entry 0 must be what GetFormatByIndex(0) returns, so a codec registered in
// between shifts the rest of the table.
constexpr Codec Codecs[] = {
    {"Windows Bitmap Image", "*.bmp,*.dib", true, false},
    {"Joint Photographic Experts Group Image", "*.jpg,*.jpeg,*.jfif,*.jpe,*.jif", true, false},
    {"Portable Network Graphics", "*.png", true, false},
    {"Multiple Network Graphics", "*.mng", true, true},
    {"JPEG Network Graphics", "*.jng", true, false},
    {"Graphics Interchange Format", "*.gif", true, true},
    {"DirectDraw Surface", "*.dds", true, true},
    {"Truevision Targa Image", "*.tga", true, false},
    {"Portable Bit Map", "*.pbm", false, false},
    {"Portable Gray Map", "*.pgm", true, false},
    {"Portable Pixel Map", "*.ppm", true, false},
    {"Portable Arbitrary Map", "*.pam", true, false},
    {"Portable Float Map", "*.pfm", true, false},
    {"JPEG 2000 Image", "*.jp2,*.j2k,*.j2c,*.jpx,*.jpc", true, false},
    {"Tagged Image File Format", "*.tif,*.tiff", true, true},
    {"Photoshop Image", "*.psd,*.pdd", true, false},
    {"ZSoft Paintbrush Image", "*.pcx", false, false},
    {"X Window Pixmap", "*.xpm", false, false},
};

void ExpectDetected(const TImageFileFormat& format)
{
    const TempFolder folder;
    const std::string extension = format.DefaultExtension();
    const std::filesystem::path file = folder / ("image." + extension);
    // Formats without a writer, such as pbm, pcx and xpm, get their file from ImageMagick.
    if (format.CanSave())
        SaveWithCodec(file, GradientImage(16, 16));
    else
        WriteWithMagick(file, GradientImage(16, 16));
    EXPECT_EQ(DetectFileFormat(file), extension);
    // Under a name that claims another format the answer must stay the same.
    std::filesystem::rename(file, folder / "misnamed.tga");
    EXPECT_EQ(DetectFileFormat(folder / "misnamed.tga"), extension);
}

TEST(Startup, RegistersTheCodecsInOrder)
{
    int index = 0;
    for (const Codec& codec : Codecs) {
        SCOPED_TRACE(codec.Name);
        const TImageFileFormat* format = GetFormatByIndex(index++);
        // Stops the test if too few formats are registered, since the next lines dereference the
        // pointer.
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->Name(), codec.Name);
        EXPECT_TRUE(format->CanLoad());
        EXPECT_EQ(format->CanSave(), codec.CanSave);
        EXPECT_EQ(format->IsMultiImage(), codec.IsMultiImage);
        const auto masks = platform::Split(codec.Masks, ',');
        EXPECT_TRUE(std::ranges::equal(format->Masks(), masks));
        for (const std::string_view mask : masks) {
            // Drops the "*.", so "*.jpg" gives "JPG"; the capitals check that the lookups ignore
            // case.
            const std::string extension = platform::ToUpperAscii(mask.substr(2));
            EXPECT_EQ(FindFormatByExtension(extension), format);
            // The dot in the folder's name must not be taken for the start of the extension.
            EXPECT_EQ(FindFormatByFileName("a.png/b." + extension), format);
        }
        ExpectDetected(*format);
    }
    // The index now equals the table's length, so a format registered beyond the table fails here.
    EXPECT_EQ(GetFormatCount(), index);
    EXPECT_EQ(FindFormatByExtension("ico"), nullptr);
}

TEST(Startup, GivesEachOptionItsDefault)
{
    const std::map<int, OptionValue> defaults{
        {10, 90}, {11, 0},  {12, -1}, {13, 0}, {14, 0},  {15, 0},    {16, 0},  {17, 0},  {18, 0},
        {19, 0},  {20, 1},  {21, 1},  {25, 5}, {26, 5},  {28, 0},    {29, 0},  {30, 5},  {31, 5},
        {32, 90}, {33, 0},  {40, 0},  {41, 5}, {42, 5},  {43, 90},   {44, 0},  {50, -1}, {51, -1},
        {55, 80}, {56, -1}, {57, 0},  {65, 1}, {70, -1}, {128, 255}, {129, 0}, {130, 0}, {131, 1}};
    // An id that the table lacks must be InvalidOption, so a new option in this range needs an
    // entry above.
    for (int id = 0; id <= OptionResampleFilter; ++id) {
        // These report on the last load.
        if (id >= OptionDDSLoadedCubeMap && id <= OptionDDSLoadedDepth)
            EXPECT_NE(GetOption(id), InvalidOption) << id;
        else
            EXPECT_EQ(GetOption(id), defaults.contains(id) ? defaults.at(id) : InvalidOption) << id;
    }
}

} // namespace
} // namespace imaging
