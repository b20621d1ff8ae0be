/*
 * Loads Exif blocks built byte by byte into TExifData or TCustomExifData and checks what sections,
 * tags and properties make of them, and what edits do. The usual path is from RawBlock through
 * Load to a section's tags; some tests start from empty data and set properties instead.
 * RawBlock's entries read as tag ID, type, element count, and value or offset, with offsets
 * counted from the TIFF header, six bytes into the segment.
 */
#include "metadata/exif/ReaderWriter.Exif.h"
#include "tests/metadata/Fixtures.h"

#include <gmock/gmock.h>

namespace metadata {
namespace {

using namespace std::string_literals;
using enum TExifDataType;
using platform::AsBytes;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<int> IDsIn(const TExifSection& section)
{
    std::vector<int> ids;
    for (const TExifTag& tag : section)
        ids.push_back(tag.ID());
    return ids;
}

void Load(TCustomExifData& data, std::string_view segmentData)
{
    // The data becomes the one segment between the start and end markers, without a picture, and
    // must bring its own header, such as Exif and two null bytes.
    platform::MemoryStream jpeg = StreamOf("\xFF\xD8" + App1(segmentData) + "\xFF\xD9");
    data.LoadFromJPEGStream(jpeg);
}

TEST(ExifSection, StaysSortedAndToleratesDeletionWhileVisited)
{
    TExifData data;
    TExifSection& section = data.General();
    for (const int id : {30, 10, 20})
        section.AddTag(id, Byte, 1);
    section.Find(30)->SetID(5);
    EXPECT_THROW(section.AddTag(10, Byte, 1), ETagAlreadyExists);
    EXPECT_THROW(section.Find(5)->SetID(20), ETagAlreadyExists);
    EXPECT_THAT(IDsIn(section), ElementsAre(5, 10, 20));

    for (const TExifTag& tag : section)
        section.Remove(tag.ID());
    EXPECT_EQ(section.Count(), 0);
}

TEST(ExifSection, APlainOneKeepsTheLayout)
{
    TCustomExifData data;
    Load(data, RawBlock(std::endian::little).PutDirectory(8, {{271, 2, 6, 40}}).Put(40, "Maker\0"s).Block());
    // Maker and Other both take six bytes with their null, so the new text fits the old place.
    // Longer needs seven, and CameraModel would need a new entry; both are refused, and the make
    // keeps its value.
    data.Set(ExifProperty::CameraMake, "Other");
    EXPECT_THROW(data.Set(ExifProperty::CameraMake, "Longer"), EIllegalEditOfExifData);
    EXPECT_THROW(data.Set(ExifProperty::CameraModel, "x"), EIllegalEditOfExifData);
    EXPECT_THROW(data.Set(ExifProperty::CameraMake, "ä"), ENotOnlyASCIIError);
    EXPECT_EQ(data.Get(ExifProperty::CameraMake), "Other");
}

TEST(ExifTag, TextFormsMatchTheBytes)
{
    // Without a section the numbers are little-endian: 258 is 02 01. Nothing after a comma means
    // 0/0, and a denominator of 1 is not written, so the byte H, which is 72, over 1 reads 72.
    const std::tuple<TExifDataType, std::string, std::string> cases[] = {
        {Short, "1,258", "\1\0\2\1"s},
        {SByte, "-128", "\x80"},
        {Undefined, "30FF", "0\xFF"},
        {Float, "1.5", "\0\0\xC0\x3F"s},
        {Rational, "72,", "H\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0"s},
        {SRational, "-1/2,-2", "\xFF\xFF\xFF\xFF\2\0\0\0\xFE\xFF\xFF\xFF\1\0\0\0"s},
    };
    for (const auto& [type, text, bytes] : cases) {
        TExifTag tag(nullptr, 1, type, 0);
        tag.SetAsString(text);
        EXPECT_EQ(platform::AsText(tag.Data()), bytes) << text;
        tag.UpdateData(type, AsBytes(bytes));
        EXPECT_EQ(tag.AsString(), text);
    }
}

TEST(ExifTag, KeepsItsNumbersThroughBadTextAndNewTypes)
{
    TExifTag tag(nullptr, 1, Long, 0);
    tag.SetAsString("70000, 2");
    // Changing the type converts numbers, not bytes: 70000 keeps its low 16 bits, 70000 - 65536 =
    // 4464, and the two added elements are 0. The failed texts below start with a good 1, which
    // must not be stored either.
    tag.UpdateData(Short, 4);
    EXPECT_THROW(tag.SetAsString("1,70000"), std::range_error);
    EXPECT_THROW(tag.SetAsString("1,x"), std::invalid_argument);
    EXPECT_EQ(tag.AsString(), "4464,2,0,0");
}

TEST(ExifData, AnnouncesEditsOncePerUpdateAndLoadingNever)
{
    int changes = 0;
    TExifData data;
    data.OnChange = [&](TCustomExifData&) { ++changes; };
    data.InOneUpdate([&] {
        data.Set(ExifProperty::CameraMake, "a");
        data.Flash.Assign(nullptr);
        data.Set(ExifProperty::CameraModel, "b");
    });
    EXPECT_TRUE(data.Modified());
    Load(data, RawBlock(std::endian::big).PutDirectory(8, {{256, 4, 1, 7}}).Block());
    EXPECT_FALSE(data.Modified());
    EXPECT_EQ(changes, 1);
    // Two bytes of start marker, two of the segment's marker, two of length and six of Exif header
    // lie in front of the TIFF header.
    EXPECT_EQ(data.OffsetBase(), 12);
}

TEST(ExifData, ReadsWhatItCanOfDamagedDirectories)
{
    TExifData data;
    const RawEntry outside{2, 4, 0x7FFFFFFF, 8};
    Load(data, RawBlock(std::endian::big)
                   .PutDirectory(
                       8, {{1, 4, 1, 7}, outside, {3, 4, 1, 9}, {4, 99, 1, 0}, outside, {6, 4, 1, 0}}, 100)
                   .PutDirectory(100, {{513, 4, 1, 8}}, 8)
                   .Block());
    // Entry 2 is kept though malformed, and so is 4 with its unknown type; the repeated 2 adds no
    // tag, and 6 is not reached. The directory at 100 is still read, and its link back to 8 adds
    // nothing.
    EXPECT_THAT(IDsIn(data.General()), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(data.General().LoadFlags(), (TExifLoadFlags{.CutShort = true, .BadEntry = true}));
    EXPECT_FALSE(data.General().Find(2)->WellFormed());
    EXPECT_EQ(data.General().GetLongWordValue(3, 0), 9U);
    EXPECT_THAT(IDsIn(data.GetSection(TExifSectionKind::Thumbnail)), ElementsAre(513));
    EXPECT_TRUE(data.Thumbnail().Empty());

    // The Exif pointer lies past the end, and the directory names itself as the next one; it must
    // not come back as the thumbnail's.
    Load(data, RawBlock(std::endian::little).PutDirectory(8, {{34665, 4, 1, 0xFFFFFF00}}, 8).Block());
    EXPECT_TRUE(data.Details().LoadFlags().Unreadable);
    EXPECT_THAT(IDsIn(data.GetSection(TExifSectionKind::Thumbnail)), IsEmpty());

    // In front of the TIFF header lies the segment's "Exif" header, which is no value of the block.
    constexpr std::uint32_t InFront = 0xFFFFFFFA;
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        // As a signed number InFront is -6: added to the TIFF header's place with 32-bit
        // wraparound it would land on the segment's first byte. The Model entry between the two
        // bad ones must still be read.
        Load(data, RawBlock(order)
                       .PutDirectory(8, {{270, 2, 6, InFront}, {272, 2, 6, 60}, {34665, 4, 1, InFront}})
                       .Put(60, "Model\0"s)
                       .Block());
        EXPECT_FALSE(data.General().Find(270)->WellFormed());
        EXPECT_EQ(data.General().Find(270)->ElementCount(), 0);
        EXPECT_EQ(data.General().GetStringValue(272), "Model");
        EXPECT_TRUE(data.Details().LoadFlags().Unreadable);
        EXPECT_THAT(IDsIn(data.Details()), IsEmpty());
    }
    Load(data, "Exif\0\0II*\0\xFA\xFF\xFF\xFF"s);
    EXPECT_TRUE(data.General().LoadFlags().Unreadable);

    EXPECT_THROW(Load(data, "Exif\0\0IM*\0"s), EInvalidTiffData);
    EXPECT_THROW(Load(data, "Exif\0\0II*\0"s), EReadError);
}

TEST(ExifData, EntriesThatAllClaimTheWholeBlockTakeLittleMemory)
{
    TExifData data;
    // An entry of 60000 bytes fits a block with 5000 entries of 12 bytes, so no single one is out
    // of range; keeping them all would take 300 million bytes.
    Load(
        data,
        RawBlock(std::endian::little).PutDirectory(8, std::vector<RawEntry>(5000, {1, 7, 60000, 0})).Block());
    EXPECT_LT(data.General().Count(), 20);
}

TEST(ExifData, RecognisesMakerNotesInEitherByteOrder)
{
    using enum TMakerNoteClass;
    constexpr std::uint32_t NoteAt = 100;
    // The base is the place that the note's own offsets count from: 0 is the outer TIFF header,
    // while the type 3 note has a header of its own ten bytes in.
    const std::tuple<std::string, std::string, std::endian, std::uint32_t, TMakerNoteClass> cases[] = {
        {"Canon", "", std::endian::little, 0, TCanonMakerNote},
        {"Canon Inc.", "", std::endian::little, 0, THeaderlessMakerNote},
        {"NIKON X", "", std::endian::big, 0, TNikonType2MakerNote},
        {"NIKON X", "Nikon\0\1\0"s, std::endian::big, 0, TNikonType1MakerNote},
        {"NIKON X", "Nikon\0\2\x10\0\0MM\0*\0\0\0\10"s, std::endian::big, NoteAt + 10, TNikonType3MakerNote},
        {"Other", "SONY DSC \0\0\0"s, std::endian::little, 0, TSonyMakerNote},
        {"Other", "Panasonic\0\0\0"s, std::endian::little, 0, TPanasonicMakerNote},
    };
    for (const auto& [make, header, order, base, expected] : cases) {
        // substr drops the Exif and TIFF headers, 6 + 8 bytes, to leave a bare directory. Its
        // value lies at 150 of the outer block, so with a base of 110 the entry says 40.
        const std::string directory =
            RawBlock(order).PutDirectory(8, {{7, 2, 6, 150 - base}}).Block().substr(14);
        TExifData data;
        Load(data, RawBlock(std::endian::big)
                       .PutDirectory(
                           8, {{271, 2, static_cast<std::uint32_t>(make.size() + 1), 40}, {34665, 4, 1, 60}})
                       .Put(40, make)
                       .PutDirectory(60, {{37500, 7, 56, NoteAt}})
                       .Put(NoteAt, header + directory)
                       .Put(150, "inner\0"s)
                       .Block());
        EXPECT_EQ(data.GetSection(TExifSectionKind::MakerNote).GetStringValue(7), "inner") << make << header;
        EXPECT_EQ(data.MakerNoteClass(), expected);
        EXPECT_EQ(data.MakerNote().ByteOrder(), order);
    }
}

TEST(ExifData, AMakerNoteWithATiffHeaderOfItsOwnHasNoValuesInFrontOfIt)
{
    constexpr std::uint32_t NoteAt = 100;
    // Ten bytes in front of the note's header: the maker's signature.
    const std::string note =
        "Nikon\0\2\x10\0\0"s +
        RawBlock(std::endian::big)
            .PutDirectory(8,
                          {{1, 7, 4, 0, "0210"}, {7, 2, 6, 0xFFFFFFF6}, {8, 2, 6, 70}, {9, 3, 1, 0, "\0\1"s}})
            .Put(70, "inner\0"s)
            .Block()
            .substr(6);
    TExifData data;
    Load(data, RawBlock(std::endian::big)
                   .PutDirectory(8, {{271, 2, 8, 40}, {34665, 4, 1, 60}})
                   .Put(40, "NIKON X\0"s)
                   .PutDirectory(60, {{37500, 7, static_cast<std::uint32_t>(note.size()), NoteAt}})
                   .Put(NoteAt, note)
                   .Block());
    const TExifSection& section = data.GetSection(TExifSectionKind::MakerNote);
    ASSERT_EQ(data.MakerNoteClass(), TMakerNoteClass::TNikonType3MakerNote);
    EXPECT_THAT(IDsIn(section), ElementsAre(1, 7, 8, 9));
    // 0xFFFFFFF6 is -10 and would name the first byte of the signature. The entry stays in the
    // section as malformed, and 8 and 9 behind it are still read.
    EXPECT_FALSE(section.Find(7)->WellFormed());
    EXPECT_EQ(section.GetStringValue(8), "inner");
}

TEST(ExifProperties, DatesUseThePartOfASecondOnlyWhereAskedOrPresent)
{
    const auto precise = DateTimeOf({2009, 7, 14, 10, 20, 30, 50});
    TExifData data;
    data.Set(ExifProperty::DateTime, precise);
    // Setting the date writes no part of a second, so the 50 milliseconds are missing until
    // SubsecTime gives them; its text is a decimal fraction, 05 for 0.05.
    EXPECT_EQ(data.Get(ExifProperty::DateTime), DateTimeOf({2009, 7, 14, 10, 20, 30}));
    data.Set(ExifProperty::SubsecTime, "05");
    EXPECT_EQ(data.Get(ExifProperty::DateTime), precise);

    // 5/2 is 2.5 for hours, minutes and seconds alike, and the fractions are dropped. The day is
    // that of DateTime, as no GPS date is set.
    for (const int index : {0, 1, 2})
        data.SetGPSTimeStamp(index, {5, 2});
    EXPECT_EQ(data.Get(ExifProperty::GPSDateTimeUTC), DateTimeOf({2009, 7, 14, 2, 2, 2}));
    // Clearing the date takes SubsecTime with it.
    data.Set(ExifProperty::DateTime, std::nullopt);
    EXPECT_EQ(data.General().Count() + data.Details().Count(), 0);
}

TEST(ExifProperties, AuthorAndCommentsChooseTheirTags)
{
    TExifData data;
    data.General().SetStringValue(ExifTag::Artist, "old");
    data.Set(ExifProperty::Author, u"Ann");
    EXPECT_THAT(IDsIn(data.General()), ElementsAre(315));
    // A name beyond ASCII goes to tag 40093, and Artist must go, or the old name would still stand
    // beside it.
    data.Set(ExifProperty::Author, u"Änn");
    EXPECT_THAT(IDsIn(data.General()), ElementsAre(40093));
    EXPECT_EQ(data.Get(ExifProperty::Author), u"Änn");

    for (const std::string& comment : {"ASCII\0\0\0Hi   "s, "UNICODE\0H\0i\0 \0"s}) {
        data.Details().AddOrUpdateTag(ExifTag::UserComment, Undefined, AsBytes(comment));
        EXPECT_EQ(data.Get(ExifProperty::Comments), u"Hi");
    }
}

TEST(ExifProperties, ObjectsCopyAllTheirPartsAndKeepXMPInStep)
{
    TExifData data;
    Load(data, XMPWith("<rdf:Description><exif:GPSDestLatitude>old</exif:GPSDestLatitude>"
                       "<exif:Flash rdf:parseType='Resource'><exif:Fired>False</exif:Fired>"
                       "<exif:Mode>0</exif:Mode></exif:Flash></rdf:Description>"));
    data.ExifVersion.SetAsString("2.21");
    data.GPSVersion.Assign(&data.ExifVersion);
    EXPECT_EQ(data.GPS().Find(ExifTag::GPSVersionID)->AsString(), "2,2,1");
    EXPECT_THROW(data.ExifVersion.SetAsString("3.x"), std::range_error);
    EXPECT_EQ(data.ExifVersion.AsString(), "2.21");

    // 3050/100 is 30.5 minutes. The direction travels with Assign, and s comes out as S.
    data.GPS().AddTag(ExifTag::GPSLatitude, Rational, 0).SetAsString("52,3050/100");
    data.GPSLatitude.SetDirection('s');
    data.GPSDestLatitude.Assign(&data.GPSLatitude);
    data.Flash.SetMode(TExifFlashMode::efAuto);

    TXMPSchema& exif = data.XMPPacket().GetSchema(TXMPKnownSchema::Exif);
    EXPECT_EQ(exif.FindProperty("GPSDestLatitude")->ReadValue(), "52,30.5S");
    EXPECT_EQ(exif.FindProperty("Flash")->GetNamedSubProperty("Mode").ReadValue(), "3");
    // The edits change XMP properties that were there, and add none for GPSLatitude or
    // ExifVersion.
    EXPECT_EQ(exif.GetPropertyCount(), 2);
}

} // namespace
} // namespace metadata
