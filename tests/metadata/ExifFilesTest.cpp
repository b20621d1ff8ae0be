/*
 * Writes Exif, XMP and IPTC data into JPEG files through TExifData and has exiftool and
 * ImageMagick, run as separate programs, judge the result, so that a mistake shared by the
 * library's reader and writer still shows. The usual path is to build a source JPEG, either with
 * exiftool or byte by byte with RawBlock, load it into the fixture's data_, set the Software
 * property and save into target.jpg. Tool output for the target is then compared with the same
 * query on the source. The hand-built blocks place directories, maker notes and previews at exact
 * offsets, and many of them fill a segment to its limit, so the numbers in one block depend on
 * each other.
 */
#include "metadata/exif/ReaderWriter.Exif.h"
#include "platform/base/Text.h"
#include "tests/metadata/CameraPhotos.h"
#include "tests/metadata/ExifComparison.h"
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

// The arguments come by value because the program name, the common options and the file are put in
// front of them. With `-n` exiftool prints raw numbers, which is why the tests expect an
// orientation of "6" and not a phrase.
std::string ExifTool(const fs::path& file, Arguments arguments)
{
    arguments.insert(arguments.begin(), {"exiftool", "-q", "-n", file});
    return RunTool(arguments);
}

/// What `exiftool -validate` finds wrong, but for values at odd offsets: the block is packed.
std::string Warnings(const fs::path& file)
{
    // `-a` keeps repeated warnings and `-s3` prints bare values. `--Validate` leaves out the
    // summary tag that `-validate` adds, so that just the warning texts remain to be compared.
    const std::string found = ExifTool(file, {"-validate", "-a", "-s3", "-Warning", "--Validate"});
    std::string kept;
    for (const std::string_view line : platform::Split(found, '\n'))
        if (!line.starts_with("[minor] Odd offset"))
            kept.append(line).append("\n");
    return kept;
}

/// Those of the file's warnings that the source did not give.
std::string NewWarnings(const fs::path& file, const fs::path& source)
{
    // A line is looked up together with its newline, so a warning that merely begins like a longer
    // old one still counts as new. How often a warning occurs is not compared. An empty result
    // means that nothing new was found.
    const std::string old = Warnings(source);
    const std::string found = Warnings(file);
    std::string added;
    for (const std::string_view line : platform::Split(found, '\n'))
        if (!line.empty() && old.find(std::string(line) + "\n") == std::string::npos)
            added.append(line).append("\n");
    return added;
}

/// The segments in front of the first scan, read here rather than by the library: each as its
/// marker and data.
std::vector<std::pair<std::uint8_t, std::string>> SegmentsOf(const std::string& jpeg)
{
    std::vector<std::pair<std::uint8_t, std::string>> segments;
    // Starts at 2, behind the start-of-image marker, and ends at the start-of-scan marker 0xDA or
    // where fewer than four bytes are left for a marker and a length.
    for (std::size_t at = 2; at + 4 <= jpeg.size() && jpeg[at + 1] != '\xDA';) {
        // The length is big-endian whatever the byte order of the Exif block inside. The casts to
        // an unsigned byte stop values from 0x80 up from being sign-extended.
        const std::size_t length = std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]);
        // The stored length counts its own two bytes but not the marker. A JFIF segment of length
        // 16 thus has 14 bytes of data, and the step of 2 + 16 leads from position 2 to 20.
        segments.emplace_back(jpeg[at + 1], jpeg.substr(at + 4, length - 2));
        at += 2 + length;
    }
    return segments;
}

// Counterpart of SegmentsOf: builds marker, big-endian length and data. Twelve bytes of data give
// the length 14, stored as 00 0E. The data must not exceed 65533 bytes, or the length no longer
// fits its two bytes.
std::string Segment(std::uint8_t marker, std::string_view data)
{
    const std::size_t length = data.size() + 2;
    return "\xFF"s + char(marker) + char(length >> 8) + char(length) + std::string(data);
}

// Gives a test its own folder with an 80x60 target.jpg, the bytes of that picture and an empty
// TExifData. The tests change the target and compare it with image_, which stays as it was read.
class ExifFiles : public testing::Test {
protected:
    /// The start-of-image marker and the JFIF segment.
    static constexpr std::size_t JFIFSize = 20;

    // Draws a vertical gradient, red at the top and blue at the bottom, with ImageMagick, which
    // takes the file format from the extension of the name.
    fs::path Picture(const std::string& name, const std::string& size)
    {
        RunTool({"convert", "-size", size, "gradient:red-blue", folder_ / name});
        return folder_ / name;
    }

    // Inserts the segments behind JFIF into a copy of image_, so source and target show the same
    // picture. The file is source.jpg on each call, so a path from an earlier call then leads to
    // the new content.
    fs::path SourceWith(const std::string& segments)
    {
        return WriteFile(folder_ / "source.jpg", std::string(image_).insert(JFIFSize, segments));
    }

    // The round trip that most tests share. Setting Software makes the save rewrite the metadata
    // instead of copying it, and where the source has no such tag IFD0 grows by a 12-byte entry
    // and the 8 bytes of "Skalora" with its terminator. Comparisons therefore leave Software out.
    void Carry(const fs::path& source)
    {
        data_.LoadFromJPEGFile(source);
        data_.Set(ExifProperty::Software, "Skalora");
        data_.SaveToJPEGFile(target_);
    }

    // The order of these fields matters, as members are initialized in the order of declaration:
    // Picture writes into folder_, and image_ reads the file that target_ names.
    TempFolder folder_;
    fs::path target_ = Picture("target.jpg", "80x60");
    std::string image_ = ReadText(target_);
    TExifData data_;
};

// The parameter is the byte order of the source's Exif block, which RawBlock or exiftool is told
// to use.
class ExifFilesInByteOrder : public ExifFiles, public testing::WithParamInterface<std::endian> {};

