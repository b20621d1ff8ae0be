/*
 * Checks the DDS codec against ImageMagick, which reads its files or writes files for it, and
 * against itself, by encoding images and decoding the bytes again. Malformed input starts as a
 * valid encoded file whose header fields are overwritten in a copy before decoding. Save options
 * choose between plain mipmap chains, volumes and cube maps, and a load reports what it found
 * through the Loaded options, so those are read right after the decode they belong to.
 */
#include "ImageLib/core/FormatRegistry.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"

namespace imaging {
namespace {

using enum TImageFormat;
using namespace support;

/// Offsets in the header.
enum Field {
    Flags = 8,
    Height = 12,
    Width = 16,
    Pitch = 20,
    Depth = 24,
    Levels = 28,
    Code = 84,
    RedMask = 92,
    BlueMask = 100,
    Caps2 = 112,
    Data = 128
};

// Goes into Flags together with a Pitch value, just as WithDepth goes with a Depth value and with
// Volume in Caps2.
constexpr std::uint32_t WithPitch = 0x100F;
constexpr std::uint32_t WithDepth = 0x801007;
constexpr std::uint32_t Volume = 0x200000;

using Changes = std::vector<std::pair<Field, std::uint32_t>>;

// Works on its own copy, so one encoded file can serve a whole table of cases. Each value
// overwrites four bytes in little-endian order, so the file must hold at least the header.
Bytes Changed(Bytes file, const Changes& changes)
{
    for (const auto& [field, value] : changes)
        platform::StoreLE(&file[field], value);
    return file;
}

Bytes EncodeAll(ImageSpan images)
{
    platform::MemoryStream stream;
    EXPECT_TRUE(FindFormatByExtension("dds")->SaveToStream(stream, images, false));
    return stream.TakeData();
}

std::vector<int> WidthsOf(const TDynImageDataArray& images)
{
    std::vector<int> widths;
    for (const TImageData& image : images)
        widths.push_back(image.Width);
    return widths;
}

TEST(Dds, MagickReadsWhatWeWrite)
{
    const TempFolder folder;
    for (const TImageFormat format : {R8G8B8, A8R8G8B8, R5G6B5, Index8, DXT1, DXT3, DXT5}) {
        // A width of 21 leaves a single pixel column for the sixth of the 4 x 4 blocks in a row of
        // the DXT formats.
        const TImageData image = GradientImage(21, 12, format);
        SaveWithCodec(folder / "a.dds", image);
        EXPECT_TRUE(SamePixels(ReadWithMagick(folder / "a.dds"), image,
                               format == R5G6B5 || image.Info().IsSpecial ? 2 : 0))
            << GetFormatName(format);
    }
}

TEST(Dds, ReadsTheMipMapChainsOfMagickAndWritesThemBack)
{
    const TempFolder folder;
    for (const std::string compression : {"none", "dxt1", "dxt5"}) {
        SCOPED_TRACE(compression);
        WriteWithMagick(folder / "a.dds", GradientImage(16, 8, compression == "dxt5" ? A8R8G8B8 : R8G8B8),
                        {"-define", "dds:compression=" + compression});
        const std::string file = ReadText(folder / "a.dds");
        const TDynImageDataArray images = DecodeAll("dds", platform::AsBytes(file));
        // 16 x 8 halves to 8 x 4, 4 x 2, 2 x 1 and 1 x 1, which makes five levels.
        ASSERT_EQ(WidthsOf(images), (std::vector{16, 8, 4, 2, 1}));
        EXPECT_EQ(GetOption(OptionDDSLoadedMipMapCount), 5);
        EXPECT_TRUE(SamePixels(images[0], ReadWithMagick(folder / "a.dds"), 2));

        const Bytes ours = EncodeAll(images);
        // Only the bytes behind the 128-byte header are compared, as two writers may fill in a
        // header differently. The levels must agree in order and packing, and the DXT blocks byte
        // for byte.
        EXPECT_EQ(platform::AsText(ours).substr(Data), file.substr(Data));
        EXPECT_TRUE(SamePixels(ReadWithMagick(WriteFile(folder / "b.dds", ours)), images[0], 2));
    }
}

TEST(Dds, APictureMayEndInsideItsBlocks)
{
    const TempFolder folder;
    // 13 x 6 takes 4 x 2 blocks; the last column of blocks holds one column of pixels and the
    // lower row holds two rows.
    WriteWithMagick(folder / "a.dds", GradientImage(13, 6), {"-define", "dds:compression=dxt1"});
    EXPECT_TRUE(SamePixels(LoadWithCodec(folder / "a.dds"), ReadWithMagick(folder / "a.dds"), 2));
}

TEST(Dds, EveryPixelFormatIsKeptOrGoesToItsNearest)
{
    // The left format is saved and the right one is expected back from the file.
    const std::pair<TImageFormat, TImageFormat> nearest[] = {{Index8, A8R8G8B8},
                                                             {BTC, A8R8G8B8},
                                                             {A16R16G16B16F, A16B16G16R16F},
                                                             {A32R32G32B32F, A32B32G32R32F},
                                                             {A16Gray16, A8Gray8},
                                                             {Gray32, Gray16},
                                                             {R16G16B16, A16B16G16R16},
                                                             {X5R1G1B1, X8R8G8B8}};
    for (const auto& [from, to] : nearest)
        EXPECT_EQ(Decode("dds", Encode("dds", NoiseImage(3, 2, from))).Format, to);

    // Entries of the table can be null, hence the check before the format is looked up. Supported
    // formats must survive byte for byte, even though 3 x 2 pixels do not fill one 4 x 4 block.
    for (const TImageFormatInfo* info : FormatInfoTable)
        if (info && FindFormatByExtension("dds")->GetSupportedFormats().Contains(info->Format)) {
            const TImageData image = NoiseImage(3, 2, info->Format);
            const TImageData loaded = Decode("dds", Encode("dds", image));
            EXPECT_EQ(loaded.Format, image.Format);
            EXPECT_EQ(BytesOf(loaded), BytesOf(image)) << info->Name;
        }
}

TEST(Dds, CubeMapsAndVolumesFitEachImageToItsPlace)
{
    const ScopedOptions options;
    TDynImageDataArray images;
    // The second image is Gray8, so it has to be converted before it can share one file with the
    // others.
    for (int i = 0; i < 12; ++i)
        images.push_back(GradientImage(8, 8, i == 1 ? Gray8 : R8G8B8));

    SetOption(OptionDDSSaveVolume, OptionTrue);
    SetOption(OptionDDSSaveDepth, 4);
    SetOption(OptionDDSSaveMipMapCount, 4);
    // A volume stores the slices of one level together and halves their number along with the
    // size: 4 slices of 8, 2 of 4, 1 of 2 and 1 of 1. That uses 8 of the 12 images.
    EXPECT_EQ(WidthsOf(DecodeAll("dds", EncodeAll(images))), (std::vector{8, 8, 8, 8, 4, 4, 2, 1}));
    EXPECT_TRUE(GetOption(OptionDDSLoadedVolume));

    SetOption(OptionDDSSaveCubeMap, OptionTrue);
    // A depth of 4 does not give six faces, so the result is a single picture with its four
    // levels, although the volume option is still on.
    EXPECT_EQ(WidthsOf(DecodeAll("dds", EncodeAll(images))), (std::vector{8, 4, 2, 1}))
        << "too few for a cube";
    EXPECT_FALSE(GetOption(OptionDDSLoadedCubeMap));

    SetOption(OptionDDSSaveDepth, 6);
    SetOption(OptionDDSSaveMipMapCount, 2);
    const TempFolder folder;
    const TDynImageDataArray faces = DecodeAll("dds", EncodeAll(images));
    // Unlike a volume, a cube map stores a face with its levels before the next face. Entry 3 is
    // therefore the small level of the second face, made from images[3] by scaling it to 4 x 4.
    ASSERT_EQ(WidthsOf(faces), (std::vector{8, 4, 8, 4, 8, 4, 8, 4, 8, 4, 8, 4}));
    EXPECT_EQ(GetOption(OptionDDSLoadedDepth), 6);
    EXPECT_TRUE(SamePixels(faces[3], ResizedImage(images[3], 4, 4, ResizeFilter::Bilinear)));
    // With two levels for each face, the face with index 5 starts at image 5 * 2 = 10.
    EXPECT_TRUE(SamePixels(ReadWithMagick(WriteFile(folder / "a.dds", EncodeAll(images)), 5), images[10]));
}

TEST(Dds, HonoursPitchAndMasksAndToleratesAMissingEnd)
{
    const Bytes file = Encode("dds", ImageOfBytes(4, 1, R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The pixel data is 12 bytes, 1 to 12. A pitch of 6 puts the second row at byte 6, giving 7,
    // 8, 9. A pitch of 1 is shorter than the 3-byte row, and the second row is then expected at
    // byte 4. Swapped masks reverse the channels, and whatever lies past the 12 bytes comes back
    // as zero.
    const std::pair<Changes, Bytes> cases[] = {
        {{{Width, 1}, {Height, 2}, {Flags, WithPitch}, {Pitch, 6}}, {1, 2, 3, 7, 8, 9}},
        {{{Width, 1}, {Height, 2}, {Flags, WithPitch}, {Pitch, 1}}, {1, 2, 3, 5, 6, 7}},
        {{{Width, 1}, {Pitch, 4000}}, {1, 2, 3}},
        {{{Width, 1}, {RedMask, 0xFF}, {BlueMask, 0xFF0000}}, {3, 2, 1}},
        {{{Width, 1}, {Height, 5}, {Flags, WithPitch}, {Pitch, 4}},
         {1, 2, 3, 5, 6, 7, 9, 10, 11, 0, 0, 0, 0, 0, 0}},
        {{{Width, 5}, {Levels, 3}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0}},
    };
    for (const auto& [changes, pixels] : cases)
        EXPECT_EQ(BytesOf(Decode("dds", Changed(file, changes))), pixels);
}

TEST(Dds, RefusesWhatItCannotDecode)
{
    const Bytes file = Encode("dds", NoiseImage(4, 4));
    const Changes cases[] = {
        {{RedMask, 0x3FF00000}},
        {{Width, 0}},
        {{Height, 0x80000000}},
        {{Width, 9000}, {Height, 9000}},
        {{Levels, 1000}},
        {{Caps2, 0x200}},
        {{Flags, WithPitch}, {Pitch, 0xFFFFFFFF}, {Width, 3}},
        {{Flags, WithDepth}, {Caps2, Volume}, {Depth, 1000}},
        {{Flags, WithDepth}, {Caps2, Volume}, {Depth, 0x7FFFFFFF}},
    };
    // The offset of the first changed field identifies the failing case.
    for (const Changes& changes : cases)
        EXPECT_THROW(Decode("dds", Changed(file, changes)), EImagingError) << changes.front().first;
    EXPECT_THROW(Decode("dds", Changed(Encode("dds", NoiseImage(4, 4, DXT1)), {{Code, 7}})), EImagingError);
    // A header with no pixel data at all is refused, while data that merely ends early is filled
    // up with zeros.
    EXPECT_THROW(Decode("dds", ByteView(file).first(Data)), EImagingError);
}

} // namespace
} // namespace imaging
