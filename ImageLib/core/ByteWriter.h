/*
 * Writes raw bytes, text and integers of a given byte order at the handle's position. The named
 * integer writers narrow a 64-bit value with a check and hand it to Field, which passes its bytes
 * to Write.
 */
#pragma once

#include "ImageLib/core/ImagingIO.h"

#include <array>
#include <string_view>

namespace imaging {

/// How every codec writes. A write that does not go through whole throws.
class ByteWriter {
public:
    ByteWriter(const TIOCallbacks& io, IOHandle handle) : io_(io), handle_(handle) {}
    // The table gets the stream's address as its handle, so the stream must outlive the writer.
    explicit ByteWriter(platform::Stream& stream) : ByteWriter(StreamIOTable, &stream) {}

    std::int64_t Position() const { return io_.Tell(handle_); }
    void SeekTo(std::int64_t position) { io_.Seek(handle_, position, SeekOrigin::Start); }

    void Write(ByteView bytes);
    void WriteText(std::string_view text) { Write(platform::AsBytes(text)); }
    void WriteZeros(std::size_t count) { Write(Bytes(count)); }

    // The type of the argument sets the width: a plain int takes sizeof(int) bytes, so cast it for
    // a narrower field.
    template <class T>
    void Field(T value, std::endian order)
    {
        std::array<std::uint8_t, sizeof(T)> bytes;
        platform::Store(bytes.data(), value, order);
        Write(bytes);
    }

    // A value that does not fit its field is a range error, never a wrapped number in the file.
    void U8(std::int64_t value) { Field(CheckedCast<std::uint8_t>(value), std::endian::little); }
    // 65535 still fits; 65536 throws before any byte is written.
    void U16LE(std::int64_t value) { Field(CheckedCast<std::uint16_t>(value), std::endian::little); }
    void U16BE(std::int64_t value) { Field(CheckedCast<std::uint16_t>(value), std::endian::big); }
    // -1 is written as FF FF, but 40000 is refused, although an unsigned field of this width would
    // hold it.
    void I16LE(std::int64_t value) { Field(CheckedCast<std::int16_t>(value), std::endian::little); }
    void I16BE(std::int64_t value) { Field(CheckedCast<std::int16_t>(value), std::endian::big); }
    void U32LE(std::int64_t value) { Field(CheckedCast<std::uint32_t>(value), std::endian::little); }
    void U32BE(std::int64_t value) { Field(CheckedCast<std::uint32_t>(value), std::endian::big); }
    void I32LE(std::int64_t value) { Field(CheckedCast<std::int32_t>(value), std::endian::little); }
    void I32BE(std::int64_t value) { Field(CheckedCast<std::int32_t>(value), std::endian::big); }

private:
    TIOCallbacks io_;
    IOHandle handle_;
};

} // namespace imaging