TEST_P(ExifFilesInByteOrder, CarriesEveryValueAndLeavesTheImageAlone)
{
    // The source is larger than the 80x60 target, so that the image size in the saved Exif data
    // shows which of the two pictures it was taken from.
    const fs::path source = Picture("source.jpg", "400x300");
    const fs::path thumbnail = Picture("thumbnail.jpg", "16x12");
    // The values cover different types and places: a negative rational, doubles, text beyond
    // ASCII, a list in XMP, the GPS and interoperability directories, and an XMP Software that the
    // save has to bring up to date.
    ExifTool(source, {GetParam() == std::endian::big ? "-ExifByteOrder=MM" : "-ExifByteOrder=II",
                      "-Make=Maker", "-Orientation=6", "-ExposureCompensation=-0.5", "-SubjectArea=1 2 3",
                      "-ExifImageWidth=400", "-PixelScale=0.5 2 3", "-InteropIndex=R98", "-GPSLatitude=52.5",
                      "-XPTitle=Grüße", "-XMP:Subject=a", "-XMP:Subject=b", "-XMP-tiff:Software=old",
                      "-ThumbnailImage<=" + thumbnail.string()});
    Carry(source);

    // Left out is what the save is meant to change: the program name, the image size and the place
    // of the thumbnail. `-sort` keeps the order of the tags in the file from mattering, and
    // `-ExifByteOrder` checks that the byte order is carried too.
    const Arguments kept{"-a",       "-G1",      "-sort",      "-ExifByteOrder", "-EXIF:all",
                         "-XMP:all", "-Warning", "--Software", "--ExifImage*",   "--ThumbnailOffset"};
    // Makes sure that the source really has its values; two empty outputs would be equal as well.
    EXPECT_THAT(ExifTool(source, kept), HasSubstr("0.5 2 3"));
    EXPECT_EQ(ExifTool(target_, kept), ExifTool(source, kept));
    // Software is renewed in both Exif and XMP, and the size is the target's 80x60 in place of the
    // width of 400 that the source states.
    EXPECT_EQ(
        ExifTool(target_, {"-T", "-EXIF:Software", "-XMP:Software", "-ExifImageWidth", "-ExifImageHeight"}),
        "Skalora\tSkalora\t80\t60\n");
    // Compares the bytes, since the thumbnail has to be copied and not encoded again.
    EXPECT_EQ(ExifTool(target_, {"-b", "-ThumbnailImage"}), ReadText(thumbnail));
    // The Exif segment comes directly behind JFIF, and from there on the target ends with the
    // unchanged bytes of its picture.
    EXPECT_THAT(ReadText(target_), AllOf(testing::StartsWith(image_.substr(0, JFIFSize) + "\xFF\xE1"),
                                         EndsWith(image_.substr(JFIFSize))));
}

// The block is packed: IFD0 takes 2 + 2 * 12 + 4 = 30 bytes from 8 to 38, the make runs to 44, the
// Exif directory to 62 and the note's directory to 92. The note's two texts end at 112, but 46
// bytes from 62 end at 108, in the middle of the second text.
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
    // The note's offsets 92 and 102 count from the TIFF header and not from the note, so both
    // texts are readable only if they are still found there.
    EXPECT_EQ(ExifTool(target_, values), "the image\tthe maker\n");

    // Now the note may move. The second save goes over a file that already holds the moved note,
    // so a shift handled wrongly on a repeated save would show in the load that follows.
    data_.MakerNotePlacement = TMakerNotePlacement::MoveAndRecord;
    data_.SaveToJPEGFile(target_);
    data_.SaveToJPEGFile(target_);
    data_.LoadFromJPEGFile(target_);
    // The note lay at 62 in the source. Another offset proves that it moved, and the next check
    // that its values are found in spite of that.
    EXPECT_NE(data_.Details().Find(ExifTag::MakerNote)->LoadedDataOffset(), 62);
    EXPECT_EQ(data_.GetSection(TExifSectionKind::MakerNote).GetStringValue(6), "the image");

    // Puts the moved note back. OffsetSchema records how far a note has been shifted, so 0 goes
    // with a note whose own offsets hold again.
    data_.MakerNotePlacement = TMakerNotePlacement::Restore;
    data_.SaveToJPEGFile(target_);
    EXPECT_EQ(ExifTool(target_, {"-T", "-CanonFirmwareVersion", "-OffsetSchema"}), "the maker\t0\n");
}

TEST_P(ExifFilesInByteOrder, AValueAcrossTheDeclaredEndOfAMakerNoteIsWrittenOnceAndWhole)
{
    // The note, declared 60 bytes long, names a text behind its end; a comment begins among its
    // declared bytes and ends in front of that text.
    const std::string comment = "ASCII\0\0\0"s + std::string(92, 'c');
    // The note runs from 80 to 140 by its declared length, the comment from 130 to 230, and the
    // note's second text from 230 to 250. The ten bytes from 130 to 140 thus belong to both the
    // note and the comment.
    const fs::path source = SourceWith(App1(RawBlock(GetParam())
                                                .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 44}})
                                                .Put(38, "Canon")
                                                .PutDirectory(44, {{37500, 7, 60, 80}, {37510, 7, 100, 130}})
                                                .PutDirectory(80, {{6, 2, 10, 120}, {7, 2, 20, 230}})
                                                .Put(120, "the image\0"s)
                                                .Put(130, comment)
                                                .Put(230, "the maker, version 2"s)
                                                .Block()));
    Carry(source);

    // Reads the comment along with the note, since the bytes they share have to come out right in
    // both.
    const Arguments values{"-a", "-G1", "-s", "-UserComment", "-MakerNotes:all"};
    EXPECT_EQ(ExifTool(target_, values), ExifTool(source, values));
    // Shows that exiftool reads both texts in the source, without which the comparison above would
    // prove little.
    EXPECT_THAT(ExifTool(source, values), AllOf(HasSubstr("cccc"), HasSubstr("the maker, version 2")));
    // Once, where it was: the note keeps its head.
    const std::string written = ExifSegmentOf(ReadText(target_));
    // The first and the last occurrence coincide only if the comment is not there twice. That it
    // is there at all follows from the next check, which expects the source's position.
    EXPECT_EQ(written.find(comment), written.rfind(comment));
    EXPECT_EQ(written.find(comment), ExifSegmentOf(ReadText(source)).find(comment));
}

