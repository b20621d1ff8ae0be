/*
 * Builds the data of Exif segments byte by byte, planning the offsets first and writing the bytes
 * second. A Cursor hands out consecutive places, so that directories can name values which are
 * written later, and RawBlock puts both there in the chosen byte order. In the Nikon photo the
 * thumbnail is padded to take what is left, so the segment's size comes out exact; the Canon photo
 * has fixed sizes throughout. WithExif puts such data into a JPEG. The size given to Take and the
 * bytes put at that place have to agree.
 */
#include "tests/metadata/CameraPhotos.h"

#include "tests/metadata/Fixtures.h"

#include <stdexcept>

namespace metadata {
namespace {

using namespace std::string_literals;

// Both sizes include the six bytes of the Exif header, while the offsets in the block count from
// the TIFF header behind it.
constexpr std::size_t NikonCommentSegment = 65090;
constexpr std::size_t NikonThumbnailSegment = 65450;
constexpr std::size_t ExifHeaderSize = 6;

// Adds the terminating zero that an Exif text counts in its size: NIKON D70 has 9 characters and
// takes 10 bytes.
std::string Text(std::string_view value)
{
    return std::string(value) + '\0';
}

/// Lays out values one behind the other, from an offset on.
class Cursor {
public:
    explicit Cursor(std::uint32_t at) : at_(at) {}

