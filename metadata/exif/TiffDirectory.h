// Reads the directories of a TIFF block. Offsets count from the block's header.
#pragma once

#include "metadata/exif/ExifTypes.h"
#include "platform/base/Stream.h"

namespace metadata {

inline constexpr std::uint16_t TiffMagic = 42;
inline constexpr int TiffHeaderSize = 8;
inline constexpr int TiffEntrySize = 12;
/// A value up to this size stands in its directory entry, a larger one elsewhere.
inline constexpr int TiffInlineSize = 4;

/// The entry count, the entries and the offset of the next directory.
constexpr std::int64_t TiffDirectorySize(std::int64_t entries)
{
    constexpr int CountAndLinkSize = 6;
    return entries * TiffEntrySize + CountAndLinkSize;
}

constexpr std::string_view ByteOrderMark(std::endian order)
{
    return order == std::endian::big ? "MM" : "II";
}

struct TTiffDirectoryEntry {
    std::int64_t EntryOffset = 0;
    std::int64_t DataOffset = 0;
    TExifTagID ID = 0;
    TExifDataType Type{};
    std::int32_t Count = 0; ///< -1 when the data lie outside the block.

    bool IsValid() const { return Count >= 0 && ElementSize(Type) > 0; }
    std::int64_t DataSize() const { return IsValid() ? std::int64_t{Count} * ElementSize(Type) : 0; }
};

struct TTiffDirectory {
    std::vector<TTiffDirectoryEntry> Entries;
    TExifLoadFlags LoadFlags;
    std::int64_t NextOffset = 0;
};

struct TTiffInfo {
    platform::Stream& Source;
    std::int64_t BasePosition = 0;
    /// No directory or value lies in front of this stream position: the TIFF header that the offsets
    /// count from, or the first byte of a maker note whose header lies in front of the stream.
    std::int64_t FirstPosition = 0;
    std::endian ByteOrder = std::endian::little;
    std::vector<TTiffDirectory> Directories;
};

/// Reads the header at the stream's position and the first two directories of the chain, which
/// are all that Exif gives a meaning.
TTiffInfo LoadTiffInfo(platform::Stream& stream);

/// `adjustment` is added to the offset of every value. Damage shows in the load flags only.
TTiffDirectory LoadTiffDirectory(const TTiffInfo& info, std::int64_t adjustment, std::int64_t offset);

/// The value of a valid entry, little-endian.
platform::Bytes ReadTagData(const TTiffInfo& info, const TTiffDirectoryEntry& entry);

/// Turns little-endian elements into those of the byte order, and back.
void ConvertByteOrder(platform::ByteSpan data, TExifDataType type, std::endian order);

} // namespace metadata
