// Colour profiles as other programs embed them, carried through the codecs that hold one.
#include "ImageLib/core/FormatRegistry.h"
#include "platform/base/FileStream.h"
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/ColorProfiles.h"
#include "tests/support/Files.h"
#include "tests/support/Images.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

#include <zlib.h>

namespace imaging {
namespace {

namespace fs = std::filesystem;
using namespace support;
using namespace testing;
using enum TImageFormat;
using platform::AsText;

// The fixed length of an ICC profile's header, whose first four bytes hold the profile's size.
constexpr std::size_t HeaderSize = 128;
// The APP2 marker, two bytes in place of the segment's length, and the identifier with its closing
// zero: 2 + 2 + 12 = 16. The count is spelled out because the view would otherwise end at the
// first zero.
constexpr std::string_view IccSegmentStart{"\xFF\xE2\0\0ICC_PROFILE\0", 16};
// A segment's length field reaches 65535 and counts itself, the identifier and two numbering
// bytes: 65535 - 2 - 12 - 2 = 65519.
constexpr std::size_t MostBytesPerSegment = 65519;

/// Where a JPEG keeps a piece of its profile: the whole segment, from its marker on.
struct Segment {
    std::size_t Offset;
    std::size_t Size;
};

/// The segments before the first scan.
std::vector<Segment> SegmentsOf(std::string_view jpeg)
{
    std::vector<Segment> segments;
    // Starts behind the two-byte start marker and ends at the scan marker 0xFFDA, behind which the
    // compressed pixels are no longer divided into such segments.
    for (std::size_t at = 2; at + 4 <= jpeg.size() && jpeg[at + 1] != '\xDA';) {
        // The length field counts itself but not the marker, hence the added 2: a field of 16
        // stands for a segment of 18 bytes.
        const std::size_t size = 2 + platform::LoadBE<std::uint16_t>(platform::AsBytes(jpeg).data() + at + 2);
        segments.push_back({at, size});
        at += size;
    }
    return segments;
}

bool IsIccSegment(std::string_view jpeg, Segment segment)
{
    // Skips bytes 2 and 3, the length, which differs between segments.
    return jpeg.substr(segment.Offset, 2) == IccSegmentStart.substr(0, 2) &&
           jpeg.substr(segment.Offset + 4, 12) == IccSegmentStart.substr(4);
}

std::vector<Segment> IccSegmentsOf(std::string_view jpeg)
{
    std::vector<Segment> segments = SegmentsOf(jpeg);
    std::erase_if(segments, [&](Segment segment) { return !IsIccSegment(jpeg, segment); });
    return segments;
}

/// Where the file holds the profile's header as it is.
std::size_t OffsetOfProfile(std::string_view content, const Bytes& profile)
{
    // Looks for the header alone, since a JPEG interrupts a long profile with segment starts. A
    // PNG holds the profile compressed, so there the search throws.
    const std::size_t offset = content.find(AsText(ByteView(profile).first(HeaderSize)));
    if (offset == std::string_view::npos)
        throw std::runtime_error("the file does not hold the profile as it is");
    return offset;
}

/// Where a PNG keeps the data of its iCCP chunk.
std::string_view IccChunkData(std::string_view png)
{
    const std::size_t type = png.find("iCCP");
    if (type == std::string_view::npos)
        throw std::runtime_error("the file has no iCCP chunk");
    // The four bytes before the type give the length of the data, which begins right behind the
    // type. The view points into the caller's text and is lost once that text is resized.
    return png.substr(type + 4, platform::LoadBE<std::uint32_t>(platform::AsBytes(png).data() + type - 4));
}

// Makes the files that the tests start from. Source leaves the embedding to ImageMagick, while
// Jp2Source and PngSource take a plain file and patch the profile into its bytes. The members are
// initialised before the constructor's body runs, so Folder and Large are ready when it writes the
// large profile.
struct ColorProfiles : Test {
    ColorProfiles() { WriteFile(LargeFile, Large); }

