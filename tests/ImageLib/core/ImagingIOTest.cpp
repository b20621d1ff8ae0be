/*
 * Tests the byte-level layers under the codecs: the buffered stream, the table of file functions
 * and the readers and writers of binary fields. The buffered stream is compared step by step with
 * a plain memory stream. The other tests use small blocks or files to pin down what happens at the
 * end of the data, where some calls return less and others throw.
 */
#include "ImageLib/core/ImagingIO.h"

#include "ImageLib/core/BufferedStream.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/ImagingError.h"
#include "tests/support/Files.h"

#include <gmock/gmock.h>

#include <random>

namespace imaging {
namespace {

using namespace support;
using namespace testing;

TEST(BufferedStream, BehavesLikeTheStreamBehindIt)
{
    platform::MemoryStream model;
    platform::MemoryStream behind;
    TBufferedStream buffered(behind);
    // The fixed seed makes each run take the same steps, so a failure can be repeated.
    std::mt19937 random(1);
    for (int step = 0; step < 600; ++step) {
        // The range grows with the steps, so positions fall both inside the data and past its end.
        const auto position = static_cast<std::int64_t>(random() % (400 * (step + 1)));
        model.SetPosition(position);
        buffered.SetPosition(position);
        // Every fifth step moves up to 39999 bytes, the others fewer than 100. Odd steps write and
        // even steps read.
        Bytes bytes(random() % (step % 5 ? 100 : 40000), static_cast<std::uint8_t>(step));
        if (step % 2) {
            model.Write(bytes);
            buffered.Write(bytes);
        } else {
            Bytes expected = bytes;
            ASSERT_EQ(buffered.Read(bytes), model.Read(expected));
            ASSERT_EQ(bytes, expected);
        }
        ASSERT_EQ(buffered.Position(), model.Position());
    }
    // Written bytes may still be in the buffer, so `behind` is complete only after this.
    buffered.Flush();
    EXPECT_EQ(behind.Data(), model.Data());
}

TEST(FileTable, WritesTheLastWindowOnClosingAndNoticesAFileThatShrinks)
{
    const TempFolder folder;
    std::filesystem::path file = WriteFile(folder / "data", Bytes(50000, 1));
    const IOHandle output = FileIOTable.OpenWrite(&file);
    FileIOTable.Write(output, Bytes(20000, 2));
    EXPECT_THAT([&] { FileIOTable.Seek(output, 0, SeekOrigin{3}); },
                ThrowsMessage<std::runtime_error>("TBufferedStream.Seek: invalid origin"));
    FileIOTable.Close(output);
    // The old 50000 bytes are gone, and nothing remains after the 20000 new ones.
    EXPECT_EQ(ReadText(file), std::string(20000, 2));

    const InputHandle input = OpenInput(file);
    // The file shrinks while it is open. The read must then throw, not return a short count.
    std::filesystem::resize_file(file, 100);
    Bytes bytes(20000);
    EXPECT_THAT([&] { FileIOTable.Read(input.get(), bytes); },
                ThrowsMessage<std::runtime_error>("TBufferedStream.ReadBuffer: read failed"));
}

TEST(ByteReader, ReadsFieldsAndNeverPassesTheEnd)
{
    const Bytes data{'A', 'B', 0xFE, 0xFF, 0, 0, 1, 2, 9};
    MemoryReader in(data);
    EXPECT_TRUE(in.StartsWith("AB"));
    EXPECT_EQ(in.U16BE(), 0x4142);
    EXPECT_EQ(in.I16LE(), -2);
    EXPECT_EQ(in.U32BE(), 0x102u);
    // Too large a count and a negative skip are refused without moving, so the byte 9 is still
    // there to be read below.
    EXPECT_THROW(in.ReadBytes(std::int64_t{1} << 40), EImagingError);
    EXPECT_THROW(in.Skip(-9), EImagingError);

    Bytes rest(3, 7);
    EXPECT_EQ(in.ReadOrZero(rest), 1u);
    EXPECT_THAT(rest, ElementsAre(9, 0, 0));
    // Skipping too far stops at the end, unlike reading a field there, which throws.
    in.Skip(100);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_THROW(in.U8(), EImagingError);
}

TEST(ByteWriter, RefusesWhatDoesNotFit)
{
    Bytes block(3);
    TMemoryIORecord record{block.data(), 0, std::ssize(block)};
    ByteWriter out(MemoryIOTable, &record);
    // A value too large for its field is refused before anything is written.
    EXPECT_THROW(out.U16LE(65536), std::range_error);
    out.U16BE(0x0102);
    // Only one byte is left. The low byte 3 still goes into it before the exception, so a failed
    // write may leave part of a field behind.
    EXPECT_THROW(out.U16LE(0x0403), EImagingError);
    EXPECT_THAT(block, ElementsAre(1, 2, 3));
}

} // namespace
} // namespace imaging
