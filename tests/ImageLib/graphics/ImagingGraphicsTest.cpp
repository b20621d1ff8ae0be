/*
 * Checks the way between image data and bitmaps, and the classes built on it. The bridge tests
 * convert in both directions and compare pixels. The others load and save through memory streams,
 * with Saved returning a graphic's own file format. They also fix how failure shows: a
 * TSingleImage keeps its picture without throwing, while a graphic throws EImagingError.
 */
#include "ImageLib/graphics/ImagingGraphics.h"

#include "ImageLib/core/FormatRegistry.h"
#include "ImageLib/graphics/ImagingComponents.h"
#include "tests/support/Images.h"

namespace imaging {
namespace {

using namespace platform;
using namespace support;
using enum TPixelFormat;

MemoryStream Saved(Graphic& graphic)
{
    MemoryStream file;
    graphic.SaveToStream(file);
    // Rewound so that the caller can read the file from its start.
    file.SetPosition(0);
    return file;
}

TEST(BitmapBridge, ChoosesTheNearestFormatAndKeepsThePicture)
{
    using enum TImageFormat;
    // Formats without a bitmap counterpart, such as 16-bit channels and compressed blocks, go to
    // 32 bits.
    for (const auto& [format, expected] : {std::pair{Gray8, pf8bit},
                                           {Index8, pf8bit},
                                           {R5G6B5, pf16bit},
                                           {X1R5G5B5, pf16bit},
                                           {R16G16B16, pf24bit},
                                           {A8R8G8B8, pf32bit},
                                           {A16R16G16B16, pf32bit},
                                           {DXT1, pf32bit}}) {
        SCOPED_TRACE(GetFormatName(format));
        const TImageData image =
            format == Index8 ? ConvertedImage(GradientImage(7, 5), format) : GradientImage(7, 5, format);
        Bitmap bitmap;
        ImageDataToBitmap(image, bitmap);
        EXPECT_EQ(bitmap.PixelFormat(), expected);
        TImageData copy;
        BitmapToImageData(bitmap, copy);
        // X1R5G5B5 shares pf16bit with R5G6B5 and may come back slightly changed. The other
        // formats must match exactly.
        EXPECT_TRUE(SamePixels(copy, image, format == X1R5G5B5 ? 4 : 0));
    }
}

TEST(BitmapBridge, WidensSmallIndexesAndCopiesNothingOfAnEmptyBitmap)
{
    Bitmap bitmap(3, 1, pf4bit);
    bitmap.SetColors({Rgb(1, 2, 3), Rgb(4, 5, 6)});
    // The high half of the byte is the left pixel: 0x01 gives indexes 0 and 1. The third pixel
    // lies in the next byte, which is still zero.
    bitmap.Row(0)[0] = 0x01;
    TImageData image;
    BitmapToImageData(bitmap, image);
    EXPECT_EQ(image.Format, TImageFormat::Index8);
    EXPECT_EQ(ColorsOf(image), (std::vector<TColor32>{0xFF010203, 0xFF040506, 0xFF010203}));

    bitmap = {};
    // An empty bitmap yields an invalid image without an error, but the way back throws.
    BitmapToImageData(bitmap, image);
    EXPECT_FALSE(IsImageValid(image));
    EXPECT_THROW(ImageDataToBitmap(image, bitmap), EImagingError);
    // The colours form a cube with six steps of 51 on each axis: 43 = 36 + 6 + 1 is step 1 on all
    // three. The cube has 216 entries, and the palette is filled up to 256.
    EXPECT_EQ(CubePalette().at(43), Rgb(51, 51, 51));
    EXPECT_EQ(CubePalette().size(), 256u);
}

TEST(SingleImage, TellsOfEachReplacement)
{
    TSingleImage image;
    std::string events;
    image.OnDataSizeChanged = [&](TBaseImage&) { events += 'S'; };
    image.OnPixelsChanged = [&](TBaseImage&) { events += 'P'; };
    MemoryStream png(Encode("png", NoiseImage(5, 3)));
    MemoryStream unknown(Bytes(40, 'x'));
    image.LoadFromStream(png);
    // The unknown data must leave the noise picture in place, and so must the assignment to itself
    // that follows.
    image.LoadFromStream(unknown);
    image.Assign(&image);
    EXPECT_TRUE(SamePixels(image.ImageData(), NoiseImage(5, 3)));
    // Null doesn't empty the image but resets it to 16 x 16 zeroed pixels.
    image.Assign(nullptr);
    EXPECT_TRUE(SamePixels(image.ImageData(), ImageOfBytes(16, 16, TImageFormat::A8R8G8B8, {})));
    // The size is reported before the pixels. Four calls give only three pairs, so a handler can't
    // count on an event for every call.
    EXPECT_EQ(events, "SPSPSP");
    FreeImage(image.ImageData());
    EXPECT_FALSE(image.SaveToStream("png", png));
}

TEST(Graphics, TheClassOfAnExtensionLoadsAnyFormatAndSavesItsOwn)
{
    const TImageData image = GradientImage(16, 12);
    for (const std::string_view extension : {"tga", "dds", "jng", "mng", "gif", "png", "bmp", "xpm"}) {
        SCOPED_TRACE(extension);
        const auto graphic = CreateGraphicForExtension(extension);
        MemoryStream source(Encode("tif", image));
        graphic->LoadFromStream(source);
        MemoryStream unknown(Bytes(40, 'x'));
        // The failed load must not disturb the picture loaded before, because that one is saved
        // next.
        EXPECT_THROW(graphic->LoadFromStream(unknown), EImagingError);
        // The xpm graphic writes a bmp file, so its output is decoded as one. The tolerance leaves
        // room for the lossy jng and for the 256 colours of a gif.
        EXPECT_TRUE(
            SamePixels(Decode(extension == "xpm" ? "bmp" : extension, Saved(*graphic).Data()), image, 32));
    }
    EXPECT_EQ(PictureFormats().front().Description, "Imaging Graphic AllInOne");
    EXPECT_EQ(CreateGraphicForExtension("ico"), nullptr);
    EXPECT_THROW(Saved(*CreateGraphicOfClass("TImagingPNG")), EImagingError);
}

TEST(Graphics, SettingsHoldForTheirOwnSaveOnly)
{
    TImagingTarga targa;
    ImageDataToBitmap(ImageOfBytes(64, 64, TImageFormat::R8G8B8, {}), targa);
    const std::int64_t plainSize = Saved(targa).Size();
    targa.UseRLE = true;
    // A single colour packs into one short packet per run, far below a tenth of the plain pixels.
    EXPECT_LT(Saved(targa).Size(), plainSize / 10);
    // The graphic's own setting applies during its save. The shared option must read as before, or
    // later saves of other images would be packed too.
    EXPECT_EQ(GetOption(OptionTargaRLE), OptionFalse);

    TImagingDDS dds;
    ImageDataToBitmap(NoiseImage(8, 8), dds);
    dds.DDSCompression = TDDSCompression::DXT3;
    EXPECT_EQ(Decode("dds", Saved(dds).Data()).Format, TImageFormat::DXT3);

    const ScopedOptions options;
    SetOption(OptionJngQuality, 500);
    // A new graphic doesn't take over the 500 that was just given to the option.
    EXPECT_EQ(TImagingJNG().Quality, 90);
}

} // namespace
} // namespace imaging
