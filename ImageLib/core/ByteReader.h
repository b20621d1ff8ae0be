#pragma once

#include "ImageLib/core/ImagingIO.h"

#include <array>
#include <string_view>

namespace imaging {

/// How every codec reads. It keeps no position or buffer of its own, so readers on one handle can
/// take turns. Whatever does not say that it may fall short throws an EImagingError at the end of
/// the input.
class ByteReader {
public:
    ByteReader(const TIOCallbacks& io, IOHandle handle);

    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return io_.Tell(handle_); }
    std::int64_t Remaining() const { return std::max<std::int64_t>(size_ - Position(), 0); }
    bool AtEnd() const { return Remaining() == 0; }

    /// Both may go beyond the end, where nothing remains, but not before the start.
    void SeekTo(std::int64_t position);
    void Skip(std::int64_t count);

    /// Throws unless that many bytes remain: the check to make before taking memory for them.
    void Expect(std::int64_t count) const;

    void Read(ByteSpan buffer);
    Bytes ReadBytes(std::int64_t count);

    /// Gives the number of bytes read and leaves the rest of the buffer alone.
    std::size_t ReadAtMost(ByteSpan buffer) { return io_.Read(handle_, buffer); }
    /// Gives the number of bytes read and zeroes the rest of the buffer.
    std::size_t ReadOrZero(ByteSpan buffer);
    Bytes ReadBytesAtMost(std::int64_t count);

    /// At most `count` bytes, without moving on.
    Bytes Peek(std::int64_t count);
    bool StartsWith(std::string_view signature);

    template <class T>
    T Field(std::endian order)
    {
        std::array<std::uint8_t, sizeof(T)> bytes;
        Read(bytes);
        return platform::Load<T>(bytes.data(), order);
    }

    std::uint8_t U8() { return Field<std::uint8_t>(std::endian::little); }
    std::uint16_t U16LE() { return Field<std::uint16_t>(std::endian::little); }
    std::uint16_t U16BE() { return Field<std::uint16_t>(std::endian::big); }
    std::int16_t I16LE() { return Field<std::int16_t>(std::endian::little); }
    std::int16_t I16BE() { return Field<std::int16_t>(std::endian::big); }
    std::uint32_t U32LE() { return Field<std::uint32_t>(std::endian::little); }
    std::uint32_t U32BE() { return Field<std::uint32_t>(std::endian::big); }
    std::int32_t I32LE() { return Field<std::int32_t>(std::endian::little); }
    std::int32_t I32BE() { return Field<std::int32_t>(std::endian::big); }

private:
    TIOCallbacks io_;
    IOHandle handle_;
    std::int64_t size_;
};

/// A ByteReader over borrowed bytes, such as a chunk or a header that was read whole.
class MemoryReader : private TMemoryIORecord, public ByteReader {
public:
    explicit MemoryReader(ByteView bytes);
    MemoryReader(const MemoryReader&) = delete;
    MemoryReader& operator=(const MemoryReader&) = delete;

    using ByteReader::Position;
    using ByteReader::Size;
};

/// For a test of the content: at most `count` bytes through the current table, without moving on.
/// A null handle has none.
Bytes PeekInput(IOHandle handle, std::int64_t count);

} // namespace imaging