// The note takes 80 to 126, and IFD1 with two entries 126 to 156. With a compression entry IFD1
// needs 42 bytes instead of 30, but the thumbnail begins at 156. The note's second value is the 8
// bytes at 128: tag, type and count of IFD1's first entry. They must stay for the note even when
// the directory is written elsewhere.
TEST_P(ExifFilesInByteOrder, WhatAMakerNoteNamesInADirectoryThatMovesStaysWithTheNote)
{
    // The note names eight bytes inside IFD1, which lies right behind it and lacks the compression
    // that the writer adds, so that IFD1 cannot go back into its room; a comment fills the block.
    const fs::path thumbnail = folder_ / "thumbnail.jpg";
    // A noisy picture at high quality compresses badly and gives a large thumbnail; the seed is
    // there to make it the same on each run.
    RunTool({"convert", "-size", "160x120", "-seed", "31", "plasma:fractal", "-quality", "98", thumbnail});
    const std::string jpeg = ReadText(thumbnail);
    constexpr std::uint32_t IFD1 = 126;
    constexpr std::uint32_t ThumbnailAt = IFD1 + 30;
    const auto commentAt = static_cast<std::uint32_t>(ThumbnailAt + jpeg.size());
    // The most a TIFF block can take in one segment: 65535, less 2 bytes for the length and 6 for
    // the Exif identifier.
    constexpr std::uint32_t Full = 65527;
    // The comment is as long as it takes to end at Full, 8 bytes of character code included, so
    // the block has no free bytes at its end for a directory to move to.
    const fs::path source =
        SourceWith(App1(RawBlock(GetParam())
                            .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 44}}, IFD1)
                            .Put(38, "Canon")
                            .PutDirectory(44, {{37500, 7, 46, 80}, {37510, 7, Full - commentAt, commentAt}})
                            .PutDirectory(80, {{6, 2, 10, 110}, {7, 7, 8, IFD1 + 2}})
                            .Put(110, "the image\0"s)
                            .PutDirectory(IFD1, {{513, 4, 1, ThumbnailAt},
                                                 {514, 4, 1, static_cast<std::uint32_t>(jpeg.size())}})
                            .Put(ThumbnailAt, jpeg)
                            .Put(commentAt, "ASCII\0\0\0"s + std::string(Full - commentAt - 8, 'c'))
                            .Block()));
    Carry(source);

    const Arguments note{"-a", "-G1", "-s", "-b", "-MakerNotes:all"};
    EXPECT_EQ(ExifTool(target_, note), ExifTool(source, note));
    // Too long to be shown.
    EXPECT_TRUE(ExifTool(target_, {"-b", "-UserComment"}) == ExifTool(source, {"-b", "-UserComment"}));
    // The source names no compression, so this value shows that the writer added it and that IFD1
    // did grow.
    EXPECT_EQ(ExifTool(target_, {"-n", "-s3", "-Compression"}), "6\n");
}

TEST_P(ExifFilesInByteOrder, AMakerNoteKeepsTheValuesFarBehindItsDeclaredEnd)
{
    // The note declares its directory and one value; a preview of 17 KB lies far behind them, after
    // bytes that belong to nothing. A Canon note counts offsets from the block's TIFF header, a Nikon
    // note from a TIFF header of its own.
    constexpr std::uint32_t NoteAt = 62;
    // Ten bytes of Nikon header, then the TIFF header of an empty block in the same byte order.
    // Block() begins with the 6-byte Exif identifier, which substr skips.
    const std::string ownHeader = "Nikon\0\2\x10\0\0"s + RawBlock(GetParam()).Block().substr(6, 8);
    // Base is what the note's offsets count from: 0 for the block's TIFF header, or NoteAt + 10
    // for the one inside the note. It is subtracted from the positions in the block when the
    // entries are written.
    const struct {
        std::string Make;
        std::string Header;
        std::uint32_t Base;
        std::uint16_t ShortID;
        std::string ShortTag;
        std::uint16_t PreviewID;
        std::string PreviewTag;
    } notes[] = {
        {"Canon", "", 0, 6, "-CanonImageType", 9, "-OwnerName"},
        {"NIKON", ownHeader, NoteAt + 10, 4, "-MakerNotes:Quality", 0xE09, "-NikonCaptureVersion"},
    };
    // The last byte stays zero, since the preview is stored as text and needs its terminator. The
    // running alphabet makes a shifted or partly overwritten copy differ.
    std::string preview(17000, '\0');
    for (std::size_t i = 0; i + 1 < preview.size(); ++i)
        preview[i] = static_cast<char>('a' + i % 26);

    for (const auto& [make, header, base, shortID, shortTag, previewID, previewTag] : notes) {
        // For Canon the directory is at 62, the note is declared 40 bytes long and the preview
        // lies at 702. For Nikon the 18 bytes of header move the directory to 80, the declared
        // length is 58 and the preview lies at 720, which the entry gives as 720 - 72 = 648.
        const auto directoryAt = static_cast<std::uint32_t>(NoteAt + header.size());
        const std::uint32_t declared = directoryAt + 30 + 10 - NoteAt;
        const std::uint32_t previewAt = NoteAt + declared + 600;
        const fs::path source = SourceWith(App1(
            RawBlock(GetParam())
                .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 44}})
                .Put(38, make)
                .PutDirectory(44, {{37500, 7, declared, NoteAt}})
                .Put(NoteAt, header)
                .PutDirectory(directoryAt,
                              {{shortID, 2, 10, directoryAt + 30 - base},
                               {previewID, 2, static_cast<std::uint32_t>(preview.size()), previewAt - base}})
                .Put(directoryAt + 30, "the image\0"s)
                .Put(NoteAt + declared, std::string(600, '\xEE'))
                .Put(previewAt, preview)
                .Block()));
        Carry(source);

        EXPECT_EQ(ExifTool(target_, {"-T", shortTag}), "the image\n") << make;
        // The terminator is no part of the text that exiftool prints, so the last byte is left
        // out.
        EXPECT_EQ(ExifTool(target_, {"-b", previewTag}), preview.substr(0, preview.size() - 1)) << make;
        const Arguments everything{"-a", "-G1", "-s", "-EXIF:all", "-MakerNotes:all", "--Software"};
        EXPECT_EQ(ExifTool(target_, everything), ExifTool(source, everything)) << make;
        EXPECT_EQ(Warnings(target_), Warnings(source)) << make;
    }
}

