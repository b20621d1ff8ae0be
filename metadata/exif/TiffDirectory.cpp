/*
 * Turns a TIFF block into lists of directory entries and leaves the values in the stream until
 * ReadTagData fetches one. LoadTiffInfo reads the header, then calls LoadTiffDirectory for the
 * first directory and, where the link is usable, for the second. Byte order and base position
 * travel in TTiffInfo, and reading moves the stream that it shares. A bad header throws, while
 * damage inside a directory ends up in its load flags.
 */
#include "metadata/exif/TiffDirectory.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"

namespace metadata {

using namespace platform;

namespace {

constexpr int CountSize = 2;
constexpr int OffsetSize = 4;

/// Entries may share a value, but thousands that each claim the whole block would fill the memory.
constexpr int MostUsesOfOneByte = 8;

std::endian ReadByteOrder(Stream& stream)
{
    const Bytes mark = ReadBytes(stream, 2);
    for (const std::endian order : {std::endian::little, std::endian::big})
        if (AsText(mark) == ByteOrderMark(order))
            return order;
    throw EInvalidTiffData();
}

// Consumes the 12 bytes of one entry and does not seek to the value, because ReadEntries counts on
// the stream standing at the next entry afterwards. DataOffset starts as the place of the value
// field itself, so ReadTagData needs no special case for inline values.
TTiffDirectoryEntry ReadEntry(const TTiffInfo& info, std::int64_t adjustment, std::int64_t dataBudget)
{
    Stream& stream = info.Source;
    TTiffDirectoryEntry entry;
    entry.EntryOffset = stream.Position() - info.BasePosition;
    entry.ID = ReadWord(stream, info.ByteOrder);
    entry.Type = TExifDataType{ReadWord(stream, info.ByteOrder)};
    entry.Count = ReadLongInt(stream, info.ByteOrder);
    entry.DataOffset = stream.Position() - info.BasePosition;
    const std::int32_t valueOffset = ReadLongInt(stream, info.ByteOrder);

    if (entry.DataSize() > TiffInlineSize) {
        entry.DataOffset = adjustment + valueOffset;
        const std::int64_t position = info.BasePosition + entry.DataOffset;
        // The count of -1 makes IsValid false and DataSize 0, so a rejected entry uses up none of
        // the budget.
        if (position < info.FirstPosition || position + entry.DataSize() > stream.Size() ||
            entry.DataSize() > dataBudget)
            entry.Count = -1;
    }
    return entry;
}

void ReadEntries(const TTiffInfo& info, std::int64_t adjustment, std::int64_t count,
                 TTiffDirectory& directory)
{
    // For a stream of 1,000 bytes the budget is 8,000. Of ten entries that claim 900 bytes each,
    // eight pass and use 7,200, and the ninth is turned down because only 800 remain.
    std::int64_t dataBudget = info.Source.Size() * MostUsesOfOneByte;
    while (std::ssize(directory.Entries) < count) {
        const TTiffDirectoryEntry entry = ReadEntry(info, adjustment, dataBudget);
        if (!entry.IsValid()) {
            // One bad entry is a slip of the writer; two in a row mean that this is no directory.
            if (!directory.Entries.empty() && !directory.Entries.back().IsValid()) {
                // The first of the two bad entries stays in the list and the second is dropped, so
                // users of Entries still have to check IsValid.
                directory.LoadFlags.CutShort = true;
                return;
            }
            directory.LoadFlags.BadEntry = true;
        }
        dataBudget -= entry.DataSize();
        directory.Entries.push_back(entry);
    }
}

} // namespace

TTiffInfo LoadTiffInfo(Stream& stream)
{
    // What lies in front of the header, such as the segment's "Exif" header, is no part of the block.
    const std::int64_t header = stream.Position();
    TTiffInfo info{.Source = stream,
                   .BasePosition = header,
                   .FirstPosition = header,
                   .ByteOrder = ReadByteOrder(stream)};
    if (ReadWord(stream, info.ByteOrder) != TiffMagic)
        throw EInvalidTiffData();

    const std::int64_t first = ReadLongInt(stream, info.ByteOrder);
    if (first == 0)
        return info;
    const std::int64_t second = info.Directories.emplace_back(LoadTiffDirectory(info, 0, first)).NextOffset;
    // A link back to the first directory would load it twice. One that leaves fewer than four
    // bytes is passed over without a flag.
    if (second != 0 && second != first && second <= stream.Size() - info.BasePosition - OffsetSize)
        info.Directories.push_back(LoadTiffDirectory(info, 0, second));
    return info;
}

TTiffDirectory LoadTiffDirectory(const TTiffInfo& info, std::int64_t adjustment, std::int64_t offset)
{
    Stream& stream = info.Source;
    const std::int64_t position = info.BasePosition + offset;
    const std::int64_t room = stream.Size() - position - CountSize;
    if (position < info.FirstPosition || room < 0)
        return {.LoadFlags = {.Unreadable = true}};

    stream.SetPosition(position);
    const std::int64_t count = ReadWord(stream, info.ByteOrder);
    // A room of 30 bytes holds two entries, so a declared count of 5 reads two and sets CutShort.
    const std::int64_t mostEntries = room / TiffEntrySize;
    TTiffDirectory directory{.LoadFlags = {.CutShort = count > mostEntries}};
    ReadEntries(info, adjustment, std::min(count, mostEntries), directory);

    // The link follows the last declared entry, however many of them could be used.
    stream.SetPosition(position + CountSize + count * TiffEntrySize);
    // A link that lies beyond the end of the stream counts as 0, the end of the chain.
    directory.NextOffset = TryReadLongInt(stream, info.ByteOrder).value_or(0);
    return directory;
}

Bytes ReadTagData(const TTiffInfo& info, const TTiffDirectoryEntry& entry)
{
    info.Source.SetPosition(info.BasePosition + entry.DataOffset);
    Bytes data = ReadBytes(info.Source, entry.DataSize());
    ConvertByteOrder(data, entry.Type, info.ByteOrder);
    return data;
}

// A fraction is two numbers, each reversed on its own: 00 00 00 01 00 00 00 02 becomes 01 00 00 00
// 02 00 00 00. The size of the data must be a multiple of the element width.
void ConvertByteOrder(ByteSpan data, TExifDataType type, std::endian order)
{
    const bool isFraction = type == TExifDataType::Rational || type == TExifDataType::SRational;
    const std::size_t width = ElementSize(type) / (isFraction ? 2 : 1);
    if (order == std::endian::big && width > 1)
        for (std::size_t offset = 0; offset < data.size(); offset += width)
            std::ranges::reverse(data.subspan(offset, width));
}

} // namespace metadata