    /// ImageMagick's file of the picture, with the profile embedded.
    fs::path Source(const std::string& name, const fs::path& profile, std::vector<std::string> options = {})
    {
        // Goes behind the caller's options, so that a -colorspace among them converts the picture
        // before the profile is attached.
        options.insert(options.end(), {"-profile", profile});
        WriteWithMagick(Folder / name, Picture, options);
        return Folder / name;
    }

    /// OpenJPEG's JP2 file of the picture, or else ImageMagick's file, without a profile.
    fs::path PlainSource(const std::string& name)
    {
        if (fs::path(name).extension() != ".jp2") {
            WriteWithMagick(Folder / name, Picture);
        } else {
            WriteWithMagick(Folder / "picture.ppm", Picture);
            RunTool({"opj_compress", "-i", Folder / "picture.ppm", "-o", Folder / name, "-n", "3"});
        }
        return Folder / name;
    }

    /// OpenJPEG's JP2 file of the picture, whose colour box is made to hold the profile as the
    /// format keeps one: method 2, then precedence and approximation.
    fs::path Jp2Source(const std::string& name, const Bytes& profile)
    {
        PlainSource(name);
        std::string content = ReadText(Folder / name);
        // A box starts with its four-byte length, then its type, so its start lies 4 before the
        // name.
        const std::size_t header = content.find("jp2h") - 4;
        const std::size_t colorBox = content.find("colr") - 4;
        const std::size_t oldSize =
            platform::LoadBE<std::uint32_t>(platform::AsBytes(content).data() + colorBox);

        // Length, type, method, precedence and approximation take 4 + 4 + 3 = 11 bytes; the last
        // two stay zero.
        std::string box(11, '\0');
        platform::StoreBE(reinterpret_cast<std::uint8_t*>(box.data()),
                          static_cast<std::uint32_t>(11 + profile.size()));
        box.replace(4, 5, "colr\2");
        box += AsText(profile);
        content.replace(colorBox, oldSize, box);
        // The colour box lies inside the jp2h box, whose start has not moved but whose length must
        // change by the same amount. If a box of 15 bytes gives way to one of 571, the header
        // grows by 556.
        const auto headerSize = platform::LoadBE<std::uint32_t>(platform::AsBytes(content).data() + header);
        platform::StoreBE(reinterpret_cast<std::uint8_t*>(content.data() + header),
                          static_cast<std::uint32_t>(headerSize - oldSize + box.size()));
        return WriteFile(Folder / name, content);
    }

    /// ImageMagick's PNG of the picture, with an iCCP chunk that zlib compresses from the bytes as they
    /// are: libpng would write only a profile whose header gives its length.
    fs::path PngSource(const std::string& name, ByteView profile)
    {
        WriteWithMagick(Folder / name, Picture);
        // Four bytes kept for the length, the type, the profile's name with its closing zero, and
        // compression method 0.
        std::string chunk = std::string("\0\0\0\0iCCP", 8) + std::string("ICC Profile\0\0", 13);
        uLongf size = compressBound(profile.size());
        std::string compressed(size, '\0');
        // Takes the buffer's capacity in size and leaves the compressed length there, to which the
        // next line cuts the buffer.
        compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, profile.data(), profile.size(), 9);
        chunk += compressed.substr(0, size);
        platform::StoreBE(reinterpret_cast<std::uint8_t*>(chunk.data()),
                          static_cast<std::uint32_t>(chunk.size() - 8));
        // The CRC covers the type and the data but not the length, so it needs the finished data
        // and starts at byte 4.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4)));
        chunk.resize(chunk.size() + 4);
        platform::StoreBE(reinterpret_cast<std::uint8_t*>(&chunk[chunk.size() - 4]), crc);

        // Right behind the signature and the header.
        std::string content = ReadText(Folder / name);
        // The signature has 8 bytes and IHDR 4 + 4 + 13 + 4 = 25. The chunk has to precede the
        // palette and the pixels.
        return WriteFile(Folder / name, content.insert(8 + 25, chunk));
    }