// The note begins at 80 and by its declared length ends at 850, while the preview begins at 90 +
// 13331 = 13421. Only by following the entry 0x0011 to the PreviewIFD, and from there the entries
// 0x0201 and 0x0202, can a writer learn that those bytes belong to the note.
TEST_P(ExifFilesInByteOrder, AMakerNoteKeepsThePreviewThatItsSubDirectoryNamesFarBehindItsEnd)
{
    // A Nikon type 3 note as a Coolpix writes it. Its PreviewIFD lies inside the declared 770 bytes,
    // but the preview that it names lies far behind them. Offsets count from the note's own TIFF
    // header, 10 bytes into it.
    constexpr std::uint32_t NoteAt = 80;
    constexpr std::uint32_t Header = NoteAt + 10;
    constexpr std::uint32_t PreviewIFDAt = 654;
    constexpr std::uint32_t PreviewAt = 13331;
    constexpr std::uint32_t PreviewSize = 16993;
    const RawBlock order(GetParam());
    // Adds the terminator that the counts in the entries include: "COLOR" is declared as 6 bytes.
    const auto text = [](std::string_view value) { return std::string(value) + '\0'; };

    // A real JPEG, brought to the preview's size by a comment segment.
    std::string preview = ReadText(Picture("preview.jpg", "160x120"));
    // The added segment takes exactly this many bytes: 2 for the marker, 2 for the length and the
    // rest as filler. Four is therefore the least that works, and the length written is two less
    // than the total.
    const std::size_t comment = PreviewSize - preview.size();
    ASSERT_GE(comment, 4);
    preview.insert(2, "\xFF\xFE"s + char((comment - 2) >> 8) + char(comment - 2) +
                          std::string(comment - 4, 'c'));

    RawBlock block(GetParam());
    block.PutDirectory(8, {{271, 2, 6, 50}, {272, 2, 6, 56}, {34665, 4, 1, 62}})
        .Put(50, text("NIKON"))
        .Put(56, text("E5700"))
        .PutDirectory(62, {{37500, 7, 770, NoteAt}})
        .Put(NoteAt, "Nikon\0\2\0\0\0"s + order.Block().substr(6, 8));
    // Positions count from the note's TIFF header. The main directory has 21 entries and begins at
    // 8, so it ends at 8 + 2 + 21 * 12 + 4 = 266, where the first value lies. The PreviewIFD with
    // 7 entries runs from 654 to 744, and its two rationals end at 760, the end of the declared
    // 770 bytes.
    const std::pair<std::uint32_t, std::string> values[] = {
        {266, text("COLOR")},     {272, text("FINE ")},         {278, text("AUTO ")},
        {284, text("AUTO ")},     {290, text("AF-C ")},         {296, text("NORMAL ")},
        {304, "Built-in\0\0"s},   {314, text("AUTO ")},         {320, text("AUTO ")},
        {326, text("HIGH ")},     {332, order.Longs({0, 1})},   {340, order.Longs({100, 100})},
        {348, text("LANDSCAPE")}, {744, order.Longs({300, 1})}, {752, order.Longs({300, 1})},
    };
    for (const auto& [at, value] : values)
        block.Put(Header + at, value);
    // A value of up to four bytes stands in the entry itself, given here as a fifth field in place
    // of an offset. A new entry or another length shifts what lies behind it, so the table above
    // must be changed along with it.
    block
        .PutDirectory(Header + 8, {{0x0001, 7, 4, 0, "0100"},
                                   {0x0002, 3, 2, 0, order.Shorts({0, 100})},
                                   {0x0003, 2, 6, 266},
                                   {0x0004, 2, 6, 272},
                                   {0x0005, 2, 6, 278},
                                   {0x0006, 2, 6, 284},
                                   {0x0007, 2, 6, 290},
                                   {0x0008, 2, 8, 296},
                                   {0x0009, 2, 10, 304},
                                   {0x000B, 8, 1, 0, order.Shorts({0})},
                                   {0x000F, 2, 6, 314},
                                   {0x0011, 4, 1, PreviewIFDAt},
                                   {0x0080, 2, 6, 320},
                                   {0x0081, 2, 6, 326},
                                   {0x0082, 2, 4, 0, text("OFF")},
                                   {0x0085, 5, 1, 332},
                                   {0x0086, 5, 1, 340},
                                   {0x0088, 7, 4, 0, "\0\0\0\1"s},
                                   {0x008F, 2, 10, 348},
                                   {0x0094, 8, 1, 0, order.Shorts({0})},
                                   {0x0095, 2, 4, 0, text("OFF")}})
        .PutDirectory(Header + PreviewIFDAt, {{0x00FE, 4, 1, 1},
                                              {0x0103, 3, 1, 0, order.Shorts({6})},
                                              {0x011A, 5, 1, 744},
                                              {0x011B, 5, 1, 752},
                                              {0x0128, 3, 1, 0, order.Shorts({2})},
                                              {0x0201, 4, 1, PreviewAt},
                                              {0x0202, 4, 1, PreviewSize}})
        .Put(Header + PreviewAt, preview);
    const fs::path source = SourceWith(App1(block.Block()));
    // If exiftool did not find the preview in the source, the checks on the target would say
    // nothing about the save.
    ASSERT_EQ(ExifTool(source, {"-b", "-PreviewImage"}), preview);
    Carry(source);

    EXPECT_EQ(ExifTool(target_, {"-b", "-PreviewImage"}), preview);
    const Arguments everything{"-a", "-G1", "-s", "-EXIF:all", "-MakerNotes:all", "--Software"};
    EXPECT_EQ(ExifTool(target_, everything), ExifTool(source, everything));
    EXPECT_EQ(Warnings(target_), Warnings(source));
}

// The three directories lie one behind the other at 62, 80 and 98 and end at 128, just where the
// declared 66 bytes end. The strip follows 1000 bytes later and is reached only through both
// nested directories, the second of which is named by a plain LONG.
TEST_P(ExifFilesInByteOrder, AMakerNoteKeepsTheStripsThatItsNestedDirectoriesName)
{
    // An entry typed as a directory leads to one whose single LONG leads to another, which names
    // strips far behind the note's declared end.
    constexpr std::uint32_t StripAt = 1128;
    std::string strip(600, '\0');
    for (std::size_t i = 0; i < strip.size(); ++i)
        strip[i] = static_cast<char>('a' + i % 26);
    const fs::path source = SourceWith(App1(RawBlock(GetParam())
                                                .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 44}})
                                                .Put(38, "Maker\0"s)
                                                .PutDirectory(44, {{37500, 7, 66, 62}})
                                                .PutDirectory(62, {{1, 13, 1, 80}})
                                                .PutDirectory(80, {{2, 4, 1, 98}})
                                                .PutDirectory(98, {{273, 4, 1, StripAt}, {279, 4, 1, 600}})
                                                .Put(StripAt, strip)
                                                .Block()));
    Carry(source);
    // Looks for the raw bytes, so this shows that the strip is kept whole, not at which offset it
    // lies.
    EXPECT_THAT(ReadText(target_), HasSubstr(strip));
}

// Each TEST_P above runs twice, once for a little-endian and once for a big-endian source.
INSTANTIATE_TEST_SUITE_P(Both, ExifFilesInByteOrder, testing::Values(std::endian::little, std::endian::big));