    // Returns the start of a place and moves on by its size. A size of 0 only reads the position,
    // as for the note and the thumbnail, whose sizes are worked out later.
    std::uint32_t Take(std::size_t size)
    {
        const std::uint32_t taken = at_;
        at_ += static_cast<std::uint32_t>(size);
        return taken;
    }
    std::uint32_t At() const { return at_; }

private:
    std::uint32_t at_;
};

// A count of 2 bytes, 12 bytes for each entry and 4 for the offset of the next directory: 11
// entries take 2 + 132 + 4 = 138 bytes.
constexpr std::size_t DirectorySize(std::size_t entries)
{
    return 2 + 12 * entries + 4;
}

/// A real JPEG brought to the size by a comment segment behind its start marker.
std::string PaddedTo(const std::string& jpeg, std::size_t size)
{
    // The bytes to add, marker and length field included. For a size below the JPEG's the
    // subtraction wraps, and the check throws before the result is used.
    const std::size_t comment = size - jpeg.size();
    if (size < jpeg.size() + 4)
        throw std::invalid_argument("the thumbnail is larger than its room");
    // The length field counts itself but not the marker. For 1,000 bytes to add it holds 998, high
    // byte first, and 996 letters follow. Position 2 is right behind the start-of-image marker.
    return std::string(jpeg).insert(2, "\xFF\xFE"s + char((comment - 2) >> 8) + char(comment - 2) +
                                           std::string(comment - 4, 'c'));
}

/// Everything of the Nikon photo; the comment, when not empty, lies behind the maker note and in
/// front of the thumbnail's directory.
std::string NikonExif(std::size_t curveSize, std::size_t commentSize, const std::string& thumbnail,
                      std::size_t segmentSize)
{
    RawBlock block(std::endian::big);
    const RawBlock& order = block;
    const auto rational = [&](std::uint32_t numerator, std::uint32_t denominator) {
        return order.Longs({numerator, denominator});
    };

    // IFD0, its values, then the Exif directory, its values, the GPS and interoperability
    // directories, and the maker note, packed as the camera packs them.
    Cursor at(8);
    // In numbers, IFD0 lies at 8, its values from 146, the Exif directory at 220, the GPS
    // directory at 630 and the note at 806. The count given to DirectorySize has to be that of the
    // entries listed below, or a directory and its values would overlap or leave a gap.
    const std::uint32_t ifd0 = at.Take(DirectorySize(11));
    const std::uint32_t make = at.Take(18), model = at.Take(10), xResolution = at.Take(8),
                        yResolution = at.Take(8), software = at.Take(10), dateTime = at.Take(20);
    const std::uint32_t exif = at.Take(DirectorySize(27));
    const std::uint32_t exposureTime = at.Take(8), fNumber = at.Take(8), original = at.Take(20),
                        digitized = at.Take(20), bias = at.Take(8), aperture = at.Take(8),
                        focalLength = at.Take(8);
    const std::uint32_t gps = at.Take(DirectorySize(7));
    const std::uint32_t latitude = at.Take(24), longitude = at.Take(24), altitude = at.Take(8);
    const std::uint32_t interop = at.Take(DirectorySize(2));

    // The note's offsets count from its own TIFF header, 10 bytes into it.
    const std::uint32_t note = at.Take(0);
    // An offset in the note is the place in the note less 10: the quality lies at 108, is named as
    // 98 and is written to 816 + 98 = 914. The TIFF header copied into the note leads to its
    // directory at 8, which is note + 18.
    const std::uint32_t noteHeader = note + 10;
    // Counts from the note's first byte. Header, TIFF header and a directory of 7 entries come
    // first, so the first value lies at 18 + 90 = 108.
    Cursor inNote(18 + DirectorySize(7));
    const std::uint32_t quality = inNote.Take(8), whiteBalance = inNote.Take(13), focusMode = inNote.Take(7),
                        lens = inNote.Take(32), curve = inNote.Take(curveSize);
    const std::uint32_t noteSize = inNote.At();
    at.Take(noteSize);
    const std::uint32_t comment = at.Take(commentSize);
    const std::uint32_t ifd1 = at.Take(DirectorySize(6));
    const std::uint32_t thumbnailXResolution = at.Take(8), thumbnailYResolution = at.Take(8);
    const std::uint32_t thumbnailAt = at.Take(0);
    // The thumbnail takes the rest of the segment. With the long comment it starts at 61,058,
    // which leaves 65,090 - 6 - 61,058 = 4,026 bytes; PaddedTo throws when the JPEG and 4 bytes
    // more do not fit there.
    const std::size_t thumbnailSize = segmentSize - ExifHeaderSize - thumbnailAt;
    const std::string padded = PaddedTo(thumbnail, thumbnailSize);

    // An entry holds tag, type, count and an offset or value; a fifth member gives bytes that fit
    // into the entry itself. The tags ascend, as TIFF asks.
    block
        .PutDirectory(ifd0,
                      {{271, 2, 18, make},
                       {272, 2, 10, model},
                       {274, 3, 1, 0, order.Shorts({1})},
                       {282, 5, 1, xResolution},
                       {283, 5, 1, yResolution},
                       {296, 3, 1, 0, order.Shorts({2})},
                       {305, 2, 10, software},
                       {306, 2, 20, dateTime},
                       {531, 3, 1, 0, order.Shorts({2})},
                       {34665, 4, 1, exif},
                       {34853, 4, 1, gps}},
                      ifd1)
        .Put(make, Text("NIKON CORPORATION"))
        .Put(model, Text("NIKON D70"))
        .Put(xResolution, rational(300, 1))
        .Put(yResolution, rational(300, 1))
        .Put(software, Text("Ver.1.00 "))
        .Put(dateTime, Text("2005:06:18 14:02:11"))
        .PutDirectory(exif,
                      {{33434, 5, 1, exposureTime},
                       {33437, 5, 1, fNumber},
                       {34850, 3, 1, 0, order.Shorts({2})},
                       {34855, 3, 1, 0, order.Shorts({200})},
                       {36864, 7, 4, 0, "0221"},
                       {36867, 2, 20, original},
                       {36868, 2, 20, digitized},
                       {37121, 7, 4, 0, "\1\2\3\0"s},
                       {37380, 10, 1, bias},
                       {37381, 5, 1, aperture},
                       {37383, 3, 1, 0, order.Shorts({5})},
                       {37385, 3, 1, 0, order.Shorts({16})},
                       {37386, 5, 1, focalLength},
                       {37500, 7, noteSize, note},
                       {37510, 7, static_cast<std::uint32_t>(commentSize), commentSize > 0 ? comment : 0},
                       {40960, 7, 4, 0, "0100"},
                       {40961, 3, 1, 0, order.Shorts({1})},
                       {40962, 4, 1, 3008},
                       {40963, 4, 1, 2000},
                       {40965, 4, 1, interop},
                       {41495, 3, 1, 0, order.Shorts({2})},
                       {41728, 7, 1, 0, "\3"s},
                       {41729, 7, 1, 0, "\1"s},
                       {41985, 3, 1, 0, order.Shorts({0})},
                       {41986, 3, 1, 0, order.Shorts({0})},
                       {41987, 3, 1, 0, order.Shorts({0})},
                       {41990, 3, 1, 0, order.Shorts({0})}})
        .Put(exposureTime, rational(10, 1250))
        .Put(fNumber, rational(80, 10))
        .Put(original, Text("2005:06:18 14:02:11"))
        .Put(digitized, Text("2005:06:18 14:02:11"))
        .Put(bias, rational(0, 6))
        .Put(aperture, rational(36, 10))
        .Put(focalLength, rational(500, 10))
        .PutDirectory(gps, {{0, 1, 4, 0, "\2\2\0\0"s},
                            {1, 2, 2, 0, Text("N")},
                            {2, 5, 3, latitude},
                            {3, 2, 2, 0, Text("E")},
                            {4, 5, 3, longitude},
                            {5, 1, 1, 0, "\0"s},
                            {6, 5, 1, altitude}})
        .Put(latitude, order.Longs({52, 1, 30, 1, 1200, 100}))
        .Put(longitude, order.Longs({13, 1, 24, 1, 3600, 100}))
        .Put(altitude, rational(3400, 100))
        .PutDirectory(interop, {{1, 2, 4, 0, Text("R98")}, {2, 7, 4, 0, "0100"}})
        .Put(note, "Nikon\0\2\x10\0\0"s + order.Block().substr(6, 8))
        .PutDirectory(note + 18, {{0x0001, 7, 4, 0, "0210"},
                                  {0x0002, 3, 2, 0, order.Shorts({0, 200})},
                                  {0x0004, 2, 8, quality - 10},
                                  {0x0005, 2, 13, whiteBalance - 10},
                                  {0x0007, 2, 7, focusMode - 10},
                                  {0x0084, 5, 4, lens - 10},
                                  {0x008C, 7, static_cast<std::uint32_t>(curveSize), curve - 10}})
        .Put(noteHeader + quality - 10, Text("NORMAL "))
        .Put(noteHeader + whiteBalance - 10, Text("AUTO        "))
        .Put(noteHeader + focusMode - 10, Text("AF-S  "))
        .Put(noteHeader + lens - 10,
             rational(180, 10) + rational(700, 10) + rational(35, 10) + rational(45, 10))
        .Put(noteHeader + curve - 10, std::string(curveSize, '\x7F'))
        .PutDirectory(ifd1, {{259, 3, 1, 0, order.Shorts({6})},
                             {282, 5, 1, thumbnailXResolution},
                             {283, 5, 1, thumbnailYResolution},
                             {296, 3, 1, 0, order.Shorts({2})},
                             {513, 4, 1, thumbnailAt},
                             {514, 4, 1, static_cast<std::uint32_t>(padded.size())}})
        .Put(thumbnailXResolution, rational(300, 1))
        .Put(thumbnailYResolution, rational(300, 1))
        .Put(thumbnailAt, padded);
    // The eight bytes of the character code count as part of the comment, so commentSize is either
    // 0 or at least 8. With 0 the entry stays in the directory, with a count and an offset of 0.
    if (commentSize > 0) {
        std::string text = "ASCII\0\0\0"s;
        for (std::size_t i = 0; text.size() < commentSize; ++i)
            text += static_cast<char>('a' + i % 26);
        block.Put(comment, text);
    }
    return block.Block();
}

} // namespace

std::string NikonExifWithLongComment(const std::string& thumbnail)
{
    constexpr std::size_t CurveSize = 578;
    constexpr std::size_t ThumbnailRoom = 4200;
    // The comment gets 59,412 bytes. Directories, fixed values and Exif header take 1,074 bytes
    // where 900 are set aside, so the thumbnail ends up with 174 less than its room: 4,026.
    return NikonExif(CurveSize, NikonCommentSegment - ThumbnailRoom - CurveSize - 900, thumbnail,
                     NikonCommentSegment);
}

std::string NikonExifWithLargeThumbnail(const std::string& thumbnail)
{
    // A larger note leaves the thumbnail about 61,000 bytes, less than what is redrawn anyway.
    constexpr std::size_t CurveSize = 3400;
    // Without a comment the thumbnail starts at 4,468 and is padded to 65,450 - 6 - 4,468 = 60,976
    // bytes.
    return NikonExif(CurveSize, 0, thumbnail, NikonThumbnailSegment);
}

std::string CanonExifWithLensBehindTheComment()
{
    // A directory of 3 entries and two texts of 32 bytes: 42 + 32 + 32 = 106. The lens is the
    // value that this leaves out.
    constexpr std::uint32_t NoteSize = 106;
    constexpr std::uint32_t CommentSize = 40000;
    RawBlock block(std::endian::little);
    Cursor at(8);
    const std::uint32_t ifd0 = at.Take(DirectorySize(3));
    const std::uint32_t make = at.Take(6), model = at.Take(16);
    const std::uint32_t exif = at.Take(DirectorySize(3));
    const std::uint32_t note = at.Take(NoteSize);
    const std::uint32_t comment = at.Take(CommentSize);
    // Lies at 40,220, while the note ends at 220. This note has no header, and its offsets count
    // from the block's TIFF header like those of the other directories.
    const std::uint32_t lens = at.Take(74);

    std::string text = "ASCII\0\0\0"s;
    while (text.size() < CommentSize)
        text += 'c';
    block.PutDirectory(ifd0, {{271, 2, 6, make}, {272, 2, 16, model}, {34665, 4, 1, exif}})
        .Put(make, Text("Canon"))
        .Put(model, Text("Canon EOS 5D II"))
        .PutDirectory(
            exif, {{36864, 7, 4, 0, "0230"}, {37500, 7, NoteSize, note}, {37510, 7, CommentSize, comment}})
        .PutDirectory(note, {{0x0006, 2, 32, note + 42}, {0x0007, 2, 32, note + 74}, {0x0095, 2, 74, lens}})
        .Put(note + 42, Text("Canon EOS 5D Mark II") + std::string(11, '\0'))
        .Put(note + 74, Text("Firmware Version 2.1.2") + std::string(9, '\0'))
        .Put(comment, text)
        .Put(lens, Text("EF24-105mm f/4L IS USM") + std::string(51, '\0'));
    return block.Block();
}

std::string WithExif(const std::string& jpeg, const std::string& exif)
{
    // The start-of-image marker and the JFIF segment that ImageMagick writes.
    constexpr std::size_t JFIFSize = 20;
    // The position is fixed, so the JPEG has to start with exactly these bytes: 2 for the marker
    // and 18 for the JFIF segment. With another start the new segment could land inside an old
    // one.
    return std::string(jpeg).insert(JFIFSize, App1(exif));
}

} // namespace metadata
