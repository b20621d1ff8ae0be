/*
 * Checks how JPEG segments are found, measured and written, on streams spelled out byte by byte,
 * so that the expected offsets and sizes can be counted by hand.
 */
#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"
#include "tests/metadata/Fixtures.h"

#include <gmock/gmock.h>

namespace metadata {
namespace {

using namespace platform;
using namespace std::string_literals;

TEST(JpegSegments, SkipsFillBytesAndUnwantedSegments)
{
    // The APP0 length of 4 covers two data bytes, FF E1, which look like a marker but are skipped.
    // The FF at offset 8 is fill, so APP1 begins at 9 and takes 2 + 8 = 10 bytes.
    MemoryStream jpeg = StreamOf("\xFF\xD8\xFF\xE0\0\4\xFF\xE1\xFF\xFF\xE1\0\10Exif\0\0"s);
    TJPEGHeaderParser segments = EnumerateJPEGSegments(jpeg, {JPEGMarker::APP1});

    ASSERT_TRUE(segments.MoveNext());
    EXPECT_EQ(segments.GetCurrent().Offset, 9);
    EXPECT_EQ(segments.GetCurrent().TotalSize(), 10);
    EXPECT_FALSE(segments.GetCurrent().IsExif()) << "nothing follows the signature";
    EXPECT_THROW(segments.MoveNext(), EReadError);

    MemoryStream other = StreamOf("\xFF\xD9..");
    EXPECT_THROW(EnumerateJPEGSegments(other, {}), EInvalidJPEGHeader);
}

TEST(JpegSegments, MeasuresAJpegUpToItsEndMarker)
{
    // The FF D9 inside APP1 is data and must not end the picture. The head has 2 + 6 + 4 = 12
    // bytes, so behind 4083 letters the end marker lies at offsets 4095 and 4096.
    const std::string head = "\xFF\xD8"s + App1("\xFF\xD9") + "\xFF\xDA\0\2"s;
    for (const std::string& scan :
         {"ab\xFF\xD9"s, "a\xFF\xFF\xD9"s, "\xFF\0ab\xFF\xD9"s, std::string(4083, 'a') + "\xFF\xD9"}) {
        MemoryStream stream = StreamOf((head + scan).append("trailer"));
        EXPECT_EQ(GetJPEGDataSize(stream), head.size() + scan.size());
        EXPECT_EQ(stream.Position(), 0);
    }
    MemoryStream endless = StreamOf(head + "ab\xFF");
    EXPECT_EQ(GetJPEGDataSize(endless), endless.Size());
}

TEST(JpegSegments, RefusesDataThatWouldWrapTheLength)
{
    MemoryStream stream;
    // 65,534 + 2 would wrap to 0. The refused call must write nothing, or the size below would
    // exceed 2 + 2 + 65,533.
    EXPECT_THROW(WriteJPEGSegmentBuffer(stream, JPEGMarker::APP1, Bytes(65534)), ESegmentTooLarge);
    WriteJPEGSegmentBuffer(stream, JPEGMarker::APP1, Bytes(65533));
    EXPECT_EQ(TextOf(stream).substr(0, 4), "\xFF\xE1\xFF\xFF");
    EXPECT_EQ(stream.Size(), 65537);
}

} // namespace
} // namespace metadata