// Starts from an empty data_ without loading a file, so what exiftool reads in the target comes
// from the properties set here.
TEST_F(ExifFiles, ExifToolReadsThePropertiesInExifAndXMP)
{
    // Set before the properties, because they are expected in XMP as well although there is no
    // packet yet that could be updated.
    data_.SetUpdatePolicy(TXMPUpdatePolicy::AddOrUpdate);
    data_.Set(ExifProperty::Orientation, TTiffOrientation::toRightTop);
    data_.Set(ExifProperty::UserRating, TWindowsStarRating::urThreeStars);
    // The emoji lies outside the basic plane and takes two UTF-16 units, so a conversion to UTF-8
    // one unit at a time would spoil it.
    data_.Set(ExifProperty::Title, u"Ä😀");
    data_.Set(ExifProperty::GPSSpeedRef, TGPSSpeedRef::srKnots);
    data_.Set(ExifProperty::GPSAltitudeRef, TGPSAltitudeRef::alAboveSeaLevel);
    // The 900 milliseconds check that the seconds are cut and not rounded: 30 is expected, not 31.
    data_.Set(ExifProperty::GPSDateTimeUTC, DateTimeOf({2009, 7, 14, 10, 20, 30, 900}));
    data_.Flash.SetFired(true);
    data_.Flash.SetStrobeLight(TExifStrobeLight::esDetected);
    data_.Resolution.SetX({300, 1});
    data_.SaveToJPEGFile(target_);

    // The flash value 7 is bit 0 for fired plus the return state 3 in bits 1 and 2, that is 1 + 6.
    // XMP keeps the return state by itself, hence the 3 in the next check.
    EXPECT_EQ(ExifTool(target_, {"-T", "-EXIF:Orientation", "-EXIF:Rating", "-EXIF:GPSSpeedRef",
                                 "-EXIF:GPSAltitudeRef", "-GPSDateStamp", "-EXIF:GPSTimeStamp", "-EXIF:Flash",
                                 "-EXIF:XResolution"}),
              "6\t3\tN\t0\t2009:07:14\t10:20:30\t7\t300\n");
    EXPECT_EQ(
        ExifTool(target_, {"-T", "-XMP:Orientation", "-XMP:Title", "-XMP:GPSSpeedRef", "-XMP:FlashReturn"}),
        "6\tÄ😀\tN\t3\n");

    data_.LoadFromJPEGFile(target_);
    // Above sea level is stored as 0, which must be read back as a value and not as an absent tag.
    EXPECT_EQ(data_.Get(ExifProperty::GPSAltitudeRef), TGPSAltitudeRef::alAboveSeaLevel);
    EXPECT_EQ(data_.Get(ExifProperty::GPSSpeedRef), TGPSSpeedRef::srKnots);
    EXPECT_EQ(data_.General().Find(ExifTag::WindowsTitle)->AsString(), "Ä😀");
    // This schema rates in percent, where three stars are 50.
    EXPECT_EQ(data_.XMPPacket().GetSchema(TXMPKnownSchema::MicrosoftPhoto).GetProperty(0).ReadValue(), "50");
}

TEST_F(ExifFiles, APacketOfAttributesWithTrailingZerosIsCarried)
{
    const std::string segment = App1(XMPWith("<rdf:Description tiff:Make='Maker'/>") + "\0\0"s);
    const fs::path source = SourceWith(segment);
    // Nothing is set between load and save, so the packet should keep even its two trailing zeros.
    // As source and target hold the same picture, the whole files can be compared.
    data_.LoadFromJPEGFile(source);
    data_.SaveToJPEGFile(target_);
    EXPECT_EQ(ReadText(target_), ReadText(source)) << "an untouched packet is copied";

    // Now the packet is changed by the new Software, and the Make that it holds as an attribute
    // has to survive the rewriting.
    Carry(source);
    EXPECT_EQ(ExifTool(target_, {"-T", "-XMP:Make", "-EXIF:all"}), "Maker\tSkalora\n");

    // Saving empty data takes the metadata segments out again and leaves the bare picture, byte
    // for byte.
    data_.Clear();
    data_.SaveToJPEGFile(target_);
    EXPECT_EQ(ReadText(target_), image_);
}

TEST_F(ExifFiles, APacketWithoutRDFIsCarriedAsAnEmptyOne)
{
    const std::string meta = "xmlns:x='adobe:ns:meta/' x:xmptk='Tool 1.0'";
    // The same empty content in two forms: an xmpmeta element within a packet wrapper, and the
    // older element name xapmeta without one.
    for (const std::string& packet : {"<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta " +
                                          meta + "/>\n<?xpacket end='w'?>",
                                      "<x:xapmeta " + meta + "></x:xapmeta>"}) {
        Carry(SourceWith(App1("http://ns.adobe.com/xap/1.0/\0"s + packet)));
        // The packet is written to a file of its own so that exiftool validates it as a document.
        // "0 0 0" counts errors, warnings and minor warnings, and the toolkit is the one tag left.
        const fs::path saved = WriteFile(folder_ / "saved.xmp", ExifTool(target_, {"-b", "-XMP"}));
        EXPECT_EQ(ExifTool(saved, {"-validate", "-a", "-G1", "-s", "-XMP:all", "-Warning"}),
                  "[ExifTool]      Validate                        : 0 0 0\n"
                  "[XMP-x]         XMPToolkit                      : Tool 1.0\n")
            << packet;
    }
    // Text behind the packet that is no XML, and a root element of another name, are refused and
    // not taken for an empty packet.
    EXPECT_THROW(Carry(SourceWith(App1(XMPWith("") + "<"))), EInvalidXMPPacket);
    EXPECT_THROW(Carry(SourceWith(App1("http://ns.adobe.com/xap/1.0/\0<x:meta xmlns:x='adobe:ns:meta/'/>"s))),
                 EInvalidXMPPacket);
}

