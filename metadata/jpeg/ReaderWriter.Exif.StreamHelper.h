// Numbers in streams, in either byte order. A read that the stream cannot satisfy is an EReadError.
#pragma once

#include "platform/base/Stream.h"

#include <optional>

namespace metadata {

/// Reads a buffer of the caller's, which it neither copies nor owns. Writing does nothing.
class TUserMemoryStream : public platform::Stream {
public:
    explicit TUserMemoryStream(platform::ByteView buffer) : buffer_(buffer) {}

    // Returns fewer bytes than asked near the end and 0 at or past it: at position 8 of 10, a
    // target of 4 bytes gets 2.
    std::size_t Read(platform::ByteSpan target) override;
    void Write(platform::ByteView /*bytes*/) override {}
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void SetPosition(std::int64_t position) override;
    std::int64_t Size() const override { return std::ssize(buffer_); }

private:
    // Only a view, so the caller's buffer must outlive the stream.
    platform::ByteView buffer_;
    std::size_t position_ = 0;
};

void ReadBuffer(platform::Stream& stream, platform::ByteSpan buffer);
/// Takes no memory for bytes that the stream does not hold.
platform::Bytes ReadBytes(platform::Stream& stream, std::int64_t count);
// Copies nothing for a count of zero or less.
void CopyBytes(platform::Stream& from, platform::Stream& to, std::int64_t count);

// A short read gives nullopt instead of EReadError, but the bytes it did get stay consumed: a
// TUserMemoryStream with 2 bytes left stands at its end after a failed TryReadLongWord.
template <class T>
std::optional<T> TryReadNumber(platform::Stream& stream, std::endian order)
{
    std::array<std::uint8_t, sizeof(T)> bytes{};
    if (stream.Read(bytes) != bytes.size())
        return std::nullopt;
    return platform::Load<T>(bytes.data(), order);
}

// The order is that of the bytes in the stream: 01 02 read as a 16-bit word is 258 in big-endian
// order and 513 in little-endian order.
template <class T>
T ReadNumber(platform::Stream& stream, std::endian order)
{
    std::array<std::uint8_t, sizeof(T)> bytes{};
    ReadBuffer(stream, bytes);
    return platform::Load<T>(bytes.data(), order);
}

// T decides how many bytes are written, so where it is deduced, the argument's type sets the size
// in the stream.
template <class T>
void WriteNumber(platform::Stream& stream, T value, std::endian order)
{
    std::array<std::uint8_t, sizeof(T)> bytes{};
    platform::Store(bytes.data(), value, order);
    stream.Write(bytes);
}

std::uint8_t ReadByte(platform::Stream& stream);
void WriteByte(platform::Stream& stream, std::uint8_t value);

inline constexpr auto TryReadWord = TryReadNumber<std::uint16_t>;
inline constexpr auto TryReadLongInt = TryReadNumber<std::int32_t>;
inline constexpr auto TryReadLongWord = TryReadNumber<std::uint32_t>;

inline constexpr auto ReadWord = ReadNumber<std::uint16_t>;
inline constexpr auto ReadLongInt = ReadNumber<std::int32_t>;
inline constexpr auto ReadLongWord = ReadNumber<std::uint32_t>;
inline constexpr auto ReadDouble = ReadNumber<double>;

// With T fixed, the argument is converted to the width meant here: WriteWord writes two bytes even
// when given an int.
inline constexpr auto WriteWord = WriteNumber<std::uint16_t>;
inline constexpr auto WriteLongInt = WriteNumber<std::int32_t>;
inline constexpr auto WriteLongWord = WriteNumber<std::uint32_t>;
inline constexpr auto WriteDouble = WriteNumber<double>;

inline constexpr auto SwapLongInt = platform::ByteSwapped<std::int32_t>;
inline constexpr auto SwapLongWord = platform::ByteSwapped<std::uint32_t>;
inline constexpr auto SwapDouble = platform::ByteSwapped<double>;

} // namespace metadata