    ScopedOptions Options;
    TempFolder Folder;
    TImageData Picture = GradientImage(40, 30);
    /// So large that a JPEG needs 25 segments for it.
    Bytes Large = GrownProfile(AdobeRgbProfile, 1'600'000);
    // Built from Folder, so it must stay declared behind it.
    fs::path LargeFile = Folder / "large.icc";
};

TEST_F(ColorProfiles, GoFromEverySourceIntoEveryOutputThatHoldsOne)
{
    const std::vector sources{Source("a.jpg", LargeFile), Source("a.png", LargeFile),
                              Source("a.tif", LargeFile), Source("a.psd", LargeFile),
                              Jp2Source("a.jp2", Large)};
    for (const fs::path& source : sources) {
        // Makes sure that the source holds the profile, so that a later failure lies with the
        // library.
        ASSERT_EQ(EmbeddedProfile(source), Large) << source;
        TImageData image = LoadWithCodec(source);
        // As the application works on them.
        ConvertImage(image, A8R8G8B8);
        ResizeImage(image, 20, 15, ResizeFilter::Bicubic);
        for (const char* extension : {"jpg", "png", "tif"}) {
            const fs::path output =
                Folder / fmt::format("out-{}.{}", source.extension().native().substr(1), extension);
            SaveWithCodec(output, image);
            EXPECT_EQ(EmbeddedProfile(output), Large) << output;
        }
    }
}

TEST_F(ColorProfiles, OnlyOneOfThePixelsColorSpaceIsWritten)
{
    const Bytes adobe = platform::ReadFile(AdobeRgbProfile);
    const Bytes gray = platform::ReadFile(GrayProfile);
    // The rows are evaluated in order, so the files that the third and the fifth name have been
    // written by the rows before them. A profile is expected only where its colour space is that
    // of the saved pixels: the gray one for Gray8, the RGB one for Index8, whose palette is RGB.
    // The CMYK one never fits, as its picture is saved as RGB.
    const struct {
        fs::path Source;
        TImageFormat Saved;
        Bytes Expected;
    } cases[] = {{Source("cmyk.jpg", CmykProfile, {"-colorspace", "CMYK"}), A8R8G8B8, {}},
                 {Source("gray.jpg", GrayProfile, {"-colorspace", "Gray"}), Gray8, gray},
                 {Folder / "gray.jpg", A8R8G8B8, {}},
                 {Source("rgb.png", AdobeRgbProfile), Gray8, {}},
                 {Folder / "rgb.png", Index8, adobe}};
    for (const auto& [source, saved, expected] : cases) {
        ASSERT_THAT(EmbeddedProfile(source), Not(IsEmpty())) << source;
        const TImageData image = ConvertedImage(LoadWithCodec(source), saved);
        for (const char* extension : {"jpg", "png", "tif"}) {
            const fs::path output = Folder / fmt::format("out.{}", extension);
            SaveWithCodec(output, image);
            EXPECT_EQ(EmbeddedProfile(output), expected)
                << source << " as " << GetFormatName(saved) << " to " << output;
        }
    }
}

TEST_F(ColorProfiles, ADamagedOneIsDroppedAndThePixelsLoadAsBefore)
{
    Bytes padded = platform::ReadFile(AdobeRgbProfile);
    // The zeros lie beyond the size in the header, so a decoder can have the whole profile before
    // it meets the checksum at the end of the data.
    padded.resize(padded.size() + 1000);
    const fs::path sources[] = {Source("a.jpg", LargeFile), Source("a.png", AdobeRgbProfile),
                                Source("a.tif", LargeFile), Source("a.psd", LargeFile),
                                Jp2Source("a.jp2", Large),  PngSource("padded.png", padded)};
    const auto twice = [](std::string& jpeg) {
        const Segment first = IccSegmentsOf(jpeg)[0];
        jpeg.insert(first.Offset, jpeg.substr(first.Offset, first.Size));
    };
    // Takes out number 2 of the 25, which leaves a gap in the numbering.
    const auto missing = [](std::string& jpeg) {
        const Segment second = IccSegmentsOf(jpeg)[1];
        jpeg.erase(second.Offset, second.Size);
    };
    const auto otherCount = [](std::string& jpeg) {
        // The numbering bytes follow the 16 of the start: first the segment's own number, then the
        // count. The third segment now says 26, the others 25.
        ++jpeg[IccSegmentsOf(jpeg)[2].Offset + IccSegmentStart.size() + 1];
    };
    // Makes a damage that overwrites the size at the start of the profile's header. It needs a
    // format that stores the profile uncompressed, or OffsetOfProfile throws.
    const auto sizeOf = [this](std::uint32_t size) {
        return [this, size](std::string& content) {
            platform::StoreBE(
                reinterpret_cast<std::uint8_t*>(content.data() + OffsetOfProfile(content, Large)), size);
        };
    };
    const auto tooLarge = sizeOf(static_cast<std::uint32_t>(Large.size() + 1));

    // The deflate data of the iCCP chunk, behind the profile's name and the compression method.
    const auto compressed = [](std::string& png) {
        const std::string_view chunk = IccChunkData(png);
        // Skips the name, its closing zero and the method byte: a name of 3 characters puts the
        // deflate data at offset 5 of the chunk.
        const std::size_t start = chunk.data() - png.data() + chunk.find('\0') + 2;
        return std::span(png).subspan(start, chunk.data() + chunk.size() - png.data() - start);
    };
    // The zlib stream ends with its Adler-32 checksum, so one flipped bit in the last byte spoils
    // that and none of the data.
    const auto wrongChecksum = [&](std::string& png) { compressed(png).back() ^= 1; };
    const auto damagedData = [&](std::string& png) {
        const std::span data = compressed(png);
        std::fill_n(&data[data.size() / 2], 8, '\xFF');
    };
    const auto cutShort = [&](std::string& png) {
        const std::span data = compressed(png);
        const std::size_t cut = data.size() / 2;
        const std::size_t lengthField = IccChunkData(png).data() - png.data() - 8;
        // The length is lowered before the bytes go, because the erase shifts what the views point
        // to. Of 400 bytes of deflate data 200 go, the length drops by 200, and the CRC field ends
        // up right behind the rest.
        platform::StoreBE(reinterpret_cast<std::uint8_t*>(&png[lengthField]),
                          static_cast<std::uint32_t>(IccChunkData(png).size() - cut));
        png.erase(&data[data.size() - cut] - png.data(), cut);
    };
    // The byte before the deflate data is the method, which goes from 0 to 1; PNG defines 0 alone.
    const auto otherCompression = [&](std::string& png) { ++*(compressed(png).data() - 1); };

    const struct {
        const char* Damage;
        const fs::path& Source;
        std::function<void(std::string&)> Make;
    } cases[] = {
        {"a segment missing", sources[0], missing},
        {"a segment twice", sources[0], twice},
        {"counts that differ", sources[0], otherCount},
        {"a size beyond the segments", sources[0], tooLarge},
        {"a size below a header", sources[0], sizeOf(HeaderSize - 1)},
        {"a wrong checksum", sources[1], wrongChecksum},
        {"a wrong checksum behind the profile", sources[5], wrongChecksum},
        {"damaged deflate data", sources[1], damagedData},
        {"deflate data cut short", sources[1], cutShort},
        {"an unknown compression", sources[1], otherCompression},
        {"a size beyond the tag", sources[2], tooLarge},
        {"a size beyond the resource", sources[3], tooLarge},
        {"a size beyond the box", sources[4], tooLarge},
    };
    for (const auto& [damage, source, make] : cases) {
        SCOPED_TRACE(fmt::format("{}: {}", source.filename().native(), damage));
        const TImageData whole = LoadWithCodec(source);
        // Without this, a profile that was never loaded would pass for one that was dropped.
        ASSERT_THAT(whole.IccProfile, Not(IsEmpty()));
        std::string content = ReadText(source);
        make(content);
        const fs::path damaged = WriteFile(Folder / ("damaged" + source.extension().native()), content);

        const TImageData image = LoadWithCodec(damaged);
        EXPECT_THAT(image.IccProfile, IsEmpty());
        EXPECT_TRUE(SamePixels(image, whole));
        const fs::path output = Folder / "out.jpg";
        SaveWithCodec(output, image);
        EXPECT_THAT(EmbeddedProfile(output), IsEmpty());
    }
}

TEST_F(ColorProfiles, OneThatColorManagedReadersRefuseIsDroppedAndThePixelsLoadAsBefore)
{
    const Bytes sound = platform::ReadFile(AdobeRgbProfile);
    std::vector<DamagedProfile> profiles = DamagedProfiles(AdobeRgbProfile);
    // The sound profile goes the same way and must survive, which shows that the embedding itself
    // loses nothing.
    profiles.push_back({"no damage", sound});
    struct Case {
        std::string Name;
        fs::path Plain;
        fs::path Source;
        Bytes Expected;
    };
    std::vector<Case> cases;
    std::vector<std::pair<fs::path, Bytes>> embedded;
    for (const std::string extension : {"jpg", "png", "tif", "psd", "jp2"}) {
        const fs::path plain = PlainSource("plain." + extension);
        for (const auto& [damage, profile] : profiles) {
            const fs::path source = Folder / fmt::format("{}.{}", cases.size(), extension);
            fs::copy_file(plain, source);
            cases.push_back({fmt::format("{}: {}", extension, damage), plain, source,
                             profile == sound ? sound : Bytes()});
            embedded.emplace_back(source, profile);
        }
    }
    EmbedProfiles(embedded);

    std::vector<fs::path> outputs;
    for (const auto& [name, plain, source, expected] : cases) {
        SCOPED_TRACE(name);
        TImageData image = LoadWithCodec(source);
        EXPECT_EQ(image.IccProfile, expected);
        EXPECT_TRUE(SamePixels(image, LoadWithCodec(plain)));
        ConvertImage(image, A8R8G8B8);
        for (const char* extension : {"jpg", "png", "tif"}) {
            // The running number keeps the outputs apart: 12.png gives 12.out.jpg, 12.out.png and
            // 12.out.tif.
            outputs.push_back(fs::path(source).replace_extension(fmt::format("out.{}", extension)));
            SaveWithCodec(outputs.back(), image);
        }
    }
    const std::vector<Bytes> carried = EmbeddedProfiles(outputs);
    // Each case added three outputs in turn, so output 7 belongs to case 7 / 3 = 2. A further
    // extension in the loop above changes the divisor.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        EXPECT_EQ(carried[i], cases[i / 3].Expected) << cases[i / 3].Name << " to " << outputs[i];
}

TEST_F(ColorProfiles, BytesBeyondTheSizeInTheHeaderAreCut)
{
    const Bytes profile = platform::ReadFile(AdobeRgbProfile);
    Bytes padded = profile;
    // The header keeps the old size, so these 1000 bytes lie beyond it although they are embedded
    // too.
    padded.resize(profile.size() + 1000, 'x');
    const fs::path paddedFile = WriteFile(Folder / "padded.icc", padded);
    for (const fs::path& source : {Source("a.jpg", paddedFile), PngSource("a.png", padded),
                                   Source("a.tif", paddedFile), Source("a.psd", paddedFile)}) {
        ASSERT_EQ(EmbeddedProfile(source), padded) << source;
        SaveWithCodec(Folder / "out.jpg", LoadWithCodec(source));
        EXPECT_EQ(EmbeddedProfile(Folder / "out.jpg"), profile) << source;
    }
}

TEST_F(ColorProfiles, AJpegSplitsItIntoNumberedSegmentsAsLongAsTheyCanHoldIt)
{
    // A segment's number and the count are single bytes, so 255 segments are the most: 255 * 65519
    // = 16707345 bytes. With one byte more the profile must be left out altogether.
    for (const std::size_t size :
         {std::size_t{200'000}, 255 * MostBytesPerSegment, 255 * MostBytesPerSegment + 1}) {
        SCOPED_TRACE(size);
        TImageData image = ConvertedImage(Picture, R8G8B8);
        image.IccProfile = GrownProfile(AdobeRgbProfile, size);
        const fs::path output = Folder / "out.jpg";
        SaveWithCodec(output, image);
        const std::string content = ReadText(output);
        const bool fits = size <= 255 * MostBytesPerSegment;
        EXPECT_EQ(EmbeddedProfile(output), fits ? image.IccProfile : Bytes());

        const std::vector<Segment> segments = IccSegmentsOf(content);
        // Rounds up: 200000 bytes take 4 segments, three full ones and one of 3443 bytes.
        ASSERT_EQ(segments.size(), fits ? (size + MostBytesPerSegment - 1) / MostBytesPerSegment : 0);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const std::string_view numbers = std::string_view(content).substr(segments[i].Offset + 16, 2);
            // The numbers start at 1. The cast matters where char is signed, as the byte 0xFF
            // would not equal 255 there.
            EXPECT_EQ(numbers[0], static_cast<char>(i + 1));
            EXPECT_EQ(numbers[1], static_cast<char>(segments.size()));
            EXPECT_EQ(segments[i].Size - 18, std::min(MostBytesPerSegment, size - i * MostBytesPerSegment));
        }
        // Right behind the JFIF segment, where the metadata library will put the Exif and XMP segments
        // before them.
        if (fits) {
            EXPECT_EQ(SegmentsOf(content)[1].Offset, segments[0].Offset);
        }
    }
}

TEST_F(ColorProfiles, APngNamesItsChunkByTheDescriptionAndPutsItBeforeThePixels)
{
    // The English text of the description turned into Cyrillic.
    Bytes unnamed = platform::ReadFile(AdobeRgbProfile);
    // The text is UTF-16, high byte first, so the pattern holds zeros and needs its length of 8.
    const std::size_t english = AsText(unnamed).find(std::string_view("\0C\0o\0m\0p", 8));
    // Replacing the C alone is enough: U+0421 is not in Latin-1, the character set of PNG's
    // profile names, so the last case expects the fallback name.
    platform::StoreBE(&unnamed[english], std::uint16_t{0x0421});

    const struct {
        Bytes Profile;
        const char* Name;
    } cases[] = {{platform::ReadFile(ProfileFolder / "sRGB.icc"), "sRGB"},
                 {platform::ReadFile(ProfileFolder / "LStar-RGB.icc"), "Lstar-RGB.icc"},
                 {platform::ReadFile(AdobeRgbProfile), "Compatible with Adobe RGB (1998)"},
                 {unnamed, "ICC profile"}};
    for (const auto& [profile, name] : cases) {
        // An indexed image gives the file a PLTE chunk, whose position is compared below.
        TImageData image = NoiseWithRuns(Index8);
        image.IccProfile = profile;
        const fs::path output = Folder / "out.png";
        SaveWithCodec(output, image);
        EXPECT_EQ(EmbeddedProfile(output), profile) << name;
        EXPECT_EQ(RunTool({"exiftool", "-s3", "-PNG:ProfileName", output}), fmt::format("{}\n", name));

        const std::string content = ReadText(output);
        EXPECT_LT(content.find("iCCP"), content.find("PLTE")) << name;
        // libpng, under ImageMagick, holds the chunk to every rule.
        RunTool({"convert", output, Folder / "read.icc"});
        EXPECT_EQ(platform::ReadFile(Folder / "read.icc"), profile) << name;
    }
}

} // namespace
} // namespace imaging