TEST_F(ExifFiles, IPTCSegmentsAreCarriedUnchangedBehindTheColourProfile)
{
    constexpr std::uint8_t APP13 = 0xED;
    // The length is given because the zero byte belongs to the identifier; without it the string
    // would end after 13 characters.
    const std::string photoshop{"Photoshop 3.0\0", 14};
    const fs::path written = Picture("written.jpg", "400x300");
    ExifTool(written, {"-overwrite_original", "-Make=Maker", "-XMP:Subject=a",
                       "-IPTC:Caption-Abstract=Ein Ziegenbock am Zaun", "-IPTC:Keywords+=Ziege",
                       "-IPTC:Keywords+=Zaun", "-IPTC:Keywords+=Bauernhof",
                       "-IPTC:CopyrightNotice=(c) Agentur", "-IPTC:By-line=A. Fotograf", "-IPTC:City=Bern"});
    const std::string image = ReadText(written);
    const auto segments = SegmentsOf(image);
    const auto app13 = std::ranges::find(segments, APP13, [](const auto& segment) { return segment.first; });
    ASSERT_TRUE(app13 != segments.end() && app13->second.starts_with(photoshop));

    // The image resources split in two segments, as a long run of them must be, behind an APP13
    // segment of another kind, which is not carried.
    const std::string_view resources = std::string_view(app13->second).substr(photoshop.size());
    // Cuts the resources at a byte that has nothing to do with their structure, so they can be
    // read only when the two segments are joined.
    const std::size_t half = resources.size() / 2;
    const std::string split = Segment(APP13, "Other\0kind"s) +
                              Segment(APP13, photoshop + std::string(resources.substr(0, half))) +
                              Segment(APP13, photoshop + std::string(resources.substr(half)));
    const std::size_t app13At = image.find("\xFF\xED");
    std::string twice = image;
    // Replaces the whole segment: its data and the four bytes of marker and length.
    twice.replace(app13At, app13->second.size() + 4, split);

    // The profiles are read from the system's colour directory and must be installed there. One is
    // short, the other needs several segments, so the IPTC data has to go behind the last of them.
    const struct {
        std::string Source;
        std::string Profile;
    } cases[] = {
        {image, "/usr/share/color/icc/colord/AdobeRGB1998.icc"},
        // In seven segments.
        {twice, "/usr/share/color/icc/ITULab.icc"},
    };
    const Arguments iptc{"-a", "-G1", "-s", "-IPTC:all"};
    for (const auto& [content, profile] : cases) {
        const fs::path source = WriteFile(folder_ / "source.jpg", content);
        RunTool({"convert", "-size", "80x60", "gradient:red-blue", "-profile", profile, target_});
        // Taken before Carry overwrites the target, as the expected order of segments is made from
        // it.
        const auto input = SegmentsOf(ReadText(target_));
        Carry(source);

        // Checks that the keywords can be read from the source, which for the split segments also
        // confirms that the source itself is well formed.
        EXPECT_THAT(ExifTool(source, iptc),
                    HasSubstr("Keywords                        : Ziege, Zaun, Bauernhof"))
            << profile;
        EXPECT_EQ(ExifTool(target_, iptc), ExifTool(source, iptc)) << profile;
        EXPECT_EQ(ExifTool(target_, {"-b", "-ICC_Profile"}), ReadText(profile)) << profile;
        EXPECT_EQ(NewWarnings(target_, source), "") << profile;

        // APP0, Exif, XMP, the profile and IPTC, then the rest of the input.
        const auto output = SegmentsOf(ReadText(target_));
        ASSERT_GE(output.size(), 3);
        EXPECT_TRUE(output[1].second.starts_with("Exif\0\0"s)) << profile;
        EXPECT_TRUE(output[2].second.starts_with("http://ns.adobe.com/xap/1.0/\0"s)) << profile;
        // Exif and XMP are taken from the output, since just their place is checked here. The
        // profile and the rest come from the target as it was, and the APP13 segments from the
        // source, where the filter drops the one of another kind.
        std::vector expected{input.front(), output[1], output[2]};
        const auto append = [&](const auto& from, const auto& wanted) {
            std::ranges::copy_if(from, std::back_inserter(expected), wanted);
        };
        append(input, [](const auto& segment) { return segment.first == 0xE2; });
        append(SegmentsOf(content), [&](const auto& segment) {
            return segment.first == APP13 && segment.second.starts_with(photoshop);
        });
        append(input, [](const auto& segment) { return segment.first != 0xE0 && segment.first != 0xE2; });
        EXPECT_EQ(output, expected) << profile;

        // A file saved into itself keeps its IPTC segments once.
        const std::string carried = ReadText(target_);
        // Source and target are now the same file, so its IPTC segments are both carried over and
        // already present. Equal bytes show that they are not doubled.
        data_.LoadFromJPEGFile(target_);
        data_.SaveToJPEGFile(target_);
        EXPECT_EQ(ReadText(target_), carried) << profile;
    }
}

TEST_F(ExifFiles, TheTargetTakesTheResolutionOfTheSourcesFirstJFIFSegment)
{
    constexpr std::uint8_t APP0 = 0xE0;
    // Without a thumbnail the data is 7 + 1 + 4 + 2 = 14 bytes, an ordinary JFIF segment. The two
    // bytes at the end are the width and height of the thumbnail.
    const auto jfif = [](char units, const std::string& densities, const std::string& thumbnail = "\0\0"s) {
        return Segment(APP0, "JFIF\0\1\2"s + units + densities + thumbnail);
    };
    // Two big-endian numbers, 0x012C = 300 for each direction.
    const std::string ppi300 = "\x01\x2C\x01\x2C";
    // Taken over are units 1 and 2, per inch and per centimetre. Unit 3 is undefined and unit 0
    // gives no more than an aspect ratio, so the target keeps its own values. In the case of two
    // segments the first one decides, though the second has a usable resolution.
    const struct {
        std::string Head;
        const char* Resolution; ///< As exiftool reads it, or none for the target's own.
    } cases[] = {
        {jfif('\1', ppi300), "1\t300\t300\n"},
        // A thumbnail of the source is no part of the target.
        {jfif('\2', "\0\x76\0\x77"s, "\1\1\xAA\xBB\xCC"), "2\t118\t119\n"},
        {jfif('\3', ppi300), nullptr},
        {jfif('\0', ppi300) + jfif('\1', ppi300), nullptr},
        // One byte short of the sizes of the thumbnail.
        {jfif('\1', ppi300, "\0"s), nullptr},
    };
    const Arguments resolution{"-T", "-JFIF:ResolutionUnit", "-JFIF:XResolution", "-JFIF:YResolution"};
    const Arguments rest{"-JFIF:all", "--JFIF:ResolutionUnit", "--JFIF:XResolution", "--JFIF:YResolution"};
    const fs::path encoded = WriteFile(folder_ / "encoded.jpg", image_);
    for (const auto& [head, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(head));
        // Puts the head in the place of the picture's own JFIF segment, the 18 bytes behind the
        // start-of-image marker.
        const fs::path source =
            WriteFile(folder_ / "source.jpg", std::string(image_).replace(2, JFIFSize - 2, head));
        // The previous case has changed the target, so it is written anew; otherwise a resolution
        // taken there could pass for the target's own.
        WriteFile(target_, image_);
        Carry(source);
        EXPECT_EQ(ExifTool(target_, resolution), expected ? expected : ExifTool(encoded, resolution));
        // The other JFIF fields, such as the version, stay those of the target.
        EXPECT_EQ(ExifTool(target_, rest), ExifTool(encoded, rest));
    }
    // The target's own resolution differs from that of all the sources here, so one taken by
    // mistake would be noticed.
    EXPECT_EQ(ExifTool(encoded, resolution), "0\t1\t1\n");
}

