/*
 * Tests what the base class for file formats adds around a codec, using a tiny codec that the
 * tests can drive into failure at will. The base class checks the signature, opens and names files
 * and wraps errors, while the codec only reads or writes lines of gray pixels. Saves are checked
 * for leaving old files intact, loads for restoring the stream and for keeping to the memory
 * limit. The fixture gives each test its own folder, codec and list of images.
 */
#include "ImageLib/core/FileFormat.h"

#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

#include <gmock/gmock.h>

namespace imaging {
namespace {

using namespace support;
using namespace testing;

/// "#", then any number of gray lines, each a 16-bit width and as many pixels as there are.
class LinesFormat : public TImageFileFormat {
public:
    LinesFormat()
        : TImageFileFormat({.Name = "Lines",
                            .Masks = "*.lin, *.lines",
                            .CanLoad = true,
                            .CanSave = true,
                            .SupportedFormats = {TImageFormat::Gray8}})
    {
    }

    // The position must stay where it is, because `LoadImages` skips the `#` itself.
    bool TestFormat(IOHandle handle) const override { return PeekInput(handle, 1) == Bytes{'#'}; }

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/) override
    {
        ByteReader in(GetCurrentIO(), handle);
        // The loop's increment fills the image that the body has just added. The bytes 0, 1, 42
        // make a line one pixel wide with the value 42, and pixels missing at the end become 0.
        for (in.Skip(1); !in.AtEnd(); in.ReadOrZero(images.back().Bits))
            NewImage(in.U16BE(), 1, TImageFormat::Gray8, images.emplace_back());
        return true;
    }

    bool SaveImages(IOHandle handle, ImageSpan images, int index) override
    {
        ByteWriter out(GetCurrentIO(), handle);
        out.WriteText("#");
        // The signature is already written here, so a failed conversion happens after output has
        // begun.
        const CompatibleImage image = MakeCompatible(images[index]);
        if (!image)
            return false;
        // The width has 16 bits, so an image 70000 pixels wide fails here with an exception, not
        // with `false`.
        out.U16BE(image->Width);
        out.Write(image->Bits);
        return true;
    }

    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override
    {
        // Floating-point images stay as they are. They then match no supported format, which gives
        // the tests a save that returns `false`.
        if (!info.IsFloatingPoint)
            ConvertImage(image, TImageFormat::Gray8);
    }
};

struct FileFormat : Test {
    bool Save(const char* name, const TImageData& image)
    {
        return Format.SaveToFile(Folder / name, {&image, 1}, true);
    }

    TempFolder Folder;
    LinesFormat Format;
    TDynImageDataArray Images;
};

TEST_F(FileFormat, AFailedSaveLeavesTheFileAsItWas)
{
    WriteFile(Folder / "a.lin", "old");
    EXPECT_FALSE(Save("a.lin", NoiseImage(1, 1, TImageFormat::R32F)));
    EXPECT_THROW(Save("a.lin", NoiseImage(70000, 1)), EImagingError);
    // The first limit fails a write of the codec's, the second only the final flush.
    for (const std::size_t size : {100, 20000}) {
        const FileSizeLimit limit(size);
        EXPECT_THROW(Save("a.lin", NoiseImage(20000, 1)), EImagingError);
        EXPECT_THROW(Save("new.lin", NoiseImage(20000, 1)), EImagingError);
    }
    EXPECT_EQ(ReadText(Folder / "a.lin"), "old");
    // Neither `new.lin` nor a temporary file may remain after the failures.
    EXPECT_THAT(Folder.Files(), ElementsAre("a.lin"));
}

TEST_F(FileFormat, SeveralImagesGoIntoNumberedFiles)
{
    // Gray 0x61 is the letter `a`, so the pixel can be checked as text at the end of the file.
    Images.push_back(ImageOfColors(1, 1, {0xFF616161}));
    Images.push_back(ImageOfBytes(1, 1, TImageFormat::Gray8, {'b'}));
    ASSERT_TRUE(Format.SaveToFile(Folder / "out.lin", Images, false));
    ASSERT_TRUE(Format.SaveToFile(Folder / "first.lin", Images, true));
    EXPECT_THAT(Folder.Files(), ElementsAre("first.lin", "out000.lin", "out001.lin"));
    EXPECT_THAT(ReadText(Folder / "first.lin"), EndsWith("a"));
    EXPECT_THAT(ReadText(Folder / "out001.lin"), EndsWith("b"));
    // Conversion for saving works on a copy and leaves the caller's image in its format.
    EXPECT_EQ(Images[0].Format, TImageFormat::A8R8G8B8);
}

TEST_F(FileFormat, ARejectedFileIsNamedAsItIs)
{
    // The percent sign and braces would spoil the message if the name were used as a format
    // string.
    const std::string file = WriteFile(Folder / "100%s {}.lin", "other");
    EXPECT_THAT([&] { Format.LoadFromFile(file, Images, true); },
                ThrowsMessage<EImagingError>("Error while loading images from file \"" + file +
                                             "\" (file format: lin). Exception Message: File \"" + file +
                                             "\" is not valid image in \"Lines\" format."));
}

TEST_F(FileFormat, AFailedLoadPutsTheStreamBack)
{
    // Read from position 1, the signature matches, but only one of the two width bytes follows.
    // The failure comes after bytes were consumed.
    platform::MemoryStream stream({'x', '#', 0});
    stream.SetPosition(1);
    EXPECT_THROW(Format.LoadFromStream(stream, Images, true), EImagingError);
    EXPECT_EQ(stream.Position(), 1);
}

TEST_F(FileFormat, ALoadStopsAtTheLimit)
{
    // Two lines of one pixel each, then a line that claims 0xC800 = 51200 pixels and has none.
    // That claim exceeds the limit of 1000.
    const auto file = WriteFile(Folder / "a.lin", Bytes{'#', 0, 1, 42, 0, 1, 43, 200, 0});
    const ScopedOptions scope;
    SetOption(OptionLoadFormat, static_cast<int>(TImageFormat::A8R8G8B8));
    const LoadLimit limit(1000);
    EXPECT_THROW(Format.LoadFromFile(file, Images, false), ELoadLimitExceeded);

    // When only the first image is asked for, reaching the limit is no error. The codec ignores
    // that flag and goes on reading, so both complete lines are kept.
    ASSERT_TRUE(Format.LoadFromFile(file, Images, true));
    ASSERT_THAT(Images, SizeIs(2));
    EXPECT_THAT(BytesOf(Images[0]), ElementsAre(42, 42, 42, 255));
}

} // namespace
} // namespace imaging
