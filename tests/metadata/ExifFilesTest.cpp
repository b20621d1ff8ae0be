#include "metadata/exif/ReaderWriter.Exif.h"
#include "tests/metadata/Fixtures.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace metadata {
namespace {

namespace fs = std::filesystem;
using namespace support;
using namespace std::string_literals;
using Arguments = std::vector<std::string>;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

std::string ExifTool(const fs::path& file, Arguments arguments)
{
    arguments.insert(arguments.begin(), {"exiftool", "-q", "-n", file});
    return RunTool(arguments);
}

class ExifFiles : public testing::Test {
protected:
    /// The start-of-image marker and the JFIF segment.
    static constexpr std::size_t JFIFSize = 20;

    fs::path Picture(const std::string& name, const std::string& size)
    {
        RunTool({"convert", "-size", size, "gradient:red-blue", folder_ / name});
        return folder_ / name;
    }

    fs::path SourceWith(const std::string& segments)
    {
        return WriteFile(folder_ / "source.jpg", std::string(image_).insert(JFIFSize, segments));
    }

    void Carry(const fs::path& source)
    {
        data_.LoadFromJPEGFile(source);
        data_.Set(ExifProperty::Software, "Skalora");
        data_.SaveToJPEGFile(target_);
    }

    TempFolder folder_;
    fs::path target_ = Picture("target.jpg", "80x60");
    std::string image_ = ReadText(target_);
    TExifData data_;
};

class ExifFilesInByteOrder : public ExifFiles, public testing::WithParamInterface<std::endian> {};

TEST_P(ExifFilesInByteOrder, CarriesEveryValueAndLeavesTheImageAlone)
{
    const fs::path source = Picture("source.jpg", "400x300");
    const fs::path thumbnail = Picture("thumbnail.jpg", "16x12");
    ExifTool(source, {GetParam() == std::endian::big ? "-ExifByteOrder=MM" : "-ExifByteOrder=II",
                      "-Make=Maker", "-Orientation=6", "-ExposureCompensation=-0.5", "-SubjectArea=1 2 3",
                      "-ExifImageWidth=400", "-PixelScale=0.5 2 3", "-InteropIndex=R98", "-GPSLatitude=52.5",
                      "-XPTitle=Grüße", "-XMP:Subject=a", "-XMP:Subject=b", "-XMP-tiff:Software=old",
                      "-ThumbnailImage<=" + thumbnail.string()});
    Carry(source);

    const Arguments kept{"-a",       "-G1",      "-sort",      "-ExifByteOrder", "-EXIF:all",
                         "-XMP:all", "-Warning", "--Software", "--ExifImage*",   "--ThumbnailOffset"};
    EXPECT_THAT(ExifTool(source, kept), HasSubstr("0.5 2 3"));
    EXPECT_EQ(ExifTool(target_, kept), ExifTool(source, kept));
    EXPECT_EQ(
        ExifTool(target_, {"-T", "-EXIF:Software", "-XMP:Software", "-ExifImageWidth", "-ExifImageHeight"}),
        "Skalora\tSkalora\t80\t60\n");
    EXPECT_EQ(ExifTool(target_, {"-b", "-ThumbnailImage"}), ReadText(thumbnail));
    EXPECT_THAT(ReadText(target_), AllOf(testing::StartsWith(image_.substr(0, JFIFSize) + "\xFF\xE1"),
                                         EndsWith(image_.substr(JFIFSize))));
}

TEST_P(ExifFilesInByteOrder, AMakerNoteStaysReadable)
{
    // The note lies where the longer directories want to go, and is declared four bytes too short.
    const fs::path source = SourceWith(App1(RawBlock(GetParam())
                                                .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 44}})
                                                .Put(38, "Canon")
                                                .PutDirectory(44, {{37500, 7, 46, 62}})
                                                .PutDirectory(62, {{6, 2, 10, 92}, {7, 2, 10, 102}})
                                                .Put(92, "the image\0the maker\0"s)
                                                .Block()));
    const Arguments values{"-T", "-CanonImageType", "-CanonFirmwareVersion"};
    Carry(source);
    EXPECT_EQ(ExifTool(target_, values), "the image\tthe maker\n");

    data_.MakerNotePlacement = TMakerNotePlacement::MoveAndRecord;
    data_.SaveToJPEGFile(target_);
    data_.SaveToJPEGFile(target_);
    data_.LoadFromJPEGFile(target_);
    EXPECT_NE(data_.Details().Find(ExifTag::MakerNote)->LoadedDataOffset(), 62);
    EXPECT_EQ(data_.GetSection(TExifSectionKind::MakerNote).GetStringValue(6), "the image");

    data_.MakerNotePlacement = TMakerNotePlacement::Restore;
    data_.SaveToJPEGFile(target_);
    EXPECT_EQ(ExifTool(target_, {"-T", "-CanonFirmwareVersion", "-OffsetSchema"}), "the maker\t0\n");
}

INSTANTIATE_TEST_SUITE_P(Both, ExifFilesInByteOrder, testing::Values(std::endian::little, std::endian::big));