TEST_F(ExifFiles, AFailedSaveLeavesTheFileAsItWas)
{
    // One byte more than the segment holds.
    data_.Set(ExifProperty::ImageDescription, std::string(65501, 'x'));
    // The 6 bytes of identifier, 8 of TIFF header, 18 of a directory with one entry and 65502 of
    // text with its terminator come to 65534, against 65533 that fit.
    EXPECT_THROW(data_.SaveToJPEGFile(target_), ESegmentTooLarge);

    // Clears the long description, so that the next save can fail only because of the XMP packet.
    data_.Clear();
    data_.XMPPacket()
        .GetSchema(TXMPKnownSchema::TIFF)
        .AddProperty("Make")
        .WriteValue(std::string(65500, 'x'));
    EXPECT_THROW(data_.SaveToJPEGFile(target_), ESegmentTooLarge);

    EXPECT_THROW(Carry(SourceWith(App1(XMPWith("<open>")))), EInvalidXMPPacket);
    // Here the file to be written is the broken one: cut after 100 bytes, its picture cannot be
    // read to the end of its headers.
    EXPECT_THROW(data_.SaveToJPEGFile(WriteFile(folder_ / "source.jpg", image_.substr(0, 100))), EReadError);
    {
        // Makes the writing itself fail, after the metadata has been found to fit. The braces keep
        // the limit's lifetime to this one save.
        const FileSizeLimit limit(100);
        EXPECT_THROW(data_.SaveToJPEGFile(target_), fs::filesystem_error);
    }
    // Checked once for all the failed saves above. The list of files also shows that no temporary
    // file is left behind.
    EXPECT_EQ(ReadText(target_), image_);
    EXPECT_THAT(folder_.Files(), ElementsAre("source.jpg", "target.jpg"));
}

TEST_F(ExifFiles, TheSoftwareGivesWayRatherThanAFarValueOfTheMakerNote)
{
    // The block fills its segment, and the directories only just fit in front of the note. With the
    // Software tag they no longer do; behind the note's preview at the block's end they would not fit.
    constexpr std::uint32_t BlockEnd = MaxSegmentDataSize - 6;
    constexpr std::uint32_t PreviewSize = 20000;
    const fs::path source =
        SourceWith(App1(RawBlock(std::endian::little)
                            .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 44}})
                            .Put(38, "Canon")
                            .PutDirectory(44, {{37500, 7, 40, 62}})
                            .PutDirectory(62, {{6, 2, 10, 92}, {9, 2, PreviewSize, BlockEnd - PreviewSize}})
                            .Put(92, "the image\0"s)
                            .Put(BlockEnd - PreviewSize, std::string(PreviewSize, 'p'))
                            .Block()));
    Carry(source);
    // The dash is what `-T` prints for a tag that is absent: the new Software was given up, while
    // both of the note's values are kept.
    EXPECT_EQ(ExifTool(target_, {"-T", "-CanonImageType", "-Software"}), "the image\t-\n");
    EXPECT_TRUE(ExifTool(target_, {"-b", "-OwnerName"}) == std::string(PreviewSize, 'p'));
    EXPECT_EQ(Warnings(target_), Warnings(source));
}

TEST_F(ExifFiles, NothingCoversAValueOfZerosThatTheMakerNoteKeepsInFrontOfItself)
{
    // Zeros between directories are mostly room left free, but the note names these. The Software
    // tag makes IFD0 grow into them. With three entries, the note does not look misread.
    const std::string zeros(40, '\0');
    // IFD0 ends at 38 and the make at 44, where the note's 40 zeros begin and run to 84. One more
    // entry makes IFD0 end at 50. The zeros are never put in explicitly; they are the gap that the
    // block leaves before 100. The note's two short texts stand in their entries as little-endian
    // numbers: 0x6F6E is "no".
    const fs::path source =
        SourceWith(App1(RawBlock(std::endian::little)
                            .PutDirectory(8, {{271, 2, 6, 38}, {34665, 4, 1, 100}})
                            .Put(38, "Canon"s + '\0')
                            .PutDirectory(100, {{37500, 7, 42, 200}})
                            .PutDirectory(200, {{6, 2, 4, 0x6F6E}, {7, 2, 4, 0x6E}, {0xDD, 7, 40, 44}})
                            .Put(250, std::string(20, 'n'))
                            .Block()));
    Carry(source);
    EXPECT_EQ(ExifTool(target_, {"-s3", "-Software"}), "Skalora\n");
    // Needs `-u`, as exiftool shows this tag only when asked for unknown ones.
    EXPECT_TRUE(ExifTool(target_, {"-u", "-b", "-MakerNotes:Canon_0x00dd"}) == zeros);
    EXPECT_EQ(Warnings(target_), Warnings(source));
}

TEST_F(ExifFiles, APhotoWhoseExifOnlyJustFitsKeepsEveryValue)
{
    // The program's name is longer than the cameras' Software texts.
    constexpr std::string_view Program = "Halvorn Media Skalora";
    const std::string thumbnail = ReadText(Picture("thumbnail.jpg", "160x120"));
    // The sizes pin the layouts, which matter only near the limit of a segment. In the second case
    // the room is won by drawing the thumbnail again, so its bytes cannot be compared.
    const struct {
        std::string Name;
        std::string Exif;
        std::size_t SegmentSize;
        bool KeepsTheThumbnail;
    } photos[] = {
        {"a long comment", NikonExifWithLongComment(thumbnail), 65090, true},
        {"a large thumbnail", NikonExifWithLargeThumbnail(thumbnail), 65450, false},
        {"a lens behind the comment", CanonExifWithLensBehindTheComment(), 40300, true},
    };
    for (const auto& [name, exif, segmentSize, keepsTheThumbnail] : photos) {
        SCOPED_TRACE(name);
        ASSERT_EQ(exif.size(), segmentSize);
        const fs::path source = WriteFile(folder_ / "source.jpg", WithExif(image_, exif));
        // The Canon layout is the least that shows the fault, without the tags that a photo needs.
        ASSERT_THAT(Warnings(source), testing::Not(testing::ContainsRegex("offset|Bad|past")));
        // Does the steps of Carry by hand because a longer program name is needed: with its
        // terminator it takes 22 bytes.
        data_.LoadFromJPEGFile(source);
        data_.Set(ExifProperty::Software, std::string(Program));
        data_.SaveToJPEGFile(target_);

        // Leaves out the tags that the save may change, among them those of the thumbnail, which
        // is checked separately below.
        Arguments values{"-a",         "-G1",          "-s",           "-EXIF:all", "-MakerNotes:all",
                         "--Software", "--ExifImage*", "--Thumbnail*", "-Warning"};
        EXPECT_EQ(ExifTool(target_, values), ExifTool(source, values));
        EXPECT_EQ(ExifTool(target_, {"-T", "-EXIF:Software"}), std::string(Program) + "\n");
        EXPECT_EQ(NewWarnings(target_, source), "");
        if (keepsTheThumbnail)
            EXPECT_EQ(ExifTool(target_, {"-b", "-ThumbnailImage"}),
                      ExifTool(source, {"-b", "-ThumbnailImage"}));
        else
            EXPECT_EQ(
                RunTool({"identify", "-format", "%wx%h",
                         WriteFile(folder_ / "redrawn.jpg", ExifTool(target_, {"-b", "-ThumbnailImage"}))}),
                "160x120");
    }
}

TEST_F(ExifFiles, WhenNothingElseMakesRoomTheSourcesOwnSoftwareIsKept)
{
    // The blocks fill their segment to the last byte. A Software entry whose value lies past the
    // block's end is none: nothing of it can be put back.
    constexpr std::uint32_t PastTheEnd = 0x7FFFFFF0;
    const struct {
        std::string Software;
        std::string Expected;
        bool IsDamaged = false;
    } cases[] = {{"Ver.1.00\0"s, "Ver.1.00\n"}, {"", "-\n"}, {"", "-\n", true}};
    for (const auto& [software, expected, isDamaged] : cases) {
        RawBlock block(std::endian::little);
        // Counts the entries before they are made, because the size of the directory decides where
        // the values begin: at 26 for one entry, at 38 for two.
        const std::uint32_t entries = software.empty() && !isDamaged ? 1 : 2;
        const std::uint32_t valueAt = 8 + 2 + 12 * entries + 4;
        // The description takes what is left. With the 9 bytes of software it is 65527 - 38 - 9 =
        // 65480 bytes long, so the software lies at 65518 and ends exactly at 65527.
        const auto description =
            static_cast<std::uint32_t>(MaxSegmentDataSize - 6 - valueAt - software.size());
        std::vector<RawEntry> directory{{270, 2, description, valueAt}};
        if (!software.empty())
            directory.push_back({305, 2, static_cast<std::uint32_t>(software.size()), valueAt + description});
        if (isDamaged)
            directory.push_back({305, 2, 10, PastTheEnd});
        block.PutDirectory(8, directory)
            .Put(valueAt, std::string(description - 1, 'd') + '\0')
            .Put(valueAt + description, software);
        ASSERT_EQ(block.Block().size(), MaxSegmentDataSize);
        const fs::path source = SourceWith(App1(block.Block()));

        data_.LoadFromJPEGFile(source);
        data_.Set(ExifProperty::Software, "Halvorn Media Skalora");
        data_.SaveToJPEGFile(target_);
        // The longer name finds no room in any of the cases. The source's text comes back where
        // there was one to read, and otherwise the tag is absent.
        EXPECT_EQ(ExifTool(target_, {"-T", "-EXIF:Software"}), expected);
        EXPECT_EQ(ExifTool(target_, {"-b", "-ImageDescription"}), std::string(description - 1, 'd'));
    }
}

TEST_F(ExifFiles, WhenNothingElseMakesRoomTheThumbnailIsLeftOut)
{
    // A block that fills its segment to the last byte and whose IFD1 lacks the compression tag,
    // which the writer adds. The thumbnail is a gray pixel, smaller than any redrawing of it.
    RunTool({"convert", "-size", "1x1", "xc:gray", "-strip", "-quality", "50", folder_ / "pixel.jpg"});
    const std::string thumbnail = ReadText(folder_ / "pixel.jpg");
    const std::string software = "Ver.1.00\0"s;
    constexpr std::uint32_t DirectorySize = 2 + 2 * 12 + 4;
    constexpr std::uint32_t ValuesAt = 8 + DirectorySize;
    // Subtracts all other parts from the room in the segment, so that the thumbnail, which comes
    // last, ends on the final byte. The compression entry then needs 12 bytes that are not there.
    const auto description = static_cast<std::uint32_t>(MaxSegmentDataSize - 6 - ValuesAt - software.size() -
                                                        DirectorySize - thumbnail.size());
    const auto ifd1 = static_cast<std::uint32_t>(ValuesAt + description + software.size());
    RawBlock block(std::endian::little);
    block
        .PutDirectory(8,
                      {{270, 2, description, ValuesAt},
                       {305, 2, static_cast<std::uint32_t>(software.size()), ValuesAt + description}},
                      ifd1)
        .Put(ValuesAt, std::string(description - 1, 'd') + '\0')
        .Put(ValuesAt + description, software)
        .PutDirectory(ifd1, {{513, 4, 1, ifd1 + DirectorySize},
                             {514, 4, 1, static_cast<std::uint32_t>(thumbnail.size())}})
        .Put(ifd1 + DirectorySize, thumbnail);
    ASSERT_EQ(block.Block().size(), MaxSegmentDataSize);
    const fs::path source = SourceWith(App1(block.Block()));
    // The thumbnail must be readable in the source, or its absence in the target would mean
    // nothing.
    ASSERT_EQ(ExifTool(source, {"-b", "-ThumbnailImage"}), thumbnail);

    data_.LoadFromJPEGFile(source);
    data_.Set(ExifProperty::Software, "Halvorn Media Skalora");
    data_.SaveToJPEGFile(target_);
    // Going back to the old Software is not enough to make room for the added entry, so the
    // thumbnail goes as well, while the description stays whole.
    EXPECT_EQ(ExifTool(target_, {"-T", "-EXIF:Software", "-ThumbnailLength"}), "Ver.1.00\t-\n");
    EXPECT_EQ(ExifTool(target_, {"-b", "-ImageDescription"}), std::string(description - 1, 'd'));
    EXPECT_EQ(NewWarnings(target_, source), "");
}

TEST_F(ExifFiles, ALargeThumbnailIsRedrawn)
{
    // The result fits into 160x120 with its proportions kept: 480x640 is scaled by 120 / 640 to
    // 90x120. The last picture already fits and is not enlarged.
    const std::pair<const char*, const char*> cases[] = {
        {"640x480", "160x120"}, {"480x640", "90x120"}, {"40x100", "40x100"}};
    for (const auto& [size, expected] : cases) {
        // The filler segment makes the file large without touching its picture, so the size in
        // bytes does not depend on how well the gradient compresses.
        const std::string jpeg =
            ReadText(Picture("large.jpg", size)).insert(JFIFSize, App1(std::string(62000, 'x')));
        data_.Thumbnail().Load(StreamOf(jpeg).TakeData());
        data_.SaveToJPEGFile(target_);

        const fs::path saved = WriteFile(folder_ / "saved.jpg", ExifTool(target_, {"-b", "-ThumbnailImage"}));
        // Prints 1 for a red top left corner and 1 for a blue bottom right one, which shows that
        // the whole gradient was drawn and the right way up.
        const std::string sizeAndCorners = "%wx%h %[fx:p{0,0}.r>0.9] %[fx:p{w-1,h-1}.b>0.9]";
        EXPECT_EQ(RunTool({"convert", saved, "-format", sizeAndCorners, "info:"}), expected + " 1 1"s);
    }
}

} // namespace
} // namespace metadata