TEST_F(ExifFiles, ExifToolReadsThePropertiesInExifAndXMP)
{
    data_.SetUpdatePolicy(TXMPUpdatePolicy::AddOrUpdate);
    data_.Set(ExifProperty::Orientation, TTiffOrientation::toRightTop);
    data_.Set(ExifProperty::UserRating, TWindowsStarRating::urThreeStars);
    data_.Set(ExifProperty::Title, u"Ä😀");
    data_.Set(ExifProperty::GPSSpeedRef, TGPSSpeedRef::srKnots);
    data_.Set(ExifProperty::GPSAltitudeRef, TGPSAltitudeRef::alAboveSeaLevel);
    data_.Set(ExifProperty::GPSDateTimeUTC, DateTimeOf({2009, 7, 14, 10, 20, 30, 900}));
    data_.Flash.SetFired(true);
    data_.Flash.SetStrobeLight(TExifStrobeLight::esDetected);
    data_.Resolution.SetX({300, 1});
    data_.SaveToJPEGFile(target_);

    EXPECT_EQ(ExifTool(target_, {"-T", "-EXIF:Orientation", "-EXIF:Rating", "-EXIF:GPSSpeedRef",
                                 "-EXIF:GPSAltitudeRef", "-GPSDateStamp", "-EXIF:GPSTimeStamp", "-EXIF:Flash",
                                 "-EXIF:XResolution"}),
              "6\t3\tN\t0\t2009:07:14\t10:20:30\t7\t300\n");
    EXPECT_EQ(
        ExifTool(target_, {"-T", "-XMP:Orientation", "-XMP:Title", "-XMP:GPSSpeedRef", "-XMP:FlashReturn"}),
        "6\tÄ😀\tN\t3\n");

    data_.LoadFromJPEGFile(target_);
    EXPECT_EQ(data_.Get(ExifProperty::GPSAltitudeRef), TGPSAltitudeRef::alAboveSeaLevel);
    EXPECT_EQ(data_.Get(ExifProperty::GPSSpeedRef), TGPSSpeedRef::srKnots);
    EXPECT_EQ(data_.General().Find(ExifTag::WindowsTitle)->AsString(), "Ä😀");
    EXPECT_EQ(data_.XMPPacket().GetSchema(TXMPKnownSchema::MicrosoftPhoto).GetProperty(0).ReadValue(), "50");
}

TEST_F(ExifFiles, APacketOfAttributesWithTrailingZerosIsCarried)
{
    const std::string segment = App1(XMPWith("<rdf:Description tiff:Make='Maker'/>") + "\0\0"s);
    const fs::path source = SourceWith(segment);
    data_.LoadFromJPEGFile(source);
    data_.SaveToJPEGFile(target_);
    EXPECT_EQ(ReadText(target_), ReadText(source)) << "an untouched packet is copied";

    Carry(source);
    EXPECT_EQ(ExifTool(target_, {"-T", "-XMP:Make", "-EXIF:all"}), "Maker\tSkalora\n");

    data_.Clear();
    data_.SaveToJPEGFile(target_);
    EXPECT_EQ(ReadText(target_), image_);
}

TEST_F(ExifFiles, AFailedSaveLeavesTheFileAsItWas)
{
    // One byte more than the segment holds.
    data_.Set(ExifProperty::ImageDescription, std::string(65501, 'x'));
    EXPECT_THROW(data_.SaveToJPEGFile(target_), ESegmentTooLarge);

    data_.Clear();
    data_.XMPPacket()
        .GetSchema(TXMPKnownSchema::TIFF)
        .AddProperty("Make")
        .WriteValue(std::string(65500, 'x'));
    EXPECT_THROW(data_.SaveToJPEGFile(target_), ESegmentTooLarge);

    EXPECT_THROW(Carry(SourceWith(App1(XMPWith("<open>")))), EInvalidXMPPacket);
    EXPECT_THROW(data_.SaveToJPEGFile(WriteFile(folder_ / "source.jpg", image_.substr(0, 100))), EReadError);
    {
        const FileSizeLimit limit(100);
        EXPECT_THROW(data_.SaveToJPEGFile(target_), fs::filesystem_error);
    }
    EXPECT_EQ(ReadText(target_), image_);
    EXPECT_THAT(folder_.Files(), ElementsAre("source.jpg", "target.jpg"));
}

TEST_F(ExifFiles, ALargeThumbnailIsRedrawn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"640x480", "160x120"}, {"480x640", "90x120"}, {"40x100", "40x100"}};
    for (const auto& [size, expected] : cases) {
        const std::string jpeg =
            ReadText(Picture("large.jpg", size)).insert(JFIFSize, App1(std::string(62000, 'x')));
        data_.Thumbnail().Load(StreamOf(jpeg).TakeData());
        data_.SaveToJPEGFile(target_);

        const fs::path saved = WriteFile(folder_ / "saved.jpg", ExifTool(target_, {"-b", "-ThumbnailImage"}));
        const std::string sizeAndCorners = "%wx%h %[fx:p{0,0}.r>0.9] %[fx:p{w-1,h-1}.b>0.9]";
        EXPECT_EQ(RunTool({"convert", saved, "-format", sizeAndCorners, "info:"}), expected + " 1 1"s);
    }
}

} // namespace
} // namespace metadata
